#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>

// The progress window of a long export: shown once the work takes longer
// than a moment, redrawn a few times a second while the rows are read and
// written, and the window stays responsive. "İptal" stops the export.
class ExportProgress
{
public:
    explicit ExportProgress(QWidget *parent);
    ~ExportProgress();
    ExportProgress(const ExportProgress &) = delete;
    ExportProgress &operator=(const ExportProgress &) = delete;

    // While the list fetches its rows (their number is not known yet).
    bool reading(int rows);
    // While the workbook is written; fits GridExport::Progress.
    bool writing(int done, int total);
    bool wasCancelled() const { return m_dialog->wasCanceled(); }
    QProgressDialog *dialog() const { return m_dialog; }

private:
    bool due();

    QPointer<QProgressDialog> m_dialog;
    QElapsedTimer m_started;
    QElapsedTimer m_lastDraw;
};
