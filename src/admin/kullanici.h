#pragma once

#include "listcarddialog.h"

#include <QDialog>

class DataGrid;
class DataSet;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

// The users: who may log in, with the password, the full name written into
// sales, contact data and the administrator flag. A list tab and a card tab;
// the card is open only while a user is added or changed.
class TFrm_Kullanici : public ListCardDialog
{
    Q_OBJECT
public:
    explicit TFrm_Kullanici(QWidget *parent = nullptr);
    ~TFrm_Kullanici() override;

    QPushButton *btnSil;
    QLineEdit *edKullaniciAdi;
    QLineEdit *edSifre;
    QLineEdit *edAdiSoyadi;
    QLineEdit *edGorevi;
    QLineEdit *edDahiliNo;
    QLineEdit *edTel;
    QLineEdit *edFaks;
    QLineEdit *edGsmNo;
    QLineEdit *edEposta;
    QCheckBox *cbYonetici;

public slots:
    void kullaniciEkle();
    void kullaniciDegistir();
    void kaydet();
    void vazgec();
    void kullaniciSil();
    void kapat();
    void reject() override;

private:
    QWidget *buildList();
    QWidget *buildCard();
    void setEditing(bool on);
    bool checkCard();

    DataSet *m_users;
};

extern TFrm_Kullanici *Frm_Kullanici;
