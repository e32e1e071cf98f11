/*
 * LoginCode packs the low byte of each character into 6-bit groups written as characters of its
 * alphabet, and unscramble reverses this. RememberedPassword encrypts the UTF-8 password with
 * libsodium's secretbox under a random key kept in a per-user file. It lays out the nonce followed
 * by the sealed bytes, turns those bytes into a text of codes 0..255 and scrambles it. decode
 * takes the same path backwards and answers an empty text whenever a step fails.
 */
#include "logincode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sodium.h>

namespace LoginCode {

QString alphabet()
{
    return QStringLiteral("Q8Y2sE79ZVHUuJo5wRTplCbdv6WNhKXMPAIjDfgSc4Le0zFn3O1xaBytr_kqiGm-");
}

// Bits collect in acc, and each full 6-bit group, highest first, picks a character: "A" (65) gives
// index 16 and leaves 2 bits over.
QString scramble(const QString &text)
{
    const QString abc = alphabet();
    QString out;
    quint32 acc = 0;
    int bits = 0;
    for (const QChar c : text) {
        // Characters above 255 keep their low byte; such passwords are still
        // typed at login, they just do not come back from the file intact.
        acc = acc * 256 + (c.unicode() & 0xFF);
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out += abc.at(int(acc >> bits));
            acc &= (1u << bits) - 1;
        }
    }
    // Leftover bits are shifted up and filled with zeros: the 2 bits left from "A" give index 1 <<
    // 4 = 16. One byte therefore becomes two characters, and three bytes become four.
    if (bits > 0)
        out += abc.at(int(acc << (6 - bits)));
    return out;
}

// Each character adds 6 bits, and a byte comes out whenever 8 have collected; the zero fill at the
// end never reaches 8 and is dropped. Indices 16, 16 give 1040, whose top 8 of 12 bits are 65,
// "A".
QString unscramble(const QString &text)
{
    const QString abc = alphabet();
    QString out;
    quint32 acc = 0;
    int bits = 0;
    for (const QChar c : text) {
        const int pos = int(abc.indexOf(c));
        if (pos < 0)
            break;
        acc = acc * 64 + quint32(pos);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += QChar((acc >> bits) % 256);
            acc &= (1u << bits) - 1;
        }
    }
    return out;
}

} // namespace LoginCode

namespace RememberedPassword {

static QString g_keyFileOverride;

QString keyFile()
{
    // A path set by tests wins over the per-user location.
    if (!g_keyFileOverride.isEmpty())
        return g_keyFileOverride;
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return dir + QStringLiteral("/KovisaNolvar/acilis.key");
}

void setKeyFileForTests(const QString &path) { g_keyFileOverride = path; }

// Returns the key, or an empty array when libsodium cannot start, when the file is missing or has
// the wrong length and create is false, or when a new file cannot be written.
static QByteArray loadKey(bool create)
{
    if (sodium_init() < 0)
        return {};
    QFile f(keyFile());
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray key = f.readAll();
        // A file of any other length counts as no key; when create is true it is replaced by a new
        // one.
        if (key.size() == crypto_secretbox_KEYBYTES)
            return key;
        f.close();
    }
    if (!create)
        return {};
    QDir().mkpath(QFileInfo(keyFile()).absolutePath());
    QByteArray key(crypto_secretbox_KEYBYTES, '\0');
    crypto_secretbox_keygen(reinterpret_cast<unsigned char *>(key.data()));
    QFile out(keyFile());
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    // Only the owner may read and write the file, so other users of the computer cannot read the
    // key.
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    out.write(key);
    out.close();
    return key;
}

// Bytes to a text of codes 0..255, which the scrambler carries unchanged.
static QString bytesAsText(const QByteArray &b)
{
    QString s;
    s.reserve(b.size());
    for (const char c : b)
        s += QChar(uchar(c));
    return s;
}

static QByteArray textAsBytes(const QString &s)
{
    QByteArray b;
    b.reserve(s.size());
    for (const QChar c : s)
        b += char(c.unicode() & 0xFF);
    return b;
}

QString encode(const QString &password)
{
    if (password.isEmpty())
        return QString();
    const QByteArray key = loadKey(true);
    if (key.isEmpty())
        return QString();
    const QByteArray plain = password.toUtf8();
    // The box holds the nonce followed by the MAC and the ciphertext, so its size is the two
    // overheads plus the plain length.
    QByteArray box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), '\0');
    auto *nonce = reinterpret_cast<unsigned char *>(box.data());
    // Each encode draws a new random nonce, so the stored text differs every time, even for the
    // same password.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(plain.constData()),
                          quint64(plain.size()), nonce,
                          reinterpret_cast<const unsigned char *>(key.constData()));
    return LoginCode::scramble(bytesAsText(box));
}

QString decode(const QString &stored)
{
    if (stored.isEmpty())
        return QString();
    // decode never creates a key: with no key file there is nothing to decrypt with, and the
    // answer is empty.
    const QByteArray key = loadKey(false);
    const QByteArray box = textAsBytes(LoginCode::unscramble(stored));
    const int overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    if (key.isEmpty() || box.size() < overhead)
        return QString();
    QByteArray plain(box.size() - overhead, '\0');
    const auto *nonce = reinterpret_cast<const unsigned char *>(box.constData());
    // The MAC check fails for a wrong key or altered text, and the answer is then empty.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()),
                                   nonce + crypto_secretbox_NONCEBYTES,
                                   quint64(box.size() - crypto_secretbox_NONCEBYTES), nonce,
                                   reinterpret_cast<const unsigned char *>(key.constData()))
        != 0)
        return QString();
    return QString::fromUtf8(plain);
}

} // namespace RememberedPassword
