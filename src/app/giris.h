#pragma once

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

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

    std::function<QWidget *()> m_factory;
    QWidget *m_mainWindow = nullptr;
    bool m_prepared = false;
};

extern TFrm_Giris *Frm_Giris;
