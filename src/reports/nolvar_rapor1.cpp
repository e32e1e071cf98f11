/*
 * Runs the detailed sales report. The SalesRangeDialog base passes a chosen range to runReport,
 * which fills the data module's Tbl_Rapor11 and shows the template with "R1" and "F1" bound.
 * Closing the dialog resets Detay_Rapor_Secim.
 */
#include "nolvar_rapor1.h"

#include "datamodul.h"
#include "datamodul_firma.h"
#include "globals.h"
#include "reportengine.h"

TFrm_Nolvar_Rapor1 *Frm_Nolvar_Rapor1 = nullptr;

TFrm_Nolvar_Rapor1::TFrm_Nolvar_Rapor1(QWidget *parent, ReportEngine *engine)
    : SalesRangeDialog(QStringLiteral("Raporlar"), parent, engine),
      Tbl_Rapor11(Frm_DataModule ? Frm_DataModule->Tbl_Rapor11 : nullptr)
{
    Frm_Nolvar_Rapor1 = this;
    setObjectName(QStringLiteral("Frm_Nolvar_Rapor1"));
    setFixedSize(sizeHint().expandedTo(QSize(297, 146)));
}

TFrm_Nolvar_Rapor1::~TFrm_Nolvar_Rapor1()
{
    if (Frm_Nolvar_Rapor1 == this)
        Frm_Nolvar_Rapor1 = nullptr;
}

void TFrm_Nolvar_Rapor1::execute(QWidget *parent)
{
    TFrm_Nolvar_Rapor1 dialog(parent);
    dialog.exec();
}

void TFrm_Nolvar_Rapor1::runReport(const ReportQueries::SalesRange &range)
{
    // No report runs unless Detay_Rapor_Secim is 2 and the data module supplied the table.
    if (Detay_Rapor_Secim != 2 || !Tbl_Rapor11)
        return;
    // The flag tells detailedSql whether a cashier was chosen; an empty cashier means all
    // cashiers.
    ReportQueries::prepareSales(*Tbl_Rapor11, ReportQueries::detailedSql(!range.cashier.isEmpty()),
                                range);
    Tbl_Rapor11->open();
    if (!engine())
        return;
    engine()->bind(QStringLiteral("R1"), Tbl_Rapor11);
    if (Frm_DataModule_Firma)
        engine()->bind(QStringLiteral("F1"), Frm_DataModule_Firma->Tbl_Firmalar);
    showTemplate(QStringLiteral("RpNolvar2.fr3"));
}

void TFrm_Nolvar_Rapor1::done(int result)
{
    // Reset on every close, so a later opening that leaves the flag at anything but 2 runs no
    // report.
    Detay_Rapor_Secim = 0;
    SalesRangeDialog::done(result);
}
