// The standard error display tells a shop in Turkish what went wrong in the
// database, whatever the engine's own English text says: real statements for
// the kinds a test can provoke, tables of engine codes for the others.
#include "database.h"
#include "dberror.h"
#include "errordisplay.h"
#include "messageanswerer.h"
#include "nolvarapplication.h"
#include "query.h"
#include "testdb.h"
#include "transaction.h"

#include <ibase.h>

#include <QtTest>

using Codes = QList<long>;
// Lets DbError::Kind be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(DbError::Kind)

class TestErrorDisplay : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void engineErrorsOfRealStatements_data();
    void engineErrorsOfRealStatements();
    void lockConflictIsARecordInUse();
    void kindsByCodes_data();
    void kindsByCodes();
    void programsOwnErrorsStayAsTheyAre();
    void databaseRulesKeepTheirText_data();
    void databaseRulesKeepTheirText();
    void openFailureKeepsTheFileName();

private:
    static void checkShown(const DbError &e, DbError::Kind kind, const QString &english);

    // m_folder makes the shop database file and m_db stays open on it for every slot; initTestCase
    // runs before all of them.
    TestDataFolder m_folder;
    Database m_db;
};

void TestErrorDisplay::initTestCase()
{
    TestDataFolder::open(m_db, m_folder.createShopDatabase());
    // txt holds at most 10 characters and num is numeric(9,2), the limits the statements in
    // engineErrorsOfRealStatements run over.
    m_db.executeImmediate(QStringLiteral(
        "create table t (id integer not null primary key, txt varchar(10), num numeric(9,2))"));
    // The exception and its declared message are what databaseRulesKeepTheirText raises.
    m_db.executeImmediate(
        QStringLiteral("create exception e_kural 'Bu kayıt şu an değiştirilemez.'"));
    Transaction tr(&m_db);
    // Row 1 is committed so the update statements and the lock conflict test have a row to change,
    // visible to every later transaction.
    Query(&tr, QStringLiteral("insert into t (id, txt, num) values (1, 'bir', 1)")).exec();
    tr.commit();
}

// What the box says: the kind's sentence, never the engine's words; the
// engine's text is kept as the details.
void TestErrorDisplay::checkShown(const DbError &e, DbError::Kind kind, const QString &english)
{
    // The kind is checked first so a wrong classification fails before any box is looked at.
    QCOMPARE(e.kind(), kind);
    // The answerer records boxes instead of showing them; exactly one must come from this guard
    // call.
    MessageAnswerer answers;
    // guard runs the lambda, shows the thrown error and returns false when it threw; the error is
    // thrown as a copy of e.
    QVERIFY(!ErrorDisplay::guard([&] { throw e; }));
    QCOMPARE(answers.count(), 1);
    const ShownMessage box = answers.last();
    QCOMPARE(box.caption, QStringLiteral("Hata"));
    // The box text is exactly the sentence of the kind, and the engine's English text may appear
    // only in the details, compared ignoring case.
    QCOMPARE(box.text, DbError::kindText(kind));
    QVERIFY2(!box.text.contains(english, Qt::CaseInsensitive), qPrintable(box.text));
    QVERIFY2(box.details.contains(english, Qt::CaseInsensitive), qPrintable(box.details));
}

void TestErrorDisplay::engineErrorsOfRealStatements_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<DbError::Kind>("kind");
    QTest::addColumn<QString>("english");
    // num is 1 in row 1, so multiplying by 1e12 gives a value with far more than the nine digits
    // numeric(9,2) allows.
    QTest::newRow("numeric overflow")
        << "update t set num = num * :v where id = 1" << QVariant(1e12)
        << DbError::Kind::ValueTooLarge << "numeric overflow";
    // A select: the text 1e15 cast to numeric(9,2) is far beyond its range.
    QTest::newRow("overflow in a cast")
        << "select cast(:v as numeric(9,2)) from rdb$database" << QVariant(QStringLiteral("1e15"))
        << DbError::Kind::ValueTooLarge << "numeric";
    QTest::newRow("a character WIN1254 lacks")
        << "update t set txt = :v where id = 1" << QVariant(QStringLiteral("李"))
        << DbError::Kind::CharacterNotSupported << "transliterate";
    // Twenty characters into the ten-character txt column.
    QTest::newRow("text longer than its column")
        << "update t set txt = :v where id = 1" << QVariant(QString(20, QLatin1Char('x')))
        << DbError::Kind::TextTooLong << "truncation";
}

void TestErrorDisplay::engineErrorsOfRealStatements()
{
    QFETCH(QString, sql);
    QFETCH(QVariant, value);
    QFETCH(DbError::Kind, kind);
    QFETCH(QString, english);
    Transaction tr(&m_db);
    try {
        Query q(&tr, sql);
        q.setParam(QStringLiteral("v"), value);
        q.exec();
        // The cast row is a select, so the row is fetched too in case its error is raised only
        // then.
        q.next();
        QFAIL("no error raised");
    } catch (const DbError &e) {
        // Real engine errors carry a chain of codes, so more than one is expected; the message is
        // printed if not.
        QVERIFY2(e.codes().size() > 1, qPrintable(e.message()));
        checkShown(e, kind, english);
    }
    // Rolled back so row 1 keeps its committed values for the other slots.
    tr.rollback();
}

void TestErrorDisplay::lockConflictIsARecordInUse()
{
    // Two open transactions on the same connection: a changes row 1 without committing, so b's
    // change of the same row must be refused as a lock conflict.
    Transaction a(&m_db), b(&m_db);
    Query(&a, QStringLiteral("update t set txt = 'A' where id = 1")).exec();
    try {
        Query(&b, QStringLiteral("update t set txt = 'B' where id = 1")).exec();
        QFAIL("the second writer was not refused");
    } catch (const DbError &e) {
        QVERIFY(e.isLockConflict());
        checkShown(e, DbError::Kind::RecordInUse, QStringLiteral("update conflicts"));
    }
    // Both are rolled back, leaving row 1 as initTestCase committed it.
    a.rollback();
    b.rollback();
}

void TestErrorDisplay::kindsByCodes_data()
{
    QTest::addColumn<Codes>("codes");
    QTest::addColumn<DbError::Kind>("kind");
    // Write and create failures and a read-only database are all shown as a full disk; an open
    // failure is not.
    QTest::newRow("disk full on write")
        << Codes{isc_io_error, isc_io_write_err} << DbError::Kind::DiskFull;
    QTest::newRow("database file cannot be created")
        << Codes{isc_io_error, isc_io_create_err} << DbError::Kind::DiskFull;
    QTest::newRow("read-only database")
        << Codes{isc_read_only_database} << DbError::Kind::DiskFull;
    QTest::newRow("a missing file is not a full disk")
        << Codes{isc_io_error, isc_io_open_err} << DbError::Kind::Other;
    QTest::newRow("network error")
        << Codes{isc_network_error, isc_net_read_err} << DbError::Kind::ConnectionLost;
    QTest::newRow("write to the connection")
        << Codes{isc_net_write_err} << DbError::Kind::ConnectionLost;
    QTest::newRow("connection lost") << Codes{isc_lost_db_connection}
                                     << DbError::Kind::ConnectionLost;
    QTest::newRow("attachment shut down") << Codes{isc_att_shutdown}
                                          << DbError::Kind::ConnectionLost;
    QTest::newRow("database shut down") << Codes{isc_shutdown} << DbError::Kind::ConnectionLost;
    // Deadlock, update conflict and lock conflict codes all mean the record is in use, as in
    // lockConflictIsARecordInUse.
    QTest::newRow("deadlock, update conflict")
        << Codes{isc_deadlock, isc_update_conflict, isc_concurrent_transaction}
        << DbError::Kind::RecordInUse;
    QTest::newRow("lock conflict") << Codes{isc_lock_conflict} << DbError::Kind::RecordInUse;
    QTest::newRow("overflow") << Codes{isc_arith_except, isc_numeric_out_of_range}
                              << DbError::Kind::ValueTooLarge;
    QTest::newRow("integer overflow") << Codes{isc_exception_integer_overflow}
                                      << DbError::Kind::ValueTooLarge;
    // The general arithmetic code comes first here as in the overflow row, so the kind is decided
    // by the codes after it: with numeric_out_of_range it is ValueTooLarge, with string_truncation
    // TextTooLong.
    QTest::newRow("truncation, told after the general code")
        << Codes{isc_arith_except, isc_string_truncation, isc_trunc_limits}
        << DbError::Kind::TextTooLong;
    QTest::newRow("transliteration, told after the general code")
        << Codes{isc_arith_except, isc_transliteration_failed}
        << DbError::Kind::CharacterNotSupported;
    // A foreign key error has no kind of its own and falls to Other.
    QTest::newRow("anything else") << Codes{isc_foreign_key} << DbError::Kind::Other;
}

void TestErrorDisplay::kindsByCodes()
{
    QFETCH(Codes, codes);
    QFETCH(DbError::Kind, kind);
    // The same English sentence for every row, so only the codes decide the kind; checkShown also
    // checks it stays out of the box text.
    const QString english = QStringLiteral("I/O error during \"write\" operation");
    checkShown(DbError::fromEngine(english, codes, -902), kind, english);
}

void TestErrorDisplay::programsOwnErrorsStayAsTheyAre()
{
    // An error made by the program itself, from a message alone.
    const DbError own(QStringLiteral("Bu liste değiştirilemez."));
    const ErrorDisplay::Text shown = ErrorDisplay::describe(own);
    // Its text is shown unchanged and it has no details.
    QCOMPARE(shown.text, QStringLiteral("Bu liste değiştirilemez."));
    QVERIFY(shown.details.isEmpty());
}

void TestErrorDisplay::databaseRulesKeepTheirText_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("text");
    QTest::newRow("declared message")
        << "execute block as begin exception e_kural; end" << "Bu kayıt şu an değiştirilemez.";
    QTest::newRow("message given where raised")
        << "execute block as begin exception e_kural 'Stok eksiye düşemez.'; end"
        << "Stok eksiye düşemez.";
}

// An exception raised by the database's own rules already speaks to the
// shop: its text is shown, not a general sentence.
void TestErrorDisplay::databaseRulesKeepTheirText()
{
    QFETCH(QString, sql);
    QFETCH(QString, text);
    Transaction tr(&m_db);
    try {
        Query(&tr, sql).exec();
        QFAIL("no error raised");
    } catch (const DbError &e) {
        // Errors from the database's own exceptions are classified as DatabaseRule.
        QCOMPARE(e.kind(), DbError::Kind::DatabaseRule);
        const ErrorDisplay::Text shown = ErrorDisplay::describe(e);
        QCOMPARE(shown.text, text);
        // The details name the exception; the unquoted name e_kural is stored in upper case.
        QVERIFY(shown.details.contains(QStringLiteral("E_KURAL")));
    }
    tr.rollback();
}

void TestErrorDisplay::openFailureKeepsTheFileName()
{
    // A separate connection, so the shared m_db stays open.
    Database db;
    // The name points into the test folder at a file that is never created.
    db.setDatabaseName(m_folder.path(QStringLiteral("YOK_BOYLE.FDB")));
    db.setCredentials(TestDataFolder::user(), TestDataFolder::password());
    try {
        db.open();
        QFAIL("a missing database was opened");
    } catch (const DbError &e) {
        const ErrorDisplay::Text shown = ErrorDisplay::describe(e);
        // Unlike engine errors, an open failure puts the file name into the text after a fixed
        // prefix, and still keeps details.
        QVERIFY2(shown.text.startsWith(QStringLiteral("Veritabanı açılamadı: ")),
                 qPrintable(shown.text));
        QVERIFY(shown.text.contains(QStringLiteral("YOK_BOYLE.FDB")));
        QVERIFY2(!shown.details.isEmpty(), qPrintable(shown.text));
    }
}

int main(int argc, char **argv)
{
    // The program's own application class instead of the plain one QTEST_MAIN would create; the
    // error display runs under it.
    NolvarApplication app(argc, argv);
    TestErrorDisplay test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_errordisplay.moc"
