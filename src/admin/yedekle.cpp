/*
 * Two dialogs over BackupPlan: one backs up the company and shop databases, the other restores a
 * shop backup into a new database. Both sign in to the engine with the company connection's
 * credentials and take the backup folder from the settings of Veri_Yolu. Both run the engine work
 * synchronously, repainting through non-input events as progress lines arrive. TFrm_Yedekle saves
 * the typed folder and keep count, runs the backup, then prunes old runs; runDaily drives it once
 * a day. TFrm_Geri_Yukle restores into a free name from ShopDatabaseMaker, removes that database
 * on failure and can point the current company at it.
 */
#include "yedekle.h"

#include "backupplan.h"
#include "database.h"
#include "datamodul.h"
#include "datamodul_firma.h"
#include "dataset.h"
#include "dberror.h"
#include "errordisplay.h"
#include "globals.h"
#include "msg.h"
#include "query.h"
#include "shopdatabasemaker.h"

#include <QApplication>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TFrm_Yedekle *Frm_Yedekle = nullptr;
TFrm_Geri_Yukle *Frm_Geri_Yukle = nullptr;

// The engine service signs in with the user and password of the open company connection.
static DbService service()
{
    const Database *db = Frm_DataModule_Firma->IBDatabase;
    return DbService(db->user(), db->password());
}

static QPushButton *button(const QString &text, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// A range of 0..1 at value 0 shows an empty idle bar. setBusy and geriYukle switch it to 0..0,
// Qt's running bar, and back to a full bar when done.
static QProgressBar *progressBar(QWidget *parent)
{
    auto *bar = new QProgressBar(parent);
    bar->setObjectName(QStringLiteral("pbDurum"));
    bar->setRange(0, 1);
    bar->setValue(0);
    bar->setTextVisible(false);
    return bar;
}

TFrm_Yedekle::TFrm_Yedekle(QWidget *parent) : QDialog(parent)
{
    Frm_Yedekle = this;
    setObjectName(QStringLiteral("Frm_Yedekle"));
    setWindowTitle(QStringLiteral("Yedekle"));
    const BackupSettings settings = BackupSettings::load(Veri_Yolu);

    edKlasor = new QLineEdit(settings.folder, this);
    edKlasor->setObjectName(QStringLiteral("edKlasor"));
    spSaklanacak = new QSpinBox(this);
    spSaklanacak->setObjectName(QStringLiteral("spSaklanacak"));
    spSaklanacak->setRange(1, 999);
    spSaklanacak->setValue(settings.keep);
    lbDurum = new QLabel(this);
    lbDurum->setObjectName(QStringLiteral("lbDurum"));
    lbDurum->setWordWrap(true);
    pbDurum = progressBar(this);
    btnYedekle = button(QStringLiteral("Yedekle"), QStringLiteral("btnYedekle"), this);
    btnKapat = button(QStringLiteral("Kapat"), QStringLiteral("btnKapat"), this);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Yedek Klasörü :"), edKlasor);
    form->addRow(QStringLiteral("Saklanacak Yedek Sayısı :"), spSaklanacak);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnYedekle);
    buttons->addWidget(btnKapat);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(pbDurum);
    layout->addWidget(lbDurum);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(460, 200);

    connect(btnYedekle, &QPushButton::clicked, this, &TFrm_Yedekle::yedekle);
    connect(btnKapat, &QPushButton::clicked, this, &QDialog::accept);
}

TFrm_Yedekle::~TFrm_Yedekle()
{
    if (Frm_Yedekle == this)
        Frm_Yedekle = nullptr;
}

void TFrm_Yedekle::setBusy(bool busy)
{
    btnYedekle->setEnabled(!busy);
    btnKapat->setEnabled(!busy);
    edKlasor->setEnabled(!busy);
    spSaklanacak->setEnabled(!busy);
    // A running bar while the engine works: it cannot say how much is left.
    pbDurum->setRange(0, busy ? 0 : 1);
    pbDurum->setValue(busy ? 0 : 1);
}

void TFrm_Yedekle::showProgress(const QString &line)
{
    lbDurum->setText(line);
    // Only non-input events are handled, so the label repaints during the synchronous run while
    // clicks and keys are not handled yet.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool TFrm_Yedekle::yedekle()
{
    if (edKlasor->text().trimmed().isEmpty()) {
        Msg::warning(QStringLiteral("Yedek klasörünü yazınız."));
        edKlasor->setFocus();
        return false;
    }
    // Settings are reloaded and written before the run, so the typed folder and keep count stay
    // even when the backup then fails.
    BackupSettings settings = BackupSettings::load(Veri_Yolu);
    settings.folder = edKlasor->text().trimmed();
    settings.keep = spSaklanacak->value();
    settings.save();

    const BackupPlan plan(service(), settings.folder);
    setBusy(true);
    lbDurum->setText(QStringLiteral("Yedekleniyor..."));
    QStringList made;
    QString failure;
    try {
        // run gets the company database first and the shop database second, the naming moment from
        // clock, and a progress callback. prune runs only when run did not throw.
        made = plan.run(Frm_DataModule_Firma->IBDatabase->databaseName(),
                        Frm_DataModule->IBDatabase->databaseName(), clock(),
                        [this](const QString &line) { showProgress(line); });
        plan.prune(settings.keep);
    } catch (const DbError &e) {
        // The error's lead line is shown when it has one; otherwise its full message is shown.
        failure = e.lead().isEmpty() ? e.message() : e.lead();
    }
    setBusy(false);
    if (!failure.isEmpty()) {
        lbDurum->setText(QStringLiteral("Yedekleme yapılamadı."));
        Msg::warning(QStringLiteral("Yedekleme yapılamadı: %1\nYedek klasörünün var olduğunu ve "
                                    "veritabanı sunucusunun oraya yazabildiğini denetleyiniz.")
                         .arg(failure));
        return false;
    }
    QStringList names;
    for (const QString &f : std::as_const(made))
        names << QFileInfo(f).fileName();
    lbDurum->setText(
        QStringLiteral("Yedekleme tamamlandı: %1").arg(names.join(QStringLiteral(", "))));
    return true;
}

bool TFrm_Yedekle::runDaily(QWidget *parent, const QDate &today)
{
    BackupSettings settings = BackupSettings::load(Veri_Yolu);
    if (!DailyBackup::due(settings, today))
        return false;
    // A window on the stack, shown without a loop of its own. yedekle blocks until the run ends,
    // and the window closes when this returns.
    TFrm_Yedekle window(parent);
    window.setWindowTitle(QStringLiteral("Günlük Otomatik Yedek"));
    window.show();
    const bool ok = window.yedekle();
    if (ok) {
        // The settings are reloaded so the folder and keep count that yedekle just saved are kept.
        // The date is written only after a successful run.
        settings = BackupSettings::load(Veri_Yolu);
        settings.lastAutomatic = today;
        settings.save();
    }
    return ok;
}

TFrm_Geri_Yukle::TFrm_Geri_Yukle(QWidget *parent) : QDialog(parent)
{
    Frm_Geri_Yukle = this;
    setObjectName(QStringLiteral("Frm_Geri_Yukle"));
    setWindowTitle(QStringLiteral("Geri Yükle"));
    // The folder is read once here; both the label and the list use it.
    m_folder = BackupSettings::load(Veri_Yolu).folder;

    lbKlasor = new QLabel(QStringLiteral("Yedek Klasörü : %1").arg(m_folder), this);
    lbKlasor->setObjectName(QStringLiteral("lbKlasor"));
    lstYedekler = new QListWidget(this);
    lstYedekler->setObjectName(QStringLiteral("lstYedekler"));
    lbDurum = new QLabel(
        QStringLiteral("Seçilen yedek yeni bir veritabanı dosyasına yüklenir; kullanılan "
                       "veritabanına dokunulmaz."),
        this);
    lbDurum->setObjectName(QStringLiteral("lbDurum"));
    lbDurum->setWordWrap(true);
    pbDurum = progressBar(this);
    btnGeriYukle = button(QStringLiteral("Geri Yükle"), QStringLiteral("btnGeriYukle"), this);
    btnKapat = button(QStringLiteral("Kapat"), QStringLiteral("btnKapat"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnGeriYukle);
    buttons->addWidget(btnKapat);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbKlasor);
    layout->addWidget(lstYedekler, 1);
    layout->addWidget(pbDurum);
    layout->addWidget(lbDurum);
    layout->addLayout(buttons);
    resize(460, 360);

    connect(btnGeriYukle, &QPushButton::clicked, this, &TFrm_Geri_Yukle::geriYukle);
    // Activating an item, by double click or Enter, restores it as the button does. These
    // connections drop the returned name.
    connect(lstYedekler, &QListWidget::itemActivated, this, &TFrm_Geri_Yukle::geriYukle);
    connect(btnKapat, &QPushButton::clicked, this, &QDialog::accept);
    fillList();
}

TFrm_Geri_Yukle::~TFrm_Geri_Yukle()
{
    if (Frm_Geri_Yukle == this)
        Frm_Geri_Yukle = nullptr;
}

void TFrm_Geri_Yukle::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    lstYedekler->setFocus();
}

void TFrm_Geri_Yukle::fillList()
{
    lstYedekler->clear();
    // The first backup is preselected so Enter or the button works at once. An empty folder leaves
    // no current item, and geriYukle then asks for a choice.
    lstYedekler->addItems(BackupPlan(service(), m_folder).shopBackups());
    if (lstYedekler->count() > 0)
        lstYedekler->setCurrentRow(0);
    lstYedekler->setFocus();
}

QString TFrm_Geri_Yukle::geriYukle()
{
    QListWidgetItem *item = lstYedekler->currentItem();
    if (!item) {
        Msg::info(QStringLiteral("Geri yüklenecek bir yedek seçiniz."));
        return QString();
    }
    const QString file = item->text();
    const Database *firma = Frm_DataModule_Firma->IBDatabase;
    ShopDatabaseMaker maker(Veri_Yolu, firma->user(), firma->password());
    // The new name is the backed-up database's name, then "_" and the moment as yyyyMMdd_HHmmss.
    // freeName adds "_2", "_3", ... when a file of that name exists, so the target is a name not
    // yet taken.
    const QString name = maker.freeName(BackupPlan::databaseOf(file) + QLatin1Char('_')
                                        + clock().toString(QStringLiteral("yyyyMMdd_HHmmss")));
    const QString target = maker.connection(name);

    btnGeriYukle->setEnabled(false);
    btnKapat->setEnabled(false);
    pbDurum->setRange(0, 0);
    QString failure;
    try {
        // The backup file is joined to the folder the list was read from; progress lines go
        // straight to the label.
        service().restore(Database::joinPath(m_folder, file), target, [this](const QString &line) {
            lbDurum->setText(line);
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (const DbError &) {
        // The file name, not the error, goes into the message below.
        failure = file;
        // Only the new file this restore began is removed; the name was free.
        ErrorDisplay::guard([&] {
            // Removal runs under guard, so a failing cleanup shows its own error and the failure
            // message still follows.
            if (maker.exists(name))
                maker.remove(name);
        });
    }
    pbDurum->setRange(0, 1);
    pbDurum->setValue(1);
    btnGeriYukle->setEnabled(true);
    btnKapat->setEnabled(true);
    if (!failure.isEmpty()) {
        lbDurum->setText(QStringLiteral("Geri yükleme yapılamadı."));
        Msg::warning(QStringLiteral("%1 yedeği geri yüklenemedi: dosya okunamıyor ya da "
                                    "bir veritabanı yedeği değil.")
                         .arg(failure));
        return QString();
    }
    lbDurum->setText(QStringLiteral("Geri yüklendi: %1").arg(name));
    DataSet *companies = Frm_DataModule_Firma->Tbl_Firmalar;
    // FIRMA_KODU here, and ID in pointCompanyAt, are read from Tbl_Firmalar's current row, taken
    // as the logged-in company.
    const QString code = companies->value(QStringLiteral("FIRMA_KODU")).toString();
    if (Msg::ask(QStringLiteral("Yedek \"%1\" adlı yeni veritabanına yüklendi.\n%2 firması bundan "
                                "sonra bu veritabanıyla açılsın mı?")
                     .arg(name, code)))
        ErrorDisplay::guard([&] { pointCompanyAt(name); });
    return name;
}

void TFrm_Geri_Yukle::pointCompanyAt(const QString &name)
{
    Transaction *tr = Frm_DataModule_Firma->IBTransaction;
    // Only DATA_YOL changes; the running session keeps its open shop database, which is why the
    // message speaks of the next login.
    Query q(tr, QStringLiteral("update firma_tanim set data_yol = :d where id = :id"));
    q.setParam(QStringLiteral("d"), name);
    q.setParam(QStringLiteral("id"),
               Frm_DataModule_Firma->Tbl_Firmalar->value(QStringLiteral("ID")));
    q.exec();
    // commitRetaining makes the change lasting while the company transaction stays open for the
    // other screens that use it.
    tr->commitRetaining();
    Msg::info(QStringLiteral("Firma bir sonraki girişte geri yüklenen veritabanıyla açılacak."));
}
