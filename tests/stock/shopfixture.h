#pragma once

#include "testdb.h"

#include <QString>
#include <QVariant>

class TFrm_DataModule;

// A shop database made from the schema with the shop data module over it and
// its transactions started, as the main window leaves them.
class ShopFixture
{
public:
    ShopFixture();
    ~ShopFixture();

    bool start();
    TFrm_DataModule *module() const { return m_shop; }

    // Runs one statement in its own committed transaction.
    void execute(const QString &sql) const;
    // A value read in a fresh transaction: what is committed.
    QVariant committed(const QString &sql) const;
    int committedCount(const QString &table, const QString &where = QString()) const;

    int addCategory(const QString &name) const;
    int addProduct(const QString &barcode, const QString &name, double price = 0,
                   const QVariant &categoryId = QVariant(), const QString &unit = QString()) const;

private:
    TestDataFolder m_folder;
    TFrm_DataModule *m_shop = nullptr;
};
