/*
 * Runs the date-range sales summaries. The base dialog collects the range and binds the header.
 * runReport then picks the query and template by Rapor_Secim, fills the read-only Tbl_Rapor1 and
 * hands it to the engine together with the company table. Frm_Tarih points at the live instance.
 */
#include "rtarih.h"

#include "datamodul.h"
#include "datamodul_firma.h"
#include "formats.h"
#include "globals.h"
#include "reportengine.h"

TFrm_Tarih *Frm_Tarih = nullptr;

TFrm_Tarih::TFrm_Tarih(QWidget *parent, ReportEngine *engine)
    : SalesRangeDialog(QStringLiteral("Rapor İşlemi"), parent, engine),
      Tbl_Rapor1(new DataSet(Frm_DataModule ? Frm_DataModule->Tr_List : nullptr, this))
{
    Frm_Tarih = this;
    setObjectName(QStringLiteral("Frm_Tarih"));
    Tbl_Rapor1->setReadOnly(true);
    setFixedSize(sizeHint().expandedTo(QSize(300, 145)));
}

TFrm_Tarih::~TFrm_Tarih()
{
    // The global is cleared only if it still points here, since a later dialog may have taken it
    // over.
    if (Frm_Tarih == this)
        Frm_Tarih = nullptr;
}

void TFrm_Tarih::execute(QWidget *parent)
{
    // No engine is passed, so the base constructor takes the engine of the report data module.
    TFrm_Tarih dialog(parent);
    dialog.exec();
}

void TFrm_Tarih::runReport(const ReportQueries::SalesRange &range)
{
    const bool byCashier = !range.cashier.isEmpty();
    const int decimals = moneyFormat().decimals();
    QString sql;
    QString templateFile;
    if (Rapor_Secim == 1) {
        sql = ReportQueries::dailySql(byCashier, decimals);
        templateFile = QStringLiteral("Rp1.fr3");
    } else if (Rapor_Secim == 2) {
        sql = ReportQueries::categorySql(byCashier, decimals);
        templateFile = QStringLiteral("Rp2.fr3");
    } else {
        // Any other choice runs no query and shows nothing.
        return;
    }
    ReportQueries::prepareSales(*Tbl_Rapor1, sql, range);
    Tbl_Rapor1->open();
    if (!engine())
        return;
    engine()->bind(QStringLiteral("Fr_Rapor"), Tbl_Rapor1);
    if (Frm_DataModule_Firma)
        engine()->bind(QStringLiteral("Fr_Firma"), Frm_DataModule_Firma->Tbl_Firmalar);
    showTemplate(templateFile);
}

void TFrm_Tarih::done(int result)
{
    Tbl_Rapor1->close();
    // Closing releases the result set and resets the choice, so the next opening needs Rapor_Secim
    // set again.
    Rapor_Secim = 0;
    SalesRangeDialog::done(result);
}
