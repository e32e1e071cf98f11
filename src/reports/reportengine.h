#pragma once

#include "renderedreport.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

class QAbstractItemModel;
class QPrinter;
class QWidget;

// The program's single report object: named report data sets bound to
// models, one loaded template, and the operations every printing screen
// uses in this order: bind, load, then show, print or design.
class ReportEngine : public QObject
{
    Q_OBJECT
public:
    explicit ReportEngine(QObject *parent = nullptr);
    ~ReportEngine() override;

    // Binds the data set a template calls `name` ("Fr_Rapor", "Fr_FT", ...,
    // any case). The binding lasts until it is changed, cleared with nullptr,
    // or the model is destroyed.
    void bind(const QString &name, QAbstractItemModel *model);
    QAbstractItemModel *boundModel(const QString &name) const;
    QStringList boundNames() const; // upper case

    // Loads a template by full file name. A missing or unreadable file is no
    // error: it returns false, and what is shown or exported then is a page
    // naming the missing template.
    bool load(const QString &fullPath);
    // Replaces the loaded text (the designer's unsaved source).
    void setSource(const QString &source);
    QString fileName() const { return m_path; }
    QString source() const { return m_source; }
    bool isMissing() const { return m_missing; }

    // Fills and lays out the template over the bound data, as it is now.
    RenderedReport prepare() const;
    QList<QImage> renderPages(double dpi) const;

    // The preview: print, page set-up, zoom, export to PDF and PNG.
    virtual void show(QWidget *parent = nullptr);
    // Prints on the system's default printer without a dialog. False, with
    // lastError(), when there is no printer, printing failed, or the
    // template is missing or broken (nothing is printed then).
    bool print();
    bool print(QPrinter *printer);
    // Opens the designer modally over this report.
    virtual void design(QWidget *parent = nullptr);

    bool exportPdf(const QString &path);
    bool exportPng(const QString &path, double dpi = 300);

    QString lastError() const { return m_lastError; }

private:
    QHash<QString, QPointer<QAbstractItemModel>> m_datasets;
    QString m_path;
    QString m_source;
    bool m_missing = true;
    QString m_lastError;
};
