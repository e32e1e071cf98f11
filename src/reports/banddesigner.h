#pragma once

#include "bandtemplate.h"

#include <QDialog>

class DesignCanvas;
class DesignDocument;
class DesignProperties;
class QAction;
class QComboBox;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QTabWidget;
class QTreeWidget;
class QVBoxLayout;
class ReportEngine;

// The visual template designer: the page or label at true size with its
// bands ("Tasarım"), a preview over the data sets bound at the moment
// ("Önizleme") and the XML source ("XML"). Objects come from the tool bar,
// fields are dragged from the list of bound data sets, the property panel
// edits the chosen object or band, every change can be undone. Save writes
// the template's file; closing with unsaved changes asks first.
class BandDesigner : public QDialog
{
    Q_OBJECT
public:
    explicit BandDesigner(ReportEngine *engine, QWidget *parent = nullptr);

    DesignDocument *document() const { return m_doc; }
    DesignCanvas *canvas() const { return m_canvas; }
    DesignProperties *properties() const { return m_props; }
    QTabWidget *tabs() const { return m_tabs; }
    QPlainTextEdit *xmlEditor() const { return m_xml; }
    QTreeWidget *fieldList() const { return m_fields; }
    QAction *paletteAction(Band::ObjectKind kind) const;
    QString statusText() const;
    int previewPageCount() const { return m_pageCount; }

    bool isModified() const;
    // Save writes the template's file (asking for a name when it has none);
    // saveAs writes another file and goes on with it.
    bool save();
    bool saveAs(const QString &path, QString *error = nullptr);
    void refreshPreview();

    // Adds an object of a kind to the chosen band (the first detail band
    // when none is chosen) and chooses it.
    void addObject(Band::ObjectKind kind);
    void addBand(Band::BandKind kind);

protected:
    void done(int result) override;

private:
    void buildToolBar(QVBoxLayout *layout);
    // The chosen band, else the first detail band (made when there is none).
    int targetSection();
    static Band::Object newObject(Band::ObjectKind kind);
    void placeObject(int section, const Band::Object &o);
    void fillFieldList();
    void updateTitle();
    void tabChanged(int index);
    bool applyXml();
    void askSaveAs();
    void setStatus(const QString &text);

    ReportEngine *m_engine;
    DesignDocument *m_doc;
    DesignCanvas *m_canvas;
    DesignProperties *m_props;
    QTabWidget *m_tabs;
    QPlainTextEdit *m_xml;
    QString m_xmlShown; // the source as last shown, to tell whether it was edited
    QTreeWidget *m_fields;
    QWidget *m_pagesHost;
    QVBoxLayout *m_pagesLayout;
    QComboBox *m_zoom;
    QComboBox *m_grid;
    QCheckBox *m_snap;
    QLabel *m_status;
    QList<QAction *> m_palette;
    int m_lastTab = 0;
    int m_pageCount = 0;
};
