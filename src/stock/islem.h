#pragma once

#include <QDialog>
#include <QHash>
#include <QObject>
#include <QVariant>

class DateEdit;
class NumberEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// Tells the movement list that the movement dialog committed a movement.
class IslemEvents : public QObject
{
    Q_OBJECT
public:
    static IslemEvents *instance();

signals:
    void saved();
};

// The movement dialog "Ürün Giriş/Çıkış": one STOK_HAREKET row of one
// product, through the data module's Tbl_Islem in Tr_Edit1. The opener
// prepares the dataset (prepareReceipt / prepareEdit / prepareCopy /
// prepareView) and shows the dialog; it is left only through "Kaydet"
// (commit) or "İptal" (rollback). Every change of the quantity or the unit
// price is posted at once, so "Tutar :" shows the amount the database derived.
class TFrm_Islem : public QDialog
{
    Q_OBJECT
public:
    explicit TFrm_Islem(QWidget *parent = nullptr);
    ~TFrm_Islem() override;

    // "Stok Giriş" (direction 1, purchase price) and "Stok Çıkış" (2, sale
    // price) of the stock list: a new movement for the product, posted.
    static void prepareReceipt(const QVariant &productId, int direction, const QVariant &price);
    // The movement list's "Düzenle": the movement, in editing.
    static void prepareEdit(const QVariant &movementId);
    // "Kopyala": a new movement with every column of the given one but ID,
    // posted and in editing again.
    static void prepareCopy(const QVariant &movementId);
    // "İncele": the movement, read only (Islem_Modu 2).
    static void prepareView(const QVariant &movementId);

    QLabel *lbBarkod() const { return m_barkod; }
    QLabel *lbStokAdi() const { return m_stokAdi; }
    DateEdit *edTarih() const { return m_tarih; }
    QLineEdit *edEvrakNo() const { return m_evrakNo; }
    NumberEdit *edMiktar() const { return m_miktar; }
    QLineEdit *edBirim() const { return m_birim; }
    NumberEdit *edFiyat() const { return m_fiyat; }
    QLineEdit *edTutar() const { return m_tutar; }
    QPushButton *btnBarkodAktar() const { return m_barkodAktar; }
    QPushButton *btnKaydet() const { return m_kaydet; }
    QPushButton *btnIptal() const { return m_iptal; }

public slots:
    // "Kaydet": false when the movement was refused (the dialog stays open).
    bool kaydet();
    void iptal();
    void barkodYazdiraAktar();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;

private:
    // Posts a changed quantity or price; false when the value was refused.
    bool applyNumber(NumberEdit *editor, const QString &field);
    bool applyTypedNumbers();
    void showRow();
    void finish();

    QLabel *m_barkod;
    QLabel *m_stokAdi;
    DateEdit *m_tarih;
    QLineEdit *m_evrakNo;
    NumberEdit *m_miktar;
    QLineEdit *m_birim;
    NumberEdit *m_fiyat;
    QLineEdit *m_tutar;
    QPushButton *m_barkodAktar;
    QPushButton *m_kaydet;
    QPushButton *m_iptal;
    QHash<QString, QVariant> m_posted; // quantity and price as the row holds them
    bool m_applying = false;
    bool m_leaving = false;
    bool m_finished = false;
};

extern TFrm_Islem *Frm_Islem;
