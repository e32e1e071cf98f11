/*
 * Hashes passwords with libsodium's crypto_pwhash_str at its interactive cost limits and checks
 * typed passwords against the stored value, initialising libsodium once before either.
 */
#include "passwordhash.h"

#include "dberror.h"

#include <sodium.h>

static void ensureSodium()
{
    // sodium_init returns 0 on first success and 1 when already set up, so any non-negative result
    // counts; the static makes it run only once.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw DbError(QStringLiteral("Şifreleme kütüphanesi başlatılamadı."));
}

namespace PasswordHash {

QString hash(const QString &password)
{
    ensureSodium();
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.constData(), quint64(pw.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw DbError(QStringLiteral("Şifre saklanamadı: bellek yetersiz."));
    // The hash string is ASCII and NUL-terminated within crypto_pwhash_STRBYTES.
    return QString::fromLatin1(out);
}

bool isHash(const QString &stored)
{
    return stored.startsWith(QLatin1String("$argon2"));
}

bool verify(const QString &stored, const QString &typed)
{
    if (!isHash(stored))
        return stored == typed;
    ensureSodium();
    const QByteArray h = stored.toLatin1();
    const QByteArray pw = typed.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), pw.constData(), quint64(pw.size())) == 0;
}

} // namespace PasswordHash
