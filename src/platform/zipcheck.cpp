#include "zipcheck.h"

#include <QFile>

namespace {

quint32 le32(const QByteArray &b, qsizetype at)
{
    if (at < 0 || at + 4 > b.size())
        return 0;
    const auto *p = reinterpret_cast<const uchar *>(b.constData() + at);
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

quint16 le16(const QByteArray &b, qsizetype at)
{
    if (at < 0 || at + 2 > b.size())
        return 0;
    const auto *p = reinterpret_cast<const uchar *>(b.constData() + at);
    return quint16(p[0] | p[1] << 8);
}

const QByteArray kEnd("PK\x05\x06", 4);
const QByteArray kEntry("PK\x01\x02", 4);
const QByteArray kLocal("PK\x03\x04", 4);

QString damaged()
{
    return QStringLiteral("Dosya bozuk: çalışma kitabının içindekiler listesi okunamıyor.");
}

} // namespace

namespace ZipCheck {

bool sizesFit(const QString &path, QString *why)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("Dosya açılamadı.");
        return false;
    }
    // The end record sits in the last 22 bytes plus a comment of up to 64 KB.
    const qint64 size = f.size();
    const qint64 tailStart = qMax<qint64>(0, size - (22 + 65535));
    f.seek(tailStart);
    const QByteArray tail = f.read(size - tailStart);
    const qsizetype end = tail.lastIndexOf(kEnd);
    if (end < 0 || end + 22 > tail.size()) {
        *why = damaged();
        return false;
    }
    // One archive on one disk: the members counted on this disk and in all
    // are the same number, and libraries read either.
    const int entries = le16(tail, end + 10);
    const qint64 dirSize = le32(tail, end + 12);
    const qint64 dirStart = le32(tail, end + 16);
    const bool oneDisk = le16(tail, end + 4) == 0 && le16(tail, end + 6) == 0
        && le16(tail, end + 8) == entries;
    if (!oneDisk || dirStart + dirSize > size) {
        *why = damaged();
        return false;
    }
    f.seek(dirStart);
    const QByteArray dir = f.read(dirSize);
    qint64 total = 0;
    qsizetype at = 0;
    for (int i = 0; i < entries; ++i) {
        if (dir.mid(at, 4) != kEntry) {
            *why = damaged();
            return false;
        }
        qint64 claimed = le32(dir, at + 24);
        // The member's own header may claim other sizes; the larger counts.
        // Packed, no member can be larger than the archive.
        const qint64 local = le32(dir, at + 42);
        const int nameLength = le16(dir, at + 28);
        f.seek(local);
        const QByteArray head = f.read(30 + nameLength);
        // The member's own header names it as the directory does; where they
        // differ, a library may find the data by one and size it by the other.
        const bool sameName = le16(head, 26) == nameLength
            && head.mid(30) == dir.mid(at + 46, nameLength);
        if (!head.startsWith(kLocal) || !sameName || le32(dir, at + 20) > size
            || le32(head, 18) > size) {
            *why = damaged();
            return false;
        }
        claimed = qMax<qint64>(claimed, le32(head, 22));
        // 0xFFFFFFFF stands for a size kept elsewhere (zip64): far too big here.
        if (claimed > kMemberLimit || (total += claimed) > kTotalLimit) {
            *why = QStringLiteral("Çalışma kitabı açıldığında çok büyük olacak; "
                                  "dosya bozuk olabilir.");
            return false;
        }
        at += 46 + le16(dir, at + 28) + le16(dir, at + 30) + le16(dir, at + 32);
    }
    return true;
}

} // namespace ZipCheck
