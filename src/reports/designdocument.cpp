/*
 * Holds the template being designed together with its undo history. Each edit method copies the
 * whole template, changes the copy and passes it to setTemplate, which pushes a TemplateStep
 * holding the old and new versions onto the QUndoStack. QUndoStack::push runs the step's redo at
 * once, so the change takes effect through apply, which stores the template and emits changed;
 * undo puts the old copy back the same way. The stack's clean state stands for "saved": load and
 * saveAs mark it clean, and the constructor relays cleanChanged as modifiedChanged.
 */
#include "designdocument.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUndoCommand>
#include <QUndoStack>

// One step: the template before and after.
class TemplateStep : public QUndoCommand
{
public:
    // Both templates arrive by value and are moved in, so the step owns its own copies and later
    // edits to the document cannot alter them.
    TemplateStep(DesignDocument *doc, BandTemplate before, BandTemplate after,
                 const QString &text, const QString &mergeKey)
        : m_doc(doc), m_before(std::move(before)), m_after(std::move(after)), m_key(mergeKey)
    {
        setText(text);
    }
    // QUndoStack never merges a step whose id is -1, so keyless steps always stay separate. Every
    // keyed step shares id 1, which makes the stack offer it to mergeWith; that method then
    // compares the actual keys.
    int id() const override { return m_key.isEmpty() ? -1 : 1; }
    bool mergeWith(const QUndoCommand *other) override
    {
        // The cast assumes that every command on this stack with id 1 is a TemplateStep.
        auto *step = static_cast<const TemplateStep *>(other);
        if (step->m_key != m_key)
            return false;
        // The merged step keeps its own before and takes the newer after, so one undo of a whole
        // drag returns to the template as it was before the first move.
        m_after = step->m_after;
        // Steps that end where they began (a drag let go at its start) vanish.
        setObsolete(m_after == m_before);
        return true;
    }
    // Both directions replace the whole template through apply, which emits changed so that views
    // redraw.
    void undo() override { m_doc->apply(m_before); }
    void redo() override { m_doc->apply(m_after); }

private:
    DesignDocument *m_doc;
    BandTemplate m_before;
    BandTemplate m_after;
    QString m_key;
};

DesignDocument::DesignDocument(QObject *parent)
    : QObject(parent), m_template(BandTemplate::newReport()), m_undo(new QUndoStack(this))
{
    connect(m_undo, &QUndoStack::cleanChanged, this,
            [this](bool clean) { emit modifiedChanged(!clean); });
}

bool DesignDocument::load(const QString &path, QString *error)
{
    m_path = path;
    // Clearing first stops undo from bringing back the previously loaded template.
    m_undo->clear();
    BandTemplate t = BandTemplate::newReport();
    bool ok = true;
    QFile file(path);
    // An empty path or a path that is not an existing file skips reading: the fresh report
    // template is kept and ok stays true.
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        if (!file.open(QIODevice::ReadOnly)) {
            ok = false;
            if (error)
                *error = QStringLiteral("Şablon okunamadı: %1").arg(file.errorString());
        } else {
            const QString source = QString::fromUtf8(file.readAll());
            QString why;
            if (!BandTemplate::isBandXml(source)) {
                ok = false;
                why = QStringLiteral("Şablon bant biçiminde değil; yeni bir şablonla "
                                     "başlandı. Kaydedilirse eski içerik değişir.");
            } else if (!BandTemplate::fromXml(source, &t, &why)) {
                ok = false;
                t = BandTemplate::newReport();
            }
            if (error)
                *error = why;
        }
    }
    // The template is set directly rather than as a step, so loading cannot be undone; changed is
    // emitted by hand because apply is not used.
    m_template = t;
    m_undo->setClean();
    emit changed();
    return ok;
}

bool DesignDocument::saveAs(const QString &path, QString *error)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves the old file as it was.
    QSaveFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::WriteOnly)
        || file.write(m_template.toXml().toUtf8()) < 0 || !file.commit()) {
        if (error)
            *error = QStringLiteral("Şablon kaydedilemedi: %1\n%2")
                         .arg(path, path.isEmpty() ? QStringLiteral("Dosya adı yok.")
                                                   : file.errorString());
        return false;
    }
    m_path = path;
    m_undo->setClean();
    // Sent even when the stack was already clean, so listeners always hear false after a
    // successful save.
    emit modifiedChanged(false);
    return true;
}

bool DesignDocument::isModified() const { return !m_undo->isClean(); }

const Band::Section *DesignDocument::section(int s) const
{
    return s >= 0 && s < m_template.sections.size() ? &m_template.sections.at(s) : nullptr;
}

const Band::Object *DesignDocument::object(int s, int o) const
{
    const Band::Section *sec = section(s);
    return sec && o >= 0 && o < sec->objects.size() ? &sec->objects.at(o) : nullptr;
}

void DesignDocument::apply(const BandTemplate &t)
{
    m_template = t;
    emit changed();
}

void DesignDocument::setTemplate(const BandTemplate &t, const QString &what,
                                 const QString &mergeKey)
{
    // An unchanged template pushes nothing, so it adds no empty undo step and emits no changed
    // signal.
    if (t == m_template)
        return;
    m_undo->push(new TemplateStep(this, m_template, t, what, mergeKey));
}

void DesignDocument::setObject(int s, int o, const Band::Object &obj, const QString &what,
                               const QString &mergeKey)
{
    if (!object(s, o))
        return;
    BandTemplate t = m_template;
    t.sections[s].objects[o] = obj;
    setTemplate(t, what, mergeKey);
}

int DesignDocument::addObject(int s, const Band::Object &obj, const QString &what)
{
    if (!section(s))
        return -1;
    BandTemplate t = m_template;
    t.sections[s].objects << obj;
    setTemplate(t, what);
    // Push has already applied t, so this is the new object's index; for example, a band that had
    // 3 objects returns 3.
    return int(m_template.sections.at(s).objects.size()) - 1;
}

void DesignDocument::removeObjects(int s, QList<int> objects)
{
    if (!section(s) || objects.isEmpty())
        return;
    BandTemplate t = m_template;
    // Removing from the highest index down keeps earlier indices valid; removing {1, 3} from five
    // objects takes index 3 first, then index 1. Out-of-range indices are skipped, and if every
    // index is out of range, setTemplate sees no change.
    std::sort(objects.begin(), objects.end(), std::greater<int>());
    for (int o : objects)
        if (o >= 0 && o < t.sections[s].objects.size())
            t.sections[s].objects.removeAt(o);
    setTemplate(t, QStringLiteral("Sil"));
}

void DesignDocument::setSection(int s, const Band::Section &section, const QString &what)
{
    if (!this->section(s))
        return;
    BandTemplate t = m_template;
    t.sections[s] = section;
    setTemplate(t, what);
}

void DesignDocument::addSection(const Band::Section &section)
{
    BandTemplate t = m_template;
    // Bands keep their printed order: a new band goes after the last of its
    // kind or of any kind printed before it.
    int at = 0;
    // The loop scans every band, so at ends just after the last band whose kind is not later than
    // the new one. For example, with kinds [0, 1, 1, 3], a new band of kind 1 or kind 2 is
    // inserted at position 3.
    for (int i = 0; i < t.sections.size(); ++i)
        if (int(t.sections.at(i).kind) <= int(section.kind))
            at = i + 1;
    t.sections.insert(at, section);
    setTemplate(t, QStringLiteral("Bant ekle"));
}

void DesignDocument::removeSection(int s)
{
    if (!section(s))
        return;
    BandTemplate t = m_template;
    t.sections.removeAt(s);
    setTemplate(t, QStringLiteral("Bant sil"));
}

void DesignDocument::setPage(const Band::PageSetup &page, const QString &what)
{
    BandTemplate t = m_template;
    t.page = page;
    setTemplate(t, what);
}
