// Kovisa Nolvar: start-up. Creates the data modules, shows the login and
// then runs until the main window closes.
#include "appname.h"
#include "datamodul.h"
#include "datamodul_firma.h"
#include "giris.h"
#include "globals.h"
#include "inifile.h"
#include "mainform.h"
#include "nolvarapplication.h"
#include "programpaths.h"
#include "quitsignals.h"
#include "screens.h"
#include "turkishtranslations.h"
#include "yedekle.h"

// The till's name, which keeps its basket apart from other tills on the same
// shop database: "Kasa Adı" under [PROGRAM] in Nolvar.ini, else the
// computer's name.
static void readTillName()
{
    const QString name = IniFile::read(ProgramPaths::settingsDir() + QStringLiteral("/Nolvar.ini"),
                                       QStringLiteral("PROGRAM"), QStringLiteral("Kasa Adı"))
                             .trimmed();
    if (!name.isEmpty())
        Kasa_Adi = name.left(100);
}

int main(int argc, char **argv)
{
    NolvarApplication app(argc, argv);
    nameApplication();
    installTurkishTranslations(app);
    registerScreens();
    readTillName();
    QuitSignals::install();

    TFrm_DataModule_Firma firma;
    TFrm_DataModule shop;
    createReportModule(&app);

    int result = 0;
    {
        TFrm_Giris login;
        login.setMainWindowFactory([] {
            auto *main = new TFrm_Ana_Form;
            main->setAttribute(Qt::WA_DeleteOnClose);
            main->show();
            return static_cast<QWidget *>(main);
        });
        if (login.exec() != QDialog::Accepted)
            return 0;
        // The first start of a day backs the data up before the first sale.
        TFrm_Yedekle::runDaily(login.mainWindow());
    }
    // The database engine, started by the login, puts its own handlers in.
    QuitSignals::install();
    QApplication::setQuitOnLastWindowClosed(true);
    result = QApplication::exec();
    return result;
}
