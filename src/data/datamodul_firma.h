#pragma once

#include "database.h"
#include "dataset.h"
#include "transaction.h"

#include <QObject>

// The company data module: the company database with the companies and the
// users. The current rows of Tbl_Firmalar and Tbl_Kullanicilar are the
// company and the user logged in.
class TFrm_DataModule_Firma : public QObject
{
    Q_OBJECT
public:
    explicit TFrm_DataModule_Firma(QObject *parent = nullptr);
    ~TFrm_DataModule_Firma() override;

    void setCredentials(const QString &user, const QString &password);
    // Closes the connection if open and opens data folder + "/FIRMA.FDB".
    void openCompanyDatabase(const QString &dataFolder);

    Database *IBDatabase;
    Transaction *IBTransaction;
    DataSet *Tbl_Firmalar;
    DataSet *Tbl_Kullanicilar;
    DataSet *Tbl_Firma_Tanim;
    DataSet *Tbl_Kullanici;
};

extern TFrm_DataModule_Firma *Frm_DataModule_Firma;
