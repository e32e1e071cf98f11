/*
 * Builds the frame shared by the list/card windows: a tab widget with a list page and a card page,
 * their buttons, and the switch between browsing and editing. A subclass must call listPage and
 * saveRow before setPages and showEditing, since those create Grid, btnEkle, btnDegistir,
 * btnKaydet and btnVazgec that the later calls dereference; setPages makes btnKapat. m_editing,
 * written by showEditing, blocks row moves from the grid and decides the focus on showing.
 */
#include "listcarddialog.h"

#include "datagrid.h"
#include "dataset.h"
#include "enterastab.h"
#include "errordisplay.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

ListCardDialog::ListCardDialog(const QString &name, const QString &title, DataSet *rows,
                               QWidget *parent)
    : QDialog(parent), m_rows(rows)
{
    setObjectName(name);
    setWindowTitle(title);
    // Left only by "Kapat": no buttons in the title bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Sayfa = new QTabWidget(this);
    Sayfa->setObjectName(QStringLiteral("Sayfa"));
}

QPushButton *ListCardDialog::button(const QString &text, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QLabel *ListCardDialog::cardLabel(const QString &caption, int width, const char *color,
                                  QWidget *parent)
{
    auto *l = new QLabel(caption, parent);
    l->setMinimumWidth(width);
    // A null color leaves the label without a style sheet.
    if (color)
        l->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(color)));
    return l;
}

QWidget *ListCardDialog::listPage(const QList<GridColumn> &columns, QAbstractItemModel *model,
                                  const QStringList &captions, bool stretchAfter)
{
    auto *page = new QWidget(this);
    Grid = new DataGrid(page);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setColumns(columns);
    Grid->setModel(model);
    Grid->setFitColumnsToWidth(true);
    Grid->setHeaderHeight(23);
    Grid->setAlternateRowColor(QColor(0xEE, 0xF3, 0xFA));
    // Object names go by position: the first caption is btnEkle, the second btnDegistir, the third
    // btnSil; captions past three are ignored.
    static const char *const names[] = {"btnEkle", "btnDegistir", "btnSil"};
    auto *row = new QHBoxLayout;
    for (int i = 0; i < captions.size() && i < 3; ++i) {
        m_listButtons << button(captions[i], QLatin1String(names[i]), page);
        row->addWidget(m_listButtons.last());
    }
    // value gives null when fewer captions were passed, so a window with one caption has no
    // btnDegistir.
    btnEkle = m_listButtons.value(0);
    btnDegistir = m_listButtons.value(1);
    if (stretchAfter)
        row->addStretch();
    auto *v = new QVBoxLayout(page);
    v->addWidget(Grid, 1);
    v->addLayout(row);
    return page;
}

QHBoxLayout *ListCardDialog::saveRow(QWidget *page, QWidget *note)
{
    btnKaydet = button(QStringLiteral("Kaydet"), QStringLiteral("btnKaydet"), page);
    btnVazgec = button(QStringLiteral("Vazgeç"), QStringLiteral("btnVazgec"), page);
    auto *row = new QHBoxLayout;
    if (note)
        row->addWidget(note);
    row->addStretch();
    row->addWidget(btnKaydet);
    row->addWidget(btnVazgec);
    return row;
}

void ListCardDialog::setPages(QWidget *list, const QString &listCaption, QWidget *card,
                              const QString &cardCaption, const QSize &size)
{
    Sayfa->addTab(list, listCaption);
    Sayfa->addTab(card, cardCaption);
    btnKapat = button(QStringLiteral("Kapat"), QStringLiteral("btnKapat"), this);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnKapat);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Sayfa, 1);
    layout->addLayout(bottom);
    setFixedSize(size);
    EnterAsTab::install(this);
    // While a card is open the grid cannot move the dataset, so the row being edited stays
    // current; a negative row or the row already current is skipped.
    connect(Grid, &DataGrid::currentRowChanged, this, [this](int row) {
        if (!m_editing && row >= 0 && row != m_rows->currentRow())
            ErrorDisplay::guard([this, row] { m_rows->setCurrentRow(row); });
    });
}

void ListCardDialog::reopenRows()
{
    ErrorDisplay::guard([this] {
        // Closing first rereads a dataset that was left open, and fetchAll loads every row rather
        // than only the first ones.
        m_rows->close();
        m_rows->open();
        m_rows->fetchAll();
    });
}

void ListCardDialog::showEditing(bool on, const QList<QWidget *> &editors)
{
    m_editing = on;
    for (QWidget *w : editors)
        w->setEnabled(on);
    btnKaydet->setEnabled(on);
    btnVazgec->setEnabled(on);
    btnKapat->setEnabled(!on);
    for (QPushButton *b : std::as_const(m_listButtons))
        b->setEnabled(!on);
    // Tab 1 is the card and tab 0 the list, in the order setPages added them.
    Sayfa->setCurrentIndex(on ? 1 : 0);
    if (on && !editors.isEmpty())
        editors.first()->setFocus();
}

void ListCardDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Focus goes to the grid only when no card is open, so an open card keeps its editor focused.
    if (!m_editing)
        Grid->setFocus();
}
