#pragma once

#include <QDialog>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;

// The shop's settings row: decimals shown for money and quantities and the
// last receipt number used.
class TFrm_Tanimlar : public QDialog
{
    Q_OBJECT
public:
    explicit TFrm_Tanimlar(QWidget *parent = nullptr);
    ~TFrm_Tanimlar() override;

    // A decimals value as typed: a whole number, or nothing.
    static std::optional<int> wholeNumber(const QString &text);

    QComboBox *cbMiktarOndalik;
    QComboBox *cbParaOndalik;
    QLineEdit *edFisNo;
    QPushButton *btnKaydet;
    QPushButton *btnIptal;

public slots:
    void kaydet();
    void reject() override;
};

extern TFrm_Tanimlar *Frm_Tanimlar;
