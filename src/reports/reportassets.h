#pragma once

#include "barcodesymbol.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>

// Barcodes and pictures met while filling a template; the laid-out text
// refers to them as "barkod:<n>" and "resim:<n>".
struct ReportAssets
{
    QList<BarcodeSymbol> barcodes;
    QList<QImage> images;
    QList<QByteArray> blobs; // binary field values, written in the text as "blob:<n>"
    QString templateFolder;  // relative picture file names are read from here
    QHash<QString, int> fileImages; // picture files already read, by name

    // Registers a binary value; returns its "blob:<n>" reference.
    QString addBlob(const QByteArray &data);
    // A picture from a "blob:<n>" reference or a file name; -1 when none.
    int imageFrom(const QString &reference);
};
