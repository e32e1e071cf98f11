#pragma once

#include <QDialog>

class DataGrid;
class DataSet;
class DateEdit;
class ParamRecord;
class QPushButton;
class QBarCategoryAxis;
class QBarSeries;
class QBarSet;
class QValueAxis;
class QChartView;

// "Gün Sonu Özet Rapor": till takings (sales and returns) of a range of days,
// per cashier and day on the left, per day on the right, each with footer
// sums, and a bar chart of sales and returns per day under them. It opens
// with today's totals; "Sorgula" queries again; an empty day lists all days.
class TFrm_GunSonu : public QDialog
{
    Q_OBJECT
public:
    explicit TFrm_GunSonu(QWidget *parent = nullptr);
    ~TFrm_GunSonu() override;

    // Creates the form, shows it modally and frees it.
    static void execute(QWidget *parent);

    ParamRecord *Tbl_Sorgu;
    DataSet *Tbl_Liste_Kullanici;
    DataSet *Tbl_Liste_Genel;
    DateEdit *edIlkTrh;
    DateEdit *edSonTrh;
    QPushButton *btnSorgula;
    QPushButton *btnKapat;
    QPushButton *btnKullaniciAktar;
    QPushButton *btnGenelAktar;
    DataGrid *GridKullanici;
    DataGrid *GridGenel;
    QChartView *Chart;

    // The chart's two bar sets, "Satış" and "İade", one bar per day.
    QBarSeries *chartSeries() const { return m_series; }

public slots:
    void sorgula();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void fillChart();

    QBarSeries *m_series = nullptr;
    QBarSet *m_sales = nullptr;
    QBarSet *m_returns = nullptr;
    QBarCategoryAxis *m_days = nullptr;
    QValueAxis *m_amounts = nullptr;
    bool m_started = false;
    bool m_closed = false;
};

extern TFrm_GunSonu *Frm_GunSonu;
