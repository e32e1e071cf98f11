#pragma once

#include <QDialog>
#include <optional>

class KeyButton;
class NumberEdit;
class QCheckBox;
class QLineEdit;
class QPushButton;
class SaleWindow;

// The payment screen "Ödeme Al": the basket's gross total, discount and
// amount to pay, the amount in dollars and euros, the amount received with
// its change and quick-amount keypad; from here the sale is discounted,
// previewed and completed. Modal over the sales screen, one at a time.
class TFrm_Satis_Onay : public QDialog
{
    Q_OBJECT
public:
    explicit TFrm_Satis_Onay(SaleWindow *sale, QWidget *parent = nullptr);
    ~TFrm_Satis_Onay() override;

    SaleWindow *saleWindow() const { return m_sale; }

    // Recomputes the dollar and euro totals at the stored rates.
    void GKur();
    // Shows new totals (after a discount; the discount command then brings
    // the change in line).
    void setTotals(double gross, double discount, double toPay);
    double grossTotal() const { return m_gross; }
    double amountToPay() const { return m_toPay; }

    QLineEdit *ed_aratoplam;
    QLineEdit *ed_indirim;
    QLineEdit *Ed_Toplam;
    NumberEdit *Ed_Alinan;
    QLineEdit *Ed_ParaUstu;
    QLineEdit *ed_usd;
    QLineEdit *ed_euro;
    QCheckBox *cb1;
    KeyButton *btnYazdir;
    KeyButton *btnIndirim;
    KeyButton *btnTamam;
    KeyButton *btnIptal;
    QPushButton *btnKur;
    QList<QPushButton *> keypadButtons;

public slots:
    // "Tamam" (F2): print if chosen, book the sale, show the next receipt number.
    void complete();
    // "Yazdır" (F5): the receipt in the preview; nothing is booked.
    void previewReceipt();
    // "İndirim" (F4): the discount dialog, for administrators only.
    void discount();
    // "Günlük Kur Girişi": the rate dialog, told that this screen opened it.
    void openRates();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    QWidget *buildAmounts();
    QWidget *buildKeypad();
    QWidget *buildCurrencies();
    QWidget *buildButtons();
    void updateChange();
    // Puts the number the sale is expected to take on the basket's lines and
    // the sales screen, for the receipt printed before the booking.
    void stampNumber(const QString &receiptNo);
    void printReceipt();
    bool book();
    void showNextSale();

    SaleWindow *m_sale;
    double m_gross = 0;
    double m_discount = 0;
    double m_toPay = 0;
    std::optional<bool> m_storedPrint; // the print choice as read from the file
    bool m_shown = false;
    bool m_completing = false;
};

extern TFrm_Satis_Onay *Frm_Satis_Onay;
