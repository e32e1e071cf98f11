#include "reportpreviewdialog.h"

#include <QAction>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrinter>
#include <QStandardPaths>
#include <QToolBar>

ReportPreviewDialog::ReportPreviewDialog(RenderedReport report, QWidget *parent)
    : QPrintPreviewDialog(parent), m_report(std::move(report))
{
    setWindowTitle(m_report.title.isEmpty() ? QStringLiteral("Önizleme")
                                            : QStringLiteral("Önizleme - %1").arg(m_report.title));
    if (!m_report.pages.isEmpty()) {
        printer()->setFullPage(true);
        printer()->setPageLayout(m_report.pageLayout(0));
    }
    if (!m_report.title.isEmpty())
        printer()->setDocName(m_report.title);
    connect(this, &QPrintPreviewDialog::paintRequested, this, &ReportPreviewDialog::paint);

    m_pdf = new QAction(QStringLiteral("PDF'e Aktar"), this);
    m_pdf->setToolTip(QStringLiteral("Raporu PDF dosyası olarak kaydet"));
    m_png = new QAction(QStringLiteral("Resim Olarak Aktar"), this);
    m_png->setToolTip(QStringLiteral("Sayfaları PNG resmi olarak kaydet"));
    connect(m_pdf, &QAction::triggered, this, &ReportPreviewDialog::askPdf);
    connect(m_png, &QAction::triggered, this, &ReportPreviewDialog::askPng);
    if (auto *toolbar = findChild<QToolBar *>()) {
        toolbar->addSeparator();
        toolbar->addAction(m_pdf);
        toolbar->addAction(m_png);
    } else {
        addAction(m_pdf);
        addAction(m_png);
    }
    resize(1100, 800);
}

void ReportPreviewDialog::paint(QPrinter *printer)
{
    QString error;
    m_report.printTo(printer, true, &error);
}

bool ReportPreviewDialog::exportPdfTo(const QString &path, QString *error) const
{
    return m_report.writePdf(path, error);
}

bool ReportPreviewDialog::exportPngTo(const QString &path, QString *error) const
{
    return m_report.writePng(path, 300, error);
}

namespace {
QString suggested(const RenderedReport &r, const char *suffix)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString name = r.title.isEmpty() ? QStringLiteral("rapor") : r.title;
    return folder + QLatin1Char('/') + name + QLatin1String(suffix);
}
} // namespace

void ReportPreviewDialog::askPdf()
{
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("PDF'e Aktar"),
                                                suggested(m_report, ".pdf"),
                                                QStringLiteral("PDF Belgesi (*.pdf)"), nullptr,
                                                QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty())
        return;
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    QString error;
    if (!exportPdfTo(path, &error))
        QMessageBox::warning(this, QStringLiteral("Uyarı"), error);
}

void ReportPreviewDialog::askPng()
{
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Resim Olarak Aktar"),
                                                suggested(m_report, ".png"),
                                                QStringLiteral("PNG Resmi (*.png)"), nullptr,
                                                QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty())
        return;
    if (!path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        path += QStringLiteral(".png");
    QString error;
    if (!exportPngTo(path, &error))
        QMessageBox::warning(this, QStringLiteral("Uyarı"), error);
}
