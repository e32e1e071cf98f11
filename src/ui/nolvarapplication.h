#pragma once

#include <QApplication>

// The program's application object. Any exception that escapes an event
// handler or a slot is caught here and shown by the standard error display,
// so the screen that raised it stays open and usable.
class NolvarApplication : public QApplication
{
    Q_OBJECT
public:
    NolvarApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};
