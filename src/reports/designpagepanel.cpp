/*
 * A form that shows and edits the template's page setup. refresh copies the document's page into
 * the widgets and shows the label-sheet rows only for label pages. apply runs whenever a field
 * finishes editing or a choice is made; it parses every field and either writes one undoable
 * "Sayfa düzeni" step or restores the fields and shows the reason in red. The document's changed
 * signal runs refresh, so the form follows undo and changes made elsewhere, while m_refreshing
 * makes apply return at once while refresh is filling the widgets.
 */
#include "designpagepanel.h"

#include "designdocument.h"
#include "designnumber.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
QLineEdit *edit(QWidget *parent, const char *name)
{
    // Each edit is parented to the panel, so Qt deletes it along with the panel.
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

// Named papers are written by name, any other size by its measures.
QString paperName(const QSizeF &mm)
{
    // The sizes must match exactly and in portrait order: 210 × 297 gives "A4", but 297 × 210
    // gives an empty name, so such a page is stored by its measures only.
    if (mm == QSizeF(210, 297))
        return QStringLiteral("A4");
    if (mm == QSizeF(148, 210))
        return QStringLiteral("A5");
    return {};
}
} // namespace

DesignPagePanel::DesignPagePanel(DesignDocument *doc, QWidget *parent)
    : QGroupBox(QStringLiteral("Sayfa"), parent), m_doc(doc)
{
    setObjectName(QStringLiteral("grpSayfa"));
    m_form = new QFormLayout(this);
    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("cbSayfaTuru"));
    // The item order must follow Band::PageKind, because refresh and apply convert between the
    // index and the kind with plain int casts.
    m_kind->addItems({QStringLiteral("Rapor sayfası"), QStringLiteral("Fiş rulosu"),
                      QStringLiteral("Rulo etiket"), QStringLiteral("Etiket yaprağı")});
    m_orientation = new QComboBox(this);
    m_orientation->setObjectName(QStringLiteral("cbYon"));
    // Index 0 is portrait and index 1 is landscape, as read back in refresh and apply.
    m_orientation->addItems({QStringLiteral("Dikey"), QStringLiteral("Yatay")});
    m_width = edit(this, "edKagitEn");
    m_height = edit(this, "edKagitBoy");
    m_left = edit(this, "edKenarSol");
    m_top = edit(this, "edKenarUst");
    m_right = edit(this, "edKenarSag");
    m_bottom = edit(this, "edKenarAlt");
    m_columns = edit(this, "edSutun");
    m_rows = edit(this, "edSatir");
    m_labelW = edit(this, "edEtiketEn");
    m_labelH = edit(this, "edEtiketBoy");
    m_gapX = edit(this, "edAralikYatay");
    m_gapY = edit(this, "edAralikDikey");
    m_outline = new QCheckBox(QStringLiteral("Kesim çerçevesi"), this);
    m_outline->setObjectName(QStringLiteral("chkCerceve"));
    m_copies = edit(this, "edAdetAlani");
    m_note = new QLabel(this);
    m_note->setWordWrap(true);
    m_note->setStyleSheet(QStringLiteral("color: #b00000"));

    m_form->addRow(QStringLiteral("Tür:"), m_kind);
    m_form->addRow(QStringLiteral("Kağıt eni (mm):"), m_width);
    m_form->addRow(QStringLiteral("Kağıt boyu (mm):"), m_height);
    m_form->addRow(QStringLiteral("Yön:"), m_orientation);
    m_form->addRow(QStringLiteral("Sol kenar:"), m_left);
    m_form->addRow(QStringLiteral("Üst kenar:"), m_top);
    m_form->addRow(QStringLiteral("Sağ kenar:"), m_right);
    m_form->addRow(QStringLiteral("Alt kenar:"), m_bottom);
    m_form->addRow(QStringLiteral("Sütun:"), m_columns);
    m_form->addRow(QStringLiteral("Satır:"), m_rows);
    m_form->addRow(QStringLiteral("Etiket eni (mm):"), m_labelW);
    m_form->addRow(QStringLiteral("Etiket boyu (mm):"), m_labelH);
    m_form->addRow(QStringLiteral("Yatay aralık:"), m_gapX);
    m_form->addRow(QStringLiteral("Dikey aralık:"), m_gapY);
    m_form->addRow(QString(), m_outline);
    m_form->addRow(QStringLiteral("Adet alanı:"), m_copies);
    // Added without a label, the note spans the full width of the form.
    m_form->addRow(m_note);
    // Keeps the rows at the top of the tab.
    m_form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    setAlignment(Qt::AlignLeft);

    // editingFinished fires on Return or when focus leaves the field; each time, all fields are
    // parsed again together, not only the one that was edited.
    for (QLineEdit *e : {m_width, m_height, m_left, m_top, m_right, m_bottom, m_columns, m_rows,
                         m_labelW, m_labelH, m_gapX, m_gapY, m_copies})
        connect(e, &QLineEdit::editingFinished, this, &DesignPagePanel::apply);
    // activated and clicked fire only on user action, not when refresh sets the widgets
    // programmatically.
    connect(m_kind, &QComboBox::activated, this, &DesignPagePanel::apply);
    connect(m_orientation, &QComboBox::activated, this, &DesignPagePanel::apply);
    connect(m_outline, &QCheckBox::clicked, this, &DesignPagePanel::apply);
    connect(doc, &DesignDocument::changed, this, &DesignPagePanel::refresh);
    refresh();
}

QString DesignPagePanel::noteText() const { return m_note->text(); }

void DesignPagePanel::refresh()
{
    m_refreshing = true;
    const Band::PageSetup &p = m_doc->bands().page;
    // Columns, rows, label size, gaps, outline and the copies field apply only to label pages; for
    // other kinds their rows are hidden.
    const bool labels = p.isLabels();
    for (QWidget *w : QList<QWidget *>{m_columns, m_rows, m_labelW, m_labelH, m_gapX, m_gapY,
                                       m_outline, m_copies})
        m_form->setRowVisible(w, labels);
    m_kind->setCurrentIndex(int(p.kind));
    m_orientation->setCurrentIndex(p.landscape ? 1 : 0);
    m_width->setText(DesignNumber::text(p.paperMm.width()));
    m_height->setText(DesignNumber::text(p.paperMm.height()));
    m_left->setText(DesignNumber::text(p.marginsMm.left()));
    m_top->setText(DesignNumber::text(p.marginsMm.top()));
    m_right->setText(DesignNumber::text(p.marginsMm.right()));
    m_bottom->setText(DesignNumber::text(p.marginsMm.bottom()));
    m_columns->setText(QString::number(p.columns));
    m_rows->setText(QString::number(p.rows));
    // No label size: the sheet is shared out by the grid.
    m_labelW->setText(p.labelMm.isEmpty() ? QString() : DesignNumber::text(p.labelMm.width()));
    m_labelH->setText(p.labelMm.isEmpty() ? QString() : DesignNumber::text(p.labelMm.height()));
    m_gapX->setText(DesignNumber::text(p.gapMm.width()));
    m_gapY->setText(DesignNumber::text(p.gapMm.height()));
    m_outline->setChecked(p.labelOutline);
    m_copies->setText(p.copiesField);
    m_refreshing = false;
}

void DesignPagePanel::apply()
{
    if (m_refreshing)
        return;
    double w, h, l, t, r, b, cols, rows, lw, lh, gx, gy;
    QString note;
    // An empty label size is read as 0, meaning "no label size". Every other empty field fails to
    // parse.
    auto orZero = [](const QLineEdit *e) {
        return e->text().trimmed().isEmpty() ? QStringLiteral("0") : e->text();
    };
    // The && chain stops at the first bad field, so note carries only that field's message, for
    // example a paper width outside 10 to 2000 mm.
    const bool ok = DesignNumber::parse(m_width->text(), 10, 2000, &w, &note)
                    && DesignNumber::parse(m_height->text(), 10, 5000, &h, &note)
                    && DesignNumber::parse(m_left->text(), 0, 100, &l, &note)
                    && DesignNumber::parse(m_top->text(), 0, 100, &t, &note)
                    && DesignNumber::parse(m_right->text(), 0, 100, &r, &note)
                    && DesignNumber::parse(m_bottom->text(), 0, 100, &b, &note)
                    && DesignNumber::parse(m_columns->text(), 1, 50, &cols, &note)
                    && DesignNumber::parse(m_rows->text(), 1, 100, &rows, &note)
                    && DesignNumber::parse(orZero(m_labelW), 0, 1000, &lw, &note)
                    && DesignNumber::parse(orZero(m_labelH), 0, 1000, &lh, &note)
                    && DesignNumber::parse(m_gapX->text(), 0, 100, &gx, &note)
                    && DesignNumber::parse(m_gapY->text(), 0, 100, &gy, &note);
    // Margins must leave some paper: with a width of 100, left 50 and right 50 give 100 >= 100,
    // which is refused.
    if (ok && (l + r >= w || t + b >= h))
        note = QStringLiteral("Kenarlar kağıttan büyük olamaz.");
    if (!ok || !note.isEmpty()) {
        // refresh discards the whole typed batch and puts back the document's values. The note is
        // set afterwards because refresh does not touch it.
        refresh();
        m_note->setText(note);
        return;
    }
    m_note->clear();
    Band::PageSetup p = m_doc->bands().page;
    p.kind = Band::PageKind(m_kind->currentIndex());
    p.paperMm = QSizeF(w, h);
    p.paperName = paperName(p.paperMm);
    p.landscape = m_orientation->currentIndex() == 1;
    p.marginsMm = QMarginsF(l, t, r, b);
    // Columns and rows are parsed as doubles and truncated here, so a typed 2,7 becomes 2.
    p.columns = int(cols);
    p.rows = int(rows);
    p.labelMm = QSizeF(lw, lh);
    // QSizeF counts a size as empty when either side is zero or less, so 50 × 0 clears both sides
    // and stores the null "no label size".
    if (p.labelMm.isEmpty())
        p.labelMm = QSizeF();
    p.gapMm = QSizeF(gx, gy);
    p.labelOutline = m_outline->isChecked();
    // A blank copies field falls back to BASIM_ADEDI.
    p.copiesField = m_copies->text().trimmed().isEmpty() ? QStringLiteral("BASIM_ADEDI")
                                                        : m_copies->text().trimmed();
    // If no value actually changed, setTemplate pushes no step.
    m_doc->setPage(p, QStringLiteral("Sayfa düzeni"));
}
