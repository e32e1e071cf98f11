#pragma once

#include <QString>

// Salted password hashes for KULLANICI.SIFRE (libsodium's Argon2id string
// format, which carries its own salt and parameters).
namespace PasswordHash {

QString hash(const QString &password);
// True when the stored value is a hash made by hash().
bool isHash(const QString &stored);
// Checks a typed password against a stored hash. A stored value that is not
// a hash (an older database keeping passwords as typed) is compared exactly.
bool verify(const QString &stored, const QString &typed);

} // namespace PasswordHash
