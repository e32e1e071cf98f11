/*
 * Builds and sorts the database layer's errors. fromEngine keeps the engine's text and every gds
 * code, and withLead puts a line of the program's own before that text while keeping the codes.
 * kindOf maps the codes to a Kind, and kindText gives that Kind's Turkish sentence. kind() and
 * isLockConflict() are worked out from the stored codes on each call, so a copy made by withLead
 * is classified exactly like the error it came from. ruleMessage picks the declared message out of
 * the engine text of an exception raised by a database rule.
 */
#include "dberror.h"

#include <ibase.h>

#include <QStringList>

#include <initializer_list>

// A gdsCode of 0 stores no code, so gdsCode() then returns 0 and kind() returns Other, since
// kindOf finds nothing in an empty list.
DbError::DbError(const QString &message, long gdsCode, int sqlCode)
    : std::runtime_error(message.toUtf8().toStdString()),
      m_message(message),
      m_sqlCode(sqlCode)
{
    if (gdsCode != 0)
        m_codes.append(gdsCode);
}

DbError DbError::fromEngine(const QString &engineText, const QList<long> &codes, int sqlCode)
{
    // Built with code 0 so the constructor appends nothing; the whole code list is set next, in
    // the order the engine gave.
    DbError e(engineText, 0, sqlCode);
    e.m_engineText = engineText;
    e.m_codes = codes;
    return e;
}

DbError DbError::withLead(const QString &lead) const
{
    // The message is the lead, a line break, then the engine text. Calling withLead again replaces
    // the lead rather than stacking a second one, because the engine text follows it, not the
    // earlier message.
    DbError e(lead + QLatin1Char('\n') + m_engineText, 0, m_sqlCode);
    e.m_engineText = m_engineText;
    e.m_lead = lead;
    e.m_codes = m_codes;
    return e;
}

bool DbError::isLockConflict() const
{
    return kind() == Kind::RecordInUse;
}

namespace {

bool anyOf(const QList<long> &codes, std::initializer_list<long> wanted)
{
    for (const long c : wanted) {
        if (codes.contains(c))
            return true;
    }
    return false;
}

} // namespace

// The order of the checks decides the kind when codes from several groups appear. A vector holding
// both isc_arith_except and isc_string_truncation gives TextTooLong, because truncation is tested
// first. A rule exception wins over every other group.
DbError::Kind DbError::kindOf(const QList<long> &codes)
{
    // An exception raised by a trigger or procedure carries its own text.
    if (anyOf(codes, {isc_except, isc_except2}))
        return Kind::DatabaseRule;
    // The engine reports "arithmetic exception, numeric overflow, or string
    // truncation" first for all three; the codes after it tell them apart.
    if (anyOf(codes, {isc_transliteration_failed}))
        return Kind::CharacterNotSupported;
    if (anyOf(codes, {isc_string_truncation, isc_trunc_limits}))
        return Kind::TextTooLong;
    if (anyOf(codes, {isc_arith_except, isc_numeric_out_of_range,
                      isc_exception_integer_overflow, isc_exception_float_overflow}))
        return Kind::ValueTooLarge;
    if (anyOf(codes, {isc_deadlock, isc_update_conflict, isc_lock_conflict, isc_lock_timeout,
                      isc_concurrent_transaction}))
        return Kind::RecordInUse;
    if (anyOf(codes, {isc_io_write_err, isc_io_create_err, isc_read_only_database,
                      isc_io_32bit_exceeded_err}))
        return Kind::DiskFull;
    if (anyOf(codes, {isc_network_error, isc_net_read_err, isc_net_write_err, isc_conn_lost,
                      isc_lost_db_connection, isc_shutdown, isc_att_shutdown,
                      isc_net_server_shutdown}))
        return Kind::ConnectionLost;
    return Kind::Other;
}

QString DbError::kindText(Kind kind)
{
    switch (kind) {
    case Kind::ValueTooLarge:
        return QStringLiteral("Girilen değer çok büyük; bu alana sığmıyor. "
                              "Daha küçük bir değer girin.");
    case Kind::CharacterNotSupported:
        return QStringLiteral("Yazılan metinde desteklenmeyen bir karakter var. "
                              "Bu karakteri çıkarıp yeniden deneyin.");
    case Kind::TextTooLong:
        return QStringLiteral("Yazılan metin çok uzun; bu alana sığmıyor. "
                              "Metni kısaltıp yeniden deneyin.");
    case Kind::RecordInUse:
        return QStringLiteral("Bu kayıt şu anda başka bir bilgisayarda değiştiriliyor. "
                              "Biraz sonra yeniden deneyin.");
    case Kind::DiskFull:
        return QStringLiteral("Veritabanına yazılamadı: disk dolu ya da yazmaya kapalı. "
                              "Disk alanını ve yazma iznini denetleyin.");
    case Kind::ConnectionLost:
        return QStringLiteral("Veritabanı bağlantısı koptu. Sunucuyu ve ağ bağlantısını "
                              "denetleyip işlemi yeniden deneyin; bağlantı yeniden kurulur.");
    case Kind::DatabaseRule:
    case Kind::Other:
        break;
    }
    // DatabaseRule and Other both fall through to this general sentence.
    return QStringLiteral("Veritabanı işlemi yapılamadı.");
}

QString DbError::ruleMessage() const
{
    // The engine writes "exception N", the exception's name and its message
    // on lines of their own, then where it was raised.
    const QStringList lines = m_engineText.split(QLatin1Char('\n'));
    // With fewer than three lines there is no message line to pick, so the whole engine text is
    // returned.
    if (lines.size() < 3)
        return m_engineText;
    QString text = lines.at(2).trimmed();
    // For example, a third line "-Not enough stock" gives "Not enough stock". A third line that is
    // empty after trimming falls back to the whole text.
    if (text.startsWith(QLatin1Char('-')))
        text.remove(0, 1);
    return text.isEmpty() ? m_engineText : text;
}
