#pragma once

#include <QString>

// A look at a zip archive's directory before a library unpacks it: the
// libraries take the sizes the archive claims and set that much memory
// aside, so a small damaged file could ask for gigabytes.
namespace ZipCheck {

// The most one member may claim when unpacked, and all members together.
constexpr qint64 kMemberLimit = 256LL * 1024 * 1024;
constexpr qint64 kTotalLimit = 512LL * 1024 * 1024;

// True when every member's claimed sizes (in the central directory and in its
// own header) keep within the limits and within the archive; false with a
// Turkish reason when one does not or the directory cannot be read.
bool sizesFit(const QString &path, QString *why);

} // namespace ZipCheck
