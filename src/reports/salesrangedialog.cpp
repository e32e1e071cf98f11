/*
 * Builds the dialog the sales reports share. The start edit gets clear, now and today buttons, and
 * the cashier box looks up the users table. On first show the range becomes today from midnight
 * until the moment of opening. raporla reads range() and rebuilds the header model, then calls the
 * subclass's runReport inside ErrorDisplay::guard. A subclass ends by calling showTemplate, which
 * binds the header as "P1", loads the file from the report folder and shows the preview.
 */
#include "salesrangedialog.h"

#include "datamodul_firma.h"
#include "datamodul_rapor.h"
#include "datetimeedit.h"
#include "enterastab.h"
#include "errordisplay.h"
#include "lookupedit.h"
#include "reportengine.h"
#include "reportpaths.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QToolButton>

namespace {

QToolButton *smallButton(const QString &text, const QString &tip, const QString &name,
                         QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(tip);
    // Without focus, the small buttons are skipped when Tab or Enter moves on, so focus goes from
    // the start edit straight to the end edit.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(true);
    return b;
}

} // namespace

SalesRangeDialog::SalesRangeDialog(const QString &caption, QWidget *parent,
                                   ReportEngine *engine)
    : QDialog(parent), m_engine(engine)
{
    // m_engine is a QPointer, so an engine destroyed meanwhile reads as null and showTemplate and
    // runReport then stop early.
    if (!m_engine && Frm_DataModule_Rapor)
        m_engine = Frm_DataModule_Rapor->engine();
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    edFTarih = new DateTimeEdit(this);
    edFTarih->setObjectName(QStringLiteral("edFTarih"));
    edETarih = new DateTimeEdit(this);
    edETarih->setObjectName(QStringLiteral("edETarih"));
    btnTemizle = smallButton(QStringLiteral("×"), QStringLiteral("Temizle"),
                             QStringLiteral("btnTemizle"), this);
    btnSimdi = smallButton(QStringLiteral("Ş"), QStringLiteral("Şimdi"),
                           QStringLiteral("btnSimdi"), this);
    btnBugun = smallButton(QStringLiteral("B"), QStringLiteral("Bugün"),
                           QStringLiteral("btnBugun"), this);
    edKullanici = new LookupEdit(this);
    edKullanici->setObjectName(QStringLiteral("edKullanici"));
    if (Frm_DataModule_Firma) {
        DataSet *users = Frm_DataModule_Firma->Tbl_Kullanicilar;
        // A failure to open the users table goes through ErrorDisplay::guard, and the dialog is
        // built anyway with the lookup set.
        ErrorDisplay::guard([users] {
            if (!users->isOpen())
                users->open();
        });
        edKullanici->setLookupModel(users, QStringLiteral("ADI_SOYADI"),
                                    QStringLiteral("ADI_SOYADI"));
    }
    btnRaporla = new QPushButton(QStringLiteral("Raporla"), this);
    btnRaporla->setObjectName(QStringLiteral("btnRaporla"));
    btnIptal = new QPushButton(QStringLiteral("İptal"), this);
    btnIptal->setObjectName(QStringLiteral("btnIptal"));

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setVerticalSpacing(4);
    auto *start = new QHBoxLayout;
    start->setSpacing(0);
    start->addWidget(edFTarih, 1);
    start->addWidget(btnTemizle);
    start->addWidget(btnSimdi);
    start->addWidget(btnBugun);
    grid->addWidget(new QLabel(QStringLiteral("Başlangıç Tarihi :"), this), 0, 0);
    grid->addLayout(start, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Bitiş Tarihi :"), this), 1, 0);
    grid->addWidget(edETarih, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Kullanıcı :"), this), 2, 0);
    grid->addWidget(edKullanici, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnRaporla);
    buttons->addWidget(btnIptal);
    grid->addLayout(buttons, 3, 0, 1, 2);
    setTabOrder(edFTarih, edETarih);
    setTabOrder(edETarih, edKullanici);
    setTabOrder(edKullanici, btnRaporla);
    setTabOrder(btnRaporla, btnIptal);
    EnterAsTab::install(this);

    connect(btnTemizle, &QToolButton::clicked, edFTarih, &DateTimeEdit::clear);
    connect(btnSimdi, &QToolButton::clicked, edFTarih, &DateTimeEdit::setNow);
    connect(btnBugun, &QToolButton::clicked, edFTarih, &DateTimeEdit::setToday);
    connect(btnRaporla, &QPushButton::clicked, this, &SalesRangeDialog::raporla);
    connect(btnIptal, &QPushButton::clicked, this, &QDialog::reject);
}

void SalesRangeDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // showEvent runs on every showing; m_started keeps a range the user has typed from being reset
    // when the dialog is shown again.
    if (m_started)
        return;
    m_started = true;
    // Today from midnight until the moment of opening.
    edFTarih->setToday();
    edETarih->setNow();
    edFTarih->setFocus();
    // The dialog is centred over its parent's top-level window.
    if (QWidget *owner = parentWidget())
        move(owner->window()->frameGeometry().center() - rect().center());
}

ReportQueries::SalesRange SalesRangeDialog::range() const
{
    ReportQueries::SalesRange r;
    r.start = edFTarih->dateTimeOrNull();
    r.end = edETarih->dateTimeOrNull();
    // An empty cashier box gives a null string, which TFrm_Tarih reads as every cashier.
    r.cashier = edKullanici->isEmpty() ? QString() : edKullanici->currentText();
    return r;
}

void SalesRangeDialog::raporla()
{
    const ReportQueries::SalesRange r = range();
    // An empty edit gives an invalid date-time, and the dialog then closes without running
    // anything.
    if (!r.start.isValid() || !r.end.isValid()) {
        accept();
        return;
    }
    const bool ran = ErrorDisplay::guard([this, &r] {
        // The previous header model is deleted before a new one parented to this dialog is made,
        // so repeated runs don't pile up models. The first delete is of nullptr.
        delete m_header;
        m_header = ReportQueries::headerModel(r, this);
        runReport(r);
    });
    // If the guard caught an error, ran is false and the dialog stays open so the range can be
    // changed.
    if (ran)
        accept();
}

void SalesRangeDialog::showTemplate(const QString &fileName)
{
    if (!m_engine)
        return;
    // m_header may still be null if showTemplate is called outside raporla.
    m_engine->bind(QStringLiteral("P1"), m_header);
    m_engine->load(ReportPaths::reportFile(fileName));
    m_engine->show(this);
}
