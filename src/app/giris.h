#pragma once

#include "loginthrottle.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// The login window: pick a company, type a user name and password,
// optionally remember them. A successful login opens the company's shop
// database and hands over to the main window.
class TFrm_Giris : public QDialog
{
    Q_OBJECT
public:
    explicit TFrm_Giris(QWidget *parent = nullptr);

    // Creates and shows the main window after the shop database is open.
    void setMainWindowFactory(std::function<QWidget *()> factory) { m_factory = std::move(factory); }
    QWidget *mainWindow() const { return m_mainWindow; }

    static QString acilisIniPath();

    QComboBox *cxComboBox1;   // company code
    QLineEdit *cxTextEdit1;   // user name
    QLineEdit *cxTextEdit2;   // password
    QCheckBox *cb1;           // remember the login
    QPushButton *cxButton1;   // "&Tamam"
    QPushButton *cxButton2;   // "İ&ptal"
    QLabel *lbBekle;          // the wait after too many wrong passwords

    LoginThrottle &throttle() { return m_throttle; }

public slots:
    void login();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void prepare();
    void restoreRememberedLogin();
    void writeRememberedLogin();
    bool checkPassword(const QString &typed);
    // Shows how long the typed name still waits; false while it waits.
    bool showWait();

    std::function<QWidget *()> m_factory;
    QWidget *m_mainWindow = nullptr;
    bool m_prepared = false;
    LoginThrottle m_throttle;
    QTimer *m_waitTimer = nullptr;
};

extern TFrm_Giris *Frm_Giris;
