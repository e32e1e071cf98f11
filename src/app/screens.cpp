#include "screens.h"

#include "mainform.h"

void registerScreens()
{
}

void createReportModule(QObject *)
{
}
