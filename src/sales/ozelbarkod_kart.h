#pragma once

#include "query.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Özel Barkod": the card of one scale barcode definition, editing the
// current row of Tbl_Ozel_Barkod directly. "Kaydet" refuses a missing flag and
// a flag another definition has; "İptal" rolls Tr_Edit1 back.
class TFrm_OzelBarkod_Kart : public QDialog
{
    Q_OBJECT
public:
    explicit TFrm_OzelBarkod_Kart(QWidget *parent = nullptr);
    ~TFrm_OzelBarkod_Kart() override;

    QComboBox *cbIsaretKodu;
    QComboBox *cbFiyatMiktar;
    QLineEdit *edPluUzunluk;
    QLineEdit *edFmUzunluk;
    QLineEdit *edOndalikUzunluk;
    QPushButton *btnKaydet;
    QPushButton *btnIptal;
    // The tester: a code and how the definition on the card reads it.
    QLineEdit *edTest;
    QLabel *lbTestSonuc;
    // The duplicate-flag check, in the same transaction as the card.
    Query Tbl_Sorgu;

public slots:
    bool kaydet();
    void iptal();
    void testCode();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_leaving = false;
};

extern TFrm_OzelBarkod_Kart *Frm_OzelBarkod_Kart;
