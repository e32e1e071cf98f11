#pragma once

#include "testdb.h"

#include <QDialog>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <functional>

class TFrm_Ana_Form;
class TFrm_DataModule;
class TFrm_DataModule_Firma;
class TFrm_Satis_Onay;

// A logged-in till over real databases: a company database with one company
// and two users (an administrator and a cashier), a shop database with a
// few products, the three data modules, the command map and the main window
// shown. The program folder is a temporary one holding "Ayarlar" and the
// receipt template, so settings written by the screens stay inside it.
class TillFixture
{
public:
    TillFixture();
    ~TillFixture();

    bool start(); // false when the databases could not be made
    TFrm_Ana_Form *main() const { return m_main; }
    QString programDir() const { return m_programDir.path(); }

    // Logs the administrator (true) or the cashier in as the current user.
    void loginAs(bool administrator);
    static QString cashierName(bool administrator);

    // A product; returns its ID.
    int addProduct(const QString &barcode, const QString &name, double price,
                   const QString &unit = QStringLiteral("ADET"));
    // Scans a barcode with a quantity, as the cashier does.
    void scan(const QString &barcode, double quantity = 1);
    // Empties the basket and the movements and clears the receipt number.
    void reset();

    // A value read in a fresh transaction (what is committed).
    QVariant scalar(const QString &sql) const;
    int basketLines() const;
    int movements() const;
    QString storedReceiptNo() const;
    // Runs DDL or DML in its own committed transaction.
    void execute(const QString &sql) const;

    // Presses F2 on the main window and runs work on the payment screen it
    // opens. The screen is closed afterwards if work left it open. False
    // when no payment screen appeared.
    bool withPayment(const std::function<void(TFrm_Satis_Onay *)> &work);
    // Runs work on the next modal dialog of class D opened by trigger.
    template <class D>
    static bool onNextDialog(const std::function<void()> &trigger,
                             const std::function<void(D *)> &work)
    {
        return onNextDialogOf(D::staticMetaObject.className(), trigger,
                              [work](QDialog *d) { work(static_cast<D *>(d)); });
    }
    static bool onNextDialogOf(const QByteArray &className, const std::function<void()> &trigger,
                               const std::function<void(QDialog *)> &work);

private:
    TestDataFolder m_folder;
    QTemporaryDir m_programDir;
    TFrm_DataModule_Firma *m_firma = nullptr;
    TFrm_DataModule *m_shop = nullptr;
    QObject *m_reports = nullptr;
    TFrm_Ana_Form *m_main = nullptr;
};
