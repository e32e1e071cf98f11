#pragma once

#include "database.h"
#include "dataset.h"
#include "query.h"
#include "transaction.h"

#include <QObject>

// The shop data module: the shop database connection, its six long-lived
// transactions, the datasets several screens share, the money and quantity
// formats that follow TANIMLAR, and the receipt numbering.
class TFrm_DataModule : public QObject
{
    Q_OBJECT
public:
    explicit TFrm_DataModule(QObject *parent = nullptr);
    ~TFrm_DataModule() override;

    void setCredentials(const QString &user, const QString &password);
    // Closes the connection if open and opens the shop database
    // data folder + "/" + dataName + ".FDB", upgrading one made by an earlier
    // program (its waiting basket lines go to this till, Kasa_Adi).
    void openShopDatabase(const QString &dataFolder, const QString &dataName);
    static QString shopDatabasePath(const QString &dataFolder, const QString &dataName);

    // Starts Tr_List, Tr_Tmp, Tr_Edit, Tr_Edit1, Tr_Tanim and Tr_Satis.
    void startTransactions();

    // Apply PARA_ONDALIK / MIKTAR_ONDALIK of the settings row to the shared formats.
    void Para_Ondalik();
    void Miktar_Ondalik();
    // The number the next sale is expected to get (the stored one stepped
    // on), also kept in Aktif_Fis_No. The number itself is taken at booking.
    QString Fis_No();

    Database *IBDatabase;
    Transaction *Tr_List;
    Transaction *Tr_Edit;
    Transaction *Tr_Edit1;
    Transaction *Tr_Tanim;
    Transaction *Tr_Satis;
    Transaction *Tr_Tmp;

    DataSet *Tbl_Stok_Kart;
    DataSet *Tbl_StokKontrol;
    DataSet *Tbl_Stok_Grup;
    DataSet *Tbl_Birim;
    DataSet *Tbl_Tanimlar;
    DataSet *Tbl_Islem;
    DataSet *Tbl_Barkod;
    DataSet *Tbl_Kur;
    DataSet *Tbl_Ozel_Barkod;
    DataSet *Tbl_Rapor11;
    // Scratch statements: a screen sets the text and parameters and runs them.
    Query Tbl_Tmp;
    Query Tbl_Genel;

private:
    int settingValue(const QString &field);
};

extern TFrm_DataModule *Frm_DataModule;
