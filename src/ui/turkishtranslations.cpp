/*
 * Sets the default locale before loading, so it stays Turkish even when qtbase_tr is missing from
 * Qt's translations folder; a translator that fails to load is deleted, not installed.
 */
#include "turkishtranslations.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool installTurkishTranslations(QApplication &app)
{
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    auto *translator = new QTranslator(&app);
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QStringLiteral("qtbase_tr"), dir)) {
        delete translator;
        return false;
    }
    QApplication::installTranslator(translator);
    return true;
}
