/*
 * Turns a parsed HTML template and data snapshots into a RenderedReport whose pages are drawing
 * functions, run later at whatever resolution the output needs. Each QTextDocument is laid out
 * against an image device at RenderedReport::layoutDpi. The flowing path cuts one document into
 * pages, or into one long roll page. The label path fills one document per printed row and places
 * its copies in a grid. Template errors and empty label lists become notice reports. Page lambdas
 * hold shared pointers to their documents, and the documents' handlers hold the assets, so drawing
 * still works after render returns.
 */
#include "reportrenderer.h"

#include "reportassets.h"
#include "reportobjecthandler.h"
#include "reporttemplate.h"
#include "reportvalues.h"
#include "templatefiller.h"
#include "templatetags.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QPainter>
#include <QTextDocument>
#include <memory>

namespace {

// Layout pixels per millimetre; at 96 dpi this is about 3.78, so 210 mm is about 794 px.
constexpr double pxPerMm = RenderedReport::layoutDpi / 25.4;
// Upper limit on the length of one roll page; longer content is paginated at this length.
constexpr double maxRollMm = 5000.0;
// Upper limit on labels per report; reaching it adds a warning.
constexpr int maxLabels = 20000;

// Documents are laid out for a 96 dpi device whatever the screen is, so the
// same template gives the same pages on every machine.
QPaintDevice *layoutDevice()
{
    // Built once, and dots per metre are the dpi divided by 0.0254 metres per inch.
    static QImage device = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        const int dpm = qRound(RenderedReport::layoutDpi / 0.0254);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return &device;
}

std::shared_ptr<QTextDocument> makeDocument(const QString &html, double widthPx,
                                            const std::shared_ptr<ReportAssets> &assets)
{
    auto doc = std::make_shared<QTextDocument>();
    doc->documentLayout()->setPaintDevice(layoutDevice());
    // The handler is parented to the document, so it lives exactly as long as the document that
    // draws through it.
    auto *handler = new ReportObjectHandler(assets, doc.get());
    doc->documentLayout()->registerHandler(QTextFormat::ImageObject, handler);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(9);
    doc->setDefaultFont(font);
    // No document margin, because the page lambdas apply the template's margins by translating the
    // painter.
    doc->setDocumentMargin(0);
    doc->setHtml(html);
    // The text width is fixed before any pagination, so line breaks match the content width.
    doc->setTextWidth(widthPx);
    return doc;
}

void drawDocument(QPainter &p, QTextDocument *doc, const QRectF &clip)
{
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = clip;
    // Text is black whatever the application palette is.
    ctx.palette.setColor(QPalette::Text, Qt::black);
    doc->documentLayout()->draw(&p, ctx);
}

void drawPageNumber(QPainter &p, const QSizeF &pagePx, const QMarginsF &marginsPx, int page,
                    int count)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(10);
    p.setFont(f);
    p.setPen(QColor(80, 80, 80));
    // The strip is the bottom margin between the side margins, and the number is right-aligned in
    // it.
    const QRectF band(marginsPx.left(), pagePx.height() - marginsPx.bottom(),
                      pagePx.width() - marginsPx.left() - marginsPx.right(), marginsPx.bottom());
    p.drawText(band, Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("Sayfa %1 / %2").arg(page + 1).arg(count));
}

RenderedReport flowing(const PageSetup &setup, const QString &html,
                       const std::shared_ptr<ReportAssets> &assets)
{
    RenderedReport out;
    const QSizeF pageMm = setup.pageSizeMm();
    const QMarginsF mPx = setup.marginsMm * pxPerMm;
    const double widthPx = setup.contentSizeMm().width() * pxPerMm;
    auto doc = makeDocument(html, widthPx, assets);

    double contentHeightPx = setup.contentSizeMm().height() * pxPerMm;
    QSizeF sheetMm = pageMm;
    if (setup.roll) {
        // One page as long as the content, with a little room so that the
        // last line never spills onto a page of its own.
        const double needMm = doc->size().height() / pxPerMm + 1.0;
        // Roll length is content plus top and bottom margins, at least half the paper width and at
        // most maxRollMm; 80 mm paper with 150 mm content and 5 mm margins gives 161 mm.
        const double totalMm = qMax(setup.paperMm.width() / 2,
                                    needMm + setup.marginsMm.top() + setup.marginsMm.bottom());
        sheetMm = QSizeF(setup.paperMm.width(), qMin(totalMm, maxRollMm));
        contentHeightPx = (sheetMm.height() - setup.marginsMm.top() - setup.marginsMm.bottom())
                          * pxPerMm;
    } else {
        // Only sheet paper passes its name and orientation on; a roll keeps the report's defaults.
        out.paperName = setup.paperName;
        out.landscape = setup.landscape;
    }
    // A roll whose content fits stays one unpaginated page; sheet paper, or a roll capped at
    // maxRollMm, is paginated at the content height.
    if (!setup.roll || doc->size().height() > contentHeightPx)
        doc->setPageSize(QSizeF(widthPx, contentHeightPx));
    // An empty document still gives one page.
    const int count = qMax(1, doc->pageCount());
    const bool numbers = setup.pageNumbers;
    const QSizeF pagePx = sheetMm * pxPerMm;
    for (int i = 0; i < count; ++i) {
        out.pages << RenderedReport::Page{
            sheetMm, [doc, i, count, widthPx, contentHeightPx, mPx, numbers, pagePx](QPainter &p) {
                p.save();
                p.translate(mPx.left(), mPx.top());
                const QRectF visible(0, 0, widthPx, contentHeightPx);
                p.setClipRect(visible);
                // Shifting up by whole pages brings page i's slice under the clip: with 1000 px
                // pages, i = 1 draws document rows 1000 to 2000.
                p.translate(0, -i * contentHeightPx);
                drawDocument(p, doc.get(), visible.translated(0, i * contentHeightPx));
                p.restore();
                // The number is drawn after restore, so it is outside the content clip and lands
                // in the bottom margin.
                if (numbers)
                    drawPageNumber(p, pagePx, mPx, i, count);
            }};
    }
    return out;
}

} // namespace

namespace ReportRenderer {

int copiesOf(const QVariant &value, bool fieldPresent)
{
    // No copies field, or an invalid or null value, gives one copy; so does blank or non-numeric
    // text below.
    if (!fieldPresent || !value.isValid() || value.isNull())
        return 1;
    bool ok = false;
    double n = value.toDouble(&ok);
    if (!ok) {
        const auto parsed = value.toString().trimmed();
        if (parsed.isEmpty())
            return 1;
        n = parsed.toDouble(&ok);
        if (!ok)
            return 1;
    }
    // Zero, negative and NaN give 0, and the row is skipped; other values are truncated and
    // capped, so 2.7 gives 2 and 5000 gives 1000.
    if (!(n > 0))
        return 0;
    return int(qMin(1000.0, n));
}

RenderedReport notice(const QString &heading, const QString &text)
{
    PageSetup setup; // A4 portrait, 10 mm margins
    setup.marginsMm = QMarginsF(20, 20, 20, 20);
    // Both texts are HTML-escaped, so '<' and '&' print literally, and newlines in the text become
    // line breaks.
    const QString html =
        QStringLiteral("<h2 style=\"color:#a00000\">%1</h2><p style=\"font-size:11pt\">%2</p>")
            .arg(heading.toHtmlEscaped(), text.toHtmlEscaped().replace(QLatin1Char('\n'),
                                                                       QStringLiteral("<br/>")));
    RenderedReport out = flowing(setup, html, std::make_shared<ReportAssets>());
    // isNotice keeps ReportEngine::print and the preview's print button from printing this page.
    out.isNotice = true;
    out.noticeText = heading + QStringLiteral(": ") + text;
    out.title = heading;
    return out;
}

RenderedReport render(const ReportTemplate &tpl, const QHash<QString, DatasetSnapshot> &datasets,
                      const QString &templatePath)
{
    // The template's folder is where image names are resolved, and its file name goes to the
    // filler.
    const QFileInfo info(templatePath);
    auto assets = std::make_shared<ReportAssets>();
    assets->templateFolder = info.absolutePath();
    const PageSetup &setup = tpl.setup();
    // The filler can already fail here, before any filling, so it is checked immediately.
    TemplateFiller filler(TemplateTags::normalize(tpl.body()), datasets, assets,
                          info.fileName());
    // A failure notice still carries the template's warnings.
    auto failed = [&](const QString &error) {
        RenderedReport r = notice(QStringLiteral("Şablon hatası"),
                                  QStringLiteral("%1\n%2").arg(templatePath, error));
        r.warnings = tpl.warnings();
        return r;
    };
    if (!filler.isValid())
        return failed(filler.error());

    RenderedReport out;
    if (!setup.isLabels()) {
        const QString html = filler.fill();
        // Filling can fail on its own, so validity is checked again after fill.
        if (!filler.isValid())
            return failed(filler.error());
        out = flowing(setup, html, assets);
    } else {
        // One document per distinct row; copies repeat it.
        const QSizeF cellMm = setup.labelCellMm();
        const double pad = setup.labelPaddingMm;
        // Padding is taken from both sides, leaving at least 1 mm: a 50 by 30 mm cell with 2 mm
        // padding gives 46 by 26 mm.
        const QSizeF innerPx = QSizeF(qMax(1.0, cellMm.width() - 2 * pad),
                                      qMax(1.0, cellMm.height() - 2 * pad)) * pxPerMm;
        QList<std::shared_ptr<QTextDocument>> docs;
        QList<int> sequence;
        bool truncated = false;
        auto found = datasets.constEnd();
        // Matched without case, because the engine stores names in upper case.
        for (auto it = datasets.constBegin(); it != datasets.constEnd(); ++it)
            if (it.key().compare(setup.labelDataset, Qt::CaseInsensitive) == 0)
                found = it;
        if (found == datasets.constEnd()) {
            // Nothing bound: one label over the other data sets, for designing.
            const QString html = filler.fill();
            if (!filler.isValid())
                return failed(filler.error());
            docs << makeDocument(html, innerPx.width(), assets);
            sequence << 0;
        } else {
            const DatasetSnapshot &s = found.value();
            // A missing copies field gives -1, and copiesOf then returns 1 for every row.
            const int copiesColumn = s.fieldIndex(setup.copiesField);
            for (int r = 0; r < s.rows.size() && !truncated; ++r) {
                const int copies = copiesOf(copiesColumn >= 0 ? s.rows.at(r).value(copiesColumn)
                                                              : QVariant(),
                                            copiesColumn >= 0);
                if (copies == 0)
                    continue;
                const QString html = filler.fillRow(setup.labelDataset, r);
                if (!filler.isValid())
                    return failed(filler.error());
                // The sequence repeats this row's document index once per copy: rows with 2 and 1
                // copies give documents A and B and the sequence 0, 0, 1.
                docs << makeDocument(html, innerPx.width(), assets);
                for (int c = 0; c < copies; ++c) {
                    // Reaching the cap also stops the outer row loop through truncated.
                    if (sequence.size() >= maxLabels) {
                        truncated = true;
                        break;
                    }
                    sequence << int(docs.size() - 1);
                }
            }
            // Rows exist but every row has zero copies, or there are no rows at all.
            if (sequence.isEmpty()) {
                RenderedReport r = notice(QStringLiteral("Yazdırılacak etiket yok"),
                                          QStringLiteral("Etiket listesi boş ya da basım "
                                                         "adetleri sıfır."));
                r.warnings = tpl.warnings();
                return r;
            }
        }
        const int perPage = setup.labelColumns * setup.labelRows;
        // Rounds up: 3 columns by 8 rows is 24 labels per page, so 50 labels take 3 pages, the
        // last with 2.
        const int pageCount = int((sequence.size() + perPage - 1) / perPage);
        const QSizeF pageMm = setup.pageSizeMm();
        const QSizeF cellPx = cellMm * pxPerMm;
        const QSizeF gapPx = setup.labelGapMm * pxPerMm;
        const QPointF originPx(setup.marginsMm.left() * pxPerMm, setup.marginsMm.top() * pxPerMm);
        const double padPx = pad * pxPerMm;
        const int cols = setup.labelColumns;
        const bool outline = setup.labelOutline;
        for (int pg = 0; pg < pageCount; ++pg) {
            // mid takes up to perPage entries, so the last page may hold fewer.
            const QList<int> onPage = sequence.mid(pg * perPage, perPage);
            out.pages << RenderedReport::Page{
                pageMm, [docs, onPage, cols, cellPx, gapPx, originPx, padPx, innerPx,
                         outline](QPainter &p) {
                    for (int k = 0; k < onPage.size(); ++k) {
                        const QPointF step(cellPx.width() + gapPx.width(),
                                           cellPx.height() + gapPx.height());
                        // Cells fill row by row: with 3 columns, k = 4 is row 1, column 1.
                        const QPointF at(originPx.x() + (k % cols) * step.x(),
                                         originPx.y() + (k / cols) * step.y());
                        if (outline) {
                            p.save();
                            p.setPen(QPen(QColor(170, 170, 170), 0, Qt::DashLine));
                            p.setBrush(Qt::NoBrush);
                            p.drawRect(QRectF(at, cellPx));
                            p.restore();
                        }
                        p.save();
                        p.translate(at + QPointF(padPx, padPx));
                        p.setClipRect(QRectF(QPointF(0, 0), innerPx));
                        // Centred vertically; a label whose content is taller
                        // than the label (a long name) is shrunk to fit whole.
                        QTextDocument *doc = docs.at(onPage.at(k)).get();
                        const double h = doc->size().height();
                        // Content 200 px tall in a 100 px label gives s = 0.5, and the shift of a
                        // quarter of the width centres the shrunk content horizontally.
                        if (h > innerPx.height()) {
                            const double s = innerPx.height() / h;
                            p.translate(innerPx.width() * (1 - s) / 2, 0);
                            p.scale(s, s);
                        } else {
                            // Content that fits is centred vertically at full size.
                            p.translate(0, (innerPx.height() - h) / 2);
                        }
                        drawDocument(p, doc, QRectF(QPointF(0, 0), doc->size()));
                        p.restore();
                    }
                }};
        }
        out.paperName = setup.paperName;
        out.landscape = setup.landscape;
        if (truncated)
            out.warnings << QStringLiteral("Etiket sayısı %1 ile sınırlandı.").arg(maxLabels);
    }
    // Without a title in the template, the template file's base name is used.
    out.title = setup.title.isEmpty() ? info.completeBaseName() : setup.title;
    // The template's warnings come before those added while rendering.
    out.warnings = tpl.warnings() + out.warnings;
    return out;
}

} // namespace ReportRenderer
