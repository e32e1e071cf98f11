#pragma once

#include <QString>
#include <exception>
#include <functional>

// The program's standard error display: errors a screen does not catch
// (database errors included) end here, are shown in a box with the caption
// "Hata" and the error icon, and the screen stays open. An error of the
// database engine is told in a Turkish sentence for its kind; the engine's
// own (English) text is only the box's details.
class ErrorDisplay
{
public:
    struct Text
    {
        QString text;    // what the box says
        QString details; // shown on demand; empty when there is nothing more
    };

    static void show(const QString &message, const QString &details = QString());
    static void show(const std::exception &error);
    // Runs work and shows any exception it throws. Returns false when one was shown.
    static bool guard(const std::function<void()> &work);
    // What the box says for an exception.
    static Text describe(const std::exception &error);
    // The text shown for an exception that carries no message of its own.
    static QString unknownErrorText();
};
