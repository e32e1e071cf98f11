#pragma once

#include <QDateTime>
#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;

// Backs up the company database and the logged-in company's shop database
// through the database engine's backup service, into the backup folder, and
// keeps the newest runs only.
class TFrm_Yedekle : public QDialog
{
    Q_OBJECT
public:
    explicit TFrm_Yedekle(QWidget *parent = nullptr);
    ~TFrm_Yedekle() override;

    // Runs the backup now; false (after a Turkish message) when it failed.
    bool yedekle();
    // The backup of the first start of a day: made when due, with this
    // window showing its progress. False when none was due or it failed.
    static bool runDaily(QWidget *parent, const QDate &today = QDate::currentDate());

    // The moment the files are named by; tests fix it.
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };

    QLineEdit *edKlasor;
    QSpinBox *spSaklanacak;
    QLabel *lbDurum;
    QProgressBar *pbDurum;
    QPushButton *btnYedekle;
    QPushButton *btnKapat;

private:
    void setBusy(bool busy);
    void showProgress(const QString &line);
};

// Restores a shop database backup into a new database file and offers to
// point the logged-in company at it. The database in use is never touched.
class TFrm_Geri_Yukle : public QDialog
{
    Q_OBJECT
public:
    explicit TFrm_Geri_Yukle(QWidget *parent = nullptr);
    ~TFrm_Geri_Yukle() override;

    // Restores the chosen backup; returns the new database's name, or an
    // empty text when it failed (after a Turkish message).
    QString geriYukle();

    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };

    QLabel *lbKlasor;
    QListWidget *lstYedekler;
    QLabel *lbDurum;
    QProgressBar *pbDurum;
    QPushButton *btnGeriYukle;
    QPushButton *btnKapat;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fillList();
    void pointCompanyAt(const QString &name);

    QString m_folder;
};

extern TFrm_Yedekle *Frm_Yedekle;
extern TFrm_Geri_Yukle *Frm_Geri_Yukle;
