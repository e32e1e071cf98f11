/*
 * Category editing dialog over the shared data set Tbl_Stok_Grup: a QTreeView shows it through a
 * GuardedModel and a sort proxy, with only KATEGORI visible and rows ordered by ID. The tree's
 * current row is copied to the data set's current row, and each finished edit posts. Adding
 * inserts and posts a row, then opens its name for editing; deleting is refused while either check
 * query returns a row. The dialog is left only through Kaydet, which saves, or Vazgeç, which
 * cancels changes; m_leaving lets the close through and stops posting on the way out.
 */
#include "stok_grup.h"

#include "datamodul.h"
#include "errordisplay.h"
#include "guardedmodel.h"
#include "msg.h"
#include "viewediting.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>

// Set by the constructor and cleared by the destructor only while it still points at that dialog.
TFrm_Stok_Grup *Frm_Stok_Grup = nullptr;

namespace {

// Names are edited in a line no longer than the KATEGORI column.
class NameDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Caps a typed name at 100 characters when the default editor is a QLineEdit; any other editor
    // is returned unchanged.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->setMaxLength(100);
        return editor;
    }
};

} // namespace

// The data set belongs to the data module, not to the dialog, and may already be open when the
// dialog is shown.
static DataSet *groups()
{
    return Frm_DataModule->Tbl_Stok_Grup;
}

TFrm_Stok_Grup::TFrm_Stok_Grup(QWidget *parent) : QDialog(parent)
{
    Frm_Stok_Grup = this;
    setObjectName(QStringLiteral("Frm_Stok_Grup"));
    setWindowTitle(QStringLiteral("Kategori - İşlemler"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(341, 400);

    m_proxy = new QSortFilterProxyModel(this);
    // Sorting compares the EditRole data rather than the displayed text.
    m_proxy->setSortRole(Qt::EditRole);
    // Dynamic sorting moves an inserted or changed row to its ID position without an explicit sort
    // call.
    m_proxy->setDynamicSortFilter(true);
    m_guard = new GuardedModel(groups(), this);
    m_proxy->setSourceModel(m_guard);

    m_tree = new QTreeView(this);
    m_tree->setObjectName(QStringLiteral("TreeList"));
    m_tree->setModel(m_proxy);
    m_tree->setItemDelegate(new NameDelegate(m_tree));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    m_tree->setUniformRowHeights(true);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    // Any key press on a selected row starts editing its name.
    m_tree->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed
                            | QAbstractItemView::SelectedClicked);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);

    m_menu = new QMenu(this);
    m_ekle = m_menu->addAction(QStringLiteral("Kategori Ekle"));
    m_ekle->setObjectName(QStringLiteral("Kategori Ekle"));
    m_menu->addSeparator();
    m_sil = m_menu->addAction(QStringLiteral("Kategori Sil"));
    m_sil->setObjectName(QStringLiteral("Kategori Sil"));

    m_islemler = new QPushButton(QStringLiteral("Kategori İşlemler"), this);
    m_islemler->setObjectName(QStringLiteral("btnKategoriIslemler"));
    m_islemler->setMenu(m_menu);
    m_kaydet = new QPushButton(QStringLiteral("Kaydet"), this);
    m_kaydet->setObjectName(QStringLiteral("btnKaydet"));
    m_vazgec = new QPushButton(QStringLiteral("Vazgeç"), this);
    m_vazgec->setObjectName(QStringLiteral("btnVazgec"));
    // Without autoDefault, Enter in the tree presses none of the buttons.
    for (QPushButton *b : {m_islemler, m_kaydet, m_vazgec})
        b->setAutoDefault(false);

    auto *bar = new QHBoxLayout;
    bar->addWidget(m_islemler);
    bar->addStretch();
    bar->addWidget(m_kaydet);
    bar->addWidget(m_vazgec);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tree, 1);
    layout->addLayout(bar);

    connect(m_ekle, &QAction::triggered, this, &TFrm_Stok_Grup::kategoriEkle);
    connect(m_sil, &QAction::triggered, this, &TFrm_Stok_Grup::kategoriSil);
    connect(m_kaydet, &QPushButton::clicked, this, &TFrm_Stok_Grup::kaydet);
    connect(m_vazgec, &QPushButton::clicked, this, &TFrm_Stok_Grup::vazgec);
    connect(m_tree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_menu->popup(m_tree->viewport()->mapToGlobal(pos)); });
    // Column visibility and ID order are reapplied after every model reset.
    connect(m_proxy, &QAbstractItemModel::modelReset, this, &TFrm_Stok_Grup::applyColumns);
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TFrm_Stok_Grup::syncCurrent);
    // Leaving the entry posts the typed name.
    connect(m_tree->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
                // No post when the edit was reverted or while the dialog is leaving, where Kaydet
                // saves and Vazgeç cancels instead.
                if (hint != QAbstractItemDelegate::RevertModelCache && !m_leaving)
                    ErrorDisplay::guard([] { groups()->post(); });
            });
}

TFrm_Stok_Grup::~TFrm_Stok_Grup()
{
    if (Frm_Stok_Grup == this)
        Frm_Stok_Grup = nullptr;
}

// Shows only the KATEGORI column and sorts by ID when the data set has an ID field.
void TFrm_Stok_Grup::applyColumns()
{
    const DataSet *ds = groups();
    const int name = ds->fieldIndex(QStringLiteral("KATEGORI"));
    for (int c = 0; c < m_proxy->columnCount(); ++c)
        m_tree->setColumnHidden(c, c != name);
    const int id = ds->fieldIndex(QStringLiteral("ID"));
    if (id >= 0)
        m_proxy->sort(id, Qt::AscendingOrder);
}

void TFrm_Stok_Grup::showEvent(QShowEvent *event)
{
    // Opens the data set on first show if closed, then sets the columns for the model as it now
    // stands.
    QDialog::showEvent(event);
    ErrorDisplay::guard([] {
        if (!groups()->isOpen())
            groups()->open();
    });
    applyColumns();
}

// Maps a data set row to its place in the sorted tree on the KATEGORI column, or column 0 when
// that field is not found, so the index is the visible name cell.
QModelIndex TFrm_Stok_Grup::shownIndex(int row) const
{
    const int name = qMax(0, groups()->fieldIndex(QStringLiteral("KATEGORI")));
    return m_proxy->mapFromSource(m_guard->index(row, name));
}

// Scans the data set rows for the id; -1 when no row has it.
int TFrm_Stok_Grup::treeRowOf(const QVariant &id) const
{
    const DataSet *ds = groups();
    for (int r = 0; r < ds->rowCount(); ++r) {
        if (ds->value(r, QStringLiteral("ID")) == id)
            return shownIndex(r).row();
    }
    return -1;
}

// Copies the tree's current row to the data set only when the two differ, so a repeated signal
// does not move it again.
void TFrm_Stok_Grup::syncCurrent()
{
    const QModelIndex current = m_tree->currentIndex();
    if (!current.isValid())
        return;
    const int row = m_proxy->mapToSource(current).row();
    if (row != groups()->currentRow())
        ErrorDisplay::guard([row] { groups()->setCurrentRow(row); });
}

// Commits any open editor first, then inserts and posts the new row at once and opens its name
// cell; the typed name is posted again when that editor closes.
void TFrm_Stok_Grup::kategoriEkle()
{
    ViewEditing::commit(m_tree);
    const bool ok = ErrorDisplay::guard([] {
        DataSet *ds = groups();
        if (!ds->isOpen())
            ds->open();
        ds->insert();
        ds->post();
    });
    if (!ok)
        return;
    // The data set's current row is the inserted one; it is mapped through the proxy because
    // sorting may place it elsewhere in the tree.
    const QModelIndex shown = shownIndex(groups()->currentRow());
    m_tree->setFocus();
    if (shown.isValid()) {
        m_tree->setCurrentIndex(shown);
        m_tree->edit(shown);
    }
}

// Needs a current tree row; pending edits are committed and the data set's current row synced
// first, so ID below is the selected category's.
void TFrm_Stok_Grup::kategoriSil()
{
    if (!m_tree->currentIndex().isValid())
        return;
    ViewEditing::commit(m_tree);
    syncCurrent();
    // Tbl_Tmp is the data module's shared query, so it is closed before each reuse and on every
    // return inside the guard.
    Query &check = Frm_DataModule->Tbl_Tmp;
    ErrorDisplay::guard([&check] {
        DataSet *ds = groups();
        const QVariant id = ds->value(QStringLiteral("ID"));
        check.close();
        check.setSql(QStringLiteral("select * from STOK_grup WHERE id=:PARENT"));
        check.setParam(QStringLiteral("PARENT"), id);
        check.exec();
        if (check.next()) {
            check.close();
            Msg::info(QStringLiteral("Önce Alt grup silinmeli !"), QStringLiteral("Uyarı"));
            return;
        }
        check.close();
        check.setSql(QStringLiteral("select * from STOK WHERE KATEGORI_ID=:PR_ID"));
        check.setParam(QStringLiteral("PR_ID"), id);
        check.exec();
        if (check.next()) {
            check.close();
            Msg::info(QStringLiteral("Bu grup silinemez !"));
            return;
        }
        check.close();
        if (Msg::ask(QStringLiteral("Bu kaydı silmek istiyor musunuz?"), QStringLiteral("Dikkat"),
                     Msg::Icon::Warning))
            ds->remove();
    });
    // Closed again outside the guard for when a step inside failed before reaching its own close.
    check.close();
}

// Saves and re-reads the current row; the dialog is accepted only when both steps succeeded,
// otherwise it stays open with the edits.
void TFrm_Stok_Grup::kaydet()
{
    ViewEditing::commit(m_tree);
    const bool ok = ErrorDisplay::guard([] {
        groups()->save();
        groups()->refreshCurrent();
    });
    if (!ok)
        return;
    // Set only after saving, so the editor closing during accept does not post again.
    m_leaving = true;
    accept();
}

void TFrm_Stok_Grup::vazgec()
{
    // Set before the revert so the editor-close hook does not post the reverted edit; cleared
    // again when cancelChanges fails, keeping the dialog open.
    m_leaving = true;
    ViewEditing::revert(m_tree);
    const bool ok = ErrorDisplay::guard([] {
        // Re-read in full too, so the lookups show what the database holds again.
        groups()->cancelChanges();
    });
    if (!ok) {
        m_leaving = false;
        return;
    }
    reject();
}

void TFrm_Stok_Grup::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        return; // left only through "Kaydet" or "Vazgeç"
    QDialog::keyPressEvent(event);
}

void TFrm_Stok_Grup::closeEvent(QCloseEvent *event)
{
    // Close requests are ignored until Kaydet or Vazgeç set m_leaving; the window flags give the
    // title bar no close button either.
    if (!m_leaving)
        event->ignore();
    else
        QDialog::closeEvent(event);
}
