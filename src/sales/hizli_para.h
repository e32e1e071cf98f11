#pragma once

#include "paymentmath.h"

#include <QDialog>

class KeyButton;
class QPushButton;
class QTableWidget;

// "Hızlı Para Tuşları": the administrator's list of the payment screen's
// quick-cash buttons, a caption and an amount each. "Kaydet" (F2) checks and
// stores them (the next payment screen shows them); "İptal" (F3) leaves the
// stored ones as they were.
class TFrm_Hizli_Para : public QDialog
{
    Q_OBJECT
public:
    explicit TFrm_Hizli_Para(QWidget *parent = nullptr);
    ~TFrm_Hizli_Para() override;

    QTableWidget *Grid;
    QPushButton *btnEkle;
    QPushButton *btnSil;
    QPushButton *btnStandart;
    KeyButton *btnKaydet;
    KeyButton *btnIptal;

    // The amounts as the list shows them; nothing, after a message, when an
    // amount is not a number.
    std::optional<QList<QuickCashAmount>> amounts();

public slots:
    // A new empty row at the end, its caption being edited.
    void addKey();
    void removeKey();
    void showStandard();
    bool save();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showAmounts(const QList<QuickCashAmount> &amounts);
};
