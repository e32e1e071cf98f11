/*
 * A template editor dialog: text on the left, the bound datasets' fields below it, and a preview
 * of the rendered pages on the right. Each edit restarts a 400 ms single-shot timer whose timeout
 * calls refreshPreview. refreshPreview renders the current text with a scratch ReportEngine bound
 * to the same data, so the engine passed in is reloaded only on save. Saving goes through
 * QSaveFile and clears the document's modified flag, which drives the title's star and the prompt
 * in done.
 */
#include "reportdesigner.h"

#include "bandtemplate.h"

#include "reportengine.h"
#include "reporttemplate.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidget>

ReportDesigner::ReportDesigner(ReportEngine *engine, QWidget *parent)
    : QDialog(parent), m_engine(engine), m_path(engine->fileName())
{
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    resize(1200, 800);

    m_editor = new QPlainTextEdit(this);
    m_editor->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab stops are four space widths of the fixed font.
    m_editor->setTabStopDistance(4 * m_editor->fontMetrics().horizontalAdvance(QLatin1Char(' ')));

    m_fields = new QTreeWidget(this);
    m_fields->setHeaderLabel(QStringLiteral("Veri Kümeleri ve Alanlar"));
    m_fields->setToolTip(QStringLiteral("Çift tıklanan alan şablona eklenir."));
    connect(m_fields, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        // Only field items, which have a dataset as parent, insert anything. Dataset R1 and field
        // X give "{{R1.X}}" at the cursor.
        if (item->parent())
            m_editor->insertPlainText(QStringLiteral("{{%1.%2}}")
                                          .arg(item->parent()->text(0), item->text(0)));
    });

    auto *left = new QSplitter(Qt::Vertical, this);
    left->addWidget(m_editor);
    left->addWidget(m_fields);
    left->setStretchFactor(0, 4);
    left->setStretchFactor(1, 1);

    m_pagesHost = new QWidget;
    m_pagesLayout = new QVBoxLayout(m_pagesHost);
    m_pagesLayout->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_pagesLayout->setSpacing(12);
    auto *scroll = new QScrollArea(this);
    scroll->setWidget(m_pagesHost);
    scroll->setWidgetResizable(true);
    scroll->setBackgroundRole(QPalette::Dark);

    m_zoom = new QComboBox(this);
    for (int z : {50, 75, 100, 150, 200})
        m_zoom->addItem(QStringLiteral("%%1").arg(z), z);
    m_zoom->setCurrentIndex(2);
    connect(m_zoom, &QComboBox::currentIndexChanged, this, &ReportDesigner::refreshPreview);

    auto *right = new QWidget(this);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto *zoomRow = new QHBoxLayout;
    zoomRow->addWidget(new QLabel(QStringLiteral("Önizleme"), right));
    zoomRow->addStretch();
    zoomRow->addWidget(new QLabel(QStringLiteral("Yakınlaştır:"), right));
    zoomRow->addWidget(m_zoom);
    rightLayout->addLayout(zoomRow);
    rightLayout->addWidget(scroll);

    auto *split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);

    m_status = new QLabel(this);
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *saveButton = new QPushButton(QStringLiteral("&Kaydet"), this);
    auto *saveAsButton = new QPushButton(QStringLiteral("&Farklı Kaydet..."), this);
    auto *closeButton = new QPushButton(QStringLiteral("Ka&pat"), this);
    connect(saveButton, &QPushButton::clicked, this, &ReportDesigner::onSave);
    connect(saveAsButton, &QPushButton::clicked, this, &ReportDesigner::onSaveAs);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    auto *shortcut = new QShortcut(QKeySequence::Save, this);
    connect(shortcut, &QShortcut::activated, this, &ReportDesigner::onSave);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_status, 1);
    buttons->addWidget(saveButton);
    buttons->addWidget(saveAsButton);
    buttons->addWidget(closeButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(400);
    connect(m_timer, &QTimer::timeout, this, &ReportDesigner::refreshPreview);
    // Every keystroke restarts the timer, so the preview is rebuilt only after 400 ms without
    // typing.
    connect(m_editor, &QPlainTextEdit::textChanged, m_timer, qOverload<>(&QTimer::start));
    connect(m_editor->document(), &QTextDocument::modificationChanged, this,
            &ReportDesigner::updateTitle);

    // A missing or unchosen file starts as a new A4 template.
    m_editor->setPlainText(engine->isMissing() ? BandTemplate::newReport().toXml()
                                               : engine->source());
    // Loading the text is not an edit, so the title has no star and closing does not prompt.
    m_editor->document()->setModified(false);
    fillFieldList();
    updateTitle();
    refreshPreview();
}

QString ReportDesigner::source() const { return m_editor->toPlainText(); }

void ReportDesigner::setSource(const QString &source)
{
    m_editor->setPlainText(source);
    // Unlike loading in the constructor, text set from outside counts as unsaved. Its textChanged
    // also schedules a preview.
    m_editor->document()->setModified(true);
}

bool ReportDesigner::isModified() const { return m_editor->document()->isModified(); }

QString ReportDesigner::statusText() const { return m_status->text(); }

void ReportDesigner::updateTitle()
{
    const QString name = m_path.isEmpty() ? QStringLiteral("Yeni şablon")
                                          : QDir::toNativeSeparators(m_path);
    setWindowTitle(QStringLiteral("Rapor Tasarımı - %1%2").arg(name, isModified() ? "*" : ""));
}

void ReportDesigner::fillFieldList()
{
    m_fields->clear();
    // Each bound dataset becomes a top item with its column headers, upper-cased, as children. A
    // name without a model gets an empty top item.
    for (const QString &name : m_engine->boundNames()) {
        auto *top = new QTreeWidgetItem(m_fields, {name});
        if (QAbstractItemModel *model = m_engine->boundModel(name))
            for (int c = 0; c < model->columnCount(); ++c)
                new QTreeWidgetItem(top, {model->headerData(c, Qt::Horizontal).toString()
                                              .toUpper()});
    }
}

void ReportDesigner::refreshPreview()
{
    // Stopped first so that a direct call, like the constructor's after setPlainText has started
    // the timer, is not followed by a second render.
    m_timer->stop();
    // The engine renders the text being edited; its loaded file stays as it is.
    ReportEngine scratch;
    for (const QString &name : m_engine->boundNames())
        scratch.bind(name, m_engine->boundModel(name));
    scratch.load(m_path);
    // setSource comes after load, so the edited text replaces what load read.
    scratch.setSource(source());
    const RenderedReport report = scratch.prepare();

    // Old page labels are deleted with their layout items before the new ones are added.
    while (QLayoutItem *item = m_pagesLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // At 150% pages render at 144 dpi, so an A4 page is 210 / 25.4 * 144 ≈ 1191 pixels wide.
    const double dpi = 96.0 * m_zoom->currentData().toInt() / 100.0;
    const int shown = qMin(report.pageCount(), 20); // enough to judge a layout
    for (int i = 0; i < shown; ++i) {
        auto *page = new QLabel(m_pagesHost);
        page->setPixmap(QPixmap::fromImage(report.pageImage(i, dpi)));
        page->setFrameShape(QFrame::Box);
        m_pagesLayout->addWidget(page);
    }
    // Holds the full count, even when only the first 20 pages are shown.
    m_pageCount = report.pageCount();
    QStringList status;
    if (report.isNotice)
        status << report.noticeText;
    else
        status << QStringLiteral("%1 sayfa").arg(report.pageCount());
    // Warnings follow the page count or notice text, all joined with " | ".
    status << report.warnings;
    m_status->setText(status.join(QStringLiteral(" | ")));
}

bool ReportDesigner::saveAs(const QString &path, QString *error)
{
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit, so a failed write leaves the old template as
    // it was. Text is written as UTF-8.
    if (!file.open(QIODevice::WriteOnly) || file.write(source().toUtf8()) < 0 || !file.commit()) {
        if (error)
            *error = QStringLiteral("Şablon kaydedilemedi: %1\n%2").arg(path, file.errorString());
        return false;
    }
    m_path = path;
    // The engine passed in is reloaded from the saved file.
    m_engine->load(path);
    m_editor->document()->setModified(false);
    updateTitle();
    return true;
}

bool ReportDesigner::save(QString *error)
{
    if (m_path.isEmpty()) {
        onSaveAs();
        // Without a path the dialog decides. Success means a path was set and the text is no
        // longer modified. A cancelled dialog returns false and leaves error untouched.
        return !m_path.isEmpty() && !isModified();
    }
    return saveAs(m_path, error);
}

void ReportDesigner::onSave()
{
    QString error;
    // A failed save of a known path warns here, and a missing path opens the Save As dialog.
    if (!m_path.isEmpty() && !save(&error))
        QMessageBox::warning(this, QStringLiteral("Uyarı"), error);
    else if (m_path.isEmpty())
        onSaveAs();
}

void ReportDesigner::onSaveAs()
{
    const QString start = m_path.isEmpty() ? QDir::currentPath() : m_path;
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Farklı Kaydet"), start,
                                                QStringLiteral("Rapor Şablonu (*.fr3)"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".fr3");
    QString error;
    if (!saveAs(path, &error))
        QMessageBox::warning(this, QStringLiteral("Uyarı"), error);
}

void ReportDesigner::done(int result)
{
    // Closing with unsaved edits asks Yes, No or Cancel. Cancel, or a save that fails or is
    // cancelled, keeps the dialog open. No closes without saving.
    if (isModified()) {
        const auto answer = QMessageBox::question(
            this, QStringLiteral("Dikkat"),
            QStringLiteral("Şablonda kaydedilmemiş değişiklikler var. Kaydedilsin mi?"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        if (answer == QMessageBox::Cancel)
            return;
        if (answer == QMessageBox::Yes) {
            QString error;
            if (m_path.isEmpty()) {
                onSaveAs();
                // onSaveAs shows its own errors. A text still modified here means nothing was
                // saved.
                if (isModified())
                    return;
            } else if (!save(&error)) {
                QMessageBox::warning(this, QStringLiteral("Uyarı"), error);
                return;
            }
        }
    }
    QDialog::done(result);
}
