#pragma once

#include <QString>
#include <functional>

// The program's standard error display: errors a screen does not catch
// (database errors included) end here, are shown in a box with the caption
// "Hata" and the error icon, and the screen stays open.
class ErrorDisplay
{
public:
    static void show(const QString &message);
    // Runs work and shows any exception it throws. Returns false when one was shown.
    static bool guard(const std::function<void()> &work);
    // The text shown for an exception that carries no message of its own.
    static QString unknownErrorText();
};
