/*
 * Sets up the quick-update screen: the filter panel above an editable product grid in which every
 * column is made writable. applyColumns rebuilds the columns each time it runs, reading the
 * category id-to-name map so that the category column edits KATEGORI_ID while showing names.
 * sorgula commits any open cell, refreshes the columns and then runs the inherited query, so each
 * new query also picks up categories added since the last one.
 */
#include "coklu_gunceleme.h"

#include "datagrid.h"
#include "datamodul.h"
#include "errordisplay.h"
#include "gridtableview.h"
#include "viewediting.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrm_Coklu_Gunceleme *Frm_Coklu_Gunceleme = nullptr;

TFrm_Coklu_Gunceleme::TFrm_Coklu_Gunceleme(QWidget *parent)
    : ProductScreen(QStringLiteral("Ürün Hızlı Güncelleme"), parent)
{
    Frm_Coklu_Gunceleme = this;
    setObjectName(QStringLiteral("Frm_Coklu_Gunceleme"));

    btnExceleAktar = commandButton(QStringLiteral("Excel'e Aktar >>"),
                                   QStringLiteral("btnExceleAktar"));
    btnKapat = commandButton(QStringLiteral("KAPAT"), QStringLiteral("btnKapat"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(titleStrip(QStringLiteral("ÜRÜN HIZLI GÜNCELLEME"),
                                 {btnExceleAktar, btnKapat}));
    layout->addWidget(buildFilterPanel());

    Grid = new DataGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    applyColumns();
    Grid->setModel(editableListModel());
    Grid->setReadOnly(false);
    Grid->setRowSelect(false);
    Grid->setEditorAlwaysShown(true);
    Grid->setEnterMovesToNextCell(true);
    Grid->setFitColumnsToWidth(true);
    Grid->setHeaderHeight(23);
    layout->addWidget(Grid, 1);

    connect(btnKapat, &QPushButton::clicked, this, &QWidget::close);
    connect(btnExceleAktar, &QPushButton::clicked, this, &TFrm_Coklu_Gunceleme::exceleAktar);
    edBarkod->setFocus();
}

TFrm_Coklu_Gunceleme::~TFrm_Coklu_Gunceleme()
{
    if (Frm_Coklu_Gunceleme == this)
        Frm_Coklu_Gunceleme = nullptr;
}

void TFrm_Coklu_Gunceleme::applyColumns()
{
    QMap<qlonglong, QString> categories;
    // If the category query fails, guard handles the error and the columns are applied with
    // whatever categories were read.
    ErrorDisplay::guard([&] {
        Query q(Frm_DataModule->Tr_List, QStringLiteral("select id, kategori from kategori"));
        q.exec();
        while (q.next())
            categories.insert(q.value(0).toLongLong(), q.value(1).toString());
    });
    QList<GridColumn> columns = productColumns();
    for (GridColumn &c : columns) {
        c.readOnly = false;
        if (c.field == QLatin1String("STOK_ADI"))
            c.maxLength = 250;
        if (c.field == QLatin1String("BARKOD"))
            c.maxLength = 50;
        if (c.field == QLatin1String("KATEGORI")) {
            // Shows the category's name, offers the categories and stores the key.
            c.field = QStringLiteral("KATEGORI_ID");
            // Once the field is swapped to the key, an edit stores a category ID while valueLabels
            // shows its name.
            c.kind = ColumnKind::Integer;
            c.alignment = Qt::AlignLeft | Qt::AlignVCenter;
            c.valueLabels = categories;
        }
    }
    Grid->setColumns(columns);
}

void TFrm_Coklu_Gunceleme::sorgula()
{
    // The typed cell is stored first, because rebuilding the columns and requerying would discard
    // it.
    ViewEditing::commit(Grid->view());
    applyColumns();
    ProductScreen::sorgula();
}

void TFrm_Coklu_Gunceleme::exceleAktar()
{
    // The commit makes the export include the cell being typed.
    ViewEditing::commit(Grid->view());
    Grid->exportWithDialog();
}
