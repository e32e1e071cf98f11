#pragma once

#include "bandtemplate.h"

#include <QObject>
#include <QString>

class QUndoStack;

// The template being designed, with its file and its undo history. Every
// change goes through here as one undoable step; a step remembers the whole
// template before and after, which is small and keeps undo exact.
class DesignDocument : public QObject
{
    Q_OBJECT
public:
    explicit DesignDocument(QObject *parent = nullptr);

    // Reads the file. A missing file starts a new template and is no error;
    // a file that is not in the band format starts a new template too, and
    // the Turkish reason is given in *error.
    bool load(const QString &path, QString *error = nullptr);
    bool save(QString *error = nullptr) { return saveAs(m_path, error); }
    bool saveAs(const QString &path, QString *error = nullptr);

    const BandTemplate &bands() const { return m_template; }
    QString fileName() const { return m_path; }
    bool isModified() const;
    QUndoStack *undoStack() const { return m_undo; }

    const Band::Section *section(int s) const;
    const Band::Object *object(int s, int o) const;

    // mergeKey: consecutive steps with the same non-empty key become one
    // (the moves of one mouse drag, repeated arrow keys on one object).
    void setObject(int s, int o, const Band::Object &obj, const QString &what,
                   const QString &mergeKey = {});
    int addObject(int s, const Band::Object &obj, const QString &what);
    void removeObjects(int s, QList<int> objects);
    void setSection(int s, const Band::Section &section, const QString &what);
    void addSection(const Band::Section &section);
    void removeSection(int s);
    void setPage(const Band::PageSetup &page, const QString &what);
    void setTemplate(const BandTemplate &t, const QString &what, const QString &mergeKey = {});

signals:
    void changed();
    void modifiedChanged(bool modified);

private:
    friend class TemplateStep;
    void apply(const BandTemplate &t);

    BandTemplate m_template;
    QString m_path;
    QUndoStack *m_undo;
};
