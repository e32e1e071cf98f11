#include "errordisplay.h"

#include "msg.h"

#include <exception>

void ErrorDisplay::show(const QString &message)
{
    const QString text = message.trimmed().isEmpty() ? unknownErrorText() : message;
    Msg::show(Msg::Icon::Error, QStringLiteral("Hata"), text, QMessageBox::Ok, QMessageBox::Ok);
}

bool ErrorDisplay::guard(const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (const std::exception &e) {
        show(QString::fromUtf8(e.what()));
    } catch (...) {
        show(unknownErrorText());
    }
    return false;
}

QString ErrorDisplay::unknownErrorText()
{
    return QStringLiteral("Beklenmeyen bir hata oluştu.");
}
