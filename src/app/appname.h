#pragma once

#include <QString>

// The program's title for the task bar and the window system.
QString applicationTitle();
// Sets it as the application's name. No display name is set: Qt would put it
// behind every window's caption (" — Kovisa Nolvar 1.0.1"), and each window
// carries its own full caption already.
void nameApplication();
