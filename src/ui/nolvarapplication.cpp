/*
 * Wraps every event delivery in a try; an exception is shown through ErrorDisplay and the event is
 * reported unhandled by returning false.
 */
#include "nolvarapplication.h"

#include "errordisplay.h"

#include <exception>

NolvarApplication::NolvarApplication(int &argc, char **argv) : QApplication(argc, argv)
{
}

bool NolvarApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        ErrorDisplay::show(e);
    } catch (...) {
        ErrorDisplay::show(ErrorDisplay::unknownErrorText());
    }
    return false;
}
