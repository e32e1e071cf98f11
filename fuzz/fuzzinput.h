#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace FuzzInput {

// The fuzzer's bytes as a byte array (copied, so reads past the end are caught).
QByteArray bytes(const uint8_t *data, size_t size);

// Writes the bytes to a file of this process's own temporary folder, for
// readers that take a path; returns the file's path.
QString toFile(const uint8_t *data, size_t size, const QString &suffix);

} // namespace FuzzInput
