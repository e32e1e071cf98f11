#pragma once

#include <QByteArray>
#include <QString>

// The login code: a reversible 6-bit scrambler for the remembered password in
// "Acilis.ini", over the program's own 64-character alphabet. No padding.
namespace LoginCode {

QString alphabet();
QString scramble(const QString &text);
// Stops at the first character outside the alphabet, keeping what was decoded.
QString unscramble(const QString &text);

} // namespace LoginCode

// The remembered password as stored: encrypted with a key that only the
// current user can read (kept outside the program folder), then scrambled,
// so the INI file keeps its form while the password cannot be read back
// from it alone.
namespace RememberedPassword {

// The key file's path; tests point it elsewhere.
QString keyFile();
void setKeyFileForTests(const QString &path);

QString encode(const QString &password);
// An empty text for anything that does not decrypt with the key.
QString decode(const QString &stored);

} // namespace RememberedPassword
