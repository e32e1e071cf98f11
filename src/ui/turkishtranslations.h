#pragma once

class QApplication;

// Switches Qt's own texts (dialog buttons, context menus, calendar) to Turkish
// and makes Turkish the default locale: "." groups thousands, "," marks the
// decimals. Returns whether Qt's Turkish translation was found and loaded.
bool installTurkishTranslations(QApplication &app);
