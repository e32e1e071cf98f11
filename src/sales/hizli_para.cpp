/*
 * Edits the payment screen's quick-cash buttons in a two-column table and stores them. The
 * constructor fills the table from QuickCash::read(). addKey, removeKey and showStandard change
 * only the table, so nothing is stored until save() runs. save() commits any open cell editor and
 * has amounts() turn the rows into a list. It then lets QuickCash::problem judge the whole list,
 * writes it and accepts; each failure shows a message and keeps the dialog open. An
 * application-wide event filter, installed in the constructor and removed in the destructor, maps
 * F2 and F3 to save and cancel for any widget in this window.
 */
#include "hizli_para.h"

#include "formats.h"
#include "keybutton.h"
#include "msg.h"
#include "quickcash.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Column indexes shared by showAmounts, addKey and amounts, so the caption is always in column 0
// and the amount in column 1.
constexpr int CaptionColumn = 0;
constexpr int AmountColumn = 1;
} // namespace

TFrm_Hizli_Para::TFrm_Hizli_Para(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Hizli_Para"));
    setWindowTitle(QStringLiteral("Hızlı Para Tuşları"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    Grid = new QTableWidget(0, 2, this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setHorizontalHeaderLabels({QStringLiteral("Başlık"), QStringLiteral("Tutar (TL)")});
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    Grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // With every edit trigger, typing into a cell starts editing it at once. F2 never reaches the
    // grid as an edit key, because the event filter takes it for saving.
    Grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    Grid->setTabKeyNavigation(true);

    btnEkle = new QPushButton(QStringLiteral("Tuş Ekle"), this);
    btnEkle->setObjectName(QStringLiteral("btnEkle"));
    btnSil = new QPushButton(QStringLiteral("Tuş Sil"), this);
    btnSil->setObjectName(QStringLiteral("btnSil"));
    btnStandart = new QPushButton(QStringLiteral("Standart Tuşlar"), this);
    btnStandart->setObjectName(QStringLiteral("btnStandart"));
    btnKaydet = new KeyButton(QStringLiteral("Kaydet"), QStringLiteral("(F2)"), this);
    btnKaydet->setObjectName(QStringLiteral("btnKaydet"));
    btnIptal = new KeyButton(QStringLiteral("İptal"), QStringLiteral("(F3)"), this);
    btnIptal->setObjectName(QStringLiteral("btnIptal"));
    auto *side = new QVBoxLayout;
    // The side buttons take no focus, so a click leaves the cursor in the grid. Without
    // autoDefault, Enter in a cell is not turned into a click.
    for (QPushButton *b : {btnEkle, btnSil, btnStandart}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        side->addWidget(b);
    }
    side->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(Grid, 1);
    top->addLayout(side);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    for (KeyButton *b : {btnKaydet, btnIptal}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        bottom->addWidget(b);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
    resize(420, 460);

    connect(btnEkle, &QPushButton::clicked, this, &TFrm_Hizli_Para::addKey);
    connect(btnSil, &QPushButton::clicked, this, &TFrm_Hizli_Para::removeKey);
    connect(btnStandart, &QPushButton::clicked, this, &TFrm_Hizli_Para::showStandard);
    connect(btnKaydet, &QPushButton::clicked, this, &TFrm_Hizli_Para::save);
    connect(btnIptal, &QPushButton::clicked, this, &QDialog::reject);

    // The stored list is the starting content; edits stay in the table until save() writes them.
    showAmounts(QuickCash::read());
    Grid->setFocus();
    // Installed on the whole application so F2/F3 are seen before the focused widget handles them,
    // including an open cell editor; eventFilter limits this to widgets in this window.
    qApp->installEventFilter(this);
}

TFrm_Hizli_Para::~TFrm_Hizli_Para()
{
    // Removed so the application no longer calls into a destroyed dialog.
    qApp->removeEventFilter(this);
}

void TFrm_Hizli_Para::showAmounts(const QList<QuickCashAmount> &amounts)
{
    // Clearing first makes this a replacement: showStandard discards the rows already in the table
    // instead of appending to them.
    Grid->setRowCount(0);
    for (const QuickCashAmount &a : amounts) {
        const int row = Grid->rowCount();
        Grid->insertRow(row);
        Grid->setItem(row, CaptionColumn, new QTableWidgetItem(a.caption));
        // Amounts are shown with two decimals; this is the text amounts() later parses back
        // through QuickCash::parseAmount.
        auto *amount = new QTableWidgetItem(NumberFormat::formatNumber(a.amount, 2));
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Grid->setItem(row, AmountColumn, amount);
    }
    // An empty list leaves no current cell, which removeKey checks for.
    if (Grid->rowCount() > 0)
        Grid->setCurrentCell(0, CaptionColumn);
}

void TFrm_Hizli_Para::addKey()
{
    const int row = Grid->rowCount();
    Grid->insertRow(row);
    // Both cells get items now; editItem below needs the caption's item to open its editor.
    Grid->setItem(row, CaptionColumn, new QTableWidgetItem);
    auto *amount = new QTableWidgetItem;
    amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Grid->setItem(row, AmountColumn, amount);
    Grid->setFocus();
    Grid->setCurrentCell(row, CaptionColumn);
    Grid->editItem(Grid->item(row, CaptionColumn));
}

void TFrm_Hizli_Para::removeKey()
{
    // currentRow() is -1 when there is no current cell, e.g. with an empty list; then nothing
    // happens.
    const int row = Grid->currentRow();
    if (row < 0)
        return;
    // The row leaves the table only; the stored list changes on save.
    Grid->removeRow(row);
    Grid->setFocus();
}

void TFrm_Hizli_Para::showStandard()
{
    showAmounts(PaymentMath::standardAmounts());
    Grid->setFocus();
}

std::optional<QList<QuickCashAmount>> TFrm_Hizli_Para::amounts()
{
    QList<QuickCashAmount> list;
    for (int row = 0; row < Grid->rowCount(); ++row) {
        const QTableWidgetItem *caption = Grid->item(row, CaptionColumn);
        const QTableWidgetItem *amount = Grid->item(row, AmountColumn);
        const QString captionText = caption ? caption->text().trimmed() : QString();
        const QString amountText = amount ? amount->text().trimmed() : QString();
        // Only a row with both cells blank is skipped. A row with a caption and no amount goes to
        // parseAmount with empty text and is judged there.
        if (captionText.isEmpty() && amountText.isEmpty())
            continue; // a row added and left empty
        const std::optional<double> value = QuickCash::parseAmount(amountText);
        if (!value) {
            // The row number is 1-based: a bad amount in the third row is reported as "3. satırın
            // ...". That cell then becomes current so it can be corrected.
            Msg::warning(QStringLiteral("%1. satırın tutarı \"%2\" bir sayı değil.")
                             .arg(row + 1)
                             .arg(amountText));
            Grid->setFocus();
            Grid->setCurrentCell(row, AmountColumn);
            return std::nullopt;
        }
        // The caption may be empty here as long as the amount parses; judging the list as a whole
        // is left to QuickCash::problem in save().
        list.append({captionText, *value});
    }
    return list;
}

bool TFrm_Hizli_Para::save()
{
    // A cell still being edited gives its text first: leaving the current
    // cell commits its editor.
    const QModelIndex current = Grid->currentIndex();
    Grid->setCurrentIndex(QModelIndex());
    Grid->setCurrentIndex(current);
    const std::optional<QList<QuickCashAmount>> list = amounts();
    if (!list)
        return false;
    // Nothing has been written yet, so after this message the stored keys stay as they were.
    if (const std::optional<QString> why = QuickCash::problem(*list)) {
        Msg::warning(*why + QStringLiteral(" Tuşlar kaydedilmedi."));
        Grid->setFocus();
        return false;
    }
    // The message names the ini file that could not be written, and the edits stay in the table.
    if (!QuickCash::write(*list)) {
        Msg::warning(QStringLiteral("Tuşlar kaydedilemedi: %1").arg(QuickCash::iniPath()));
        return false;
    }
    // exec() returns Accepted only when the keys were written.
    accept();
    return true;
}

bool TFrm_Hizli_Para::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this) {
        auto *ke = static_cast<QKeyEvent *>(event);
        // Exactly no modifiers, so Shift+F2 or Ctrl+F3 are not taken. Returning true keeps the key
        // from the focused widget.
        if (ke->modifiers() == Qt::NoModifier && ke->key() == Qt::Key_F2) {
            save();
            return true;
        }
        if (ke->modifiers() == Qt::NoModifier && ke->key() == Qt::Key_F3) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
