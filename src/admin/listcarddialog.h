#pragma once

#include "cardfields.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class DataGrid;
class DataSet;
class QAbstractItemModel;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTabWidget;
struct GridColumn;

// What the administration's master data windows share: a list tab over the
// rows with "add" and "change" below it and a card tab whose fields are open
// only while a row is added or changed, left by "Kaydet" or "Vazgeç"; the
// window itself is left by "Kapat" only.
class ListCardDialog : public QDialog
{
    Q_OBJECT
public:
    bool isEditing() const { return m_editing; }

    QTabWidget *Sayfa;
    DataGrid *Grid;
    QPushButton *btnEkle;
    QPushButton *btnDegistir;
    QPushButton *btnKaydet;
    QPushButton *btnVazgec;
    QPushButton *btnKapat;

protected:
    ListCardDialog(const QString &name, const QString &title, DataSet *rows, QWidget *parent);

    // A button that Enter in a field does not press.
    static QPushButton *button(const QString &text, const QString &name, QWidget *parent);
    // A card caption of the given width; coloured when color is given.
    static QLabel *cardLabel(const QString &caption, int width, const char *color,
                             QWidget *parent);
    // The list tab: the grid over model (the rows or a view of them) with a
    // row of buttons below it, left-aligned when stretchAfter: btnEkle,
    // btnDegistir and btnSil with the captions given, as many as given.
    QWidget *listPage(const QList<GridColumn> &columns, QAbstractItemModel *model,
                      const QStringList &captions, bool stretchAfter);
    // The card's bottom row: note at the left (may be null), "Kaydet" and
    // "Vazgeç" at the right.
    QHBoxLayout *saveRow(QWidget *page, QWidget *note);
    // The two tabs above "Kapat", at a fixed size; Enter moves like Tab, and
    // the list's current row follows the grid while nothing is edited.
    void setPages(QWidget *list, const QString &listCaption, QWidget *card,
                  const QString &cardCaption, const QSize &size);
    // Reads the rows anew, all of them.
    void reopenRows();
    // Editing opens the editors and the save buttons and shows the card with
    // the first editor focused; else the list with its buttons.
    void showEditing(bool on, const QList<QWidget *> &editors);
    void showEvent(QShowEvent *event) override;

    DataSet *m_rows;
    CardFields m_card;
    bool m_editing = false;
    QList<QPushButton *> m_listButtons;
};
