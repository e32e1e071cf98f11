#pragma once

#include <QDialog>

class DataGrid;
class QPushButton;

// "Birim Tanımları": the units of measure (BIRIM), edited in a grid. Changes
// collect in Tr_Tanim and are committed by "Kaydet" or rolled back by
// "İptal". Products keep a unit's name, so deleting a unit changes none.
class TFrm_Birim : public QDialog
{
    Q_OBJECT
public:
    explicit TFrm_Birim(QWidget *parent = nullptr);
    ~TFrm_Birim() override;

    DataGrid *grid() const { return m_grid; }
    QPushButton *btnKayitEkle() const { return m_ekle; }
    QPushButton *btnKayitSil() const { return m_sil; }
    QPushButton *btnKaydet() const { return m_kaydet; }
    QPushButton *btnIptal() const { return m_iptal; }

public slots:
    void kayitEkle();
    void kayitSil();
    void kaydet();
    void iptal();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void sortById();

    DataGrid *m_grid;
    QPushButton *m_ekle;
    QPushButton *m_sil;
    QPushButton *m_kaydet;
    QPushButton *m_iptal;
    bool m_leaving = false;
};

extern TFrm_Birim *Frm_Birim;
