/*
 * Keeps named data sets as weak pointers to models, keyed by trimmed upper-case names, along with
 * one template text, and turns them into a RenderedReport on demand. prepare is the hub: it reads
 * every live model, chooses the band renderer or the older HTML renderer by the text's format, and
 * every output (renderPages, show, print, exportPdf, exportPng) starts from its result. Until load
 * or setSource succeeds, m_missing stays set and every output is a notice page. print and the
 * exports clear m_lastError first and leave any failure text there.
 */
#include "reportengine.h"

#include "banddesigner.h"
#include "bandrenderer.h"
#include "bandtemplate.h"
#include "datasetsnapshot.h"
#include "reportpreviewdialog.h"
#include "reportrenderer.h"
#include "reporttemplate.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

ReportEngine::ReportEngine(QObject *parent) : QObject(parent) {}

ReportEngine::~ReportEngine() = default;

void ReportEngine::bind(const QString &name, QAbstractItemModel *model)
{
    // Names match without regard to case or surrounding blanks, so " fr_rapor " and "FR_RAPOR"
    // share one key; an empty name is ignored.
    const QString key = name.trimmed().toUpper();
    if (key.isEmpty())
        return;
    // A null model removes the binding, so bind(name, nullptr) clears it.
    if (model)
        m_datasets.insert(key, model);
    else
        m_datasets.remove(key);
}

QAbstractItemModel *ReportEngine::boundModel(const QString &name) const
{
    // QPointer yields null once the model is destroyed, so a deleted model reads as unbound.
    return m_datasets.value(name.trimmed().toUpper()).data();
}

QStringList ReportEngine::boundNames() const
{
    QStringList names;
    // Entries whose model has been destroyed stay in the hash but are skipped here and in prepare.
    for (auto it = m_datasets.constBegin(); it != m_datasets.constEnd(); ++it)
        if (it.value())
            names << it.key();
    // Hash order is arbitrary; sorting gives callers a stable list.
    names.sort();
    return names;
}

bool ReportEngine::load(const QString &fullPath)
{
    // The path and the missing state are set before any check, so a failed load still makes
    // prepare show a notice that names this path.
    m_path = fullPath;
    m_source.clear();
    m_missing = true;
    QFile file(fullPath);
    // An empty path, a folder or an unopenable file all end here, with m_source left empty.
    if (fullPath.isEmpty() || !QFileInfo(fullPath).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    m_source = QString::fromUtf8(file.readAll());
    m_missing = false;
    return true;
}

void ReportEngine::setSource(const QString &source)
{
    m_source = source;
    // Text set directly counts as a template even without a file, so prepare renders it instead of
    // the missing notice.
    m_missing = false;
}

RenderedReport ReportEngine::prepare() const
{
    if (m_missing) {
        return ReportRenderer::notice(
            QStringLiteral("Şablon bulunamadı"),
            m_path.isEmpty() ? QStringLiteral("Şablon dosyası seçilmedi.")
                             : QStringLiteral("Şablon dosyası bulunamadı:\n%1").arg(m_path));
    }
    QHash<QString, DatasetSnapshot> data;
    // Each live model is read into a DatasetSnapshot under its upper-case key; destroyed models
    // are left out.
    for (auto it = m_datasets.constBegin(); it != m_datasets.constEnd(); ++it)
        if (it.value())
            data.insert(it.key(), DatasetSnapshot::read(it.value()));
    // Band XML is tried first; a band template that fails to parse becomes a notice naming the
    // path and the parse error.
    if (BandTemplate::isBandXml(m_source)) {
        BandTemplate tpl;
        QString error;
        if (!BandTemplate::fromXml(m_source, &tpl, &error))
            return ReportRenderer::notice(QStringLiteral("Şablon okunamadı"),
                                          QStringLiteral("%1\n%2").arg(m_path, error));
        return BandRenderer::render(tpl, data, m_path);
    }
    // Templates written before the band format (HTML with tags) still print.
    return ReportRenderer::render(ReportTemplate::parse(m_source), data, m_path);
}

QList<QImage> ReportEngine::renderPages(double dpi) const
{
    // prepare runs again on each call, so the images follow the models as they are now.
    const RenderedReport report = prepare();
    QList<QImage> images;
    for (int i = 0; i < report.pageCount(); ++i)
        images << report.pageImage(i, dpi);
    return images;
}

void ReportEngine::show(QWidget *parent)
{
    ReportPreviewDialog dialog(prepare(), parent);
    dialog.exec();
}

bool ReportEngine::print()
{
    m_lastError.clear();
    // An empty name means the system has no default printer, which is reported instead of
    // printing.
    const QString name = QPrinterInfo::defaultPrinterName();
    if (name.isEmpty()) {
        m_lastError = QStringLiteral("Varsayılan yazıcı bulunamadı.");
        return false;
    }
    QPrinter printer(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
    return print(&printer);
}

bool ReportEngine::print(QPrinter *printer)
{
    m_lastError.clear();
    // A notice report (missing or broken template, or no labels to print) is never printed; its
    // text becomes the error.
    const RenderedReport report = prepare();
    if (report.isNotice) {
        m_lastError = report.noticeText;
        return false;
    }
    if (!printer->isValid()) {
        m_lastError = QStringLiteral("Yazıcı kullanılamıyor: %1").arg(printer->printerName());
        return false;
    }
    return report.printTo(printer, false, &m_lastError);
}

void ReportEngine::design(QWidget *parent)
{
    // The designer gets this engine, so it previews over the data sets bound here.
    BandDesigner designer(this, parent);
    designer.exec();
}

bool ReportEngine::exportPdf(const QString &path)
{
    m_lastError.clear();
    return prepare().writePdf(path, &m_lastError);
}

bool ReportEngine::exportPng(const QString &path, double dpi)
{
    m_lastError.clear();
    return prepare().writePng(path, dpi, &m_lastError);
}
