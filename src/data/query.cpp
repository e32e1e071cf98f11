/*
 * Runs SQL on a Firebird connection through the OO API with named parameters and returns rows as
 * QVariants. setSql splits the text into distinct parameter names and per-placeholder positions.
 * prepare then prepares the positional text lazily on the transaction's attachment and records
 * each output column's layout. exec describes each value by its Qt type, fills an input message,
 * and either opens a cursor or executes; next and readRow decode the output buffer into m_row.
 * Each Query registers as a cursor owner of its Transaction, whose callbacks close the cursor when
 * the transaction ends and free or forget handles when the connection closes or drops.
 */
#include "query.h"

#include "database.h"
#include "dberror.h"
#include "fbapi.h"
#include "sqlparams.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>
#include <cstring>

using namespace Firebird;

namespace {

// These are Firebird character set ids: OCTETS columns are read as bytes and every other column as
// UTF-8 text.
constexpr unsigned kCharsetOctets = 1;
constexpr unsigned kCharsetUtf8 = 4;

// One output column as prepare read it from the metadata: its type with the nullable bit cleared,
// and where its value and its null flag lie in outBuf.
struct OutField
{
    QString name;
    unsigned type = 0;
    int subType = 0;
    int scale = 0;
    unsigned charset = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
    unsigned length = 0;
};

double pow10(int n)
{
    // The table gives exact powers for the usual fixed-point scales; other exponents fall back to
    // std::pow.
    static const double table[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9,
                                   1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
    return (n >= 0 && n <= 18) ? table[n] : std::pow(10.0, n);
}

QDate decodeDate(ISC_DATE d)
{
    unsigned y = 0, m = 0, day = 0;
    fbapi::util()->decodeDate(d, &y, &m, &day);
    return QDate(int(y), int(m), int(day));
}

QTime decodeTime(ISC_TIME t)
{
    unsigned h = 0, m = 0, s = 0, frac = 0;
    fbapi::util()->decodeTime(t, &h, &m, &s, &frac);
    // The engine counts time fractions in tenths of a millisecond, so 5678 becomes 567 ms and the
    // last digit is dropped.
    return QTime(int(h), int(m), int(s), int(frac / 10));
}

ISC_DATE encodeDate(const QDate &d)
{
    return fbapi::util()->encodeDate(unsigned(d.year()), unsigned(d.month()), unsigned(d.day()));
}

ISC_TIME encodeTime(const QTime &t)
{
    // Milliseconds go back as tenths: 567 ms is stored as 5670.
    return fbapi::util()->encodeTime(unsigned(t.hour()), unsigned(t.minute()),
                                     unsigned(t.second()), unsigned(t.msec()) * 10);
}

} // namespace

struct Query::Impl
{
    IStatement *stmt = nullptr;
    IResultSet *rs = nullptr;
    // Kept as the server described it; exec builds a separate message from it on each run.
    IMessageMetadata *inMeta = nullptr;   // as the server described the parameters
    IMessageMetadata *outMeta = nullptr;
    unsigned type = 0;
    QVector<OutField> fields;
    // outBuf is the output message that fetchNext and execute fill; inBuf is rebuilt on every
    // exec.
    QByteArray outBuf;
    QByteArray inBuf;
    // Maps upper-cased column names to the first column index with that name.
    QHash<QString, int> fieldByName;

    // Frees the client's side only: for handles of a dropped connection.
    void releaseHandles()
    {
        // No server call is made: release only drops the client objects, which is all a dead
        // connection allows.
        auto drop = [](auto *&handle) {
            if (handle)
                handle->release();
            handle = nullptr;
        };
        drop(rs);
        drop(stmt);
        drop(inMeta);
        drop(outMeta);
        fields.clear();
        fieldByName.clear();
    }

    void releaseAll()
    {
        // Closes the cursor and frees the statement on the server. If either call throws, the
        // client object is still released and the pointer cleared.
        if (rs) {
            try {
                fbapi::call([&](ThrowStatusWrapper &st) { rs->close(&st); });
                rs = nullptr;
            } catch (...) {
                rs->release();
                rs = nullptr;
            }
        }
        if (stmt) {
            try {
                fbapi::call([&](ThrowStatusWrapper &st) { stmt->free(&st); });
                stmt = nullptr;
            } catch (...) {
                stmt->release();
                stmt = nullptr;
            }
        }
        if (inMeta) {
            inMeta->release();
            inMeta = nullptr;
        }
        if (outMeta) {
            outMeta->release();
            outMeta = nullptr;
        }
        fields.clear();
        fieldByName.clear();
    }
};

Query::Query(Transaction *transaction, const QString &sql) : d(std::make_unique<Impl>())
{
    setTransaction(transaction);
    if (!sql.isEmpty())
        setSql(sql);
}

Query::~Query()
{
    // Server handles go first, while the transaction is still known and can say whether the
    // connection is broken.
    unprepare();
    if (m_tr)
        m_tr->removeCursorOwner(this);
}

void Query::setTransaction(Transaction *transaction)
{
    // A different transaction means the prepared statement and cursor belong to the old one, so
    // they are dropped before the owners are switched.
    if (m_tr == transaction)
        return;
    unprepare();
    if (m_tr)
        m_tr->removeCursorOwner(this);
    m_tr = transaction;
    if (m_tr)
        m_tr->addCursorOwner(this);
}

void Query::setSql(const QString &sql)
{
    // The parameter values are kept as well, since only the cursor is closed.
    if (sql == m_sql && d->stmt) {
        // The same text again: keep the prepared statement, drop the cursor.
        close();
        return;
    }
    unprepare();
    m_sql = sql;
    const ParsedSql parsed = parseNamedParameters(sql);
    QStringList distinct;
    QVector<int> positions;
    // Names X, Y, X give distinct [X, Y] and positions [0, 1, 0], so one value feeds both X
    // placeholders.
    for (const QString &n : parsed.names) {
        int idx = int(distinct.indexOf(n));
        if (idx < 0) {
            distinct << n;
            idx = int(distinct.size()) - 1;
        }
        positions << idx;
    }
    // Keep values of parameters whose names survive a statement change.
    QVector<QVariant> values(distinct.size());
    for (int i = 0; i < distinct.size(); ++i) {
        const int old = int(m_paramNames.indexOf(distinct.at(i)));
        if (old >= 0)
            values[i] = m_values.value(old);
    }
    m_paramNames = distinct;
    m_positions = positions;
    m_values = values;
}

bool Query::isPrepared() const { return d->stmt != nullptr; }

Database *Query::database() const { return m_tr ? m_tr->database() : nullptr; }

bool Query::connectionBroken() const { return m_tr && m_tr->database()->isBroken(); }

void Query::unprepare()
{
    // A broken connection cannot take server calls, so only the client side is freed.
    if (connectionBroken())
        d->releaseHandles();
    else
        d->releaseAll();
    m_row.clear();
    m_pendingRow = false;
}

void Query::transactionEnding()
{
    // Only the cursor ends here; the statement stays prepared for the next exec.
    if (d->rs && connectionBroken()) {
        d->rs->release();
        d->rs = nullptr;
    } else if (d->rs) {
        try {
            // Even if the close fails, the client object is released, so rs is null afterwards
            // either way.
            fbapi::call(database(), [&](ThrowStatusWrapper &st) { d->rs->close(&st); });
            d->rs = nullptr;
        } catch (...) {
            d->rs->release();
            d->rs = nullptr;
        }
    }
}

void Query::connectionClosing()
{
    unprepare();
}

void Query::connectionDropped()
{
    // The row read last stays readable; the statement is prepared again on
    // the new connection when next run.
    d->releaseHandles();
    // A row from execute that has not yet been read is no longer offered by next().
    m_pendingRow = false;
}

void Query::ensureConnected()
{
    if (m_tr)
        m_tr->database()->ensureConnected();
}

void Query::prepare()
{
    // Runs before the stmt check, so a statement forgotten by connectionDropped is prepared again
    // on the new connection.
    ensureConnected();
    if (d->stmt)
        return;
    if (!m_tr)
        throw DbError(QStringLiteral("Sorguya işlem (transaction) atanmamış."));
    // The positional form of the text; setSql's names and positions come from the same parse.
    const QByteArray text = parseNamedParameters(m_sql).sql.toUtf8();
    IAttachment *att = m_tr->database()->attachment();
    ITransaction *tra = m_tr->handle();
    fbapi::call(database(), [&](ThrowStatusWrapper &st) {
        // Length 0 tells the engine the text is NUL-terminated; 3 is the SQL dialect.
        d->stmt = att->prepare(&st, tra, 0, text.constData(), 3,
                               IStatement::PREPARE_PREFETCH_METADATA);
        d->type = d->stmt->getType(&st);
        d->inMeta = d->stmt->getInputMetadata(&st);
        d->outMeta = d->stmt->getOutputMetadata(&st);
        const unsigned n = d->outMeta->getCount(&st);
        d->fields.resize(int(n));
        for (unsigned i = 0; i < n; ++i) {
            OutField &f = d->fields[int(i)];
            const char *alias = d->outMeta->getAlias(&st, i);
            const char *field = d->outMeta->getField(&st, i);
            // A column's alias wins over its field name, and both are upper-cased so that lookups
            // ignore case.
            f.name = QString::fromUtf8(alias && *alias ? alias : field).toUpper();
            // Clearing bit 0 removes the nullable flag and leaves the base type code.
            f.type = d->outMeta->getType(&st, i) & ~1u;
            f.subType = d->outMeta->getSubType(&st, i);
            f.scale = d->outMeta->getScale(&st, i);
            f.charset = d->outMeta->getCharSet(&st, i);
            f.offset = d->outMeta->getOffset(&st, i);
            f.nullOffset = d->outMeta->getNullOffset(&st, i);
            f.length = d->outMeta->getLength(&st, i);
            // Duplicate names keep their first column: in "select a.ID, b.ID" the name ID finds
            // column 0.
            if (!d->fieldByName.contains(f.name))
                d->fieldByName.insert(f.name, int(i));
        }
        // Sized and zeroed once per preparation; every fetch writes into the same buffer.
        d->outBuf.fill('\0', int(d->outMeta->getMessageLength(&st)));
    });
}

QString Query::plan()
{
    prepare();
    QString text;
    fbapi::call(database(), [&](ThrowStatusWrapper &st) {
        const char *p = d->stmt->getPlan(&st, false);
        // A null plan pointer gives an empty text.
        text = QString::fromUtf8(p ? p : "").trimmed();
    });
    return text;
}

bool Query::hasParam(const QString &name) const
{
    return m_paramNames.contains(name.toUpper());
}

void Query::setParam(const QString &name, const QVariant &value)
{
    // Names are matched upper-cased, and an unknown name throws rather than being ignored.
    const int idx = int(m_paramNames.indexOf(name.toUpper()));
    if (idx < 0)
        throw DbError(QStringLiteral("Sorguda %1 adlı parametre yok.").arg(name));
    m_values[idx] = value;
}

QVariant Query::param(const QString &name) const
{
    const int idx = int(m_paramNames.indexOf(name.toUpper()));
    // Unlike setParam, an unknown name gives a null QVariant rather than an error.
    return idx < 0 ? QVariant() : m_values.value(idx);
}

void Query::clearParams()
{
    // The values become null, which exec sends as SQL NULL; the parameter names stay.
    for (QVariant &v : m_values)
        v = QVariant();
}

bool Query::isSelect() const
{
    return d->type == isc_info_sql_stmt_select || d->type == isc_info_sql_stmt_select_for_upd;
}

// A row waiting from execute counts as open even without a cursor.
bool Query::isOpen() const { return d->rs != nullptr || m_pendingRow; }

void Query::close()
{
    transactionEnding();
    m_pendingRow = false;
    m_row.clear();
}

void Query::exec()
{
    // A dropped connection is replaced before any handle is taken.
    ensureConnected();
    // Any cursor left from the previous run is closed before the statement is prepared or reused.
    close();
    prepare();
    m_affected = 0;
    ITransaction *tra = m_tr->handle();
    IAttachment *att = m_tr->database()->attachment();

    fbapi::call(database(), [&](ThrowStatusWrapper &st) {
        const unsigned count = d->inMeta->getCount(&st);
        // Every placeholder, repeated names included, is one server parameter, so the number of
        // positions must match the server's count.
        if (unsigned(m_positions.size()) != count)
            throw DbError(QStringLiteral("Parametre sayısı sorgu ile uyuşmuyor."));

        // Describe each parameter by the value given, so that the engine does
        // the conversion to the column type (and reports its own errors).
        fbapi::Ref<IMetadataBuilder> builder(d->inMeta->getBuilder(&st));
        // texts holds the bytes sent for text and blob parameters, indexed by placeholder; other
        // types leave their entry empty.
        QVector<QByteArray> texts(qsizetype{count});
        for (unsigned i = 0; i < count; ++i) {
            const QVariant &v = m_values.at(m_positions.at(int(i)));
            const unsigned serverType = d->inMeta->getType(&st, i) & ~1u;
            // Null values keep the type the server described and are only flagged null further
            // down.
            if (v.isNull() || !v.isValid())
                continue;
            switch (v.typeId()) {
            case QMetaType::Bool:
                // A bool for a boolean column stays boolean; for any other column it is sent as
                // integer 0 or 1. No other value type is given SQL_LONG in this loop.
                if (serverType == SQL_BOOLEAN)
                    break;
                // Adding 1 marks the type nullable, so the null flag set later is honoured.
                builder->setType(&st, i, SQL_LONG + 1);
                builder->setLength(&st, i, sizeof(ISC_LONG));
                builder->setScale(&st, i, 0);
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
                // A blob column receives the number as text, which is written into a blob further
                // down.
                if (serverType == SQL_BLOB) {
                    texts[int(i)] = v.toString().toUtf8();
                    break;
                }
                builder->setType(&st, i, SQL_INT64 + 1);
                builder->setLength(&st, i, sizeof(ISC_INT64));
                builder->setScale(&st, i, 0);
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                if (serverType == SQL_BLOB) {
                    // 17 significant digits let the text read back as the same double.
                    texts[int(i)] = QString::number(v.toDouble(), 'g', 17).toUtf8();
                    break;
                }
                builder->setType(&st, i, SQL_DOUBLE + 1);
                builder->setLength(&st, i, sizeof(double));
                builder->setScale(&st, i, 0);
                break;
            case QMetaType::QDate:
                builder->setType(&st, i, SQL_TYPE_DATE + 1);
                builder->setLength(&st, i, sizeof(ISC_DATE));
                break;
            case QMetaType::QTime:
                builder->setType(&st, i, SQL_TYPE_TIME + 1);
                builder->setLength(&st, i, sizeof(ISC_TIME));
                break;
            case QMetaType::QDateTime:
                builder->setType(&st, i, SQL_TIMESTAMP + 1);
                builder->setLength(&st, i, sizeof(ISC_TIMESTAMP));
                break;
            case QMetaType::QByteArray:
                texts[int(i)] = v.toByteArray();
                if (serverType == SQL_BLOB)
                    break;
                builder->setType(&st, i, SQL_VARYING + 1);
                builder->setCharSet(&st, i, kCharsetOctets);
                // The declared length is the byte count, and at least 1, so the VARCHAR holds
                // exactly its text.
                builder->setLength(&st, i, unsigned(std::max<qsizetype>(1, texts[int(i)].size())));
                break;
            default:
                // Strings and every other type go as UTF-8 text, leaving the conversion and its
                // errors to the engine.
                texts[int(i)] = v.toString().toUtf8();
                if (serverType == SQL_BLOB)
                    break;
                builder->setType(&st, i, SQL_VARYING + 1);
                builder->setCharSet(&st, i, kCharsetUtf8);
                builder->setLength(&st, i, unsigned(std::max<qsizetype>(1, texts[int(i)].size())));
                break;
            }
        }
        fbapi::Ref<IMessageMetadata> meta(builder->getMetadata(&st));
        // The built metadata fixes the message's offsets and length; the buffer is zeroed before
        // it is filled.
        d->inBuf.fill('\0', int(meta->getMessageLength(&st)));
        unsigned char *buf = reinterpret_cast<unsigned char *>(d->inBuf.data());
        for (unsigned i = 0; i < count; ++i) {
            const QVariant &v = m_values.at(m_positions.at(int(i)));
            const unsigned type = meta->getType(&st, i) & ~1u;
            unsigned char *p = buf + meta->getOffset(&st, i);
            short *nullFlag = reinterpret_cast<short *>(buf + meta->getNullOffset(&st, i));
            if (v.isNull() || !v.isValid()) {
                *nullFlag = -1;
                continue;
            }
            *nullFlag = 0;
            switch (type) {
            case SQL_BOOLEAN:
                *reinterpret_cast<FB_BOOLEAN *>(p) = v.toBool() ? FB_TRUE : FB_FALSE;
                break;
            // Only Bool values were given SQL_LONG above, so the value is read as a bool.
            case SQL_LONG:
                *reinterpret_cast<ISC_LONG *>(p) = v.toBool() ? 1 : 0;
                break;
            case SQL_INT64:
                *reinterpret_cast<ISC_INT64 *>(p) = v.toLongLong();
                break;
            case SQL_DOUBLE:
                *reinterpret_cast<double *>(p) = v.toDouble();
                break;
            case SQL_TYPE_DATE:
                *reinterpret_cast<ISC_DATE *>(p) = encodeDate(v.toDate());
                break;
            case SQL_TYPE_TIME:
                *reinterpret_cast<ISC_TIME *>(p) = encodeTime(v.toTime());
                break;
            case SQL_TIMESTAMP: {
                const QDateTime dt = v.toDateTime();
                auto *ts = reinterpret_cast<ISC_TIMESTAMP *>(p);
                ts->timestamp_date = encodeDate(dt.date());
                ts->timestamp_time = encodeTime(dt.time());
                break;
            }
            case SQL_VARYING: {
                const QByteArray &t = texts.at(int(i));
                const auto len = static_cast<unsigned short>(t.size());
                std::memcpy(p, &len, sizeof len);
                // The two-byte length comes first, then the bytes, as the VARYING layout requires.
                std::memcpy(p + sizeof len, t.constData(), size_t(t.size()));
                break;
            }
            case SQL_BLOB: {
                const QByteArray &t = texts.at(int(i));
                ISC_QUAD id{};
                IBlob *blob = att->createBlob(&st, tra, &id, 0, nullptr);
                try {
                    // The blob is written in segments of at most 32768 bytes: 70000 bytes go as
                    // 32768, 32768 and 4464.
                    for (qsizetype off = 0; off < t.size(); off += 32768) {
                        const qsizetype n = std::min<qsizetype>(32768, t.size() - off);
                        blob->putSegment(&st, unsigned(n), t.constData() + off);
                    }
                    blob->close(&st);
                } catch (...) {
                    // On failure the blob is released without being closed, and the error passes
                    // on to fbapi::call.
                    blob->release();
                    throw;
                }
                // The message carries only the new blob's id.
                std::memcpy(p, &id, sizeof id);
                break;
            }
            default:
                throw DbError(QStringLiteral("Desteklenmeyen parametre türü."));
            }
        }

        if (isSelect()) {
            // Selects return their rows through a cursor that next() fetches from.
            d->rs = d->stmt->openCursor(&st, tra, meta.get(), buf, d->outMeta, 0);
        } else if (!d->fields.isEmpty()) {
            d->stmt->execute(&st, tra, meta.get(), buf, d->outMeta,
                             reinterpret_cast<unsigned char *>(d->outBuf.data()));
            // Non-select statements with output columns, such as EXECUTE PROCEDURE or RETURNING,
            // give one row at once; next() hands it over first.
            m_pendingRow = true;
        } else {
            d->stmt->execute(&st, tra, meta.get(), buf, nullptr, nullptr);
        }
        // The affected count is read for every non-select, including those that returned a row.
        if (!isSelect())
            m_affected = qint64(d->stmt->getAffectedRecords(&st));
    });
    // The transaction is told about every non-select run, whether or not it changed rows.
    if (!isSelect())
        m_tr->noteWrite();
}

bool Query::next()
{
    // The row from execute is decoded on the first call only; the following call finds no cursor
    // and returns false.
    if (m_pendingRow) {
        m_pendingRow = false;
        readRow();
        return true;
    }
    if (!d->rs) {
        m_row.clear();
        return false;
    }
    int result = 0;
    fbapi::call(database(), [&](ThrowStatusWrapper &st) {
        result = d->rs->fetchNext(&st, reinterpret_cast<unsigned char *>(d->outBuf.data()));
    });
    // Any result other than RESULT_OK, such as end of data, closes the cursor, so later calls
    // return false without fetching.
    if (result != IStatus::RESULT_OK) {
        close();
        return false;
    }
    readRow();
    return true;
}

void Query::readRow()
{
    const unsigned char *buf = reinterpret_cast<const unsigned char *>(d->outBuf.constData());
    m_row.resize(d->fields.size());
    for (int i = 0; i < d->fields.size(); ++i) {
        const OutField &f = d->fields.at(i);
        // A non-zero null flag makes the column a null QVariant.
        if (*reinterpret_cast<const short *>(buf + f.nullOffset)) {
            m_row[i] = QVariant();
            continue;
        }
        const unsigned char *p = buf + f.offset;
        QVariant v;
        switch (f.type) {
        case SQL_SHORT: {
            const auto x = *reinterpret_cast<const ISC_SHORT *>(p);
            // A negative scale marks a fixed-point number: 12345 with scale -2 becomes the double
            // 123.45. Unscaled values stay integers.
            v = f.scale < 0 ? QVariant(x / pow10(-f.scale)) : QVariant(int(x));
            break;
        }
        case SQL_LONG: {
            const auto x = *reinterpret_cast<const ISC_LONG *>(p);
            v = f.scale < 0 ? QVariant(x / pow10(-f.scale)) : QVariant(int(x));
            break;
        }
        case SQL_INT64: {
            const auto x = *reinterpret_cast<const ISC_INT64 *>(p);
            v = f.scale < 0 ? QVariant(double(x) / pow10(-f.scale)) : QVariant(qlonglong(x));
            break;
        }
        case SQL_FLOAT:
            v = double(*reinterpret_cast<const float *>(p));
            break;
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            v = *reinterpret_cast<const double *>(p);
            break;
        case SQL_BOOLEAN:
            v = *reinterpret_cast<const FB_BOOLEAN *>(p) != FB_FALSE;
            break;
        case SQL_TEXT: {
            const char *s = reinterpret_cast<const char *>(p);
            // A CHAR OCTETS column keeps all its bytes, while a character CHAR column loses its
            // trailing blank padding.
            if (f.charset == kCharsetOctets) {
                v = QByteArray(s, int(f.length));
            } else {
                int len = int(f.length);
                while (len > 0 && s[len - 1] == ' ')
                    --len;
                v = QString::fromUtf8(s, len);
            }
            break;
        }
        case SQL_VARYING: {
            unsigned short len = 0;
            std::memcpy(&len, p, sizeof len);
            const char *s = reinterpret_cast<const char *>(p + sizeof len);
            if (f.charset == kCharsetOctets)
                v = QByteArray(s, len);
            else
                v = QString::fromUtf8(s, len);
            break;
        }
        case SQL_TYPE_DATE:
            v = decodeDate(*reinterpret_cast<const ISC_DATE *>(p));
            break;
        case SQL_TYPE_TIME:
            v = decodeTime(*reinterpret_cast<const ISC_TIME *>(p));
            break;
        case SQL_TIMESTAMP: {
            const auto *ts = reinterpret_cast<const ISC_TIMESTAMP *>(p);
            v = QDateTime(decodeDate(ts->timestamp_date), decodeTime(ts->timestamp_time));
            break;
        }
        case SQL_BLOB: {
            ISC_QUAD id;
            std::memcpy(&id, p, sizeof id);
            QByteArray data;
            IAttachment *att = m_tr->database()->attachment();
            ITransaction *tra = m_tr->handle();
            fbapi::call(database(), [&](ThrowStatusWrapper &st) {
                // The blob is read in the same transaction in 32768-byte pieces until getSegment
                // reports neither a full nor a partial segment.
                IBlob *blob = att->openBlob(&st, tra, &id, 0, nullptr);
                try {
                    char chunk[32768];
                    for (;;) {
                        unsigned got = 0;
                        const int r = blob->getSegment(&st, sizeof chunk, chunk, &got);
                        if (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT)
                            data.append(chunk, int(got));
                        else
                            break;
                    }
                    blob->close(&st);
                } catch (...) {
                    blob->release();
                    throw;
                }
            });
            // Sub-type 1 is text and becomes a QString; other blobs stay as bytes.
            if (f.subType == 1)
                v = QString::fromUtf8(data);
            else
                v = data;
            break;
        }
        default:
            // Types without a case here read as null.
            v = QVariant();
            break;
        }
        m_row[i] = v;
    }
}

int Query::fieldCount() const { return int(d->fields.size()); }

// An index out of range gives an empty name.
QString Query::fieldName(int i) const { return d->fields.value(i).name; }

int Query::fieldIndex(const QString &name) const
{
    return d->fieldByName.value(name.toUpper(), -1);
}

// An index out of range, or no row fetched yet, gives a null QVariant.
QVariant Query::value(int i) const { return m_row.value(i); }

QVariant Query::value(const QString &name) const
{
    const int i = fieldIndex(name);
    // Unlike value(int), an unknown name throws.
    if (i < 0)
        throw DbError(QStringLiteral("%1 alanı bulunamadı.").arg(name));
    return m_row.value(i);
}

QVariant Query::scalar()
{
    // Returns the first column of the first row, or a null QVariant when no row comes back; the
    // cursor is closed either way.
    exec();
    QVariant v;
    if (next())
        v = value(0);
    close();
    return v;
}

qint64 Query::countRows()
{
    // The statement is wrapped as a derived table, so "select * from T where G = :G" is counted as
    // "select count(*) from (select * from T where G = :G)". Each parameter value is copied over
    // by name.
    Query counter(m_tr, QStringLiteral("select count(*) from (%1)").arg(m_sql));
    for (const QString &n : std::as_const(m_paramNames))
        counter.setParam(n, param(n));
    return counter.scalar().toLongLong();
}

qint64 Query::nextGeneratorValue(Transaction *tr, const QString &generator)
{
    // The name comes from the program's own statements, never from input.
    Query q(tr, QStringLiteral("select gen_id(%1, 1) from rdb$database").arg(generator));
    // gen_id with step 1 advances the generator and returns its new value.
    return q.scalar().toLongLong();
}
