#pragma once

#include <QWidget>

class DesignCanvas;
class DesignDocument;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;

// The property panel: the chosen object's position, size, text and field
// format, font, alignment, fit, barcode kind and module, image field, line
// width and condition, and the chosen band's height, growth, data set,
// group field and condition. A value is applied when its editor is left
// (Tab, Enter or a click elsewhere) as one undoable step; a value that is
// not a number is refused with a note and the old one shown again.
class DesignProperties : public QWidget
{
    Q_OBJECT
public:
    DesignProperties(DesignDocument *doc, DesignCanvas *canvas, QWidget *parent = nullptr);

    QString noteText() const;

private:
    void refresh();
    void applyObject();
    void applyBand();
    QLineEdit *numberEdit(const char *name);
    bool readNumber(QLineEdit *edit, double min, double max, double *out);

    DesignDocument *m_doc;
    DesignCanvas *m_canvas;
    bool m_refreshing = false;

    QGroupBox *m_objectBox;
    QFormLayout *m_objectForm;
    QLineEdit *m_name, *m_x, *m_y, *m_w, *m_h, *m_text, *m_size, *m_module, *m_field;
    QLineEdit *m_lineWidth, *m_condition;
    QComboBox *m_format, *m_hAlign, *m_vAlign, *m_fit, *m_barcode;
    QFontComboBox *m_family;
    QCheckBox *m_bold, *m_italic, *m_digits;

    QGroupBox *m_bandBox;
    QLineEdit *m_bandHeight, *m_dataset, *m_group, *m_bandCondition;
    QCheckBox *m_grow;
    QLabel *m_note;
};
