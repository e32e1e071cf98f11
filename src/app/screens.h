#pragma once

class QObject;

// Registers every screen the main window's commands open, and creates the
// report data module; kept apart so the tests start the program the same way.
void registerScreens();
void createReportModule(QObject *owner);
