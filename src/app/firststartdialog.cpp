/*
 * Lets the user choose where the data folder lives on a first start. Four radio buttons offer an
 * empty folder, a demo folder, an existing folder or a server; below them are a local folder row
 * and the server address, user and password fields. Each radio's toggled signal runs updateFields,
 * which enables either the folder row or the three server fields, never both. Tamam runs accept,
 * which maps the checked radio to a FirstStart::Choice and hands the matching text to
 * FirstStart::apply. The dialog closes only when apply returns no message; otherwise it warns and
 * stays open for another try.
 */
#include "firststartdialog.h"

#include "dbsettings.h"
#include "firststart.h"
#include "msg.h"
#include "programpaths.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

FirstStartDialog::FirstStartDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FirstStartDialog"));
    setWindowTitle(QStringLiteral("Veri Klasörü"));

    auto *intro = new QLabel(QStringLiteral(
        "Veri klasörü bulunamadı. Firma ve mağaza veritabanlarının nerede "
        "tutulacağını seçin."), this);
    intro->setWordWrap(true);

    auto *choices = new QGroupBox(QStringLiteral(" İlk Açılış "), this);
    rbEmpty = new QRadioButton(QStringLiteral("Boş veri klasörü oluştur"), choices);
    rbDemo = new QRadioButton(QStringLiteral("Örnek mağazalı veri klasörü oluştur"), choices);
    rbExisting = new QRadioButton(QStringLiteral("Var olan veri klasörünü seç"), choices);
    rbServer = new QRadioButton(QStringLiteral("Firebird sunucusundaki veri klasörünü kullan"),
                                choices);
    auto *choiceLayout = new QVBoxLayout(choices);
    for (QRadioButton *rb : {rbEmpty, rbDemo, rbExisting, rbServer})
        choiceLayout->addWidget(rb);
    // Empty is the starting choice, and accept also falls back to Empty when no other radio is
    // checked.
    rbEmpty->setChecked(true);

    // The default data folder is shown with the platform's separators; accept turns them back with
    // fromNativeSeparators before apply sees the path.
    edFolder = new QLineEdit(QDir::toNativeSeparators(ProgramPaths::defaultDataDir()), this);
    btnBrowse = new QPushButton(QStringLiteral("&Gözat..."), this);
    // Not auto-default, so giving Gözat the focus does not make it the default button, and Enter
    // still presses Tamam.
    btnBrowse->setAutoDefault(false);
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(edFolder, 1);
    folderRow->addWidget(btnBrowse);

    edServer = new QLineEdit(this);
    edServer->setPlaceholderText(QStringLiteral("sunucu[/port]:/klasör"));
    edUser = new QLineEdit(DbSettings::defaultUser(), this);
    edPassword = new QLineEdit(this);
    edPassword->setEchoMode(QLineEdit::Password);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Veri klasörü:"), folderRow);
    form->addRow(QStringLiteral("Sunucu adresi:"), edServer);
    form->addRow(QStringLiteral("Kullanıcı Adı:"), edUser);
    form->addRow(QStringLiteral("Şifre:"), edPassword);

    btnOk = new QPushButton(QStringLiteral("&Tamam"), this);
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("İ&ptal"), this);
    btnCancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(choices);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(460);

    // toggled fires for the button turned off as well as for the one turned on, so updateFields
    // runs twice per change, with the same result both times.
    for (QRadioButton *rb : {rbEmpty, rbDemo, rbExisting, rbServer})
        connect(rb, &QRadioButton::toggled, this, [this] { updateFields(); });
    connect(btnBrowse, &QPushButton::clicked, this, [this] { browse(); });
    connect(btnOk, &QPushButton::clicked, this, &FirstStartDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Run once by hand: setChecked above came before these connections, so no toggled signal has
    // reached updateFields yet.
    updateFields();
    rbEmpty->setFocus();
}

void FirstStartDialog::updateFields()
{
    const bool server = rbServer->isChecked();
    edFolder->setEnabled(!server);
    btnBrowse->setEnabled(!server);
    edServer->setEnabled(server);
    edUser->setEnabled(server);
    edPassword->setEnabled(server);
}

void FirstStartDialog::browse()
{
    const QString dir = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Veri Klasörü"), edFolder->text());
    // An empty result means the picker was cancelled, so the typed folder stays.
    if (!dir.isEmpty())
        edFolder->setText(QDir::toNativeSeparators(dir));
}

void FirstStartDialog::accept()
{
    FirstStart::Choice choice = FirstStart::Choice::Empty;
    if (rbDemo->isChecked())
        choice = FirstStart::Choice::Demo;
    else if (rbExisting->isChecked())
        choice = FirstStart::Choice::Existing;
    else if (rbServer->isChecked())
        choice = FirstStart::Choice::Server;
    const bool server = choice == FirstStart::Choice::Server;
    // apply may create or copy a folder or contact a server, so a wait cursor covers the call; it
    // is restored before any warning appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Only the field of the chosen kind is passed, with backslashes turned into forward slashes,
    // e.g. "C:\Data" becomes "C:/Data".
    const QString problem =
        FirstStart::apply(choice, QDir::fromNativeSeparators(server ? edServer->text()
                                                                    : edFolder->text()),
                          edUser->text(), edPassword->text());
    QApplication::restoreOverrideCursor();
    if (!problem.isEmpty()) {
        Msg::warning(problem);
        (server ? edServer : edFolder)->setFocus();
        return;
    }
    // Reached only when apply returned an empty message, that is, after it wrote Db_Ayar.ini.
    QDialog::accept();
}
