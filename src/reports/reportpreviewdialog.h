#pragma once

#include "renderedreport.h"

#include <QDialog>
#include <memory>

class QAction;
class QLabel;
class QPrinter;
class QScrollArea;

// The preview over a prepared report: one page shown at a time and drawn
// only when shown, so the first page appears at once however long the
// report is. Print (with the print dialog), page navigation, zoom, and
// export to PDF and PNG. Printing keeps the report's own paper size and
// orientation: a receipt stays a roll and a label stays a label.
class ReportPreviewDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ReportPreviewDialog(RenderedReport report, QWidget *parent = nullptr);
    ~ReportPreviewDialog() override;

    QAction *printAction() const { return m_print; }
    QAction *pdfAction() const { return m_pdf; }
    QAction *pngAction() const { return m_png; }
    QAction *nextAction() const { return m_next; }
    QAction *previousAction() const { return m_previous; }
    const RenderedReport &report() const { return m_report; }
    // The printer the print button prints on, set to the report's paper.
    QPrinter *printer() const { return m_printer.get(); }

    int currentPage() const { return m_page; }
    void setCurrentPage(int page);
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    QString pageText() const;

    bool exportPdfTo(const QString &path, QString *error = nullptr) const;
    bool exportPngTo(const QString &path, QString *error = nullptr) const;
    // Prints every page on the printer, on the report's paper.
    bool printOn(QPrinter *printer, QString *error = nullptr) const;

private:
    void askPrint();
    void askPdf();
    void askPng();
    void updatePage();

    RenderedReport m_report;
    std::unique_ptr<QPrinter> m_printer;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_view = nullptr;
    QLabel *m_pageLabel = nullptr;
    QAction *m_print = nullptr;
    QAction *m_pdf = nullptr;
    QAction *m_png = nullptr;
    QAction *m_next = nullptr;
    QAction *m_previous = nullptr;
    int m_page = 0;
    double m_zoom = 1.0;
};
