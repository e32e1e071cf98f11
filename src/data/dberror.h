#pragma once

#include <QList>
#include <QString>
#include <stdexcept>

// The one error type of the database layer. An error raised by the engine
// keeps the engine's own text and every code of its status vector; the
// standard error display shows a Turkish sentence for its kind and the
// engine's text only as details. Errors the program raises itself carry a
// Turkish message and no codes.
class DbError : public std::runtime_error
{
public:
    // What a shop can be told about an engine error.
    enum class Kind {
        Other,                 // no plainer sentence than "could not be done"
        ValueTooLarge,         // numeric overflow, value out of range
        CharacterNotSupported, // a character the texts' character set lacks
        TextTooLong,           // string right truncation
        RecordInUse,           // deadlock, update or lock conflict
        DiskFull,              // the database file cannot be written
        ConnectionLost,        // network error, server or database shut down
        DatabaseRule,          // an exception the database's own rules raise, with its text
    };

    explicit DbError(const QString &message, long gdsCode = 0, int sqlCode = 0);
    // An error reported by the engine: its formatted text and the gds codes
    // of its status vector, in order.
    static DbError fromEngine(const QString &engineText, const QList<long> &codes, int sqlCode);
    // The same engine error with a Turkish line of the program's own before it
    // (which file could not be opened, ...).
    DbError withLead(const QString &lead) const;

    QString message() const { return m_message; }
    // The engine's own text; empty for the program's own errors.
    QString engineText() const { return m_engineText; }
    // The program's own line put before an engine error; empty when none.
    QString lead() const { return m_lead; }
    // Firebird's primary error code (isc_lock_conflict, ...), 0 when not from the engine.
    long gdsCode() const { return m_codes.isEmpty() ? 0 : m_codes.first(); }
    QList<long> codes() const { return m_codes; }
    bool hasCode(long code) const { return m_codes.contains(code); }
    int sqlCode() const { return m_sqlCode; }
    // A record another transaction has changed or locked (update conflict, deadlock).
    bool isLockConflict() const;

    Kind kind() const { return kindOf(m_codes); }
    static Kind kindOf(const QList<long> &codes);
    // The Turkish sentence the cashier reads for a kind.
    static QString kindText(Kind kind);
    // For DatabaseRule: the message the rule was declared with.
    QString ruleMessage() const;

private:
    QString m_message;
    QString m_engineText;
    QString m_lead;
    QList<long> m_codes;
    int m_sqlCode;
};
