#pragma once

#include "testdb.h"

#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class TFrm_Ana_Form;
class TFrm_DataModule;
class TFrm_DataModule_Firma;
class TFrm_Giris;

// A shop as the program sees it: a program folder with Ayarlar/Db_Ayar.ini,
// a data folder with a company database (company "MAGAZA", users ADMIN and
// KASIYER) and its shop database with a few products and the two scale
// barcode definitions (27: weight, 22: price), plus the data modules.
class AppFixture
{
public:
    AppFixture();
    ~AppFixture();

    QString programDir() const { return m_programDir.path(); }
    TestDataFolder &data() { return m_data; }

    // A login window, shown, with the company list filled.
    std::unique_ptr<TFrm_Giris> loginWindow();
    // Logs in through the login window; returns the main window (shown) or
    // nullptr when the login did not get through.
    TFrm_Ana_Form *login(const QString &user = QStringLiteral("ADMIN"),
                         const QString &password = QStringLiteral("1234"),
                         bool remember = false);
    // Runs a statement on the shop database in its own committed transaction.
    void shopExec(const QString &sql);
    QVariant shopScalar(const QString &sql);
    QVariant companyScalar(const QString &sql);
    void companyExec(const QString &sql);

    TFrm_DataModule_Firma *firma() const { return m_firma.get(); }
    TFrm_DataModule *shop() const { return m_shop.get(); }

private:
    QTemporaryDir m_programDir;
    TestDataFolder m_data;
    std::unique_ptr<TFrm_DataModule_Firma> m_firma;
    std::unique_ptr<TFrm_DataModule> m_shop;
    std::unique_ptr<QObject> m_reports; // owns the report data module
};
