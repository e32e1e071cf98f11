#pragma once

#include "salesrangedialog.h"

class DataSet;

// "Rapor İşlemi": the date-range summaries of till movements, chosen by
// Rapor_Secim: 1 sales per day ("Rp1.fr3"), 2 sales per category
// ("Rp2.fr3"). The result set goes to the template as "Fr_Rapor", the
// company as "Fr_Firma".
class TFrm_Tarih : public SalesRangeDialog
{
    Q_OBJECT
public:
    explicit TFrm_Tarih(QWidget *parent = nullptr, ReportEngine *engine = nullptr);
    ~TFrm_Tarih() override;

    // Creates the dialog, shows it modally and frees it.
    static void execute(QWidget *parent);

    DataSet *Tbl_Rapor1;

protected:
    void runReport(const ReportQueries::SalesRange &range) override;
    void done(int result) override;
};

extern TFrm_Tarih *Frm_Tarih;
