/*
 * Builds the company data module: one connection to the company database, one transaction, and
 * four datasets on it. Tbl_Firmalar and Tbl_Kullanicilar are read-only views of the companies and
 * users. Tbl_Firma_Tanim and Tbl_Kullanici read the same tables but get generated insert, update
 * and delete statements through setTable, so edits go through them. Nothing opens in the
 * constructor: openCompanyDatabase must be called first, after setCredentials when other
 * credentials are needed.
 */
#include "datamodul_firma.h"

// Cleared by the destructor only while it still points at that same instance.
TFrm_DataModule_Firma *Frm_DataModule_Firma = nullptr;

TFrm_DataModule_Firma::TFrm_DataModule_Firma(QObject *parent) : QObject(parent)
{
    Frm_DataModule_Firma = this;
    IBDatabase = new Database(this);
    // Set before any open; setCredentials replaces them for later opens.
    IBDatabase->setCredentials(QStringLiteral("SYSDBA"), QStringLiteral("qzpwlrtvn"));
    IBTransaction = new Transaction(IBDatabase, this);

    // All four datasets share IBTransaction, so a row posted through the writable pair is seen by
    // the read-only pair on re-read, without a commit in between.
    Tbl_Firmalar = new DataSet(IBTransaction, this);
    Tbl_Firmalar->setSelectSql(QStringLiteral("SELECT * FROM FIRMA_TANIM"));
    Tbl_Firmalar->setReadOnly(true);
    Tbl_Kullanicilar = new DataSet(IBTransaction, this);
    Tbl_Kullanicilar->setSelectSql(QStringLiteral("select * from kullanici"));
    Tbl_Kullanicilar->setReadOnly(true);

    Tbl_Firma_Tanim = new DataSet(IBTransaction, this);
    Tbl_Firma_Tanim->setSelectSql(QStringLiteral("SELECT * FROM FIRMA_TANIM"));
    // Each listed name becomes both a column and a parameter of the same uppercase name; the key
    // column is added in front by setTable.
    Tbl_Firma_Tanim->setTable(
        QStringLiteral("FIRMA_TANIM"), QStringLiteral("GEN_FIRMA_TANIM_ID"),
        {QStringLiteral("FIRMA_KODU"), QStringLiteral("UNVANI"), QStringLiteral("ADRES_1"),
         QStringLiteral("ADRES_2"), QStringLiteral("POSTA_KODU"), QStringLiteral("ILCE"),
         QStringLiteral("IL"), QStringLiteral("TELEFON_1"), QStringLiteral("TELEFON_2"),
         QStringLiteral("FAKS"), QStringLiteral("GSM"), QStringLiteral("VERGI_DAIRESI"),
         QStringLiteral("VERGI_NO"), QStringLiteral("WEB_ADRESI"), QStringLiteral("EMAIL_ADRESI"),
         QStringLiteral("OZEL_ALAN_1"), QStringLiteral("OZEL_ALAN_2"), QStringLiteral("OZEL_ALAN_3"),
         QStringLiteral("OZEL_ALAN_4"), QStringLiteral("DATA_YOL"), QStringLiteral("NOTLAR"),
         QStringLiteral("FIRMA_LOGO")});

    Tbl_Kullanici = new DataSet(IBTransaction, this);
    Tbl_Kullanici->setSelectSql(QStringLiteral("select * from kullanici"));
    Tbl_Kullanici->setTable(
        QStringLiteral("KULLANICI"), QStringLiteral("GEN_FIRMA_TANIM_ID"),
        {QStringLiteral("KULLANICI_ADI"), QStringLiteral("SIFRE"), QStringLiteral("EKLE"),
         QStringLiteral("SIL"), QStringLiteral("DEGISTIR"), QStringLiteral("INCELE"),
         QStringLiteral("YONETICI"), QStringLiteral("ADI_SOYADI"), QStringLiteral("GOREVI"),
         QStringLiteral("DAHILI_NO"), QStringLiteral("GSM_NO"), QStringLiteral("TEKLIF_NO"),
         QStringLiteral("KASE"), QStringLiteral("EPOSTA"), QStringLiteral("TEL"),
         QStringLiteral("FAKS")});
}

TFrm_DataModule_Firma::~TFrm_DataModule_Firma()
{
    if (Frm_DataModule_Firma == this)
        Frm_DataModule_Firma = nullptr;
}

void TFrm_DataModule_Firma::setCredentials(const QString &user, const QString &password)
{
    IBDatabase->setCredentials(user, password);
}

void TFrm_DataModule_Firma::openCompanyDatabase(const QString &dataFolder)
{
    // Closing first lets a second call move the same Database object to another folder's
    // FIRMA.FDB.
    IBDatabase->close();
    IBDatabase->setDatabaseName(Database::joinPath(dataFolder, QStringLiteral("FIRMA.FDB")));
    IBDatabase->open();
}
