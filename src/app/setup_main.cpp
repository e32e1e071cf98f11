// nolvar-setup: prepares a data folder (company database and template shop
// database, optionally a demo company) and points the program at it.
#include "datafoldersetup.h"
#include "dbsettings.h"
#include "programpaths.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <exception>

int main(int argc, char **argv)
{
    // A console application with no GUI; every message goes to stdout or stderr.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("nolvar-setup"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Veri klasörünü hazırlar: FIRMA.FDB ve Bos_Data/DATA.FDB; --demo ile örnek firma."));
    parser.addHelpOption();
    QCommandLineOption demo(QStringLiteral("demo"), QStringLiteral("Örnek firma, kullanıcılar ve ürünler ekler."));
    QCommandLineOption ini(QStringLiteral("ini"), QStringLiteral("Yazılacak Db_Ayar.ini dosyası."),
                           QStringLiteral("dosya"));
    QCommandLineOption noIni(QStringLiteral("no-ini"), QStringLiteral("Db_Ayar.ini yazılmaz."));
    parser.addOption(demo);
    parser.addOption(ini);
    parser.addOption(noIni);
    parser.addPositionalArgument(QStringLiteral("klasor"),
                                 QStringLiteral("Veri klasörü (yerel yol ya da sunucu:/yol)."));
    parser.process(app);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Exactly one folder argument is required. Otherwise the help goes to stderr and the exit code
    // is 2, while setup and settings failures exit with 1.
    if (parser.positionalArguments().size() != 1) {
        err << parser.helpText();
        return 2;
    }
    QString folder = parser.positionalArguments().constFirst();
    // Local folders are made absolute so the settings file holds a full path. "host:/path" strings
    // are left as they are, because QFileInfo would treat them as relative.
    if (!DataFolderSetup::isRemote(folder))
        folder = QFileInfo(folder).absoluteFilePath();

    ProgramPaths::prepareSettings();
    // --ini overrides the default settings path; the default is only taken after prepareSettings
    // has run.
    const QString iniPath = parser.isSet(ini) ? parser.value(ini) : DbSettings::iniPath();
    // An existing settings file may name the database user and password.
    DbSettings settings = DbSettings::load();
    try {
        // The setup uses the database user and password from the loaded settings. A failure stops
        // before any settings file is written.
        DataFolderSetup setup(folder, settings.user, settings.password);
        for (const QString &line : setup.run(parser.isSet(demo)))
            out << line << Qt::endl;
    } catch (const std::exception &e) {
        err << "Hata: " << QString::fromUtf8(e.what()) << Qt::endl;
        return 1;
    }
    // With --no-ini the data folder is prepared but the program is not pointed at it.
    if (!parser.isSet(noIni)) {
        if (!DbSettings::writeFolder(iniPath, folder)) {
            err << "Hata: " << iniPath << " yazılamadı." << Qt::endl;
            return 1;
        }
        out << iniPath << " yazıldı: Veri Tabani Yol=" << folder << Qt::endl;
    }
    return 0;
}
