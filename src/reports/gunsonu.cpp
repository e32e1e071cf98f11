/*
 * Shows an end-of-day summary dialog with a date range kept in a one-record parameter set, a
 * per-user grid and an overall grid filled through ReportQueries, and a bar chart of sales and
 * returns per date from the overall rows. The constructor builds the widgets, data sets and chart
 * once and sets both dates to today. The first showEvent centres the dialog and runs the first
 * query. Each query moves the dates into the parameter record, reopens both data sets, then
 * refills the chart in place, and done closes the three data sets once.
 */
#include "gunsonu.h"

#include "datagrid.h"
#include "datamodul.h"
#include "dateedit.h"
#include "errordisplay.h"
#include "formats.h"
#include "parambinding.h"
#include "paramrecord.h"
#include "reportqueries.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QValueAxis>
#include <QVBoxLayout>

// The constructor sets this to the dialog being built, and the destructor clears it.
TFrm_GunSonu *Frm_GunSonu = nullptr;

namespace {

GridColumn column(const QString &field, const QString &caption, int width, ColumnKind kind,
                  FooterKind footer = FooterKind::None)
{
    GridColumn c;
    c.field = field;
    c.caption = caption;
    c.width = width;
    c.kind = kind;
    c.footer = footer;
    return c;
}

DataGrid *makeGrid(QWidget *parent, const QString &name, DataSet *data,
                   const QList<GridColumn> &columns)
{
    auto *grid = new DataGrid(parent);
    grid->setObjectName(name);
    grid->setColumns(columns);
    grid->setModel(data);
    grid->setReadOnly(true);
    grid->setFooterVisible(true);
    grid->setHeaderHeight(23);
    grid->setFitColumnsToWidth(true);
    grid->setEnterMovesToNextCell(true);
    return grid;
}

QPushButton *boldButton(const QString &caption, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    b->setAutoDefault(false);
    return b;
}

} // namespace

TFrm_GunSonu::TFrm_GunSonu(QWidget *parent) : QDialog(parent)
{
    Frm_GunSonu = this;
    setObjectName(QStringLiteral("Frm_GunSonu"));
    setWindowTitle(QStringLiteral("Gün Sonu Özet Rapor"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The grids keep their height; the chart takes the room below them.
    setFixedSize(742, 350 + 230);

    Tbl_Sorgu = new ParamRecord(this);
    Tbl_Sorgu->addDateField(QStringLiteral("ILK_TRH"));
    Tbl_Sorgu->addDateField(QStringLiteral("SON_TRH"));
    // Without a data module the list data sets get no transaction.
    Transaction *list = Frm_DataModule ? Frm_DataModule->Tr_List : nullptr;
    Tbl_Liste_Kullanici = new DataSet(list, this);
    Tbl_Liste_Kullanici->setReadOnly(true);
    Tbl_Liste_Genel = new DataSet(list, this);
    Tbl_Liste_Genel->setReadOnly(true);

    auto *title = new QLabel(QStringLiteral("Tarih Aralığı :"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    edIlkTrh = new DateEdit(this);
    edIlkTrh->setObjectName(QStringLiteral("edIlkTrh"));
    edIlkTrh->setAllowEmpty(true);
    edSonTrh = new DateEdit(this);
    edSonTrh->setObjectName(QStringLiteral("edSonTrh"));
    edSonTrh->setAllowEmpty(true);
    btnSorgula = boldButton(QStringLiteral("Sorgula"), QStringLiteral("btnSorgula"), this);
    btnKapat = boldButton(QStringLiteral("Kapat"), QStringLiteral("btnKapat"), this);
    auto *top = new QHBoxLayout;
    top->addWidget(title);
    top->addWidget(edIlkTrh);
    top->addWidget(edSonTrh);
    top->addWidget(btnSorgula);
    top->addStretch();
    top->addWidget(btnKapat);

    const auto money = ColumnKind::Money;
    const auto sum = FooterKind::Sum;
    GridKullanici = makeGrid(
        this, QStringLiteral("GridKullanici"), Tbl_Liste_Kullanici,
        {column(QStringLiteral("KULLANICI"), QStringLiteral("Kullanıcı"), 120, ColumnKind::Text),
         column(QStringLiteral("TARIH"), QStringLiteral("Tarih"), 75, ColumnKind::Date),
         column(QStringLiteral("CIKIS_TUTAR"), QStringLiteral("Satış"), 75, money, sum),
         column(QStringLiteral("GIRIS_TUTAR"), QStringLiteral("İade"), 75, money, sum)});
    GridGenel = makeGrid(
        this, QStringLiteral("GridGenel"), Tbl_Liste_Genel,
        {column(QStringLiteral("TARIH"), QStringLiteral("Tarih"), 75, ColumnKind::Date),
         column(QStringLiteral("CIKIS_TUTAR"), QStringLiteral("Satış"), 75, money, sum),
         column(QStringLiteral("GIRIS_TUTAR"), QStringLiteral("İade"), 75, money, sum)});
    btnKullaniciAktar = new QPushButton(QStringLiteral("Excel'e Aktar >>"), this);
    btnKullaniciAktar->setObjectName(QStringLiteral("btnKullaniciAktar"));
    btnGenelAktar = new QPushButton(QStringLiteral("Excel'e Aktar >>"), this);
    btnGenelAktar->setObjectName(QStringLiteral("btnGenelAktar"));
    // NoFocus keeps the export buttons out of the focus chain, and with autoDefault off Enter in
    // the dialog does not press them.
    for (QPushButton *b : {btnKullaniciAktar, btnGenelAktar}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
    }
    auto *left = new QVBoxLayout;
    left->addWidget(GridKullanici, 1);
    left->addWidget(btnKullaniciAktar, 0, Qt::AlignLeft);
    auto *right = new QVBoxLayout;
    right->addWidget(GridGenel, 1);
    right->addWidget(btnGenelAktar, 0, Qt::AlignLeft);
    auto *grids = new QHBoxLayout;
    // The per-user grid has one more column, so it gets 4 of 7 parts of the width against 3.
    grids->addLayout(left, 4);
    grids->addLayout(right, 3);

    auto *chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignBottom);
    m_series = new QBarSeries(chart);
    chart->addSeries(m_series);
    m_sales = new QBarSet(QStringLiteral("Satış"), m_series);
    m_returns = new QBarSet(QStringLiteral("İade"), m_series);
    m_series->append(QList<QBarSet *>{m_sales, m_returns});
    m_days = new QBarCategoryAxis(chart);
    m_amounts = new QValueAxis(chart);
    m_amounts->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(m_days, Qt::AlignBottom);
    chart->addAxis(m_amounts, Qt::AlignLeft);
    m_series->attachAxis(m_days);
    m_series->attachAxis(m_amounts);
    Chart = new QChartView(chart, this);
    Chart->setObjectName(QStringLiteral("Chart"));
    Chart->setRenderHint(QPainter::Antialiasing);
    Chart->setFocusPolicy(Qt::NoFocus);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(top);
    layout->addLayout(grids, 3);
    // The grids take 3 parts of the spare height and the chart 2.
    layout->addWidget(Chart, 2);

    ParamBinding::bind(*Tbl_Sorgu, QStringLiteral("ILK_TRH"), edIlkTrh);
    ParamBinding::bind(*Tbl_Sorgu, QStringLiteral("SON_TRH"), edSonTrh);
    connect(btnSorgula, &QPushButton::clicked, this, &TFrm_GunSonu::sorgula);
    connect(btnKapat, &QPushButton::clicked, this, &QDialog::reject);
    // With the grid as the connection's context, the connection ends when the grid is destroyed.
    connect(btnKullaniciAktar, &QPushButton::clicked, GridKullanici,
            [this] { GridKullanici->exportWithDialog(); });
    connect(btnGenelAktar, &QPushButton::clicked, GridGenel,
            [this] { GridGenel->exportWithDialog(); });

    // Opening: today in both fields.
    Tbl_Sorgu->open();
    // The record must be open and in edit mode before setValue can store the dates; sorgula posts
    // them later.
    Tbl_Sorgu->edit();
    Tbl_Sorgu->setValue(QStringLiteral("ILK_TRH"), QDate::currentDate());
    Tbl_Sorgu->setValue(QStringLiteral("SON_TRH"), QDate::currentDate());
}

TFrm_GunSonu::~TFrm_GunSonu()
{
    // The global is cleared only if it still points at this dialog, so a newer instance that set
    // it stays registered.
    if (Frm_GunSonu == this)
        Frm_GunSonu = nullptr;
}

void TFrm_GunSonu::execute(QWidget *parent)
{
    // The dialog lives on the stack for one modal run, and done closes its data sets when exec
    // ends.
    TFrm_GunSonu form(parent);
    form.exec();
}

void TFrm_GunSonu::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Later shows, for example after the dialog is minimised and restored, neither move the dialog
    // nor query again.
    if (m_started)
        return;
    m_started = true;
    // The dialog is centred on the owner's top-level window frame; without a parent it keeps its
    // default position.
    if (QWidget *owner = parentWidget())
        move(owner->window()->frameGeometry().center() - rect().center());
    edIlkTrh->setFocus();
    sorgula();
}

void TFrm_GunSonu::sorgula()
{
    // Edit followed by post writes the bound date editors' current values into the record before
    // they are read back.
    Tbl_Sorgu->edit();
    Tbl_Sorgu->post();
    const QDate first = Tbl_Sorgu->value(QStringLiteral("ILK_TRH")).toDate();
    const QDate last = Tbl_Sorgu->value(QStringLiteral("SON_TRH")).toDate();
    // Both queries run inside the error guard. fillChart follows the guarded block and checks
    // isOpen, so a data set that failed to open gives an empty chart.
    ErrorDisplay::guard([&] {
        // The flag selects the per-user form of the end-of-day query for the left grid; false
        // gives the overall one on the right.
        ReportQueries::prepareEndOfDay(*Tbl_Liste_Kullanici, true, first, last);
        Tbl_Liste_Kullanici->open();
        Tbl_Liste_Kullanici->fetchAll();
        ReportQueries::prepareEndOfDay(*Tbl_Liste_Genel, false, first, last);
        Tbl_Liste_Genel->open();
        Tbl_Liste_Genel->fetchAll();
    });
    fillChart();
}

void TFrm_GunSonu::fillChart()
{
    QStringList days;
    double top = 0;
    // Only the overall data set feeds the chart, one category per row, in the order the rows
    // arrive.
    const int rows = Tbl_Liste_Genel->isOpen() ? Tbl_Liste_Genel->recordCount() : 0;
    QList<qreal> saleValues, returnValues;
    for (int r = 0; r < rows; ++r) {
        const double sale = Tbl_Liste_Genel->value(r, QStringLiteral("CIKIS_TUTAR")).toDouble();
        const double back = Tbl_Liste_Genel->value(r, QStringLiteral("GIRIS_TUTAR")).toDouble();
        saleValues << sale;
        returnValues << back;
        // top tracks the tallest bar across both sets to size the value axis.
        top = qMax(top, qMax(sale, back));
        days << formatDate(Tbl_Liste_Genel->value(r, QStringLiteral("TARIH")).toDate());
    }
    // The sets and axes stay (and so does the legend); only their values,
    // categories and range follow the new rows.
    m_sales->remove(0, m_sales->count());
    m_sales->append(saleValues);
    m_returns->remove(0, m_returns->count());
    m_returns->append(returnValues);
    m_days->clear();
    m_days->append(days);
    // Round tick values; an empty range still shows 0 to 10 rather than
    // repeated labels of a 0..1 axis printed without decimals.
    m_amounts->setRange(0, top > 0 ? top * 1.1 : 10);
    // For example, a tallest bar of 1000 gives a range of 0 to 1100 before applyNiceNumbers rounds
    // the ends and the tick count.
    m_amounts->applyNiceNumbers();
}

void TFrm_GunSonu::done(int result)
{
    // Closing is done only once, even if done is called again, for example by reject after accept.
    if (!m_closed) {
        m_closed = true;
        Tbl_Sorgu->close();
        Tbl_Liste_Kullanici->close();
        Tbl_Liste_Genel->close();
    }
    // The base class still ends the dialog on every call, closing its exec loop with the result.
    QDialog::done(result);
}
