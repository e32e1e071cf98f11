#pragma once

#include <QDialog>

class DataGrid;
class QPushButton;

// "Özel Barkod Tanımları": the scale barcode definitions (OZEL_BARKOD) in a
// grid over the data module's Tbl_Ozel_Barkod, the dataset barcode entry
// reads, so a committed change applies to the next scan. Cells can be edited
// in place; "Kayıt Ekle" and "Düzenle" open the card.
class TFrm_Ozel_Barkod : public QDialog
{
    Q_OBJECT
public:
    explicit TFrm_Ozel_Barkod(QWidget *parent = nullptr);
    ~TFrm_Ozel_Barkod() override;

    DataGrid *Grid;
    QPushButton *btnKayitEkle;
    QPushButton *btnDuzenle;
    QPushButton *btnKayitSil;
    QPushButton *btnKapat;

public slots:
    void kayitEkle();
    void duzenle();
    void kayitSil();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void openCard();
};

extern TFrm_Ozel_Barkod *Frm_Ozel_Barkod;
