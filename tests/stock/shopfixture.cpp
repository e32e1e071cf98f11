/*
 * Creates a shop database in a test folder, opens a TFrm_DataModule on it and starts its
 * transactions. It then offers small helpers that all go through m_shop->IBDatabase, so start must
 * have returned true before any of them is called. Reads run in a fresh transaction that is rolled
 * back, so they see only committed data. The inserts use RETURNING id and commit before returning
 * that id.
 */
#include "shopfixture.h"

#include "database.h"
#include "datamodul.h"
#include "query.h"
#include "transaction.h"

ShopFixture::ShopFixture() = default;

ShopFixture::~ShopFixture()
{
    // m_shop stays null when start was never called or returned false; deleting null is a no-op.
    delete m_shop;
}

bool ShopFixture::start()
{
    // With an invalid folder no database or module is made, and start returns false.
    if (!m_folder.isValid())
        return false;
    m_folder.createShopDatabase(QStringLiteral("MAGAZA"));
    m_shop = new TFrm_DataModule;
    m_shop->setCredentials(TestDataFolder::user(), TestDataFolder::password());
    m_shop->openShopDatabase(m_folder.folder(), QStringLiteral("MAGAZA"));
    m_shop->startTransactions();
    return true;
}

void ShopFixture::execute(const QString &sql) const
{
    m_shop->IBDatabase->executeImmediate(sql);
}

QVariant ShopFixture::committed(const QString &sql) const
{
    Transaction t(m_shop->IBDatabase);
    Query q(&t, sql);
    const QVariant v = q.scalar();
    q.close();
    // The transaction only read, so rolling it back changes nothing.
    t.rollback();
    return v;
}

int ShopFixture::committedCount(const QString &table, const QString &where) const
{
    // With an empty where the filter is empty and the count covers the whole table.
    const QString filter = where.isEmpty() ? QString() : QStringLiteral("where ") + where;
    return committed(QStringLiteral("select count(*) from %1 %2").arg(table, filter)).toInt();
}

int ShopFixture::addCategory(const QString &name) const
{
    Transaction t(m_shop->IBDatabase);
    Query q(&t, QStringLiteral("insert into kategori (kategori) values (:K) returning id"));
    q.setParam(QStringLiteral("K"), name);
    q.exec();
    q.next();
    const int id = q.value(0).toInt();
    q.close();
    t.commit();
    return id;
}

int ShopFixture::addProduct(const QString &barcode, const QString &name, double price,
                            const QVariant &categoryId, const QString &unit) const
{
    Transaction t(m_shop->IBDatabase);
    Query q(&t, QStringLiteral("insert into stok (barkod, stok_adi, satis_fiyat, kategori_id, "
                               "birim) values (:B, :N, :P, :K, :U) returning id"));
    // isNull tells QString() from "": a default barcode is stored as SQL NULL, an empty one as an
    // empty string.
    q.setParam(QStringLiteral("B"), barcode.isNull() ? QVariant() : QVariant(barcode));
    q.setParam(QStringLiteral("N"), name);
    q.setParam(QStringLiteral("P"), price);
    q.setParam(QStringLiteral("K"), categoryId);
    q.setParam(QStringLiteral("U"), unit.isNull() ? QVariant() : QVariant(unit));
    q.exec();
    q.next();
    const int id = q.value(0).toInt();
    q.close();
    t.commit();
    return id;
}
