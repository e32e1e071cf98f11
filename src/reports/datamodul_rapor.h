#pragma once

#include <QObject>
#include <functional>

class ReportEngine;

// The report data module: created once at start-up, after the company and
// shop data modules, and kept for the program's lifetime. It owns the one
// report object every receipt, label and report goes through.
class TFrm_DataModule_Rapor : public QObject
{
    Q_OBJECT
public:
    explicit TFrm_DataModule_Rapor(QObject *parent = nullptr);
    ~TFrm_DataModule_Rapor() override;

    ReportEngine *engine() const { return frxReport1; }

    ReportEngine *frxReport1;
    // Re-reads the label print list and binds "Fr_FU" and "Fr_FT" to it and
    // to the settings record; set by whoever owns the shop data module. Used
    // by the template browser in label mode.
    std::function<void(ReportEngine &)> labelBinder;
};

extern TFrm_DataModule_Rapor *Frm_DataModule_Rapor;
