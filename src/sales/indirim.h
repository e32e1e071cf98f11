#pragma once

#include <QDialog>

class KeyButton;
class NumberEdit;

// The discount dialog "İndirim Giriş": one discount for the whole basket,
// either a percentage (ed1) or an amount in lira (ed2) spread as a rate over
// the gross total. Opened modally from the payment screen, which it updates.
class TFrm_Indirim : public QDialog
{
    Q_OBJECT
public:
    explicit TFrm_Indirim(QWidget *parent = nullptr);
    ~TFrm_Indirim() override;

    NumberEdit *ed1; // "İndirim Oranı % :"
    NumberEdit *ed2; // "İndirim Tutarı :"
    KeyButton *btnTamam;
    KeyButton *btnIptal;

public slots:
    // "Tamam" (F2): write the rate into every line and refresh the totals.
    void confirm();
    // "İptal" (F3): leave every line as it is.
    void cancelDiscount();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool apply();

    bool m_done = false;
};

extern TFrm_Indirim *Frm_Indirim;
