/*
 * Collects the pictures a filled template refers to. Binary values are kept as numbered blobs.
 * imageFrom turns a blob reference or file name into an index into images.
 */
#include "reportassets.h"

#include <QDir>
#include <QFileInfo>

QString ReportAssets::addBlob(const QByteArray &data)
{
    blobs << data;
    // The number is the blob's position, so the first blob is "blob:0".
    return QStringLiteral("blob:%1").arg(blobs.size() - 1);
}

int ReportAssets::imageFrom(const QString &reference)
{
    const QString ref = reference.trimmed();
    if (ref.isEmpty())
        return -1;
    QImage image;
    if (ref.startsWith(QLatin1String("blob:"))) {
        bool ok = false;
        const int n = ref.mid(5).toInt(&ok);
        if (!ok || n < 0 || n >= blobs.size())
            return -1;
        image = QImage::fromData(blobs.at(n));
    } else {
        const auto known = fileImages.constFind(ref);
        if (known != fileImages.constEnd())
            return known.value();
        const QString path = QFileInfo(ref).isAbsolute() ? ref
                                                         : QDir(templateFolder).filePath(ref);
        image = QImage(path);
        // Failed reads are also cached, as -1, so a missing file is not read again. Blob images
        // are not cached, and each call appends a new copy.
        fileImages.insert(ref, image.isNull() ? -1 : int(images.size()));
    }
    if (image.isNull())
        return -1;
    images << image;
    return int(images.size() - 1);
}
