#pragma once

#include "listcarddialog.h"

#include <QDateTime>
#include <QDialog>
#include <functional>

class DataGrid;
class DataSet;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

// The companies of the installation: their master data, and for a company
// added here its own shop database, made in the data folder.
class TFrm_Firma_Tanimlari : public ListCardDialog
{
    Q_OBJECT
public:
    enum class Mode { Add, Change };

    explicit TFrm_Firma_Tanimlari(QWidget *parent = nullptr);
    ~TFrm_Firma_Tanimlari() override;

    // The moment a new company's database is named by; tests fix it.
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };

    QLineEdit *edFirmaKodu;
    QLineEdit *edUnvani;
    QLineEdit *edAdres1;
    QLineEdit *edAdres2;
    QLineEdit *edTelefon1;
    QLineEdit *edFaks;
    QLineEdit *edGsm;
    QLineEdit *edVergiDairesi;
    QLineEdit *edVergiNo;
    QLineEdit *edWebAdresi;
    QLineEdit *edEmailAdresi;
    QPlainTextEdit *edNotlar;
    QLabel *lbDataYol;

public slots:
    void firmaEkle();
    void firmaDegistir();
    void kaydet();
    void vazgec();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildList();
    QWidget *buildCard();
    void setEditing(bool on);
    void dropMadeDatabase();

    DataSet *m_companies;
    Mode m_mode = Mode::Change;
    QString m_dataFolder;
    QString m_madeDatabase; // made by this add and not yet saved with its row
};

extern TFrm_Firma_Tanimlari *Frm_Firma_Tanimlari;
