/*
 * Shows a RenderedReport one page at a time. On each paint, PageView asks the dialog for the
 * current page and zoom and draws only that page, so paging and zooming only resize and repaint it
 * through updatePage. The dialog owns a QPrinter preset to the first page's layout for the print
 * dialog, but it prints on a fresh printer that takes only the destination, copy settings and
 * document name from it. PDF and PNG export go straight to the report's own writers, and any
 * failed output shows a warning with the error text.
 */
#include "reportpreviewdialog.h"

#include <QAction>
#include <QFileDialog>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QStandardPaths>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Draws one page of the report at the dialog's zoom, when it is shown.
class PageView : public QWidget
{
public:
    PageView(const ReportPreviewDialog *dialog, QWidget *parent)
        : QWidget(parent), m_dialog(dialog)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // Screen logical dpi times zoom: 96 dpi at zoom 1.25 draws at 120 dpi.
    double dpi() const { return logicalDpiX() * m_dialog->zoom(); }

    QSize pageSize() const
    {
        // pages.value gives a default page for an out-of-range index, and qMax keeps each side at
        // least 1 pixel; a 210 mm page at 96 dpi is 794 pixels wide.
        const QSizeF mm = m_dialog->report().pages.value(m_dialog->currentPage()).sizeMm;
        return QSize(qMax(1, qRound(mm.width() / 25.4 * dpi())),
                     qMax(1, qRound(mm.height() / 25.4 * dpi())));
    }

    // Leaves a 12-pixel grey border on each side of the page.
    QSize sizeHint() const override { return pageSize() + QSize(24, 24); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0x80, 0x80, 0x80));
        const QSize page = pageSize();
        // The page is centred horizontally but never closer than 12 pixels to the left edge, so at
        // high zoom it scrolls instead of being cut off.
        const QPoint origin(qMax(12, (width() - page.width()) / 2), 12);
        p.fillRect(QRect(origin, page), Qt::white);
        p.translate(origin);
        // Clipping keeps page content that overflows from painting onto the grey surround.
        p.setClipRect(QRect(QPoint(0, 0), page));
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        m_dialog->report().paintPage(m_dialog->currentPage(), p, dpi(), dpi());
    }

private:
    const ReportPreviewDialog *m_dialog;
};

QString suggested(const RenderedReport &r, const char *suffix)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Suggests the documents folder plus the report title, or "rapor" when there is no title, plus
    // the suffix.
    const QString name = r.title.isEmpty() ? QStringLiteral("rapor") : r.title;
    return folder + QLatin1Char('/') + name + QLatin1String(suffix);
}

} // namespace

ReportPreviewDialog::ReportPreviewDialog(RenderedReport report, QWidget *parent)
    : QDialog(parent), m_report(std::move(report)),
      m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setWindowTitle(m_report.title.isEmpty()
                       ? QStringLiteral("Önizleme")
                       : QStringLiteral("Önizleme - %1").arg(m_report.title));
    // Only a report with pages sets the printer's layout, and it is taken from the first page.
    if (!m_report.pages.isEmpty()) {
        m_printer->setFullPage(true);
        m_printer->setPageLayout(m_report.pageLayout(0));
    }
    if (!m_report.title.isEmpty())
        m_printer->setDocName(m_report.title);

    auto *toolbar = new QToolBar(this);
    m_print = toolbar->addAction(QStringLiteral("Yazdır"), this, &ReportPreviewDialog::askPrint);
    m_print->setShortcut(QKeySequence::Print);
    // A notice report has nothing to print, so the print action starts disabled.
    m_print->setEnabled(!m_report.isNotice);
    toolbar->addSeparator();
    m_previous = toolbar->addAction(QStringLiteral("Önceki Sayfa"), this,
                                    [this] { setCurrentPage(m_page - 1); });
    m_previous->setShortcut(QKeySequence(Qt::Key_PageUp));
    m_pageLabel = new QLabel(toolbar);
    m_pageLabel->setMinimumWidth(80);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    toolbar->addWidget(m_pageLabel);
    m_next = toolbar->addAction(QStringLiteral("Sonraki Sayfa"), this,
                                [this] { setCurrentPage(m_page + 1); });
    m_next->setShortcut(QKeySequence(Qt::Key_PageDown));
    toolbar->addSeparator();
    QAction *in =
        toolbar->addAction(QStringLiteral("Büyüt"), this, [this] { setZoom(m_zoom * 1.25); });
    in->setShortcut(QKeySequence::ZoomIn);
    QAction *out =
        toolbar->addAction(QStringLiteral("Küçült"), this, [this] { setZoom(m_zoom / 1.25); });
    out->setShortcut(QKeySequence::ZoomOut);
    toolbar->addSeparator();
    m_pdf = toolbar->addAction(QStringLiteral("PDF'e Aktar"), this, &ReportPreviewDialog::askPdf);
    m_pdf->setToolTip(QStringLiteral("Raporu PDF dosyası olarak kaydet"));
    m_png = toolbar->addAction(QStringLiteral("Resim Olarak Aktar"), this,
                               &ReportPreviewDialog::askPng);
    m_png->setToolTip(QStringLiteral("Sayfaları PNG resmi olarak kaydet"));
    toolbar->addSeparator();
    toolbar->addAction(QStringLiteral("Kapat"), this, &QDialog::reject);

    m_scroll = new QScrollArea(this);
    m_scroll->setBackgroundRole(QPalette::Dark);
    // The view reads page and zoom through this dialog on every paint.
    m_view = new PageView(this, m_scroll);
    m_scroll->setWidget(m_view);
    m_scroll->setAlignment(Qt::AlignHCenter);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar);
    layout->addWidget(m_scroll, 1);
    resize(1100, 800);
    // Sets the first page label, button states and view size before the dialog is shown.
    updatePage();
}

ReportPreviewDialog::~ReportPreviewDialog() = default;

void ReportPreviewDialog::setCurrentPage(int page)
{
    // With no pages, the upper bound is 0, so the page stays 0.
    m_page = qBound(0, page, qMax(0, m_report.pageCount() - 1));
    updatePage();
}

void ReportPreviewDialog::setZoom(double zoom)
{
    m_zoom = qBound(0.2, zoom, 6.0);
    updatePage();
}

QString ReportPreviewDialog::pageText() const
{
    // Shows an empty report as "0 / 0"; otherwise the page number is 1-based, e.g. "3 / 7".
    return QStringLiteral("%1 / %2")
        .arg(m_report.pageCount() ? m_page + 1 : 0)
        .arg(m_report.pageCount());
}

void ReportPreviewDialog::updatePage()
{
    m_pageLabel->setText(pageText());
    m_previous->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < m_report.pageCount());
    // The view is at least as large as the viewport, so the grey background fills the visible
    // area; otherwise it is the page plus its border.
    m_view->resize(m_view->sizeHint().expandedTo(m_scroll->viewport()->size()));
    m_view->update();
}

bool ReportPreviewDialog::printOn(QPrinter *printer, QString *error) const
{
    return m_report.printTo(printer, false, error);
}

void ReportPreviewDialog::askPrint()
{
    // The dialog edits m_printer, so choices made here carry over to the next print from this
    // preview.
    QPrintDialog dialog(m_printer.get(), this);
    dialog.setWindowTitle(QStringLiteral("Yazdır"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog leaves its own paper and orientation in the printer's
    // options; a fresh printer of the chosen queue prints on the report's.
    QPrinter target(QPrinter::HighResolution);
    // A PDF choice, or a printer with no name, prints to the file chosen in the dialog.
    if (m_printer->outputFormat() == QPrinter::PdfFormat || m_printer->printerName().isEmpty()) {
        target.setOutputFormat(QPrinter::PdfFormat);
        target.setOutputFileName(m_printer->outputFileName());
    } else {
        target.setPrinterName(m_printer->printerName());
    }
    // Only copy count, collation and document name pass from the dialog's printer; the paper comes
    // from the report inside printTo.
    target.setCopyCount(m_printer->copyCount());
    target.setCollateCopies(m_printer->collateCopies());
    target.setDocName(m_printer->docName());
    QString error;
    if (!printOn(&target, &error))
        QMessageBox::warning(this, QStringLiteral("Uyarı"), error);
}

bool ReportPreviewDialog::exportPdfTo(const QString &path, QString *error) const
{
    return m_report.writePdf(path, error);
}

bool ReportPreviewDialog::exportPngTo(const QString &path, QString *error) const
{
    // PNG export always renders at 300 dpi.
    return m_report.writePng(path, 300, error);
}

void ReportPreviewDialog::askPdf()
{
    QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("PDF'e Aktar"), suggested(m_report, ".pdf"),
        QStringLiteral("PDF Belgesi (*.pdf)"), nullptr, QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty())
        return;
    // The suffix is added when the chosen name lacks it in any letter case, so "Rapor" becomes
    // "Rapor.pdf" but "rapor.PDF" stays as typed.
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    QString error;
    if (!exportPdfTo(path, &error))
        QMessageBox::warning(this, QStringLiteral("Uyarı"), error);
}

void ReportPreviewDialog::askPng()
{
    QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Resim Olarak Aktar"), suggested(m_report, ".png"),
        QStringLiteral("PNG Resmi (*.png)"), nullptr, QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty())
        return;
    // Same rule as for PDF: a missing ".png" suffix is appended.
    if (!path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        path += QStringLiteral(".png");
    QString error;
    if (!exportPngTo(path, &error))
        QMessageBox::warning(this, QStringLiteral("Uyarı"), error);
}
