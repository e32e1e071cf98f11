#pragma once

#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <QStringList>

// Paper and layout of one template, read from the lines above its "---"
// line. Lengths are millimetres.
struct PageSetup
{
    QString paperName = QStringLiteral("A4"); // empty for a custom size
    QSizeF paperMm{210.0, 297.0};             // as written (portrait for named sizes)
    bool landscape = false;
    // Receipt roll: the page is paperMm.width() wide and as long as its content.
    bool roll = false;
    QMarginsF marginsMm{10.0, 10.0, 10.0, 10.0};

    // Label stock: columns x rows of labels on each page (0 = not a label template).
    int labelColumns = 0;
    int labelRows = 0;
    QSizeF labelSizeMm;   // empty: the page's printable area divided by the grid
    QSizeF labelGapMm{0.0, 0.0};
    double labelPaddingMm = 1.5;
    QString labelDataset = QStringLiteral("FR_FU");
    QString copiesField = QStringLiteral("BASIM_ADEDI");
    bool labelOutline = false;

    bool pageNumbers = false;
    QString title;

    bool isLabels() const { return labelColumns > 0 && labelRows > 0; }
    // The page as printed, landscape applied (its height is the minimum
    // for a roll; the content decides the rest).
    QSizeF pageSizeMm() const;
    QSizeF contentSizeMm() const;
    // The size of one label cell.
    QSizeF labelCellMm() const;

    // Applies one "key: value" line; returns an error text (Turkish) when the
    // key or value is not understood, leaving the setup unchanged.
    QString apply(const QString &key, const QString &value);
};
