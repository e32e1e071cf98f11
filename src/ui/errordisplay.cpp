/*
 * Shows errors in the standard error box. A DbError that carries engine text becomes a Turkish
 * sentence for its kind, with the engine text as the details, and guard runs work and routes any
 * exception it throws into the same box.
 */
#include "errordisplay.h"

#include "dberror.h"
#include "msg.h"

void ErrorDisplay::show(const QString &message, const QString &details)
{
    // A blank or whitespace-only message falls back to the generic text, so the box never shows
    // empty.
    const QString text = message.trimmed().isEmpty() ? unknownErrorText() : message;
    Msg::show(Msg::Icon::Error, QStringLiteral("Hata"), text, QMessageBox::Ok, QMessageBox::Ok,
              details);
}

void ErrorDisplay::show(const std::exception &error)
{
    const Text t = describe(error);
    show(t.text, t.details);
}

bool ErrorDisplay::guard(const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (const std::exception &e) {
        show(e);
    } catch (...) {
        show(unknownErrorText());
    }
    return false;
}

ErrorDisplay::Text ErrorDisplay::describe(const std::exception &error)
{
    const auto *db = dynamic_cast<const DbError *>(&error);
    // Other exceptions, and DbErrors without engine text, show what() alone with no details.
    if (!db || db->engineText().isEmpty())
        return {QString::fromUtf8(error.what()), QString()};
    // The program's own line (which file, ...) stays in front of the sentence;
    // with nothing plainer to say, it stands alone.
    const DbError::Kind kind = db->kind();
    QString text = kind == DbError::Kind::DatabaseRule ? db->ruleMessage()
                                                       : DbError::kindText(kind);
    if (!db->lead().isEmpty())
        text = kind == DbError::Kind::Other ? db->lead() : db->lead() + QLatin1Char('\n') + text;
    return {text, db->engineText()};
}

QString ErrorDisplay::unknownErrorText()
{
    return QStringLiteral("Beklenmeyen bir hata oluştu.");
}
