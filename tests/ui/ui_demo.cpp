// Lays out the shared widgets the way the sales screen and a list screen use
// them and saves a picture of each: ui_demo <sales.png> [<list.png>].
#include "datagrid.h"
#include "dateedit.h"
#include "formats.h"
#include "keybutton.h"
#include "lookupedit.h"
#include "nolvarapplication.h"
#include "numberedit.h"
#include "turkishtranslations.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

// Returns the five items of one basket row (name, quantity, unit, price, and total computed as qty
// * price, e.g. 1.25 × 1234.5 = 1543.125), each holding its value under EditRole so numeric
// columns keep doubles.
QList<QStandardItem *> basketLine(const QString &name, double qty, const QString &unit,
                                  double price)
{
    QList<QStandardItem *> items;
    for (const QVariant &v : {QVariant(name), QVariant(qty), QVariant(unit), QVariant(price),
                              QVariant(qty * price)}) {
        auto *item = new QStandardItem;
        item->setData(v, Qt::EditRole);
        items.append(item);
    }
    return items;
}

// Builds the sales screen as a parentless widget owned by the caller; basket is only attached to
// the grid, not owned.
QWidget *salesScreen(QStandardItemModel *basket)
{
    auto *w = new QWidget;
    w->setWindowTitle(QStringLiteral("Kovisa Yazılım - Nolvar (Barkodlu Satış) 1.0.1.3"));
    QFont f = w->font();
    f.setPointSize(11);
    // The font is set on the top widget before children are added, so they all take the 11 point
    // size through font propagation.
    w->setFont(f);
    auto *root = new QVBoxLayout(w);

    auto *header = new QLabel(QStringLiteral(
        "KULLANICI : Ayşe Yılmaz        FİŞ NO : 000042    TARİH : 05.06.2024  14:32:10"));
    header->setStyleSheet(QStringLiteral("background:#fff8c4; padding:6px;"));
    root->addWidget(header);

    auto *entry = new QHBoxLayout;
    auto *barcodeBox = new QVBoxLayout;
    barcodeBox->addWidget(new QLabel(QStringLiteral("BARKOD OKUT : (F5)")));
    auto *barcode = new QLineEdit(QStringLiteral("8690000000017"));
    QFont bold = barcode->font();
    bold.setBold(true);
    barcode->setFont(bold);
    barcodeBox->addWidget(barcode);
    entry->addLayout(barcodeBox, 3);
    auto *qtyBox = new QVBoxLayout;
    qtyBox->addWidget(new QLabel(QStringLiteral("MİKTAR : (F6)")));
    // The quantity field uses the shared quantity format, whose decimals main sets to 2 before
    // this runs, so 1 shows as 1,00.
    auto *qty = new NumberEdit(quantityFormat());
    qty->setValue(1);
    qtyBox->addWidget(qty);
    entry->addLayout(qtyBox, 1);
    entry->addWidget(new KeyButton(QStringLiteral("ÜRÜN SEÇ"), QStringLiteral("(F10)")));
    entry->addWidget(new KeyButton(QStringLiteral("ÜRÜN SATIŞ"), QStringLiteral("(F7)")));
    auto *total = new NumberEdit(moneyFormat());
    total->setValue(13);
    // The disabled total field serves only as a display of 13 in money format; the style sheet
    // below gives it its look.
    total->setEnabled(false);
    total->setMinimumWidth(220);
    total->setMinimumHeight(52);
    total->setStyleSheet(QStringLiteral(
        "QLineEdit { background:#d01010; color:white; font:bold 32px;"
        " border:none; padding:2px 8px; }"));
    entry->addWidget(total);
    root->addLayout(entry);

    auto *banner = new QLabel(QStringLiteral("ÜRÜN İADE İŞLEMİ"));
    banner->setAlignment(Qt::AlignCenter);
    banner->setStyleSheet(
        QStringLiteral("background:#d01010; color:white; font-weight:bold; padding:4px;"));
    root->addWidget(banner);

    auto *middle = new QHBoxLayout;
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(new KeyButton(QStringLiteral("ÜRÜN İPTAL"), QStringLiteral("(F9)")));
    buttons->addWidget(new KeyButton(QStringLiteral("MİKTAR"), QStringLiteral("(F12)")));
    auto *price = new KeyButton(QStringLiteral("FİYAT"), QStringLiteral("(F8)"));
    price->setEnabled(false);
    buttons->addWidget(price);
    buttons->addWidget(new KeyButton(QStringLiteral("FİYAT GÖR"), QStringLiteral("(F11)")));
    buttons->addStretch();
    middle->addLayout(buttons);
    auto *grid = new DataGrid;
    // Field names are the same strings main uses as the basket's header labels; TUTAR has no
    // caption and carries the Sum footer, STOK_ADI the Count footer with its pattern.
    grid->setColumns({
        {.field = "STOK_ADI", .caption = "STOK ADI", .width = 287,
         .footer = FooterKind::Count, .footerPattern = "Satır :, 0"},
        {.field = "MIKTAR", .caption = "MİKTAR", .width = 91, .kind = ColumnKind::Quantity},
        {.field = "BIRIM", .caption = "BİRİM", .width = 65, .focusable = false},
        {.field = "FIYAT", .caption = "FİYAT", .width = 120, .kind = ColumnKind::Money},
        {.field = "TUTAR", .width = 115, .kind = ColumnKind::Money, .footer = FooterKind::Sum},
    });
    grid->setModel(basket);
    grid->setFooterVisible(true);
    grid->setHeaderHeight(25);
    grid->setFitColumnsToWidth(true);
    grid->setCurrentRow(1);
    middle->addWidget(grid, 1);
    root->addLayout(middle, 1);

    auto *bottom = new QWidget;
    QPalette dark = bottom->palette();
    dark.setColor(QPalette::Window, QColor(0x3c, 0x3c, 0x3c));
    bottom->setPalette(dark);
    // A plain QWidget paints its Window palette role only with autoFillBackground on, so without
    // it the dark colour would not show.
    bottom->setAutoFillBackground(true);
    auto *bottomLayout = new QHBoxLayout(bottom);
    auto *logo = new QLabel(QStringLiteral("Kovisa Yazılım"));
    logo->setStyleSheet(QStringLiteral("color:white; font-weight:bold;"));
    bottomLayout->addWidget(logo);
    bottomLayout->addStretch();
    auto *finish = new KeyButton(QStringLiteral("SATIŞI BİTİR"), QStringLiteral("(F2)"));
    auto *cancel = new KeyButton(QStringLiteral("SATIŞ İPTAL"), QStringLiteral("(F3)"));
    for (KeyButton *b : {finish, cancel}) {
        b->setMinimumWidth(150);
        // The buttons are given the application palette so they do not inherit the dark palette
        // set on their parent bar.
        b->setPalette(QApplication::palette());
        bottomLayout->addWidget(b);
    }
    root->addWidget(bottom);
    w->resize(900, 560);
    return w;
}

// Builds a list screen with date and category filters above a grid of stock moves; both models
// stay owned by the caller.
QWidget *listScreen(QStandardItemModel *moves, QStandardItemModel *categories)
{
    auto *w = new QWidget;
    auto *root = new QVBoxLayout(w);
    auto *filters = new QGridLayout;
    filters->addWidget(new QLabel(QStringLiteral("Evrak Tarihi")), 0, 0);
    auto *from = new DateEdit;
    from->setAllowEmpty(true);
    from->setDate(QDate(2024, 6, 1));
    auto *to = new DateEdit;
    to->setAllowEmpty(true);
    // Both date fields allow empty input; the second is cleared to show the empty state next to a
    // set date.
    to->clear();
    filters->addWidget(from, 0, 1);
    filters->addWidget(to, 0, 2);
    filters->addWidget(new QLabel(QStringLiteral("Kategori")), 1, 0);
    auto *category = new LookupEdit;
    // The lookup maps the ID column to KATEGORI names; setKeyValue(2) passes an int while the
    // model stores the IDs as strings.
    category->setLookupModel(categories, "ID", "KATEGORI");
    category->setKeyValue(2);
    filters->addWidget(category, 1, 1, 1, 2);
    auto *query = new KeyButton(QStringLiteral("Sorgula"), QStringLiteral("(F5)"));
    // The query button spans both filter rows in column 3, and stretching the empty column 4 keeps
    // the filters at the left.
    filters->addWidget(query, 0, 3, 2, 1);
    filters->setColumnStretch(4, 1);
    root->addLayout(filters);

    auto *grid = new DataGrid;
    // valueLabels shows 1 and 2 in GIRIS_CIKIS as move-type names; the model's ID field appears in
    // no column.
    grid->setColumns({
        {.field = "GIRIS_CIKIS", .caption = "Giriş/Çıkış", .width = 90,
         .kind = ColumnKind::Integer,
         .valueLabels = {{1, "Ürün Giriş"}, {2, "Ürün Çıkış"}}},
        {.field = "TARIH", .caption = "Evrak Tarihi", .width = 90, .kind = ColumnKind::Date},
        {.field = "SAAT", .caption = "Saat", .width = 70, .kind = ColumnKind::Time,
         .sortable = true},
        {.field = "STOK_ADI", .caption = "Ürün Adı", .width = 170,
         .footer = FooterKind::Count, .footerPattern = "Satır :, 0"},
        {.field = "MIKTAR", .caption = "Miktar", .width = 70, .kind = ColumnKind::Quantity,
         .footer = FooterKind::Sum},
        {.field = "FIYAT", .caption = "Birim Fiyat", .width = 90, .kind = ColumnKind::Money},
    });
    grid->setModel(moves);
    grid->setFooterVisible(true);
    grid->setFilterRowVisible(true);
    grid->setHeaderHeight(23);
    grid->setAlternateRowColor(QColor(0xff, 0xff, 0xe1));
    root->addWidget(grid, 1);
    w->resize(700, 330);
    return w;
}

} // namespace

int main(int argc, char **argv)
{
    NolvarApplication app(argc, argv);
    installTurkishTranslations(app);
    // Decimals are set before any widget is built, so every money and quantity field and column
    // starts at two decimals.
    moneyFormat().applySetting(2);
    quantityFormat().applySetting(2);
    const QStringList args = app.arguments();

    QStandardItemModel basket;
    basket.setHorizontalHeaderLabels({"STOK_ADI", "MIKTAR", "BIRIM", "FIYAT", "TUTAR"});
    basket.appendRow(basketLine(QStringLiteral("ÜLKER ÇİKOLATALI GOFRET"), 2, "AD", 5));
    basket.appendRow(basketLine(QStringLiteral("PINAR SÜT 1 LT"), 1, "AD", 3));
    // Gives a fractional quantity and a price above a thousand, so grouping and two-decimal
    // rounding of 1543.125 both appear.
    basket.appendRow(basketLine(QStringLiteral("DOMATES"), 1.25, "KG", 1234.5));
    QWidget *sales = salesScreen(&basket);
    sales->show();

    QStandardItemModel categories;
    categories.setHorizontalHeaderLabels({"ID", "KATEGORI"});
    categories.appendRow({new QStandardItem("1"), new QStandardItem(QStringLiteral("İçecek"))});
    categories.appendRow({new QStandardItem("2"), new QStandardItem(QStringLiteral("Gıda"))});
    QStandardItemModel moves;
    moves.setHorizontalHeaderLabels({"ID", "GIRIS_CIKIS", "TARIH", "SAAT", "STOK_ADI", "MIKTAR",
                                     "FIYAT"});
    // Each row lists values in the order of the header labels above; storing them under EditRole
    // keeps QDate and QTime as their own types.
    const QList<QList<QVariant>> rows = {
        {1, 1, QDate(2024, 6, 3), QTime(9, 15, 0), QStringLiteral("Su 0,5 LT"), 120.0, 1.75},
        {2, 2, QDate(2024, 6, 4), QTime(14, 2, 31), QStringLiteral("Çay 1 KG"), 3.0, 189.9},
        {3, 2, QDate(2024, 6, 5), QTime(17, 40, 5), QStringLiteral("Şeker 5 KG"), 2.0, 145.0},
    };
    for (const auto &r : rows) {
        QList<QStandardItem *> items;
        for (const QVariant &v : r) {
            auto *item = new QStandardItem;
            item->setData(v, Qt::EditRole);
            items.append(item);
        }
        moves.appendRow(items);
    }
    QWidget *list = listScreen(&moves, &categories);
    list->show();
    // processEvents runs the pending layout and show events so both windows have their final size
    // and content before grab.
    QApplication::processEvents();

    // With no argument the sales picture goes to sales.png.
    sales->grab().save(args.value(1, QStringLiteral("sales.png")));
    // The list screen is always built and shown but saved only when a second path is given.
    if (args.size() > 2)
        list->grab().save(args.at(2));
    // main returns without entering the event loop, so the program ends right after saving.
    return 0;
}
