#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QTimer;
class QTreeWidget;
class QVBoxLayout;
class ReportEngine;

// The report designer: the template's source beside a live preview over the
// data sets bound at the moment, with the bound data sets' fields listed for
// reference. Save writes the template file; Save As another one.
class ReportDesigner : public QDialog
{
    Q_OBJECT
public:
    explicit ReportDesigner(ReportEngine *engine, QWidget *parent = nullptr);

    QString source() const;
    void setSource(const QString &source);
    QString fileName() const { return m_path; }
    bool isModified() const;

    // Writes the source to the template's file (Save As when there is none).
    bool save(QString *error = nullptr);
    bool saveAs(const QString &path, QString *error = nullptr);

    // Renders the preview now instead of after the typing pause.
    void refreshPreview();
    int previewPageCount() const { return m_pageCount; }
    QString statusText() const;
    QPlainTextEdit *editor() const { return m_editor; }

protected:
    void done(int result) override;

private:
    void onSave();
    void onSaveAs();
    void fillFieldList();
    void updateTitle();

    ReportEngine *m_engine;
    QString m_path;
    QPlainTextEdit *m_editor;
    QTreeWidget *m_fields;
    QWidget *m_pagesHost;
    QVBoxLayout *m_pagesLayout;
    QComboBox *m_zoom;
    QLabel *m_status;
    QTimer *m_timer;
    int m_pageCount = 0;
};
