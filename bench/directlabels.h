#pragma once

// Labels drawn straight with QPainter into a PDF, as label template 1 lays
// them out (40 x 30 mm: name, barcode, price): the floor the report engine's
// labels are measured against.
#include "barcodesymbol.h"
#include "reportvalues.h"

#include <QAbstractItemModel>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

inline QFont fontPt(double pt, bool bold = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(pt);
    f.setBold(bold);
    return f;
}

// The model's columns: STOK_ADI, BARKOD, SATIS_FIYAT, BIRIM, BASIM_ADEDI.
inline void directLabels(const QString &path, QAbstractItemModel *m)
{
    QPdfWriter w(path);
    w.setResolution(600);
    w.setPageLayout(QPageLayout(QPageSize(QSizeF(40, 30), QPageSize::Millimeter),
                                QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter p(&w);
    const double k = 600 / 25.4;
    p.scale(k, k);
    bool first = true;
    const QFont name = fontPt(8, true), price = fontPt(13, true);
    for (int r = 0; r < m->rowCount(); ++r) {
        auto v = [&](int c) { return m->data(m->index(r, c), Qt::EditRole); };
        const BarcodeSymbol code = BarcodeSymbol::make(BarcodeSymbol::Type::Auto, v(1).toString());
        for (int c = 0; c < v(4).toInt(); ++c) {
            if (!first)
                w.newPage();
            first = false;
            p.setFont(name);
            p.drawText(QRectF(1.5, 1.5, 37, 6.7), Qt::AlignHCenter | Qt::TextWordWrap,
                       v(0).toString());
            code.paintAtModule(&p, QRectF(1.5, 8.2, 37, 14.9), 0.25, 0.25, true);
            p.setFont(price);
            p.drawText(QRectF(1.5, 23.1, 37, 5.4), Qt::AlignCenter,
                       ReportValues::moneyText(v(2).toDouble()) + " TL");
        }
    }
}
