/*
 * A dialog for designing report templates. One DesignDocument, loaded from the engine's file, is
 * edited on a DesignCanvas, in the property and page panels, or as raw XML, and it is previewed by
 * rendering through a scratch ReportEngine. The tabs share that document: leaving the XML tab
 * parses the edited text back into it, and a parse failure keeps the user on that tab. The field
 * tree lists the engine's bound models, so fields can be dragged onto bands or added with the
 * "Alan" action. Saving writes the document and reloads the shared engine from the saved path, and
 * closing asks about unsaved changes, including XML edits not yet applied.
 */
#include "banddesigner.h"

#include "designcanvas.h"
#include "designdocument.h"
#include "designpagepanel.h"
#include "designpainter.h"
#include "designproperties.h"
#include "msg.h"
#include "reportengine.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUndoStack>

namespace {

// The bound data sets with their fields; a field is dragged as "SET.FIELD".
class FieldTree : public QTreeWidget
{
public:
    using QTreeWidget::QTreeWidget;

protected:
    // Only the first selected item counts. Top-level set items return null, so only fields start a
    // drag. The data carries "SET.FIELD" under the canvas's field type, plus a placeholder text
    // for plain-text targets: set FR_RAPOR, field ADI gives "{{FR_RAPOR.ADI}}".
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override
    {
        if (items.isEmpty() || !items.first()->parent())
            return nullptr;
        auto *data = new QMimeData;
        const QTreeWidgetItem *item = items.first();
        const QString full = item->parent()->text(0) + QLatin1Char('.') + item->text(0);
        data->setData(DesignCanvas::fieldMimeType, full.toUtf8());
        data->setText(QStringLiteral("{{%1}}").arg(full));
        return data;
    }
};

// These values must match the order in which the constructor adds the tabs.
enum Tab { DesignTab, PreviewTab, XmlTab };

} // namespace

BandDesigner::BandDesigner(ReportEngine *engine, QWidget *parent)
    : QDialog(parent), m_engine(engine), m_doc(new DesignDocument(this))
{
    setObjectName(QStringLiteral("BandDesigner"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    resize(1280, 820);

    QString why;
    // The load message is kept in why and shown in the status line at the end of construction; the
    // dialog opens whether or not loading succeeded.
    m_doc->load(engine->fileName(), &why);

    m_canvas = new DesignCanvas(m_doc, this);
    auto *canvasScroll = new QScrollArea(this);
    canvasScroll->setWidget(m_canvas);
    canvasScroll->setBackgroundRole(QPalette::Dark);

    m_pagesHost = new QWidget;
    m_pagesLayout = new QVBoxLayout(m_pagesHost);
    m_pagesLayout->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_pagesLayout->setSpacing(12);
    auto *previewScroll = new QScrollArea(this);
    previewScroll->setWidget(m_pagesHost);
    // Only the preview area resizes its widget, so the page column can center; the canvas keeps
    // its own size as zoom changes it.
    previewScroll->setWidgetResizable(true);
    previewScroll->setBackgroundRole(QPalette::Dark);

    m_xml = new QPlainTextEdit(this);
    m_xml->setObjectName(QStringLiteral("edXml"));
    m_xml->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_xml->setLineWrapMode(QPlainTextEdit::NoWrap);

    m_tabs = new QTabWidget(this);
    m_tabs->addTab(canvasScroll, QStringLiteral("Tasarım"));
    m_tabs->addTab(previewScroll, QStringLiteral("Önizleme"));
    m_tabs->addTab(m_xml, QStringLiteral("XML"));
    connect(m_tabs, &QTabWidget::currentChanged, this, &BandDesigner::tabChanged);

    m_fields = new FieldTree(this);
    m_fields->setObjectName(QStringLiteral("lstAlanlar"));
    m_fields->setHeaderLabel(QStringLiteral("Veri Kümeleri ve Alanlar"));
    m_fields->setToolTip(QStringLiteral("Alanı bir banda sürükleyip bırakın."));
    m_fields->setDragEnabled(true);
    m_fields->setDragDropMode(QAbstractItemView::DragOnly);

    m_props = new DesignProperties(m_doc, m_canvas, this);
    auto *propScroll = new QScrollArea(this);
    propScroll->setWidget(m_props);
    propScroll->setWidgetResizable(true);
    auto *pageScroll = new QScrollArea(this);
    pageScroll->setWidget(new DesignPagePanel(m_doc, this));
    pageScroll->setWidgetResizable(true);
    auto *panels = new QTabWidget(this);
    panels->setObjectName(QStringLiteral("tabPaneller"));
    panels->addTab(propScroll, QStringLiteral("Özellikler"));
    panels->addTab(pageScroll, QStringLiteral("Sayfa"));
    panels->setMinimumWidth(290);

    auto *split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(m_fields);
    split->addWidget(m_tabs);
    split->addWidget(panels);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 4);
    split->setStretchFactor(2, 1);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblDurum"));
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *saveButton = new QPushButton(QStringLiteral("&Kaydet"), this);
    auto *saveAsButton = new QPushButton(QStringLiteral("&Farklı Kaydet..."), this);
    auto *closeButton = new QPushButton(QStringLiteral("Ka&pat"), this);
    saveButton->setObjectName(QStringLiteral("btnKaydet"));
    saveAsButton->setObjectName(QStringLiteral("btnFarkliKaydet"));
    closeButton->setObjectName(QStringLiteral("btnKapat"));
    // Auto-default is off so that pressing Enter in the dialog's editors does not click one of
    // these buttons.
    saveButton->setAutoDefault(false);
    saveAsButton->setAutoDefault(false);
    closeButton->setAutoDefault(false);
    connect(saveButton, &QPushButton::clicked, this, &BandDesigner::save);
    connect(saveAsButton, &QPushButton::clicked, this, &BandDesigner::askSaveAs);
    // Close goes through reject and so reaches done(), where unsaved changes are asked about.
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, this,
            &BandDesigner::save);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_status, 1);
    buttons->addWidget(saveButton);
    buttons->addWidget(saveAsButton);
    buttons->addWidget(closeButton);

    auto *layout = new QVBoxLayout(this);
    buildToolBar(layout);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);

    connect(m_doc, &DesignDocument::modifiedChanged, this, &BandDesigner::updateTitle);
    // The preview is rendered again on each document change only while its tab is showing; the
    // other tabs skip that cost.
    connect(m_doc, &DesignDocument::changed, this, [this] {
        if (m_tabs->currentIndex() == PreviewTab)
            refreshPreview();
    });
    fillFieldList();
    updateTitle();
    setStatus(why);
    // The first band is selected if there is one; -1 selects nothing.
    m_canvas->select(m_doc->bands().sections.isEmpty() ? -1 : 0);
    m_canvas->setFocus();
}

void BandDesigner::buildToolBar(QVBoxLayout *layout)
{
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tbTasarim"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    using K = Band::ObjectKind;
    for (K kind : {K::Text, K::Barcode, K::Image, K::Line, K::Rect}) {
        QAction *a = bar->addAction(DesignPainter::objectKindTitle(kind),
                                    this, [this, kind] { addObject(kind); });
        // The kind is stored in the action's data so that paletteAction can find it.
        a->setData(int(kind));
        a->setToolTip(QStringLiteral("Seçili banda %1 ekler")
                          .arg(DesignPainter::objectKindTitle(kind).toLower()));
        m_palette << a;
    }
    // With no field selected this adds plain default text. With a field selected, the placeholder
    // is bare when the target band's dataset matches the field's set, ignoring case, and qualified
    // otherwise: a band on "fr_rapor" and field FR_RAPOR/ADI give "{{ADI}}", while a band on
    // another set gives "{{FR_RAPOR.ADI}}".
    QAction *field = bar->addAction(QStringLiteral("Alan"), this, [this] {
        QTreeWidgetItem *item = m_fields->currentItem();
        Band::Object o = newObject(Band::ObjectKind::Text);
        const int s = targetSection();
        if (item && item->parent()) {
            const QString set = item->parent()->text(0);
            const bool own = m_doc->section(s)->dataset.compare(set, Qt::CaseInsensitive) == 0;
            o.name = item->text(0);
            o.text = QStringLiteral("{{%1}}").arg(own ? item->text(0)
                                                      : set + QLatin1Char('.') + item->text(0));
            o.fit = Band::TextFit::Clip;
        }
        placeObject(s, o);
    });
    field->setToolTip(QStringLiteral("Alan listesinde seçili alanı seçili banda ekler"));
    bar->addSeparator();

    QUndoStack *undo = m_doc->undoStack();
    QAction *undoAction = undo->createUndoAction(this, QStringLiteral("Geri Al"));
    undoAction->setShortcut(QKeySequence::Undo);
    QAction *redoAction = undo->createRedoAction(this, QStringLiteral("Yinele"));
    // Ctrl+Y as well as the platform's own redo keys.
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    // Ctrl+Y is added only when the platform's list lacks it, so the list holds no duplicate.
    if (!redoKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_Y)))
        redoKeys << QKeySequence(Qt::CTRL | Qt::Key_Y);
    redoAction->setShortcuts(redoKeys);
    bar->addAction(undoAction);
    bar->addAction(redoAction);
    bar->addSeparator();

    auto *alignMenu = new QMenu(this);
    using A = DesignCanvas::Align;
    const QList<QPair<QString, A>> aligns = {
        {QStringLiteral("Sola"), A::Left},
        {QStringLiteral("Sağa"), A::Right},
        {QStringLiteral("Üste"), A::Top},
        {QStringLiteral("Alta"), A::Bottom},
        {QStringLiteral("Yatay ortala"), A::HCenter},
        {QStringLiteral("Dikey ortala"), A::VCenter}};
    for (const auto &[text, how] : aligns)
        alignMenu->addAction(text, this, [this, how = how] { m_canvas->align(how); });
    auto *alignButton = new QToolButton(bar);
    alignButton->setText(QStringLiteral("Hizala"));
    alignButton->setToolTip(QStringLiteral("Seçili nesneleri ilk seçilene hizalar"));
    alignButton->setMenu(alignMenu);
    alignButton->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(alignButton);

    auto *bandMenu = new QMenu(this);
    using B = Band::BandKind;
    for (B kind : {B::ReportHeader, B::PageHeader, B::GroupHeader, B::Detail, B::GroupFooter,
                   B::Summary, B::PageFooter}) {
        // A throwaway section, used only to get the title of each band kind.
        Band::Section probe;
        probe.kind = kind;
        bandMenu->addAction(DesignPainter::bandTitle(probe), this,
                            [this, kind] { addBand(kind); });
    }
    auto *bandButton = new QToolButton(bar);
    bandButton->setText(QStringLiteral("Bant Ekle"));
    bandButton->setMenu(bandMenu);
    bandButton->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(bandButton);
    bar->addAction(QStringLiteral("Bandı Sil"), this, [this] {
        // The check on the section means nothing is removed when no band is selected.
        if (m_doc->section(m_canvas->currentSection()))
            m_doc->removeSection(m_canvas->currentSection());
    });
    bar->addAction(QStringLiteral("Nesneyi Sil"), m_canvas, &DesignCanvas::removeSelected);
    bar->addSeparator();

    bar->addWidget(new QLabel(QStringLiteral(" Izgara: "), bar));
    m_grid = new QComboBox(bar);
    m_grid->setObjectName(QStringLiteral("cbIzgara"));
    // Labels use Turkish number formatting, so 0.5 shows as "0,5 mm", while the item data keeps
    // the double in millimetres.
    for (double mm : {0.5, 1.0, 2.0, 5.0})
        m_grid->addItem(QStringLiteral("%1 mm").arg(QLocale(QLocale::Turkish).toString(mm)), mm);
    m_grid->setCurrentIndex(1);
    bar->addWidget(m_grid);
    m_snap = new QCheckBox(QStringLiteral("Izgaraya yasla"), bar);
    m_snap->setObjectName(QStringLiteral("chkYasla"));
    m_snap->setChecked(true);
    bar->addWidget(m_snap);
    // Both controls feed one lambda, so the canvas always receives the grid size and the snap
    // setting together.
    auto gridChanged = [this] {
        m_canvas->setGrid(m_grid->currentData().toDouble(), m_snap->isChecked());
    };
    connect(m_grid, &QComboBox::currentIndexChanged, this, gridChanged);
    connect(m_snap, &QCheckBox::toggled, this, gridChanged);

    bar->addWidget(new QLabel(QStringLiteral(" Yakınlaştır: "), bar));
    m_zoom = new QComboBox(bar);
    m_zoom->setObjectName(QStringLiteral("cbYakinlastir"));
    // "%%1" yields the sign before the number, as in "%50"; the item data holds the plain integer.
    for (int z : {50, 75, 100, 150, 200, 300, 400})
        m_zoom->addItem(QStringLiteral("%%1").arg(z), z);
    // Index 2 is the 100 entry.
    m_zoom->setCurrentIndex(2);
    connect(m_zoom, &QComboBox::currentIndexChanged, this, [this] {
        // The preview depends on zoom through its dpi, so it is rendered again when it is showing.
        m_canvas->setZoom(m_zoom->currentData().toInt() / 100.0);
        if (m_tabs->currentIndex() == PreviewTab)
            refreshPreview();
    });
    bar->addWidget(m_zoom);
    layout->addWidget(bar);
}

QAction *BandDesigner::paletteAction(Band::ObjectKind kind) const
{
    // A linear search over the palette that gives null for a kind the palette does not hold.
    for (QAction *a : m_palette)
        if (a->data().toInt() == int(kind))
            return a;
    return nullptr;
}

QString BandDesigner::statusText() const { return m_status->text(); }

void BandDesigner::setStatus(const QString &text) { m_status->setText(text); }

bool BandDesigner::isModified() const
{
    // Also counts XML text edited but not yet applied; m_xmlShown is the text last put into the
    // editor, and it is compared only while the XML tab is current.
    return m_doc->isModified()
           || (m_tabs->currentIndex() == XmlTab && m_xml->toPlainText() != m_xmlShown);
}

void BandDesigner::updateTitle()
{
    const QString path = m_doc->fileName();
    const QString name = path.isEmpty() ? QStringLiteral("Yeni şablon")
                                        : QDir::toNativeSeparators(path);
    // The trailing asterisk follows the document's modified flag; modifiedChanged keeps the title
    // up to date.
    setWindowTitle(QStringLiteral("Şablon Tasarımı - %1%2")
                       .arg(name, m_doc->isModified() ? QStringLiteral("*") : QString()));
}

// Fields are each bound model's column headers, in upper case. Set items are only enabled, neither
// selectable nor draggable, and a name without a model shows as an empty set.
void BandDesigner::fillFieldList()
{
    m_fields->clear();
    for (const QString &name : m_engine->boundNames()) {
        auto *top = new QTreeWidgetItem(m_fields, {name});
        top->setFlags(Qt::ItemIsEnabled);
        if (QAbstractItemModel *model = m_engine->boundModel(name))
            for (int c = 0; c < model->columnCount(); ++c) {
                auto *item = new QTreeWidgetItem(
                    top, {model->headerData(c, Qt::Horizontal).toString().toUpper()});
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable
                               | Qt::ItemIsDragEnabled);
            }
    }
    m_fields->expandAll();
}

// Returns the canvas's current section if it exists; otherwise the first Detail band; otherwise a
// new Detail band, taken from the canvas after addBand has selected it.
int BandDesigner::targetSection()
{
    const int chosen = m_canvas->currentSection();
    if (m_doc->section(chosen))
        return chosen;
    const BandTemplate &t = m_doc->bands();
    for (int s = 0; s < t.sections.size(); ++s)
        if (t.sections.at(s).kind == Band::BandKind::Detail)
            return s;
    addBand(Band::BandKind::Detail);
    return m_canvas->currentSection();
}

// Every new object starts at the band's top-left corner, sized in millimetres; a line gets zero
// height, so it is horizontal.
Band::Object BandDesigner::newObject(Band::ObjectKind kind)
{
    Band::Object o;
    o.kind = kind;
    switch (kind) {
    case Band::ObjectKind::Text:
        o.rectMm = QRectF(0, 0, 40, 5);
        o.text = QStringLiteral("Yazı");
        break;
    case Band::ObjectKind::Barcode:
        o.rectMm = QRectF(0, 0, 40, 15);
        o.text = QStringLiteral("{{BARKOD}}");
        break;
    case Band::ObjectKind::Image:
        o.rectMm = QRectF(0, 0, 30, 15);
        o.field = QStringLiteral("Fr_Firma.FIRMA_LOGO");
        break;
    case Band::ObjectKind::Line: o.rectMm = QRectF(0, 0, 40, 0); break;
    case Band::ObjectKind::Rect: o.rectMm = QRectF(0, 0, 40, 10); break;
    }
    return o;
}

void BandDesigner::placeObject(int section, const Band::Object &o)
{
    const QString what = QStringLiteral("%1 ekle").arg(DesignPainter::objectKindTitle(o.kind));
    // addObject returns the new object's index, which the canvas then selects alone. Switching to
    // the design tab goes through tabChanged like any other tab change.
    const int added = m_doc->addObject(section, o, what);
    m_canvas->select(section, {added});
    m_tabs->setCurrentIndex(DesignTab);
    m_canvas->setFocus();
}

void BandDesigner::addObject(Band::ObjectKind kind)
{
    placeObject(targetSection(), newObject(kind));
}

void BandDesigner::addBand(Band::BandKind kind)
{
    Band::Section band;
    band.kind = kind;
    band.heightMm = 10;
    // A Detail band gets the dataset of the template's first detail band, or "FR_RAPOR" when there
    // is none.
    if (kind == Band::BandKind::Detail) {
        const QStringList sets = m_doc->bands().detailDatasets();
        band.dataset = sets.isEmpty() ? QStringLiteral("FR_RAPOR") : sets.first();
    }
    // The old list is copied because addSection may insert the band anywhere. Before [PageHeader,
    // Detail, PageFooter], adding Summary could give [PageHeader, Detail, Summary, PageFooter],
    // where the first difference, index 2, is the new band. If it was appended, the loop runs to
    // the old size, which is the new last index.
    const QList<Band::Section> before = m_doc->bands().sections;
    m_doc->addSection(band);
    // The new band is where the lists first differ.
    const auto &after = m_doc->bands().sections;
    int at = 0;
    while (at < before.size() && before.at(at) == after.at(at))
        ++at;
    m_canvas->select(at);
}

void BandDesigner::tabChanged(int index)
{
    // Leaving the XML tab applies its text. On failure the tab is set back with signals blocked so
    // tabChanged does not run again, and m_lastTab stays XmlTab.
    if (m_lastTab == XmlTab && index != XmlTab && !applyXml()) {
        QSignalBlocker block(m_tabs);
        m_tabs->setCurrentIndex(XmlTab);
        return;
    }
    m_lastTab = index;
    if (index == XmlTab) {
        // Entering the XML tab writes the text again from the document and makes it the baseline
        // for spotting edits.
        m_xmlShown = m_doc->bands().toXml();
        m_xml->setPlainText(m_xmlShown);
    } else if (index == PreviewTab) {
        refreshPreview();
    }
}

bool BandDesigner::applyXml()
{
    const QString text = m_xml->toPlainText();
    // Unchanged text is skipped, so a visit to the XML tab alone leaves the document untouched.
    if (text == m_xmlShown)
        return true;
    BandTemplate t;
    QString error;
    if (!BandTemplate::fromXml(text, &t, &error)) {
        Msg::warning(QStringLiteral("XML kaynağı okunamadı, değişiklik uygulanmadı.\n%1")
                         .arg(error));
        return false;
    }
    m_doc->setTemplate(t, QStringLiteral("XML"));
    // The baseline becomes the document's own serialization. The editor is refreshed only when
    // still on the XML tab; during a tab change currentIndex already names the new tab.
    m_xmlShown = m_doc->bands().toXml();
    if (m_tabs->currentIndex() == XmlTab)
        m_xml->setPlainText(m_xmlShown);
    return true;
}

void BandDesigner::refreshPreview()
{
    // A scratch engine renders the template being designed over the shared
    // engine's data; the loaded file stays as it is until saved.
    ReportEngine scratch;
    // The scratch engine binds the same models, loads the template's file, and then has its source
    // replaced by the unsaved XML.
    for (const QString &name : m_engine->boundNames())
        scratch.bind(name, m_engine->boundModel(name));
    scratch.load(m_doc->fileName());
    scratch.setSource(m_doc->bands().toXml());
    const RenderedReport report = scratch.prepare();

    // Old page widgets are taken out and deleted before new ones are added.
    while (QLayoutItem *item = m_pagesLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The pixel density follows the zoom: 96 logical dpi at 150 gives 144.
    const double dpi = logicalDpiX() * m_zoom->currentData().toInt() / 100.0;
    const int shown = qMin(report.pageCount(), 10); // enough to judge a layout
    for (int i = 0; i < shown; ++i) {
        auto *page = new QLabel(m_pagesHost);
        page->setPixmap(QPixmap::fromImage(report.pageImage(i, dpi)));
        page->setFrameShape(QFrame::Box);
        m_pagesLayout->addWidget(page);
    }
    // Only up to 10 pages are drawn, but the full page count is kept.
    m_pageCount = report.pageCount();
    QStringList status;
    // A notice replaces the page count, and warnings follow, joined by " | ", as in "3 sayfa |
    // ...".
    if (report.isNotice)
        status << report.noticeText;
    else
        status << QStringLiteral("%1 sayfa").arg(report.pageCount());
    status << report.warnings;
    setStatus(status.join(QStringLiteral(" | ")));
}

bool BandDesigner::saveAs(const QString &path, QString *error)
{
    // Pending XML edits are applied before writing; if they cannot be parsed, nothing is saved.
    if (m_tabs->currentIndex() == XmlTab && !applyXml()) {
        if (error)
            *error = QStringLiteral("XML kaynağı okunamadı.");
        return false;
    }
    if (!m_doc->saveAs(path, error))
        return false;
    // The shared engine is reloaded from the saved path, so the rest of the program uses the
    // template just saved.
    m_engine->load(path);
    if (m_tabs->currentIndex() == XmlTab)
        m_xmlShown = m_xml->toPlainText();
    updateTitle();
    setStatus(QStringLiteral("Kaydedildi: %1").arg(QDir::toNativeSeparators(path)));
    return true;
}

bool BandDesigner::save()
{
    if (m_doc->fileName().isEmpty()) {
        askSaveAs();
        // This is true only when the dialog produced a file name and nothing remains modified. If
        // the dialog is cancelled it is false, and askSaveAs has already reported any save error.
        return !m_doc->fileName().isEmpty() && !isModified();
    }
    QString error;
    if (!saveAs(m_doc->fileName(), &error)) {
        Msg::warning(error);
        return false;
    }
    return true;
}

void BandDesigner::askSaveAs()
{
    const QString start = m_doc->fileName().isEmpty() ? QDir::currentPath() : m_doc->fileName();
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Farklı Kaydet"), start,
                                                QStringLiteral("Rapor Şablonu (*.fr3)"));
    if (path.isEmpty())
        return;
    // A name typed without a suffix gets ".fr3": "fatura" becomes "fatura.fr3", while "fatura.txt"
    // is kept as given.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".fr3");
    QString error;
    if (!saveAs(path, &error))
        Msg::warning(error);
}

void BandDesigner::done(int result)
{
    // Every way of closing ends here. Cancel keeps the dialog open, Yes keeps it open when saving
    // fails, and No closes it and drops the changes.
    if (isModified()) {
        const auto answer = Msg::show(Msg::Icon::Question, QStringLiteral("Dikkat"),
                                      QStringLiteral("Değişiklikler kaydedilsin mi?"),
                                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                      QMessageBox::Yes);
        if (answer == QMessageBox::Cancel)
            return;
        if (answer == QMessageBox::Yes && !save())
            return;
    }
    QDialog::done(result);
}
