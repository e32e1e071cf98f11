/*
 * Edits the units of measure in a one-column grid with a count footer, working directly on the
 * data module's shared BIRIM set. Adding appends and posts an empty row and moves the focus into
 * it, and deleting asks first. Kaydet saves and İptal cancels the pending changes. Only these two
 * set m_leaving, which closeEvent requires before the window may close. After each model reset the
 * rows are sorted by ID again, and pressing Down on the last row of a fully fetched set adds a
 * unit.
 */
#include "birim.h"

#include "datagrid.h"
#include "datamodul.h"
#include "errordisplay.h"
#include "gridproxymodel.h"
#include "guardedmodel.h"
#include "gridtableview.h"
#include "msg.h"
#include "viewediting.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

TFrm_Birim *Frm_Birim = nullptr;

// Every method works on this one set owned by Frm_DataModule, so its open state and pending rows
// are the data module's.
static DataSet *units()
{
    return Frm_DataModule->Tbl_Birim;
}

TFrm_Birim::TFrm_Birim(QWidget *parent) : QDialog(parent)
{
    Frm_Birim = this;
    setObjectName(QStringLiteral("Frm_Birim"));
    setWindowTitle(QStringLiteral("Birim Tanımları"));
    // With CustomizeWindowHint and only a title hint there is no close button, and closeEvent
    // refuses any other close until m_leaving is set.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("Grid"));
    GridColumn unit;
    unit.field = QStringLiteral("BIRIM");
    unit.caption = QStringLiteral("Birim");
    unit.width = 300;
    unit.readOnly = false;
    unit.maxLength = 50; // BIRIM.BIRIM
    unit.footer = FooterKind::Count;
    m_grid->setColumns({unit});
    m_grid->setModel(new GuardedModel(units(), this));
    m_grid->setReadOnly(false);
    m_grid->setRowSelect(false);
    m_grid->setEnterMovesToNextCell(true);
    m_grid->setFooterVisible(true);
    m_grid->setHeaderHeight(23);
    m_grid->setFitColumnsToWidth(true);
    m_grid->setAlternateRowColor(palette().color(QPalette::ToolTipBase));
    // The filter on the view catches Down on the last row, as handled in eventFilter.
    m_grid->view()->installEventFilter(this);

    m_ekle = new QPushButton(QStringLiteral("Kayıt Ekle"), this);
    m_ekle->setObjectName(QStringLiteral("btnKayitEkle"));
    m_sil = new QPushButton(QStringLiteral("Kayıt Sil"), this);
    m_sil->setObjectName(QStringLiteral("btnKayitSil"));
    m_kaydet = new QPushButton(QStringLiteral("Kaydet"), this);
    m_kaydet->setObjectName(QStringLiteral("btnKaydet"));
    m_iptal = new QPushButton(QStringLiteral("İptal"), this);
    m_iptal->setObjectName(QStringLiteral("btnIptal"));
    auto *bar = new QHBoxLayout;
    bar->addWidget(m_ekle);
    bar->addWidget(m_sil);
    bar->addStretch();
    bar->addWidget(m_kaydet);
    bar->addWidget(m_iptal);
    for (QPushButton *b : {m_ekle, m_sil, m_kaydet, m_iptal})
        b->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(bar);
    setFixedSize(362, 381);

    connect(m_ekle, &QPushButton::clicked, this, &TFrm_Birim::kayitEkle);
    connect(m_sil, &QPushButton::clicked, this, &TFrm_Birim::kayitSil);
    connect(m_kaydet, &QPushButton::clicked, this, &TFrm_Birim::kaydet);
    connect(m_iptal, &QPushButton::clicked, this, &TFrm_Birim::iptal);
    // Leaving a row posts what was typed in it.
    connect(m_grid, &DataGrid::currentRowChanged, this, [](int row) {
        // The set's cursor moves only when it differs from the grid row, so a row change the set
        // itself causes does not loop back. A failed post is reported by guard.
        if (row >= 0 && row != units()->currentRow())
            ErrorDisplay::guard([row] { units()->setCurrentRow(row); });
    });
    // After each reset of the proxy's model, the rows are sorted by ID again.
    connect(m_grid->proxy(), &QAbstractItemModel::modelReset, this, &TFrm_Birim::sortById);
}

TFrm_Birim::~TFrm_Birim()
{
    if (Frm_Birim == this)
        Frm_Birim = nullptr;
}

void TFrm_Birim::sortById()
{
    // fieldIndex gives -1 when the set has no ID column, and then the order is left as it is.
    const int id = units()->fieldIndex(QStringLiteral("ID"));
    if (id >= 0) {
        // Sorting on EditRole compares the stored values rather than the displayed text.
        m_grid->proxy()->setSortRole(Qt::EditRole);
        m_grid->proxy()->sort(id, Qt::AscendingOrder);
    }
}

void TFrm_Birim::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ErrorDisplay::guard([] {
        // The set may already be open; here it is only opened if closed, never reread.
        if (!units()->isOpen())
            units()->open();
    });
    sortById();
}

void TFrm_Birim::kayitEkle()
{
    // Any open cell editor is committed first, so its text is posted to the current row before the
    // cursor moves to the new one.
    ViewEditing::commit(m_grid->view());
    const bool ok = ErrorDisplay::guard([] {
        DataSet *ds = units();
        if (!ds->isOpen())
            ds->open();
        // last and then append put the new row at the end. post stores it empty at once, before
        // anything is typed into it.
        ds->last();
        ds->append();
        ds->post();
    });
    if (!ok)
        return;
    // The grid follows the set's cursor to the new row and puts the focus in its BIRIM cell.
    m_grid->setCurrentRow(units()->currentRow());
    m_grid->view()->setFocus();
    m_grid->focusColumn(QStringLiteral("BIRIM"));
}

void TFrm_Birim::kayitSil()
{
    ViewEditing::commit(m_grid->view());
    DataSet *ds = units();
    if (!ds->isOpen() || ds->isEmpty()) {
        Msg::warning(QStringLiteral("Silinecek kayıt bulunamadı !"));
        return;
    }
    // Answering no leaves the set unchanged.
    if (!Msg::ask(QStringLiteral("Seçili kaydı silmek istiyor musunuz?"), QStringLiteral("Dikkat"),
                  Msg::Icon::Warning))
        return;
    ErrorDisplay::guard([ds] {
        ds->remove();
        ds->refreshCurrent();
    });
    m_grid->view()->setFocus();
}

void TFrm_Birim::kaydet()
{
    ViewEditing::commit(m_grid->view());
    const bool ok = ErrorDisplay::guard([] {
        // m_leaving is set only after save and refreshCurrent succeed. A failed save keeps the
        // window open with its changes still pending.
        units()->save();
        units()->refreshCurrent();
    });
    if (!ok)
        return;
    m_leaving = true;
    accept();
}

void TFrm_Birim::iptal()
{
    // The editor's text is dropped rather than posted, so cancelChanges does not also have to undo
    // it.
    ViewEditing::revert(m_grid->view());
    const bool ok = ErrorDisplay::guard([] {
        // Re-read in full too, so the lookups show what the database holds again.
        units()->cancelChanges();
    });
    if (!ok)
        return;
    m_leaving = true;
    reject();
}

bool TFrm_Birim::eventFilter(QObject *watched, QEvent *event)
{
    // Down on the last row appends a unit at the end of the grid.
    if (watched == m_grid->view() && event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        // Only when every row is fetched is the grid's last row the set's last row. Otherwise Down
        // passes on to the grid. An open cell editor also keeps Down for itself.
        if (ke->key() == Qt::Key_Down && ke->modifiers() == Qt::NoModifier
            && !m_grid->view()->isEditing() && m_grid->rowCount() > 0
            && m_grid->view()->currentIndex().row() == m_grid->rowCount() - 1
            && units()->allFetched()) {
            kayitEkle();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFrm_Birim::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        return; // left only through "Kaydet" or "İptal"
    QDialog::keyPressEvent(event);
}

void TFrm_Birim::closeEvent(QCloseEvent *event)
{
    // Any close is ignored until Kaydet or İptal has succeeded and set m_leaving.
    if (!m_leaving)
        event->ignore();
    else
        QDialog::closeEvent(event);
}
