#pragma once

#include "reportengine.h"
#include "reportqueries.h"

#include <QDialog>
#include <QPointer>

class DateTimeEdit;
class LookupEdit;
class QPushButton;
class QStandardItemModel;
class QToolButton;


// What the sales report dialogs share: a start and an end (date and time,
// today at midnight until the moment of opening), a cashier box over the
// users (empty: every cashier), "Raporla" and "İptal". "Raporla" with an
// empty start or end only closes; otherwise it runs the report, which binds
// the report header "P1" too, and closes once the preview is closed. A
// database error is shown and leaves the dialog open.
class SalesRangeDialog : public QDialog
{
    Q_OBJECT
public:
    // Without an engine, that of the report data module is used.
    SalesRangeDialog(const QString &caption, QWidget *parent, ReportEngine *engine);

    DateTimeEdit *edFTarih;
    DateTimeEdit *edETarih;
    LookupEdit *edKullanici;
    QToolButton *btnTemizle;
    QToolButton *btnSimdi;
    QToolButton *btnBugun;
    QPushButton *btnRaporla;
    QPushButton *btnIptal;

    // The range and cashier as typed now.
    ReportQueries::SalesRange range() const;
    ReportEngine *engine() const { return m_engine; }

public slots:
    void raporla();

protected:
    // Runs the chosen report over the range; the header is already bound.
    virtual void runReport(const ReportQueries::SalesRange &range) = 0;
    // Loads the template file of the report folder and shows the preview.
    void showTemplate(const QString &fileName);
    void showEvent(QShowEvent *event) override;

private:
    QPointer<ReportEngine> m_engine;
    QStandardItemModel *m_header = nullptr;
    bool m_started = false;
};
