/*
 * Supplies the program's title and sets it as the Qt application name.
 */
#include "appname.h"

#include <QCoreApplication>

QString applicationTitle()
{
    return QStringLiteral("Kovisa Nolvar 1.0.1");
}

void nameApplication()
{
    QCoreApplication::setApplicationName(applicationTitle());
}
