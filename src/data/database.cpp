/*
 * Wraps one Firebird attachment. m_att holds the live attachment, and m_broken marks a connection
 * the server dropped. open and create build a parameter block and then attach or create. Each
 * statement-level call runs ensureConnected first; when the connection is broken, that releases
 * the dead attachment (emitting connectionDropped) and attaches again. close and drop emit
 * aboutToClose and clear m_att before calling the engine, so a failing call leaves the object
 * closed rather than holding a stale handle. Engine errors arrive as DbError through fbapi::call.
 */
#include "database.h"

#include "dberror.h"
#include "fbapi.h"

using namespace Firebird;

Database::Database(QObject *parent) : QObject(parent) {}

Database::~Database()
{
    // Children (a booking and its statements) end while this is still a
    // whole Database: their destructors ask it about the connection.
    while (!children().isEmpty())
        delete children().constFirst();
    // close can throw when detaching fails, and a destructor must not throw. Any error is
    // swallowed, and whatever attachment is left is released.
    try {
        close();
    } catch (...) {
        // A broken connection cannot be closed cleanly; drop it.
        if (m_att) {
            m_att->release();
            m_att = nullptr;
        }
    }
}

void Database::setCredentials(const QString &user, const QString &password)
{
    m_user = user;
    m_password = password;
}

QByteArray Database::buildDpb(bool forCreate, const QString &charset) const
{
    QByteArray out;
    // The buffer is copied into out while the builder still exists inside the lambda.
    fbapi::call([&](ThrowStatusWrapper &st) {
        fbapi::Ref<IXpbBuilder> dpb(fbapi::util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0));
        dpb->insertString(&st, isc_dpb_user_name, m_user.toUtf8().constData());
        dpb->insertString(&st, isc_dpb_password, m_password.toUtf8().constData());
        // UTF8 matches the toUtf8 conversion used for paths, credentials and SQL text.
        dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
        dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
        // A server that went away must not hold the till for the engine's
        // default of three minutes.
        dpb->insertInt(&st, isc_dpb_connect_timeout, kConnectTimeoutSeconds);
        // Page size and default character set only apply when a file is created; attach passes an
        // empty charset that is never used.
        if (forCreate) {
            dpb->insertInt(&st, isc_dpb_page_size, 8192);
            dpb->insertString(&st, isc_dpb_set_db_charset, charset.toUtf8().constData());
        }
        out = QByteArray(reinterpret_cast<const char *>(dpb->getBuffer(&st)),
                         int(dpb->getBufferLength(&st)));
    });
    return out;
}

void Database::open()
{
    // Any current attachment is closed first, so a new name can be opened on the same object. An
    // empty or whitespace-only name is refused before the engine is called.
    close();
    if (m_name.trimmed().isEmpty())
        throw DbError(QStringLiteral("Veritabanı yolu boş: bağlanılacak dosya belirtilmemiş."));
    attach();
}

void Database::attach()
{
    const QByteArray dpb = buildDpb(false, QString());
    const QByteArray path = m_name.toUtf8();
    try {
        fbapi::call([&](ThrowStatusWrapper &st) {
            m_att = fbapi::provider()->attachDatabase(
                &st, path.constData(), unsigned(dpb.size()),
                reinterpret_cast<const unsigned char *>(dpb.constData()));
        });
    } catch (const DbError &e) {
        // Say which file in Turkish first; the engine's own words follow.
        throw e.withLead(QStringLiteral("Veritabanı açılamadı: %1").arg(m_name));
    }
}

void Database::dropDeadAttachment()
{
    if (!m_att)
        return;
    // The signal goes out before the release, so receivers can discard their handles while the
    // attachment still exists.
    emit connectionDropped();
    // Releasing only frees the client's side; the server has already gone.
    m_att->release();
    m_att = nullptr;
}

void Database::ensureConnected()
{
    if (!m_broken)
        return;
    // After this m_att is null, so if attach throws, m_broken stays true and isOpen stays true.
    // reconnected is emitted only after a successful attach.
    dropDeadAttachment();
    attach(); // still broken when the server does not answer yet
    m_broken = false;
    emit reconnected();
}

void Database::create(const QString &defaultCharset)
{
    // The new database stays attached on this object after creation.
    close();
    const QByteArray dpb = buildDpb(true, defaultCharset);
    const QByteArray path = m_name.toUtf8();
    fbapi::call([&](ThrowStatusWrapper &st) {
        m_att = fbapi::provider()->createDatabase(
            &st, path.constData(), unsigned(dpb.size()),
            reinterpret_cast<const unsigned char *>(dpb.constData()));
    });
}

void Database::close()
{
    // On a broken connection, aboutToClose is emitted after the dead attachment is released, and
    // the engine is never asked to detach.
    if (m_broken) {
        dropDeadAttachment();
        m_broken = false;
        emit aboutToClose();
        return;
    }
    if (!m_att)
        return;
    emit aboutToClose();
    IAttachment *att = m_att;
    // m_att is cleared before detaching, so a failed detach still leaves the object closed; the
    // handle is released and the error rethrown.
    m_att = nullptr;
    try {
        fbapi::call([&](ThrowStatusWrapper &st) { att->detach(&st); });
    } catch (...) {
        att->release();
        throw;
    }
}

void Database::drop()
{
    // Dropping needs a live attachment, so a broken one is attached again first.
    ensureConnected();
    if (!m_att)
        throw DbError(QStringLiteral("Veritabanı bağlantısı açık değil."));
    emit aboutToClose();
    IAttachment *att = m_att;
    m_att = nullptr;
    try {
        fbapi::call([&](ThrowStatusWrapper &st) { att->dropDatabase(&st); });
    } catch (...) {
        att->release();
        throw;
    }
}

void Database::executeImmediate(const QString &sql)
{
    ensureConnected();
    if (!m_att)
        throw DbError(QStringLiteral("Veritabanı bağlantısı açık değil."));
    const QByteArray text = sql.toUtf8();
    fbapi::call(this, [&](ThrowStatusWrapper &st) {
        // Write, read-committed, record-version, no-wait: a lock conflict fails at once instead of
        // waiting.
        static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write,
                                            isc_tpb_read_committed, isc_tpb_rec_version,
                                            isc_tpb_nowait};
        ITransaction *tra = m_att->startTransaction(&st, sizeof tpb, tpb);
        try {
            // Dialect 3 with no parameters. The commit happens only after the statement succeeds.
            m_att->execute(&st, tra, 0, text.constData(), 3, nullptr, nullptr, nullptr, nullptr);
            tra->commit(&st);
        } catch (...) {
            try {
                // If the rollback also fails, the transaction handle is only released; either way
                // the original error is rethrown.
                tra->rollback(&st);
            } catch (...) {
                tra->release();
            }
            throw;
        }
    });
}

IAttachment *Database::attachment() const
{
    // A broken connection reports isc_conn_lost, so callers can tell it apart from one that was
    // never opened.
    if (m_broken)
        throw DbError(QStringLiteral("Veritabanı bağlantısı koptu."), isc_conn_lost);
    if (!m_att)
        throw DbError(QStringLiteral("Veritabanı bağlantısı açık değil."));
    return m_att;
}

QString Database::joinPath(const QString &folder, const QString &file)
{
    QString f = folder;
    // Trailing separators of either kind are stripped before one slash is added: "D:\\Data\\" with
    // "FIRMA.FDB" gives "D:\\Data/FIRMA.FDB", and "srv:/data/" gives "srv:/data/FIRMA.FDB".
    while (f.endsWith(QLatin1Char('/')) || f.endsWith(QLatin1Char('\\')))
        f.chop(1);
    return f + QLatin1Char('/') + file;
}
