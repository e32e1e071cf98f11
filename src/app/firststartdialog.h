#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

// Asked on a start that finds no data folder: create an empty one or one
// with the demo shop, pick an existing one, or name a Firebird server.
// Accepting writes "Db_Ayar.ini"; the login then reads it.
class FirstStartDialog : public QDialog
{
    Q_OBJECT
public:
    explicit FirstStartDialog(QWidget *parent = nullptr);

    QRadioButton *rbEmpty;
    QRadioButton *rbDemo;
    QRadioButton *rbExisting;
    QRadioButton *rbServer;
    QLineEdit *edFolder;
    QPushButton *btnBrowse;
    QLineEdit *edServer;
    QLineEdit *edUser;
    QLineEdit *edPassword;
    QPushButton *btnOk;
    QPushButton *btnCancel;

public slots:
    void accept() override;

private:
    void updateFields();
    void browse();
};
