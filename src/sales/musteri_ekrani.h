#pragma once

#include <QWidget>

class CustomerDisplayModel;
class QLabel;
class QScreen;

// The customer's window on the second screen: the last line and the total
// in large type during a sale, the amount received and the change after it,
// the greeting between sales. It never takes the keyboard focus, so the
// cashier's window keeps it while this one changes.
class TFrm_Musteri_Ekrani : public QWidget
{
    Q_OBJECT
public:
    explicit TFrm_Musteri_Ekrani(CustomerDisplayModel *model, QWidget *parent = nullptr);

    // The screen for the customer: the first that is not the cashier's
    // window's screen; nothing when the computer has only one.
    static QScreen *customerScreen(const QWidget *cashierWindow);
    // Covers the screen and shows itself without becoming active.
    void showOn(QScreen *screen);

    QLabel *lbUrun;
    QLabel *lbSatir;
    QLabel *lbToplam;
    QLabel *lbOdenen;
    QLabel *lbParaUstu;
    QLabel *lbKarsilama;

private:
    void showModel();

    CustomerDisplayModel *m_model;
};
