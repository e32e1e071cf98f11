#pragma once

#include <QGroupBox>

class DesignDocument;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;

// The page set-up in the designer: the kind of output (report pages,
// receipt roll, roll label, sheet of labels), the paper, its orientation and
// margins, and for labels the grid, the label size, the gaps, the cutting
// frame and the copies field. Applied when an editor is left, undoable.
class DesignPagePanel : public QGroupBox
{
    Q_OBJECT
public:
    explicit DesignPagePanel(DesignDocument *doc, QWidget *parent = nullptr);

    QString noteText() const;

private:
    void refresh();
    void apply();

    DesignDocument *m_doc;
    bool m_refreshing = false;
    QFormLayout *m_form;
    QComboBox *m_kind, *m_orientation;
    QLineEdit *m_width, *m_height, *m_left, *m_top, *m_right, *m_bottom;
    QLineEdit *m_columns, *m_rows, *m_labelW, *m_labelH, *m_gapX, *m_gapY, *m_copies;
    QCheckBox *m_outline;
    QLabel *m_note;
};
