/*
 * Builds the shop data module: one Database connection, six transactions on it, and the shared
 * datasets. Each dataset gets a select and, through setTable, generated insert, update and delete
 * statements plus a generator for new keys. The constructor only wires objects together and opens
 * nothing. The caller sets credentials, calls openShopDatabase, then startTransactions, and only
 * then are datasets opened. Settings come from the current row of TANIMLAR through Tbl_Tanimlar,
 * which feeds the money and quantity formats and the expected next receipt number.
 */
#include "datamodul.h"

#include "formats.h"
#include "globals.h"
#include "receiptno.h"
#include "schema.h"

// Set by the constructor, and cleared by the destructor only while it still points at the instance
// being destroyed, so a newer module keeps its pointer.
TFrm_DataModule *Frm_DataModule = nullptr;

// Every dataset is parented to the module, so Qt deletes it with the module; the select text is
// only stored, and nothing runs until open().
static DataSet *makeDataSet(QObject *owner, Transaction *tr, const QString &select)
{
    auto *ds = new DataSet(tr, owner);
    ds->setSelectSql(select);
    return ds;
}

// Writable STOK columns shared by Tbl_Stok_Kart and Tbl_StokKontrol, so both write the same set;
// setTable adds the key column itself.
static const QStringList kStokColumns = {
    QStringLiteral("STOK_ADI"),    QStringLiteral("BARKOD"),      QStringLiteral("BIRIM"),
    QStringLiteral("ALIS_FIYAT"),  QStringLiteral("SATIS_FIYAT"), QStringLiteral("KDV"),
    QStringLiteral("KATEGORI_ID"), QStringLiteral("MINIMUM"),     QStringLiteral("MAKSIMUM")};

TFrm_DataModule::TFrm_DataModule(QObject *parent) : QObject(parent)
{
    Frm_DataModule = this;
    IBDatabase = new Database(this);
    // Credentials are set before any open; setCredentials replaces them for every later open of
    // this connection.
    IBDatabase->setCredentials(QStringLiteral("SYSDBA"), QStringLiteral("qzpwlrtvn"));
    Tr_List = new Transaction(IBDatabase, this);
    Tr_Edit = new Transaction(IBDatabase, this);
    Tr_Edit1 = new Transaction(IBDatabase, this);
    Tr_Tanim = new Transaction(IBDatabase, this);
    Tr_Satis = new Transaction(IBDatabase, this);
    Tr_Tmp = new Transaction(IBDatabase, this);

    // Both stock datasets share Tr_Edit1, so a row posted through one is seen by the other on
    // re-read, even before a commit.
    Tbl_Stok_Kart = makeDataSet(this, Tr_Edit1, QStringLiteral("select * from stok"));
    Tbl_Stok_Kart->setTable(QStringLiteral("STOK"), QStringLiteral("GEN_STOK_ID"), kStokColumns);
    Tbl_StokKontrol = makeDataSet(this, Tr_Edit1, QStringLiteral("select * from stok"));
    Tbl_StokKontrol->setTable(QStringLiteral("STOK"), QStringLiteral("GEN_STOK_ID"), kStokColumns);

    // Lookups offer categories by name, as the shop reads them.
    Tbl_Stok_Grup = makeDataSet(this, Tr_Tanim,
                                QStringLiteral("select * from kategori "
                                               "order by kategori collate pxw_turk"));
    Tbl_Stok_Grup->setTable(QStringLiteral("KATEGORI"), QStringLiteral("GEN_KATEGORI_ID"),
                            {QStringLiteral("KATEGORI")});
    Tbl_Birim = makeDataSet(this, Tr_Tanim, QStringLiteral("select * from BIRIM"));
    Tbl_Birim->setTable(QStringLiteral("BIRIM"), QStringLiteral("GEN_BIRIM_ID"),
                        {QStringLiteral("BIRIM")});
    Tbl_Tanimlar = makeDataSet(this, Tr_Tanim, QStringLiteral("select * from tanimlar"));
    Tbl_Tanimlar->setTable(QStringLiteral("TANIMLAR"), QStringLiteral("GEN_TANIMLAR_ID"),
                           {QStringLiteral("PARA_ONDALIK"), QStringLiteral("MIKTAR_ONDALIK"),
                            QStringLiteral("FIS_NO")});

    // The joined stock columns are for display only: setTable lists just STOK_HAREKET columns, so
    // a post never writes them.
    Tbl_Islem = makeDataSet(this, Tr_Edit1,
                            QStringLiteral("select stok_hareket.*, stok.barkod, stok.birim, "
                                           "stok.stok_adi from stok_hareket "
                                           "left join stok on (stok_hareket.stok_id = stok.id)"));
    Tbl_Islem->setTable(
        QStringLiteral("STOK_HAREKET"), QStringLiteral("GEN_STOK_HAREKET_ID"),
        {QStringLiteral("STOK_ID"), QStringLiteral("MIKTAR"), QStringLiteral("GIRIS_CIKIS"),
         QStringLiteral("TARIH"), QStringLiteral("SAAT"), QStringLiteral("GIRIS"),
         QStringLiteral("CIKIS"), QStringLiteral("FIYAT"), QStringLiteral("TUTAR"),
         QStringLiteral("GIRIS_TUTAR"), QStringLiteral("CIKIS_TUTAR"), QStringLiteral("EVRAK_NO"),
         QStringLiteral("ISLEM_YERI"), QStringLiteral("KULLANICI")});
    // After a post the row is re-read through this one-row join, so the shown barcode, unit and
    // name follow a changed STOK_ID without re-running the whole select.
    Tbl_Islem->setRefreshSql(QStringLiteral(
        "select stok_hareket.*, stok.barkod, stok.birim, stok.stok_adi from stok_hareket "
        "left join stok on (stok_hareket.stok_id = stok.id) where stok_hareket.id = :ID"));

    // barkod.* and stok.* both return an ID column; DataSet maps a repeated name to its first
    // position, here the BARKOD one, both when opening and when re-reading.
    Tbl_Barkod = makeDataSet(this, Tr_Edit1,
                             QStringLiteral("select barkod.*, stok.* from barkod "
                                            "inner join stok on (barkod.stok_kart_id = stok.id)"));
    Tbl_Barkod->setTable(QStringLiteral("BARKOD"), QStringLiteral("GEN_BARKOD_ID"),
                         {QStringLiteral("STOK_KART_ID"), QStringLiteral("BASIM_ADEDI"),
                          QStringLiteral("OZELALAN1"), QStringLiteral("OZELALAN2"),
                          QStringLiteral("OZELALAN3")});
    Tbl_Barkod->setRefreshSql(QStringLiteral(
        "select barkod.*, stok.* from barkod inner join stok on (barkod.stok_kart_id = stok.id) "
        "where barkod.id = :ID"));

    Tbl_Kur = makeDataSet(this, Tr_Edit1, QStringLiteral("select * from kur"));
    Tbl_Kur->setTable(QStringLiteral("KUR"), QStringLiteral("GEN_KUR_ID"),
                      {QStringLiteral("USD"), QStringLiteral("EURO")});
    Tbl_Ozel_Barkod = makeDataSet(this, Tr_Edit1, QStringLiteral("select * from ozel_barkod"));
    Tbl_Ozel_Barkod->setTable(QStringLiteral("OZEL_BARKOD"), QStringLiteral("GEN_OZEL_BARKOD_ID"),
                              {QStringLiteral("ISARET_KODU"), QStringLiteral("FIYAT_MIKTAR"),
                               QStringLiteral("PLU_UZUNLUK"), QStringLiteral("FM_UZUNLUK"),
                               QStringLiteral("ONDALIK_UZUNLUK")});
    // No select is given here; it must be set before open. Being read-only, it refuses insert,
    // edit and delete.
    Tbl_Rapor11 = new DataSet(Tr_Edit1, this);
    Tbl_Rapor11->setReadOnly(true);

    Tbl_Tmp.setTransaction(Tr_List);
    Tbl_Genel.setTransaction(Tr_Edit);
}

TFrm_DataModule::~TFrm_DataModule()
{
    if (Frm_DataModule == this)
        Frm_DataModule = nullptr;
    // The Query members are detached here, while the transactions, which are children of this
    // object, still exist; QObject deletes those children only after the members are destroyed.
    Tbl_Tmp.setTransaction(nullptr);
    Tbl_Genel.setTransaction(nullptr);
}

void TFrm_DataModule::setCredentials(const QString &user, const QString &password)
{
    IBDatabase->setCredentials(user, password);
}

QString TFrm_DataModule::shopDatabasePath(const QString &dataFolder, const QString &dataName)
{
    return Database::joinPath(dataFolder, dataName + QStringLiteral(".FDB"));
}

void TFrm_DataModule::openShopDatabase(const QString &dataFolder, const QString &dataName)
{
    // Closing first lets a second call switch the same connection to another shop database.
    IBDatabase->close();
    IBDatabase->setDatabaseName(shopDatabasePath(dataFolder, dataName));
    IBDatabase->open();
    // A database of an earlier program is brought up to date; one of a
    // newer program is refused before any screen uses it.
    try {
        // If the upgrade throws, the connection is closed so no screen works on an unchecked
        // database. A failure while closing is swallowed so it cannot hide the upgrade's error,
        // which is rethrown unchanged.
        Schema::upgradeShopDatabase(*IBDatabase, Kasa_Adi);
    } catch (...) {
        try {
            IBDatabase->close();
        } catch (...) {
        }
        throw;
    }
}

void TFrm_DataModule::startTransactions()
{
    // Starts them in this fixed order; if one throws, the ones after it stay unstarted.
    for (Transaction *t : {Tr_List, Tr_Tmp, Tr_Edit, Tr_Edit1, Tr_Tanim, Tr_Satis})
        t->start();
}

int TFrm_DataModule::settingValue(const QString &field)
{
    // Opens Tbl_Tanimlar on first use. After that, the setting comes from its current row, which
    // is the first row right after open.
    if (!Tbl_Tanimlar->isOpen())
        Tbl_Tanimlar->open();
    // An empty settings table reads as 0.
    return Tbl_Tanimlar->isEmpty() ? 0 : Tbl_Tanimlar->value(field).toInt();
}

void TFrm_DataModule::Para_Ondalik()
{
    // The stored number is passed unchanged to the shared money format; a null field arrives as 0
    // through toInt.
    moneyFormat().applySetting(settingValue(QStringLiteral("PARA_ONDALIK")));
}

void TFrm_DataModule::Miktar_Ondalik()
{
    quantityFormat().applySetting(settingValue(QStringLiteral("MIKTAR_ONDALIK")));
}

QString TFrm_DataModule::Fis_No()
{
    // Only read here: the number is taken and stored when a sale is booked,
    // so tills logging in at the same moment never write the same row.
    if (!Tbl_Tanimlar->isOpen())
        Tbl_Tanimlar->open();
    const QVariant stored =
        Tbl_Tanimlar->isEmpty() ? QVariant() : Tbl_Tanimlar->value(QStringLiteral("FIS_NO"));
    // A missing settings row, a null FIS_NO or an empty text starts from firstReceiptNumber;
    // otherwise the stored number is stepped on by nextReceiptNumber. Nothing is written back.
    Aktif_Fis_No = stored.isNull() || stored.toString().isEmpty()
                       ? firstReceiptNumber()
                       : nextReceiptNumber(stored.toString());
    return Aktif_Fis_No;
}
