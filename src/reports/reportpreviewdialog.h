#pragma once

#include "renderedreport.h"

#include <QPrintPreviewDialog>

class QAction;

// Qt's print preview (print, page set-up, zoom, page navigation) over a
// prepared report, with two more tool buttons: export to PDF and to PNG.
class ReportPreviewDialog : public QPrintPreviewDialog
{
    Q_OBJECT
public:
    explicit ReportPreviewDialog(RenderedReport report, QWidget *parent = nullptr);

    QAction *pdfAction() const { return m_pdf; }
    QAction *pngAction() const { return m_png; }
    const RenderedReport &report() const { return m_report; }

    bool exportPdfTo(const QString &path, QString *error = nullptr) const;
    bool exportPngTo(const QString &path, QString *error = nullptr) const;

private:
    void paint(QPrinter *printer);
    void askPdf();
    void askPng();

    RenderedReport m_report;
    QAction *m_pdf = nullptr;
    QAction *m_png = nullptr;
};
