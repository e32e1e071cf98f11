/*
 * Commands of a product list screen. Each card command finds the selected product's ID, prepares
 * the stock card through a static call and shows it, then reloads the list unless a save on the
 * card already did. Deletion asks ProductDeletion for a refusal, then asks the user, then deletes
 * and reloads. Database steps run under ErrorDisplay::guard.
 */
#include "productcommands.h"

#include "datagrid.h"
#include "dataset.h"
#include "errordisplay.h"
#include "msg.h"
#include "productdeletion.h"
#include "stok_kart.h"
#include "stok_liste.h"

namespace {

// The list before any query (possible after "Yeni"): every product by ID.
const QString kInitialSql =
    QStringLiteral("SELECT stok.*,kategori.kategori from stok\n"
                   "left outer join kategori on (stok.kategori_id = kategori.id)\n"
                   "ORDER BY ID ");

const QString kNotFound = QStringLiteral("Kayıt bulunumadı !");

} // namespace

ProductCommands::ProductCommands(QWidget *owner, DataGrid *grid, DataSet *list)
    : QObject(owner), m_owner(owner), m_grid(grid), m_list(list)
{
}

void ProductCommands::reload()
{
    if (m_list->isOpen()) {
        // An open list keeps its current statement, the last query, and only reads again.
        m_list->fullRefresh();
        return;
    }
    m_list->setSelectSql(kInitialSql);
    m_list->open();
}

QVariant ProductCommands::selectedId() const
{
    if (!m_list->isOpen() || m_list->isEmpty())
        return {};
    const int row = m_grid->currentRow();
    // A grid without a current row gives null.
    return row < 0 ? QVariant() : m_list->value(row, QStringLiteral("ID"));
}

QVariant ProductCommands::selectedIdOrTell(const QString &message) const
{
    // A closed list gives null without a message.
    if (!m_list->isOpen())
        return {};
    const QVariant id = selectedId();
    if (id.isNull())
        Msg::info(message);
    return id;
}

void ProductCommands::runCard(const std::function<void()> &prepare, bool reloadAfter)
{
    bool saved = false;
    // The connection lives only while the card runs, so saved records only a save made on this
    // card; capturing saved by reference is sound because the connection is gone before return.
    auto connection = connect(StokKartEvents::instance(), &StokKartEvents::saved, this,
                              [&saved] { saved = true; });
    ErrorDisplay::guard([&] {
        prepare();
        TFrm_Stok_Kart::showCard(m_owner);
    });
    disconnect(connection);
    // A saved card has reloaded an open list already.
    if (reloadAfter && !(saved && m_list->isOpen()))
        ErrorDisplay::guard([this] { reload(); });
}

void ProductCommands::newProduct()
{
    runCard([] { TFrm_Stok_Kart::prepareNew(); }, true);
}

void ProductCommands::copyProduct()
{
    const QVariant id = selectedIdOrTell(QStringLiteral("Kayıt bulunamadı !"));
    if (!id.isNull())
        runCard([id] { TFrm_Stok_Kart::prepareCopy(id); }, true);
}

void ProductCommands::editProduct()
{
    const QVariant id = selectedIdOrTell(kNotFound);
    if (!id.isNull())
        runCard([id] { TFrm_Stok_Kart::prepareEdit(id); }, true);
}

void ProductCommands::viewProduct()
{
    const QVariant id = selectedIdOrTell(kNotFound);
    // Viewing changes nothing, so no reload follows.
    if (!id.isNull())
        runCard([id] { TFrm_Stok_Kart::prepareView(id); }, false);
}

void ProductCommands::deleteProduct()
{
    const QVariant id = selectedIdOrTell(kNotFound);
    if (id.isNull())
        return;
    QString refusal;
    // A false guard means the check did not complete, so no deletion is offered.
    if (!ErrorDisplay::guard([&] { refusal = ProductDeletion::refusal(id); }))
        return;
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    if (!Msg::ask(QStringLiteral("Seçili kaydı silmek istiyor musunuz ?"),
                  QStringLiteral("Dikkat"), Msg::Icon::Warning))
        return;
    // Everything runs in one guard, so if the delete fails neither the reload nor afterRemove
    // runs.
    ErrorDisplay::guard([this, id] {
        ProductDeletion::remove(id);
        reload();
        if (afterRemove)
            afterRemove();
    });
}

void ProductCommands::exportGrid()
{
    m_grid->exportWithDialog();
}

void ProductCommands::importSheet()
{
    // With no importer set the command does nothing.
    if (TFrm_Stok_Liste::importOpener)
        ErrorDisplay::guard([this] { TFrm_Stok_Liste::importOpener(m_owner); });
}
