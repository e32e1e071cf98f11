/*
 * Keeps a panel of two form groups, one for the first selected object and one for the current
 * band, in step with the document both ways. refresh reads the canvas selection and the document,
 * shows only the rows that fit the object's kind and fills every editor. It runs on each document
 * or selection change. applyObject and applyBand read every editor back, check each number through
 * DesignNumber, and pass a full edited copy to the document as one named step. A refused number
 * leaves a red note while the stored values are shown again.
 */
#include "designproperties.h"

#include "designcanvas.h"
#include "designdocument.h"
#include "designnumber.h"
#include "designpainter.h"
#include "fieldformat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>

namespace {

QString numberText(double v) { return DesignNumber::text(v); }

QComboBox *combo(QWidget *parent, const char *name, const QStringList &items)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    return c;
}

QCheckBox *check(QWidget *parent, const char *name, const QString &caption)
{
    auto *c = new QCheckBox(caption, parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

QLineEdit *textEdit(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

// A combo index is a position in these tables, so the combo items must stay in the same order:
// left, centre, right and top, centre, bottom.
constexpr Qt::Alignment hAligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
constexpr Qt::Alignment vAligns[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};

// Returns the first index whose flag is set in the alignment. For example, AlignRight |
// AlignBottom gives 2 in both tables. With no matching flag it uses the fallback, which is left
// for horizontal and centre for vertical.
int alignIndex(Qt::Alignment a, const Qt::Alignment (&list)[3], int fallback)
{
    for (int i = 0; i < 3; ++i)
        if (a & list[i])
            return i;
    return fallback;
}

} // namespace

DesignProperties::DesignProperties(DesignDocument *doc, DesignCanvas *canvas, QWidget *parent)
    : QWidget(parent), m_doc(doc), m_canvas(canvas)
{
    m_objectBox = new QGroupBox(QStringLiteral("Nesne"), this);
    m_objectForm = new QFormLayout(m_objectBox);
    m_name = textEdit(m_objectBox, "edAd");
    m_x = numberEdit("edX");
    m_y = numberEdit("edY");
    m_w = numberEdit("edEn");
    m_h = numberEdit("edBoy");
    m_text = textEdit(m_objectBox, "edMetin");
    // The item order matches FieldFormat::Kind (Plain, Money, Quantity), because applyObject turns
    // the index straight into a Kind.
    m_format = combo(m_objectBox, "cbBicim", {QStringLiteral("Düz"), QStringLiteral("Para"),
                                              QStringLiteral("Miktar")});
    m_family = new QFontComboBox(m_objectBox);
    m_family->setObjectName(QStringLiteral("cbYaziTipi"));
    m_size = numberEdit("edPunto");
    m_bold = check(m_objectBox, "chkKalin", QStringLiteral("Kalın"));
    m_italic = check(m_objectBox, "chkItalik", QStringLiteral("İtalik"));
    m_hAlign = combo(m_objectBox, "cbYatayHiza", {QStringLiteral("Sol"), QStringLiteral("Orta"),
                                                   QStringLiteral("Sağ")});
    m_vAlign = combo(m_objectBox, "cbDikeyHiza", {QStringLiteral("Üst"), QStringLiteral("Orta"),
                                                   QStringLiteral("Alt")});
    // The index is cast to Band::TextFit and back, so these items must follow that enum's order.
    m_fit = combo(m_objectBox, "cbSigdir", {QStringLiteral("Sar"), QStringLiteral("Küçült"),
                                            QStringLiteral("Kes")});
    // As with the fit box, the index is cast to and from Band::BarcodeKind, so the items must
    // follow that enum's order.
    m_barcode = combo(m_objectBox, "cbBarkodTuru",
                      {QStringLiteral("Otomatik"), QStringLiteral("EAN-13"),
                       QStringLiteral("EAN-8"), QStringLiteral("Code 128"), QStringLiteral("QR")});
    m_module = numberEdit("edModul");
    m_digits = check(m_objectBox, "chkRakamlar", QStringLiteral("Rakamlar yazılsın"));
    m_field = textEdit(m_objectBox, "edResimAlani");
    m_lineWidth = numberEdit("edKalinlik");
    m_condition = textEdit(m_objectBox, "edKosul");
    m_condition->setPlaceholderText(QStringLiteral("ALAN veya !ALAN"));

    m_objectForm->addRow(QStringLiteral("Ad:"), m_name);
    m_objectForm->addRow(QStringLiteral("X (mm):"), m_x);
    m_objectForm->addRow(QStringLiteral("Y (mm):"), m_y);
    m_objectForm->addRow(QStringLiteral("En (mm):"), m_w);
    m_objectForm->addRow(QStringLiteral("Boy (mm):"), m_h);
    m_objectForm->addRow(QStringLiteral("Metin:"), m_text);
    m_objectForm->addRow(QStringLiteral("Biçim:"), m_format);
    m_objectForm->addRow(QStringLiteral("Yazı tipi:"), m_family);
    m_objectForm->addRow(QStringLiteral("Punto:"), m_size);
    m_objectForm->addRow(QString(), m_bold);
    m_objectForm->addRow(QString(), m_italic);
    m_objectForm->addRow(QStringLiteral("Yatay hiza:"), m_hAlign);
    m_objectForm->addRow(QStringLiteral("Dikey hiza:"), m_vAlign);
    m_objectForm->addRow(QStringLiteral("Sığdır:"), m_fit);
    m_objectForm->addRow(QStringLiteral("Barkod türü:"), m_barcode);
    m_objectForm->addRow(QStringLiteral("Modül (mm):"), m_module);
    m_objectForm->addRow(QString(), m_digits);
    m_objectForm->addRow(QStringLiteral("Resim alanı:"), m_field);
    m_objectForm->addRow(QStringLiteral("Çizgi (mm):"), m_lineWidth);
    m_objectForm->addRow(QStringLiteral("Koşul:"), m_condition);

    m_bandBox = new QGroupBox(QStringLiteral("Bant"), this);
    auto *bandForm = new QFormLayout(m_bandBox);
    m_bandHeight = numberEdit("edBantYukseklik");
    m_grow = check(m_bandBox, "chkBuyur", QStringLiteral("İçeriğe göre uzasın"));
    m_dataset = textEdit(m_bandBox, "edVeri");
    m_group = textEdit(m_bandBox, "edGrupAlani");
    m_bandCondition = textEdit(m_bandBox, "edBantKosul");
    bandForm->addRow(QStringLiteral("Yükseklik (mm):"), m_bandHeight);
    bandForm->addRow(QString(), m_grow);
    bandForm->addRow(QStringLiteral("Veri kümesi:"), m_dataset);
    bandForm->addRow(QStringLiteral("Grup alanı:"), m_group);
    bandForm->addRow(QStringLiteral("Koşul:"), m_bandCondition);

    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("lblNot"));
    m_note->setWordWrap(true);
    m_note->setStyleSheet(QStringLiteral("color: #b00000"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_objectBox);
    layout->addWidget(m_bandBox);
    layout->addWidget(m_note);
    layout->addStretch();

    // editingFinished fires when an edit loses focus or Enter is pressed, so typing alone changes
    // nothing in the document.
    for (QLineEdit *e : {m_name, m_x, m_y, m_w, m_h, m_text, m_size, m_module, m_field,
                         m_lineWidth, m_condition})
        connect(e, &QLineEdit::editingFinished, this, &DesignProperties::applyObject);
    // activated is emitted only for a choice made by the user, not for setCurrentIndex in refresh,
    // so filling the panel does not write back.
    for (QComboBox *c : {m_format, m_hAlign, m_vAlign, m_fit, m_barcode})
        connect(c, &QComboBox::activated, this, &DesignProperties::applyObject);
    connect(m_family, &QFontComboBox::activated, this, &DesignProperties::applyObject);
    // clicked comes only from the user, never from setChecked, for the same reason.
    for (QCheckBox *c : {m_bold, m_italic, m_digits})
        connect(c, &QCheckBox::clicked, this, &DesignProperties::applyObject);
    for (QLineEdit *e : {m_bandHeight, m_dataset, m_group, m_bandCondition})
        connect(e, &QLineEdit::editingFinished, this, &DesignProperties::applyBand);
    connect(m_grow, &QCheckBox::clicked, this, &DesignProperties::applyBand);

    // Every document change, including undo and redo, and every selection change refills the panel
    // from the stored values.
    connect(doc, &DesignDocument::changed, this, &DesignProperties::refresh);
    connect(canvas, &DesignCanvas::selectionChanged, this, &DesignProperties::refresh);
    refresh();
}

QString DesignProperties::noteText() const { return m_note->text(); }

QLineEdit *DesignProperties::numberEdit(const char *name)
{
    auto *e = textEdit(this, name);
    e->setAlignment(Qt::AlignRight);
    return e;
}

// On failure the parser's note goes into the panel's note label and out is left to the parser; the
// caller decides how to recover.
bool DesignProperties::readNumber(QLineEdit *edit, double min, double max, double *out)
{
    QString note;
    if (DesignNumber::parse(edit->text(), min, max, out, &note))
        return true;
    m_note->setText(note);
    return false;
}

void DesignProperties::refresh()
{
    // While this flag is set, both apply slots return at once, so any signal raised while the
    // editors are being filled cannot write half-filled values back.
    m_refreshing = true;
    const int s = m_canvas->currentSection();
    const QList<int> &chosen = m_canvas->selectedObjects();
    // Only the first selected object is shown and edited, even when several are selected.
    const Band::Object *o = chosen.isEmpty() ? nullptr : m_doc->object(s, chosen.first());
    m_objectBox->setVisible(o);
    if (o) {
        using K = Band::ObjectKind;
        m_objectBox->setTitle(DesignPainter::objectKindTitle(o->kind));
        const bool text = o->kind == K::Text, code = o->kind == K::Barcode;
        const bool drawn = o->kind == K::Line || o->kind == K::Rect;
        // The text row serves both text and barcode objects, since a barcode's data is its text.
        m_objectForm->setRowVisible(m_text, text || code);
        const QList<QWidget *> textRows = {m_format, m_family, m_size, m_bold,
                                           m_italic, m_hAlign, m_vAlign, m_fit};
        for (QWidget *w : textRows)
            m_objectForm->setRowVisible(w, text);
        for (QWidget *w : QList<QWidget *>{m_barcode, m_module, m_digits})
            m_objectForm->setRowVisible(w, code);
        m_objectForm->setRowVisible(m_field, o->kind == K::Image);
        m_objectForm->setRowVisible(m_lineWidth, drawn);

        m_name->setText(o->name);
        m_x->setText(numberText(o->rectMm.x()));
        m_y->setText(numberText(o->rectMm.y()));
        m_w->setText(numberText(o->rectMm.width()));
        m_h->setText(numberText(o->rectMm.height()));
        m_text->setText(o->text);
        // The format box reflects the text's last field tag. Without a tag it is disabled and
        // rests on the first item, because None has no item of its own.
        const FieldFormat::Kind format = FieldFormat::of(o->text);
        m_format->setEnabled(format != FieldFormat::None);
        m_format->setCurrentIndex(format == FieldFormat::None ? 0 : int(format));
        // The font box shows the stored family, but applyObject only copies the box back when the
        // box itself was used.
        m_family->setCurrentFont(QFont(o->font.family));
        m_size->setText(numberText(o->font.sizePt));
        m_bold->setChecked(o->font.bold);
        m_italic->setChecked(o->font.italic);
        m_hAlign->setCurrentIndex(alignIndex(o->alignment, hAligns, 0));
        m_vAlign->setCurrentIndex(alignIndex(o->alignment, vAligns, 1));
        m_fit->setCurrentIndex(int(o->fit));
        m_barcode->setCurrentIndex(int(o->barcode));
        m_module->setText(numberText(o->moduleMm));
        m_digits->setChecked(o->humanReadable);
        m_field->setText(o->field);
        m_lineWidth->setText(numberText(o->lineWidthMm));
        m_condition->setText(o->printWhen);
    }
    // The band group depends only on the current section, so it stays visible even when no object
    // is selected.
    const Band::Section *band = m_doc->section(s);
    m_bandBox->setVisible(band);
    if (band) {
        m_bandBox->setTitle(QStringLiteral("Bant: %1").arg(DesignPainter::bandTitle(*band)));
        m_bandHeight->setText(numberText(band->heightMm));
        m_grow->setChecked(band->canGrow);
        m_dataset->setText(band->dataset);
        m_group->setText(band->groupField);
        m_bandCondition->setText(band->printWhen);
    }
    m_refreshing = false;
}

void DesignProperties::applyObject()
{
    // Besides the refresh guard, an apply with no selected object, or one the document no longer
    // has, does nothing.
    if (m_refreshing)
        return;
    const int s = m_canvas->currentSection();
    const QList<int> &chosen = m_canvas->selectedObjects();
    const Band::Object *current = chosen.isEmpty() ? nullptr : m_doc->object(s, chosen.first());
    if (!current)
        return;
    Band::Object o = *current;
    double x, y, w, h, size, module, line;
    // A line may have a zero width or height, which makes it horizontal or vertical, while other
    // objects need at least half a millimetre on each side.
    const double minSide = o.kind == Band::ObjectKind::Line ? 0.0 : 0.5;
    // Every number is read whatever the object's kind, so hidden rows must still hold valid
    // values; refresh fills them from the object. The check stops at the first refused field, and
    // only that field's note is shown.
    if (!readNumber(m_x, 0, 2000, &x) || !readNumber(m_y, 0, 2000, &y)
        || !readNumber(m_w, minSide, 2000, &w) || !readNumber(m_h, minSide, 2000, &h)
        || !readNumber(m_size, 1, 200, &size)
        || !readNumber(m_module, Band::Object::minModuleMm, 5, &module)
        || !readNumber(m_lineWidth, 0.05, 20, &line)) {
        // refresh puts the stored values back into every editor, dropping the refused text; the
        // note is saved around it so it stays visible.
        const QString note = m_note->text();
        refresh();
        m_note->setText(note);
        return;
    }
    // A good read clears any note left by an earlier refused value.
    m_note->clear();
    o.name = m_name->text().trimmed();
    o.rectMm = QRectF(x, y, w, h);
    o.text = m_text->text();
    // The tag's format is rewritten only when the format box caused this call, so editing other
    // fields keeps the text exactly as typed.
    if (sender() == m_format)
        o.text = FieldFormat::with(o.text, FieldFormat::Kind(m_format->currentIndex()));
    // The family is taken only when the font box was used, so other edits never replace the stored
    // family with whatever the box happens to show.
    if (sender() == m_family)
        o.font.family = m_family->currentFont().family();
    o.font.sizePt = size;
    o.font.bold = m_bold->isChecked();
    o.font.italic = m_italic->isChecked();
    // The two indexes are combined into one alignment, for example centre and bottom giving
    // AlignHCenter | AlignBottom.
    o.alignment = hAligns[m_hAlign->currentIndex()] | vAligns[m_vAlign->currentIndex()];
    o.fit = Band::TextFit(m_fit->currentIndex());
    o.barcode = Band::BarcodeKind(m_barcode->currentIndex());
    o.moduleMm = module;
    o.humanReadable = m_digits->isChecked();
    o.field = m_field->text().trimmed();
    o.lineWidthMm = line;
    o.printWhen = m_condition->text().trimmed();
    // The whole edited copy replaces the object in one call, named as a single undoable step.
    m_doc->setObject(s, chosen.first(), o, QStringLiteral("Özellik"));
}

void DesignProperties::applyBand()
{
    if (m_refreshing)
        return;
    const int s = m_canvas->currentSection();
    const Band::Section *current = m_doc->section(s);
    if (!current)
        return;
    double height;
    // A band height may be zero, unlike an object's side.
    if (!readNumber(m_bandHeight, 0, 1000, &height)) {
        const QString note = m_note->text();
        refresh();
        m_note->setText(note);
        return;
    }
    m_note->clear();
    Band::Section band = *current;
    band.heightMm = height;
    band.canGrow = m_grow->isChecked();
    // The data set is compared ignoring case and stored in upper case only when it really differs.
    // For example, with "SATIS" stored, typing "satis" keeps it as is, while typing "stok" stores
    // "STOK".
    if (band.dataset.compare(m_dataset->text().trimmed(), Qt::CaseInsensitive) != 0)
        band.dataset = m_dataset->text().trimmed().toUpper();
    band.groupField = m_group->text().trimmed();
    band.printWhen = m_bandCondition->text().trimmed();
    // As with objects, the whole band copy replaces the section as one undoable step.
    m_doc->setSection(s, band, QStringLiteral("Bant özelliği"));
}
