/*
 * Logs a user in. On its first show the dialog loads the database settings, running the
 * first-start dialog when they are unusable. It then opens the company database, lists its company
 * codes and fills the fields from the login remembered in Acilis.ini. Tamam runs login under
 * ErrorDisplay::guard: it finds the company and the user, asks the LoginThrottle whether the name
 * must still wait, checks the password, opens the shop database, builds the main window through
 * the factory and saves the remembered login. showWait, called by a 250 ms timer and on each edit
 * of the user name, keeps the wait label in step with the throttle.
 */
#include "giris.h"

#include "datamodul.h"
#include "datamodul_firma.h"
#include "dberror.h"
#include "dbsettings.h"
#include "errordisplay.h"
#include "firststart.h"
#include "firststartdialog.h"
#include "globals.h"
#include "inifile.h"
#include "logincode.h"
#include "msg.h"
#include "passwordhash.h"
#include "programpaths.h"
#include "query.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// Set by the constructor, so other code can reach the dialog through this pointer.
TFrm_Giris *Frm_Giris = nullptr;

// Every remembered-login key lives in this section of Acilis.ini.
static const QString kSection = QStringLiteral("ACILIS");

TFrm_Giris::TFrm_Giris(QWidget *parent) : QDialog(parent)
{
    Frm_Giris = this;
    setObjectName(QStringLiteral("Frm_Giris"));
    setWindowTitle(QStringLiteral("Kovisa Yazılım - Nolvar 1.0.1.3"));
    // Only the title hint is turned on over CustomizeWindowHint, so no close or other system
    // buttons are requested for the title bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto *group = new QGroupBox(QStringLiteral(" Kullanıcı Girişi "), this);
    auto *form = new QFormLayout(group);
    cxComboBox1 = new QComboBox(group);
    cxComboBox1->setObjectName(QStringLiteral("cxComboBox1"));
    cxComboBox1->setEditable(true);
    // Typed text is never added to the list; login accepts a company only when locate finds the
    // exact code.
    cxComboBox1->setInsertPolicy(QComboBox::NoInsert);
    // The company code must be typed exactly: the combo box would otherwise
    // take "merkez" for the listed "MERKEZ" when the field is left.
    cxComboBox1->completer()->setCaseSensitivity(Qt::CaseSensitive);
    cxTextEdit1 = new QLineEdit(group);
    cxTextEdit1->setObjectName(QStringLiteral("cxTextEdit1"));
    cxTextEdit1->setMaxLength(100);
    cxTextEdit2 = new QLineEdit(group);
    cxTextEdit2->setObjectName(QStringLiteral("cxTextEdit2"));
    cxTextEdit2->setEchoMode(QLineEdit::Password);
    cb1 = new QCheckBox(QStringLiteral("Kullanıcı Bilgilerini Anımsa "), group);
    cb1->setObjectName(QStringLiteral("cb1"));
    form->addRow(QStringLiteral("Firma Kodu :"), cxComboBox1);
    form->addRow(QStringLiteral("Kullanıcı Adı:"), cxTextEdit1);
    form->addRow(QStringLiteral("Şifre           :"), cxTextEdit2);
    form->addRow(QString(), cb1);

    cxButton1 = new QPushButton(QStringLiteral("&Tamam"), this);
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    // Neither button is auto-default because eventFilter handles Enter itself: it moves between
    // the fields and presses Tamam from the password field or from the button.
    cxButton1->setAutoDefault(false);
    cxButton2 = new QPushButton(QStringLiteral("İ&ptal"), this);
    cxButton2->setObjectName(QStringLiteral("cxButton2"));
    cxButton2->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cxButton1);
    buttons->addWidget(cxButton2);

    // Said under the fields, not in a message box: the window stays usable
    // while the time runs down.
    lbBekle = new QLabel(this);
    lbBekle->setObjectName(QStringLiteral("lbBekle"));
    lbBekle->setWordWrap(true);
    lbBekle->setStyleSheet(QStringLiteral("color: #b00000;"));
    lbBekle->hide();
    m_waitTimer = new QTimer(this);
    // A quarter-second tick keeps the rounded-up seconds in the label close to the throttle's
    // clock and hides the label soon after the wait ends.
    m_waitTimer->setInterval(250);
    connect(m_waitTimer, &QTimer::timeout, this, [this] { showWait(); });
    // The throttle keeps one count per name, so another name may have no wait at all.
    connect(cxTextEdit1, &QLineEdit::textChanged, this, [this] { showWait(); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(lbBekle);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(380);

    connect(cxButton1, &QPushButton::clicked, this, [this] { ErrorDisplay::guard([this] { login(); }); });
    connect(cxButton2, &QPushButton::clicked, this, &QDialog::reject);
    // The filter sees the keys of these four widgets before they do, which gives the Enter and
    // arrow navigation.
    for (QWidget *w : {static_cast<QWidget *>(cxComboBox1), static_cast<QWidget *>(cxTextEdit1),
                       static_cast<QWidget *>(cxTextEdit2), static_cast<QWidget *>(cxButton1)})
        w->installEventFilter(this);
    cxComboBox1->setFocus();
}

QString TFrm_Giris::acilisIniPath()
{
    return ProgramPaths::settingsDir() + QStringLiteral("/Acilis.ini");
}

void TFrm_Giris::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_prepared)
        return;
    // Marked before prepare runs, so a failure that the guard shows is not repeated on a later
    // show; the remembered login is still restored after such a failure.
    m_prepared = true;
    ErrorDisplay::guard([this] { prepare(); });
    restoreRememberedLogin();
}

void TFrm_Giris::prepare()
{
    ProgramPaths::prepareSettings();
    DbSettings settings = DbSettings::load();
    // When the settings are unusable the first-start dialog runs. Only an accepted dialog has
    // written new settings, so only then are they reloaded; after a cancel the old problem throws
    // below.
    if (FirstStart::needed(settings)) {
        FirstStartDialog firstStart(this);
        if (firstStart.exec() == QDialog::Accepted)
            settings = DbSettings::load();
    }
    Veri_Yolu = settings.dataFolder;
    // The DbError reaches the guard in showEvent, which shows it; the combo box is then left
    // without companies.
    if (!settings.problem().isEmpty())
        throw DbError(settings.problem());
    // Both data modules get the same credentials before the company database opens.
    Frm_DataModule_Firma->setCredentials(settings.user, settings.password);
    Frm_DataModule->setCredentials(settings.user, settings.password);
    Frm_DataModule_Firma->openCompanyDatabase(Veri_Yolu);
    DataSet *firmalar = Frm_DataModule_Firma->Tbl_Firmalar;
    // Closing first forces a fresh query, and fetchAll makes recordCount cover every row rather
    // than only those fetched so far.
    firmalar->close();
    firmalar->open();
    firmalar->fetchAll();
    for (int r = 0; r < firmalar->recordCount(); ++r)
        cxComboBox1->addItem(firmalar->value(r, QStringLiteral("FIRMA_KODU")).toString());
    // No company is preselected; restoreRememberedLogin may put a code into the edit text next.
    cxComboBox1->setCurrentIndex(-1);
    cxComboBox1->setEditText(QString());
}

void TFrm_Giris::restoreRememberedLogin()
{
    const IniFile ini(acilisIniPath());
    const QString remember = ini.value(kSection, QStringLiteral("ANIMSA"));
    // Only the exact text "True" checks the box, which is the text writeRememberedLogin writes.
    cb1->setChecked(remember == QLatin1String("True"));
    // The fields are read whether or not ANIMSA is set, because without it writeRememberedLogin
    // stored empty values.
    cxComboBox1->setEditText(ini.value(kSection, QStringLiteral("FIRMA")));
    cxTextEdit1->setText(ini.value(kSection, QStringLiteral("KULLANICI")));
    cxTextEdit2->setText(RememberedPassword::decode(ini.value(kSection, QStringLiteral("SIFRE"))));
    // Deferred to the event loop so the focus lands after the show is complete, replacing the
    // focus the constructor gave the combo box; Enter then logs in at once.
    if (cb1->isChecked() && cxButton1->isEnabled())
        QTimer::singleShot(0, cxButton1, [this] { cxButton1->setFocus(); });
}

bool TFrm_Giris::checkPassword(const QString &typed)
{
    // Reads the current user row, which login positioned with locate just before the call.
    DataSet *users = Frm_DataModule_Firma->Tbl_Kullanicilar;
    const QString stored = users->value(QStringLiteral("SIFRE")).toString();
    // verify accepts both a hash and a plain stored value; only a match goes on.
    if (!PasswordHash::verify(stored, typed))
        return false;
    if (!PasswordHash::isHash(stored)) {
        // A password kept as typed by an older version: store its hash now.
        Query q(Frm_DataModule_Firma->IBTransaction,
                QStringLiteral("update kullanici set sifre = :s where id = :id"));
        // The typed password, now known to be right, is hashed and written to the same ID;
        // commitRetaining keeps the transaction open for later queries.
        q.setParam(QStringLiteral("s"), PasswordHash::hash(typed));
        q.setParam(QStringLiteral("id"), users->value(QStringLiteral("ID")));
        q.exec();
        Frm_DataModule_Firma->IBTransaction->commitRetaining();
    }
    return true;
}

void TFrm_Giris::login()
{
    DataSet *users = Frm_DataModule_Firma->Tbl_Kullanicilar;
    DataSet *companies = Frm_DataModule_Firma->Tbl_Firmalar;
    // Both tables are reopened so that a login sees users and companies added since the window
    // opened.
    users->close();
    users->open();
    companies->close();
    companies->open();

    // An unknown company or an empty field ends the attempt without a message.
    if (!companies->locate(QStringLiteral("FIRMA_KODU"), cxComboBox1->currentText()))
        return;
    if (cxTextEdit1->text().isEmpty() || cxTextEdit2->text().isEmpty())
        return;
    const QString name = cxTextEdit1->text();
    // A name that still has to wait gets no password check at all.
    if (!showWait()) {
        cxTextEdit2->setFocus();
        return;
    }
    // Unknown names count too, so the wait tells nothing about which exist.
    if (!users->locate(QStringLiteral("KULLANICI_ADI"), name)) {
        m_throttle.failed(name);
        Msg::error(QStringLiteral("Yanlış Kullanıcı Adı"));
        cxTextEdit1->setFocus();
        // Called after the failure is counted, so the label shows the new wait once the count has
        // reached the free tries.
        showWait();
        return;
    }
    if (!checkPassword(cxTextEdit2->text())) {
        m_throttle.failed(name);
        Msg::error(QStringLiteral("Yanlış Şifre"));
        cxTextEdit2->setFocus();
        showWait();
        return;
    }
    // A right password clears the name's count.
    m_throttle.succeeded(name);
    // The shop database path comes from the DATA_YOL of the company row that locate selected.
    Frm_DataModule->openShopDatabase(Veri_Yolu, companies->value(QStringLiteral("DATA_YOL")).toString());
    // The main window is built before accept, so the caller finds it through mainWindow once exec
    // returns.
    if (m_factory)
        m_mainWindow = m_factory();
    writeRememberedLogin();
    accept();
}

bool TFrm_Giris::showWait()
{
    // remainingMs reads the name now in the field, so changing the name can clear the label.
    const qint64 remaining = m_throttle.remainingMs(cxTextEdit1->text());
    if (remaining <= 0) {
        m_waitTimer->stop();
        lbBekle->hide();
        lbBekle->clear();
        return true;
    }
    // For example, 1200 ms left reads as 2 seconds. The timer keeps calling here until the wait is
    // over, and the branch above then stops it.
    lbBekle->setText(LoginThrottle::waitText(remaining));
    lbBekle->show();
    if (!m_waitTimer->isActive())
        m_waitTimer->start();
    return false;
}

void TFrm_Giris::writeRememberedLogin()
{
    IniFile ini(acilisIniPath());
    const bool remember = cb1->isChecked();
    // Without remembering, the three values are stored empty, so nothing from this login is kept.
    ini.setValue(kSection, QStringLiteral("ANIMSA"), remember ? QStringLiteral("True") : QStringLiteral("False"));
    ini.setValue(kSection, QStringLiteral("FIRMA"), remember ? cxComboBox1->currentText() : QString());
    ini.setValue(kSection, QStringLiteral("KULLANICI"), remember ? cxTextEdit1->text() : QString());
    ini.setValue(kSection, QStringLiteral("SIFRE"),
                 remember ? RememberedPassword::encode(cxTextEdit2->text()) : QString());
    // The main window is already up; a settings file that cannot be written
    // only means the login is not remembered.
    ini.save();
}

bool TFrm_Giris::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses are handled; every other event goes to the base filter.
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // pressOk clicks Tamam only while it is enabled, so a key never gets past a disabled button.
    auto pressOk = [this] {
        if (cxButton1->isEnabled())
            cxButton1->click();
    };
    if (watched == cxComboBox1) {
        if (enter) {
            if (cxTextEdit1->isEnabled())
                cxTextEdit1->setFocus();
            else
                pressOk();
            // Returning true keeps the key from the widget itself and from the dialog's own Enter
            // handling.
            return true;
        }
    } else if (watched == cxTextEdit1) {
        // Enter and Down move forward and Up moves back, so the keys walk the fields in the order
        // combo box, user name, password.
        if (enter || key == Qt::Key_Down) {
            cxTextEdit2->setFocus();
            return true;
        }
        if (key == Qt::Key_Up) {
            cxComboBox1->setFocus();
            return true;
        }
    } else if (watched == cxTextEdit2) {
        if (key == Qt::Key_Up) {
            cxTextEdit1->setFocus();
            return true;
        }
        if (enter) {
            pressOk();
            return true;
        }
    } else if (watched == cxButton1 && enter) {
        pressOk();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
