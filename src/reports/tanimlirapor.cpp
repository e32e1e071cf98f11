/*
 * Browses report templates on disk. The drive box and the folder tree, which shows only folders,
 * pick a folder. The list shows that folder's .fr3 files with their kind, and Tasarla or Yazdır
 * load the chosen file into the engine for the designer or the preview. Tasarim_Modu picks the
 * starting folder (1 means labels) and whether the label binder runs before loading; it is reset
 * to 0 on close and on destruction. setFolder moves the drive box, tree, watcher and list
 * together, and fillFiles rebuilds the list only when names or shown texts changed.
 */
#include "tanimlirapor.h"

#include "datamodul_rapor.h"
#include "reportengine.h"
#include "reportglobals.h"
#include "reportpaths.h"
#include "templatekind.h"

#include <QFileInfo>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

TFRMTANIMLIRAPOR *FRMTANIMLIRAPOR = nullptr;

TFRMTANIMLIRAPOR::TFRMTANIMLIRAPOR(QWidget *parent, ReportEngine *engine, LabelBinder labelBinder)
    : QDialog(parent), m_engine(engine), m_binder(std::move(labelBinder))
{
    FRMTANIMLIRAPOR = this;
    if (!m_engine && Frm_DataModule_Rapor)
        m_engine = Frm_DataModule_Rapor->engine();
    // Without a binder given, the module's is taken; if it is still empty, prepareEngine binds
    // nothing.
    if (!m_binder && Frm_DataModule_Rapor)
        m_binder = Frm_DataModule_Rapor->labelBinder;

    setWindowTitle(QStringLiteral("Çıktı Tasarla"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(441, 544);

    auto *notice = new QLabel(QStringLiteral("Çıktı tasarımları ve yeni  etiket tasarımları "
                                             "için iletişim kurunuz."),
                              this);
    QFont bold = notice->font();
    bold.setBold(true);
    notice->setFont(bold);
    notice->setWordWrap(true);

    m_drives = new QComboBox(this);
    // The shown text is the native, upper-cased root, such as "C:\"; the data keeps the Qt form
    // "C:/", which setFolder compares against.
    for (const QFileInfo &drive : QDir::drives())
        m_drives->addItem(QDir::toNativeSeparators(drive.absoluteFilePath()).toUpper(),
                          drive.absoluteFilePath());

    m_dirs = new QFileSystemModel(this);
    m_dirs->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_dirs->setReadOnly(true);
    m_tree = new QTreeView(this);
    m_tree->setModel(m_dirs);
    // Only the name column stays visible; the size, type and date columns are hidden.
    for (int c = 1; c < m_dirs->columnCount(); ++c)
        m_tree->hideColumn(c);
    m_tree->header()->hide();

    m_path = new QLabel(this);
    m_path->setWordWrap(true);
    m_files = new QListWidget(this);
    m_files->setIconSize(QSize(16, 16));
    // A template deleted or added on disk while the browser is open leaves
    // or joins the list at once.
    m_watcher = new QFileSystemWatcher(this);
    // The watcher only ever holds the current folder, so only changes there refill the list.
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { fillFiles(); });
    // The folder tree is read in the background; the chosen folder is brought
    // into view once its branch has been read.
    connect(m_dirs, &QFileSystemModel::directoryLoaded, this, [this] { showFolderInTree(); });

    auto *designButton = new QPushButton(QStringLiteral(" &Tasarla"), this);
    auto *printButton = new QPushButton(QStringLiteral("&Yazdır"), this);
    auto *closeButton = new QPushButton(QStringLiteral("&Kapat"), this);
    closeButton->setFont(bold);
    designButton->setObjectName(QStringLiteral("btnTasarla"));
    printButton->setObjectName(QStringLiteral("btnYazdir"));
    closeButton->setObjectName(QStringLiteral("btnKapat"));

    connect(m_drives, &QComboBox::activated, this, [this](int i) {
        const QString root = m_drives->itemData(i).toString();
        m_dirs->setRootPath(root);
        m_tree->setRootIndex(m_dirs->index(root));
        // Choosing a drive moves the tree to its root and lists the files of that root.
        setFolder(root);
    });
    connect(m_tree, &QTreeView::clicked, this,
            [this](const QModelIndex &index) { setFolder(m_dirs->filePath(index)); });
    connect(m_files, &QListWidget::itemDoubleClicked, this, [this] { preview(); });
    connect(designButton, &QPushButton::clicked, this, &TFRMTANIMLIRAPOR::design);
    connect(printButton, &QPushButton::clicked, this, &TFRMTANIMLIRAPOR::preview);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

    auto *lists = new QHBoxLayout;
    auto *leftColumn = new QVBoxLayout;
    leftColumn->addWidget(m_drives);
    leftColumn->addWidget(m_tree, 1);
    lists->addLayout(leftColumn, 1);
    lists->addWidget(m_files, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(designButton);
    buttons->addWidget(printButton);
    buttons->addStretch();
    buttons->addWidget(closeButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(notice);
    layout->addWidget(m_path);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
}

TFRMTANIMLIRAPOR::~TFRMTANIMLIRAPOR()
{
    Tasarim_Modu = 0;
    if (FRMTANIMLIRAPOR == this)
        FRMTANIMLIRAPOR = nullptr;
}

void TFRMTANIMLIRAPOR::execute(QWidget *parent)
{
    auto *form = new TFRMTANIMLIRAPOR(parent);
    form->setAttribute(Qt::WA_DeleteOnClose);
    // With WA_DeleteOnClose the form frees itself after closing, so it must not be touched once
    // exec returns.
    form->exec();
}

void TFRMTANIMLIRAPOR::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    WPath = ReportPaths::programFolder() + QLatin1Char('/');
    // WPath is set before the first folder is chosen; any value other than 1 starts in the report
    // folder.
    setFolder(Tasarim_Modu == 1 ? ReportPaths::labelFolder() : ReportPaths::reportFolder());
}

void TFRMTANIMLIRAPOR::setFolder(const QString &folder)
{
    m_folder = QDir::cleanPath(folder);
    m_path->setText(QDir::toNativeSeparators(m_folder));
    // Keep the drive box and the folder tree on the chosen folder.
    for (int i = 0; i < m_drives->count(); ++i)
        if (m_folder.startsWith(m_drives->itemData(i).toString(), Qt::CaseInsensitive))
            m_drives->setCurrentIndex(i);
    const QString root = m_drives->currentData().toString();
    // The root path is reset only when the drive changes, because resetting it makes the model
    // read the tree again.
    if (m_dirs->rootPath() != root) {
        m_dirs->setRootPath(root);
        m_tree->setRootIndex(m_dirs->index(root));
    }
    // If the branch is not read yet, the index is invalid here and the directoryLoaded signal
    // retries later.
    showFolderInTree();

    // The old folder is dropped so that only one folder is watched at a time.
    if (!m_watcher->directories().isEmpty())
        m_watcher->removePaths(m_watcher->directories());
    if (QFileInfo(m_folder).isDir())
        m_watcher->addPath(m_folder);
    // Clearing first leaves no chosen name for fillFiles, so the new folder starts on its first
    // file.
    m_files->clear();
    fillFiles();
    if (m_files->count() > 0)
        m_files->setCurrentRow(0);
}

void TFRMTANIMLIRAPOR::showFolderInTree()
{
    const QModelIndex index = m_dirs->index(m_folder);
    // Returns when the folder is already current with its parent expanded, so later
    // directoryLoaded signals don't keep scrolling the tree.
    if (!index.isValid()
        || (m_tree->currentIndex() == index && m_tree->isExpanded(index.parent())))
        return;
    m_tree->setCurrentIndex(index);
    m_tree->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void TFRMTANIMLIRAPOR::fillFiles()
{
    const QListWidgetItem *current = m_files->currentItem();
    const QString chosen = current ? current->data(Qt::UserRole).toString() : QString();
    QStringList names = QDir(m_folder).entryList({QStringLiteral("*.fr3")}, QDir::Files);
    // Numbered label templates in number order: 2.fr3 before 10.fr3.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        bool na = false, nb = false;
        const int ia = QFileInfo(a).completeBaseName().toInt(&na);
        const int ib = QFileInfo(b).completeBaseName().toInt(&nb);
        if (na && nb)
            return ia < ib;
        if (na != nb)
            return na;
        return QString::localeAwareCompare(a, b) < 0;
    });
    QStringList texts;
    for (const QString &name : std::as_const(names)) {
        const QString kind = templateKind(m_folder + QLatin1Char('/') + name);
        // A non-empty kind is shown in brackets after the name; the item data keeps the bare name.
        texts << (kind.isEmpty() ? name : QStringLiteral("%1  (%2)").arg(name, kind));
    }
    // An unchanged list is left as it is, so each watcher signal or prepareEngine call keeps the
    // selection and scroll position.
    if (names == files() && texts == shownTexts())
        return;
    m_files->clear();
    const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
    for (int i = 0; i < names.size(); ++i) {
        auto *item = new QListWidgetItem(icon, texts.at(i), m_files);
        item->setData(Qt::UserRole, names.at(i));
    }
    // The chosen file stays chosen; when it is gone, the first one is.
    selectFile(chosen);
    if (!m_files->currentItem() && m_files->count() > 0)
        m_files->setCurrentRow(0);
}

QStringList TFRMTANIMLIRAPOR::files() const
{
    QStringList names;
    for (int i = 0; i < m_files->count(); ++i)
        names << m_files->item(i)->data(Qt::UserRole).toString();
    return names;
}

QStringList TFRMTANIMLIRAPOR::shownTexts() const
{
    QStringList texts;
    for (int i = 0; i < m_files->count(); ++i)
        texts << m_files->item(i)->text();
    return texts;
}

QString TFRMTANIMLIRAPOR::selectedFile() const
{
    const QListWidgetItem *item = m_files->currentItem();
    if (!item)
        return {};
    // Empty when no file is chosen, otherwise the full path in the current folder.
    return m_folder + QLatin1Char('/') + item->data(Qt::UserRole).toString();
}

void TFRMTANIMLIRAPOR::selectFile(const QString &fileName)
{
    for (int i = 0; i < m_files->count(); ++i) {
        // Names match case-insensitively, so "Rp1.FR3" finds "rp1.fr3".
        if (m_files->item(i)->data(Qt::UserRole).toString().compare(fileName, Qt::CaseInsensitive)
            == 0) {
            m_files->setCurrentRow(i);
            return;
        }
    }
}

bool TFRMTANIMLIRAPOR::prepareEngine()
{
    if (!m_engine)
        return false;
    // A file deleted since the list was read is not offered any more.
    fillFiles();
    // The binder runs only for labels, and before load, so the label data is bound when the
    // template is read.
    if (Tasarim_Modu == 1 && m_binder)
        m_binder(*m_engine);
    m_engine->load(selectedFile());
    return true;
}

void TFRMTANIMLIRAPOR::design()
{
    if (prepareEngine())
        m_engine->design(this);
}

void TFRMTANIMLIRAPOR::preview()
{
    if (prepareEngine())
        m_engine->show(this);
}

void TFRMTANIMLIRAPOR::done(int result)
{
    // Tasarim_Modu goes back to 0 as soon as the dialog closes, before its delayed deletion.
    Tasarim_Modu = 0;
    QDialog::done(result);
}
