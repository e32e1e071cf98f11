// One scan at the till, three ways, over a shop with 100,000 products and a
// basket of up to 100 lines:
//   raw    - the scan's statements through Firebird's OO API directly
//   layer  - the same work through Query and DataSet, as the main window does
//   screen - Enter in the barcode field of the real main window until the
//            line is in the grid and the total is updated
// Prints medians and the ratios layer/raw and screen/layer.
#include "database.h"
#include "datamodul.h"
#include "dataset.h"
#include "fbapi.h"
#include "mainform.h"
#include "query.h"
#include "testdb.h"
#include "tillfixture.h"
#include "timing.h"
#include "transaction.h"

#include <QApplication>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTest>
#include <cstring>

using namespace Firebird;

static const int kProducts = 100000;
static const int kScans = 400;
static const int kBasketMax = 100;

static QString barcodeOf(int n) { return QStringLiteral("869%1").arg(n, 10, 10, QLatin1Char('0')); }

static const char *kInsert =
    "insert into TMP_SATIS (\"ID\", \"STOK_ID\", \"TARIH\", \"SAAT\", \"MIKTAR\", \"TUTAR\", "
    "\"FIYAT\", \"EVRAK_NO\", \"GIRIS_CIKIS\", \"ISLEM_YERI\", \"KULLANICI\", \"ISK_ORAN\", "
    "\"ISKONTO\", \"SATIR_FIYAT\", \"SATIR_TUTAR\") values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
static const char *kRefresh =
    "SELECT tmp_satis.*, stok.barkod, stok.birim, stok.stok_adi from tmp_satis "
    "LEFT join stok on (tmp_satis.stok_id = stok.id) where tmp_satis.id = ?";
static const char *kTotals =
    "Select Sum(Tutar) AS Tutar,sum(iskonto) as iskonto,sum(satir_tutar) as toplam From TMP_SATIS ";

// A prepared statement with its messages, for the raw path.
struct RawStatement
{
    IStatement *stmt = nullptr;
    IMessageMetadata *in = nullptr;
    IMessageMetadata *out = nullptr;
    std::vector<unsigned char> inBuf, outBuf;

    void prepare(ThrowStatusWrapper &st, IAttachment *att, ITransaction *tra, const char *sql)
    {
        stmt = att->prepare(&st, tra, 0, sql, 3, IStatement::PREPARE_PREFETCH_METADATA);
        in = stmt->getInputMetadata(&st);
        out = stmt->getOutputMetadata(&st);
        inBuf.assign(in->getMessageLength(&st), 0);
        outBuf.assign(out->getMessageLength(&st), 0);
    }
    void setNull(ThrowStatusWrapper &st, unsigned i)
    {
        *reinterpret_cast<short *>(&inBuf[in->getNullOffset(&st, i)]) = -1;
    }
    unsigned char *field(ThrowStatusWrapper &st, unsigned i)
    {
        *reinterpret_cast<short *>(&inBuf[in->getNullOffset(&st, i)]) = 0;
        return &inBuf[in->getOffset(&st, i)];
    }
    void setText(ThrowStatusWrapper &st, unsigned i, const QByteArray &t)
    {
        unsigned char *p = field(st, i);
        const auto len = static_cast<unsigned short>(t.size());
        std::memcpy(p, &len, 2);
        std::memcpy(p + 2, t.constData(), size_t(t.size()));
    }
    void setScaled(ThrowStatusWrapper &st, unsigned i, double v)
    {
        const int scale = in->getScale(&st, i);
        double f = 1;
        for (int k = 0; k < -scale; ++k)
            f *= 10;
        *reinterpret_cast<ISC_INT64 *>(field(st, i)) = ISC_INT64(v * f + (v >= 0 ? 0.5 : -0.5));
    }
    void release()
    {
        ThrowStatusWrapper st(fbapi::master()->getStatus());
        if (stmt)
            stmt->free(&st);
        if (in)
            in->release();
        if (out)
            out->release();
        st.dispose();
    }
};

static void fillProducts(TillFixture &fx)
{
    // A PSQL block names its variables with ":", so it runs as it stands.
    Database db;
    TestDataFolder::open(db, fx.data().path(QStringLiteral("MAGAZA.FDB")));
    db.executeImmediate(QStringLiteral(
        "execute block as declare i int = 100; begin "
        "while (i < %1) do begin "
        "insert into stok (id, stok_adi, barkod, birim, satis_fiyat, alis_fiyat) values "
        "(:i, 'Ürün ' || :i, '869' || lpad(:i, 10, '0'), 'ADET', 10 + mod(:i, 90), 5); "
        "i = i + 1; end end").arg(kProducts + 100));
}

static void emptyBasket(TillFixture &fx) { fx.shopExec(QStringLiteral("delete from tmp_satis")); }

static Timings runRaw(TillFixture &fx)
{
    Timings t(QStringLiteral("raw OO API (lookup, insert, re-read, commit, totals)"));
    emptyBasket(fx);
    const QByteArray path = fx.data().path(QStringLiteral("MAGAZA.FDB")).toUtf8();
    ThrowStatusWrapper st(fbapi::master()->getStatus());
    IXpbBuilder *dpb = fbapi::util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&st, isc_dpb_user_name, "SYSDBA");
    dpb->insertString(&st, isc_dpb_password, "qzpwlrtvn");
    dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
    IAttachment *att = fbapi::provider()->attachDatabase(&st, path.constData(), dpb->getBufferLength(&st),
                                                          dpb->getBuffer(&st));
    dpb->dispose();
    static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                        isc_tpb_rec_version, isc_tpb_nowait};
    ITransaction *tra = att->startTransaction(&st, sizeof tpb, tpb);
    RawStatement lookup, gen, ins, refresh, totals;
    lookup.prepare(st, att, tra, "SELECT * FROM STOK WHERE BARKOD=?");
    gen.prepare(st, att, tra, "select gen_id(GEN_TMP_SATIS_ID, 1) from rdb$database");
    ins.prepare(st, att, tra, kInsert);
    refresh.prepare(st, att, tra, kRefresh);
    totals.prepare(st, att, tra, kTotals);
    const QByteArray user = QStringLiteral("Ayşe Yılmaz").toUtf8();
    auto *rng = QRandomGenerator::global();
    int inBasket = 0;
    for (int i = 0; i < kScans; ++i) {
        if (inBasket == kBasketMax) {
            tra->commitRetaining(&st);
            emptyBasket(fx);
            inBasket = 0;
        }
        const QByteArray code = barcodeOf(100 + int(rng->bounded(kProducts))).toUtf8();
        t.start();
        lookup.setText(st, 0, code);
        IResultSet *rs = lookup.stmt->openCursor(&st, tra, lookup.in, lookup.inBuf.data(), lookup.out, 0);
        rs->fetchNext(&st, lookup.outBuf.data());
        const ISC_LONG stokId = *reinterpret_cast<ISC_LONG *>(&lookup.outBuf[lookup.out->getOffset(&st, 0)]);
        const ISC_INT64 price = *reinterpret_cast<ISC_INT64 *>(&lookup.outBuf[lookup.out->getOffset(&st, 5)]);
        rs->close(&st);
        IResultSet *g = gen.stmt->openCursor(&st, tra, gen.in, nullptr, gen.out, 0);
        g->fetchNext(&st, gen.outBuf.data());
        const ISC_INT64 id = *reinterpret_cast<ISC_INT64 *>(&gen.outBuf[gen.out->getOffset(&st, 0)]);
        g->close(&st);
        *reinterpret_cast<ISC_LONG *>(ins.field(st, 0)) = ISC_LONG(id);
        *reinterpret_cast<ISC_LONG *>(ins.field(st, 1)) = stokId;
        *reinterpret_cast<ISC_DATE *>(ins.field(st, 2)) = fbapi::util()->encodeDate(2026, 12, 13);
        *reinterpret_cast<ISC_TIME *>(ins.field(st, 3)) = fbapi::util()->encodeTime(12, 0, 0, 0);
        ins.setScaled(st, 4, 1.0);
        ins.setNull(st, 5);
        ins.setScaled(st, 6, double(price) / 1e6);
        ins.setText(st, 7, "000001");
        *reinterpret_cast<ISC_LONG *>(ins.field(st, 8)) = 2;
        ins.setNull(st, 9);
        ins.setText(st, 10, user);
        for (unsigned k = 11; k < 15; ++k)
            ins.setNull(st, k);
        ins.stmt->execute(&st, tra, ins.in, ins.inBuf.data(), nullptr, nullptr);
        *reinterpret_cast<ISC_LONG *>(refresh.field(st, 0)) = ISC_LONG(id);
        IResultSet *r = refresh.stmt->openCursor(&st, tra, refresh.in, refresh.inBuf.data(), refresh.out, 0);
        r->fetchNext(&st, refresh.outBuf.data());
        r->close(&st);
        tra->commitRetaining(&st);
        IResultSet *tot = totals.stmt->openCursor(&st, tra, totals.in, nullptr, totals.out, 0);
        tot->fetchNext(&st, totals.outBuf.data());
        tot->close(&st);
        t.stop();
        ++inBasket;
    }
    for (RawStatement *s : {&lookup, &gen, &ins, &refresh, &totals})
        s->release();
    tra->commit(&st);
    att->detach(&st);
    st.dispose();
    return t;
}

static Timings runLayer(TillFixture &fx)
{
    Timings t(QStringLiteral("our layer (Query + DataSet, same work)"));
    emptyBasket(fx);
    Database db;
    TestDataFolder::open(db, fx.data().path(QStringLiteral("MAGAZA.FDB")));
    Transaction satis(&db), tmp(&db), list(&db);
    Query stok(&tmp, QStringLiteral("SELECT * FROM STOK WHERE BARKOD=:P1"));
    Query toplam(&list);
    DataSet basket(&satis);
    const QString join = QStringLiteral(
        "SELECT tmp_satis.*, stok.barkod, stok.birim, stok.stok_adi from tmp_satis "
        "LEFT join stok on (tmp_satis.stok_id = stok.id) ");
    basket.setSelectSql(join + QStringLiteral("order by tmp_satis.id"));
    basket.setRefreshSql(join + QStringLiteral("where tmp_satis.id = :ID"));
    basket.setTable(QStringLiteral("TMP_SATIS"), QStringLiteral("GEN_TMP_SATIS_ID"),
                    {"STOK_ID", "TARIH", "SAAT", "MIKTAR", "TUTAR", "FIYAT", "EVRAK_NO", "GIRIS_CIKIS",
                     "ISLEM_YERI", "KULLANICI", "ISK_ORAN", "ISKONTO", "SATIR_FIYAT", "SATIR_TUTAR"});
    basket.open();
    auto *rng = QRandomGenerator::global();
    for (int i = 0; i < kScans; ++i) {
        if (basket.recordCount() == kBasketMax) {
            emptyBasket(fx);
            basket.close();
            basket.open();
        }
        const QString code = barcodeOf(100 + int(rng->bounded(kProducts)));
        t.start();
        stok.close();
        stok.setParam(QStringLiteral("P1"), code);
        stok.exec();
        stok.next();
        const QVariant id = stok.value(QStringLiteral("ID"));
        const QVariant price = stok.value(QStringLiteral("SATIS_FIYAT"));
        stok.close();
        basket.append();
        basket.setValue(QStringLiteral("TARIH"), QDate(2026, 12, 13));
        basket.setValue(QStringLiteral("SAAT"), QTime(12, 0));
        basket.setValue(QStringLiteral("EVRAK_NO"), QStringLiteral("000001"));
        basket.setValue(QStringLiteral("BARKOD"), code);
        basket.setValue(QStringLiteral("STOK_ID"), id);
        basket.setValue(QStringLiteral("MIKTAR"), 1.0);
        basket.setValue(QStringLiteral("FIYAT"), price);
        basket.setValue(QStringLiteral("GIRIS_CIKIS"), 2);
        basket.setValue(QStringLiteral("KULLANICI"), QStringLiteral("Ayşe Yılmaz"));
        basket.post();
        satis.commitRetaining();
        toplam.close();
        toplam.setSql(QString::fromLatin1(kTotals));
        toplam.exec();
        toplam.next();
        t.stop();
    }
    return t;
}

class PaintCounter : public QObject
{
public:
    QHash<QString, int> counts;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            counts[QString::fromLatin1(o->metaObject()->className()) + QLatin1Char('/') + o->objectName()]++;
        return false;
    }
};

static Timings runScreen(TillFixture &fx)
{
    Timings t(QStringLiteral("screen (Enter until grid and total show it)"));
    emptyBasket(fx);
    TFrm_Ana_Form *main = fx.login();
    auto *rng = QRandomGenerator::global();
    for (int i = 0; i < kScans; ++i) {
        if (main->Tbl_TmpSatis->isOpen() && main->Tbl_TmpSatis->recordCount() == kBasketMax)
            main->emptyBasket();
        main->Ed_Barkod->setText(barcodeOf(100 + int(rng->bounded(kProducts))));
        QCoreApplication::processEvents();
        t.start();
        QTest::keyClick(main->Ed_Barkod, Qt::Key_Return);
        if (!qEnvironmentVariableIsSet("NOPAINT")) QCoreApplication::processEvents(); // the grid and the total repaint
        t.stop();
    }
    if (qEnvironmentVariableIsSet("PAINTCOUNT")) {
        PaintCounter pc;
        qApp->installEventFilter(&pc);
        for (int i = 0; i < 10; ++i) {
            main->Ed_Barkod->setText(barcodeOf(100 + i));
            QTest::keyClick(main->Ed_Barkod, Qt::Key_Return);
            QCoreApplication::processEvents();
        }
        qApp->removeEventFilter(&pc);
        for (auto it = pc.counts.begin(); it != pc.counts.end(); ++it)
            qDebug() << it.key() << it.value();
    }
    delete main;
    return t;
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    TillFixture fx;
    fillProducts(fx);
    out << "Shop with " << kProducts << " products; " << kScans << " scans each, basket up to "
        << kBasketMax << " lines" << Qt::endl;
    Timings raw = runRaw(fx);
    Timings layer = runLayer(fx);
    Timings screen = runScreen(fx);
    raw.print(out);
    layer.print(out);
    screen.print(out);
    out << QStringLiteral("layer / raw    = %1  (target <= 1.2)").arg(layer.median() / raw.median(), 0, 'f', 2)
        << Qt::endl;
    out << QStringLiteral("screen / layer = %1  (target <= 1.5)").arg(screen.median() / layer.median(), 0, 'f', 2)
        << Qt::endl;
    return 0;
}
