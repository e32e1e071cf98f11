#pragma once

#include "salesrangedialog.h"

class DataSet;

// "Raporlar": the detailed sales report. Every movement of the range (sales,
// returns, receipts, manual movements alike), optionally of one cashier, goes
// to the template "RpNolvar2.fr3" as "R1", the company as "F1". It runs only
// when opened by its menu command (Detay_Rapor_Secim 2).
class TFrm_Nolvar_Rapor1 : public SalesRangeDialog
{
    Q_OBJECT
public:
    explicit TFrm_Nolvar_Rapor1(QWidget *parent = nullptr, ReportEngine *engine = nullptr);
    ~TFrm_Nolvar_Rapor1() override;

    // Creates the dialog, shows it modally and frees it.
    static void execute(QWidget *parent);

    // The data module's result set, left open with the last result.
    DataSet *Tbl_Rapor11;

protected:
    void runReport(const ReportQueries::SalesRange &range) override;
    void done(int result) override;
};

extern TFrm_Nolvar_Rapor1 *Frm_Nolvar_Rapor1;
