/*
 * Builds each list screen's FilterQuery from shared pieces, together with the ParamRecord fields
 * it reads. The pieces are the product base text and conditions, picker variants that read along
 * indexes or the letter-pair table, the movement list, the stock-on-hand summary and the price
 * check. Each function returns a new FilterQuery; only the constant text pieces are shared between
 * calls. The names an add…Fields function registers are the names the matching query's conditions
 * look up, so the two must change together; letter case does not matter because build upper-cases
 * both.
 */
#include "filterqueries.h"

#include "paramrecord.h"

namespace FilterQueries {

namespace {

// The left outer join keeps products that have no category, with kategori null.
QStringList productBase()
{
    return {QStringLiteral("SELECT stok.*,kategori.kategori from stok "),
            QStringLiteral("left outer join kategori on (stok.kategori_id = kategori.id) ")};
}

QString text(const char *latin)
{
    return QString::fromLatin1(latin);
}

// SIRALA picks the ordering: 1 barcode, 2 name; an empty SIRALA or any other number leaves the
// statement without ORDER BY.
FilterQuery productQuery(const QString &barcodeOrder, const QString &nameOrder)
{
    FilterQuery q = productConditions(productBase());
    q.tail(QString(), QStringLiteral("SIRALA"), {{1, barcodeOrder}, {2, nameOrder}});
    return q;
}

// The on-hand level used by every HAVING choice; coalesce makes a product with no movements count
// as 0 instead of null.
const QString kLevel = QStringLiteral("coalesce(sum(STOK_HAREKET.giris-STOK_HAREKET.cikis),0)");

} // namespace

// Conditions only, with no tail, so they can follow any base that exposes barkod, stok_adi and
// kategori_id.
FilterQuery productConditions(const QStringList &base)
{
    FilterQuery q(base);
    q.contains(QStringLiteral("STOK_KODU"), QStringLiteral("barkod"))
        .contains(QStringLiteral("STOK_ADI"), QStringLiteral("stok_adi"))
        .number(QStringLiteral("GRUP_ID"), QStringLiteral("kategori_id = "));
    return q;
}

void addProductFields(ParamRecord &record)
{
    record.addTextField(QStringLiteral("STOK_KODU"), 50);
    record.addTextField(QStringLiteral("STOK_ADI"), 250);
    record.addIntegerField(QStringLiteral("GRUP_ID"));
    record.addIntegerField(QStringLiteral("SIRALA"));
}

FilterQuery productList()
{
    return productQuery(QStringLiteral("order by BARKOD collate pxw_turk"),
                        QStringLiteral("order by stok_adi collate pxw_turk"));
}

FilterQuery productPick()
{
    return productQuery(QStringLiteral("order by barkod collate pxw_turk"),
                        QStringLiteral("order by stok_adi collate pxw_turk"));
}

namespace {

// walkOrder("barkod") gives "order by (barkod || '') collate pxw_turk".
QString walkOrder(const QString &column)
{
    return QStringLiteral("order by (%1 || '') collate pxw_turk").arg(column);
}

} // namespace

FilterQuery productPickWalk()
{
    return productQuery(walkOrder(QStringLiteral("barkod")), walkOrder(QStringLiteral("stok_adi")))
        .foldOnlyForI();
}

FilterQuery productPickSort()
{
    return productPick().foldOnlyForI();
}

// Any order other than 1 walks by name. For example, productPickProbe(2, 200) counts within
// "select first 200 stok_adi, barkod, kategori_id from stok order by (stok_adi || '') collate
// pxw_turk", and the product conditions follow the closing parenthesis.
FilterQuery productPickProbe(int order, int names)
{
    const QString column = order == 1 ? QStringLiteral("barkod") : QStringLiteral("stok_adi");
    // FIRST inside the derived table bounds the walk; the conditions outside
    // it only count what the walk read.
    return productConditions(
        {QStringLiteral("select count(*) from (select first %1 stok_adi, barkod, kategori_id "
                        "from stok %2) ")
             .arg(names)
             .arg(walkOrder(column))})
        .foldOnlyForI();
}

namespace {

const QString kPairRows = QStringLiteral("from stok_parca p left outer join stok "
                                         "on (stok.id = p.stok_id) ");
// An Always condition: build adds no value for :PARCA, so it has to be set on the dataset apart
// from the statement's params.
const QString kOfPair = QStringLiteral("p.parca = :PARCA");
// The pairs' index is (PARCA, AD), AD in the Turkish order: the walk reads it
// in order. The left join keeps the pairs the outer stream, so it is walked.
const QString kPairOrder = QStringLiteral("order by p.parca, p.ad");

} // namespace

FilterQuery productPickPair()
{
    FilterQuery q = productConditions(
        {QStringLiteral("SELECT stok.*,kategori.kategori ") + kPairRows,
         QStringLiteral("left outer join kategori on (stok.kategori_id = kategori.id) ")});
    // The pair condition is added after the product conditions, so it ends the WHERE part; when no
    // filter is filled, it comes straight after " where ".
    q.always(kOfPair)
        .tail(QString(), QStringLiteral("SIRALA"),
              {{1, QStringLiteral("order by barkod collate pxw_turk")}, {2, kPairOrder}})
        .foldOnlyForI();
    return q;
}

// Here the pair condition and its ordering sit inside the derived table, and only the product
// conditions, read against its three columns, stand outside it.
FilterQuery productPickPairProbe(int names)
{
    return productConditions(
               {QStringLiteral("select count(*) from (select first %1 stok.stok_adi, "
                               "stok.barkod, stok.kategori_id ")
                    .arg(names),
                kPairRows, QStringLiteral("where ") + kOfPair + QLatin1Char(' ') + kPairOrder,
                QStringLiteral(") ")})
        .foldOnlyForI();
}

void addMovementFields(ParamRecord &record)
{
    record.addTextField(QStringLiteral("evrak_no"), 50);
    record.addDateField(QStringLiteral("ftarih"));
    record.addDateField(QStringLiteral("etarih"));
    record.addIntegerField(QStringLiteral("giris_cikis"));
    record.addIntegerField(QStringLiteral("islem_yeri"));
    record.addTextField(QStringLiteral("KULLANICI"), 100);
    record.addTextField(QStringLiteral("urun_kodu"), 50);
    record.addTextField(QStringLiteral("urun_adi"), 250);
    record.addIntegerField(QStringLiteral("GRUP_ID"));
}

// The date range applies to stok_hareket.tarih through :FTARIH and :ETARIH, and only when both
// dates are given.
FilterQuery movementList()
{
    FilterQuery q({text("SELECT stok_hareket.*, "),
                   text("stok.stok_adi, stok.barkod,stok.birim,kategori.kategori "),
                   text("from stok_hareket "),
                   text("left outer join stok on (stok_hareket.stok_id = stok.id)"),
                   text("left outer join kategori on (stok.kategori_id = kategori.id) ")});
    q.contains(QStringLiteral("evrak_no"), QStringLiteral("evrak_no"))
        .dayRange(QStringLiteral("ftarih"), QStringLiteral("etarih"),
                  QStringLiteral("tarih between"))
        .number(QStringLiteral("giris_cikis"), QStringLiteral("stok_hareket.giris_cikis = "))
        .number(QStringLiteral("islem_yeri"), QStringLiteral("stok_hareket.islem_yeri = "))
        .text(QStringLiteral("KULLANICI"), QStringLiteral("stok_hareket.KULLANICI = "))
        .contains(QStringLiteral("urun_kodu"), QStringLiteral("barkod"))
        .contains(QStringLiteral("urun_adi"), QStringLiteral("stok_adi"))
        .number(QStringLiteral("GRUP_ID"), QStringLiteral("kategori_id = "))
        .tail(QStringLiteral(" order by id"));
    return q;
}

void addStockOnHandFields(ParamRecord &record)
{
    record.addTextField(QStringLiteral("urun_kodu"), 50);
    record.addTextField(QStringLiteral("urun_adi"), 250);
    record.addIntegerField(QStringLiteral("urun_grup"));
    record.addDateField(QStringLiteral("ftarih"));
    record.addDateField(QStringLiteral("etarih"));
    record.addIntegerField(QStringLiteral("diger"));
}

// The left join to stok_hareket lets a product without movements appear with zero totals. When
// both dates are given, though, the between condition sits in WHERE, so a product with no movement
// in the range has no row left and is not listed. minimum and maksimum are in the GROUP BY so the
// HAVING choices can compare against them.
FilterQuery stockOnHand()
{
    FilterQuery q({text("SELECT  "),
                   text("  stok.id, "),
                   text("  stok.barkod, "),
                   text("  stok_adi,   "),
                   text("  stok.birim,    "),
                   text("  stok.alis_fiyat,  "),
                   text("  stok.satis_fiyat,  "),
                   text("  kategori.kategori, "),
                   text("  coalesce(sum(stok_hareket.giris),0) tgiris, "),
                   text("  coalesce(sum(stok_hareket.cikis),0) tcikis, "),
                   text("  coalesce(sum(stok_hareket.giris-stok_hareket.cikis),0) mevcut  "),
                   text(" from stok   "),
                   text("  left outer join stok_hareket on (stok.id = stok_hareket.stok_id)  "),
                   text("  left outer join kategori on (stok.kategori_id = kategori.id)  ")});
    // diger picks the HAVING: 1 above zero, 2 at or below minimum, 3 at or above maksimum, 5 below
    // zero, 6 exactly zero. For 0, 4 or an empty value the map has no text and every group is
    // kept; for example, diger=2 gives " HAVING coalesce(...) <= stok.minimum  order by stok_adi
    // ".
    q.contains(QStringLiteral("urun_kodu"), QStringLiteral("BARKOD"))
        .contains(QStringLiteral("urun_adi"), QStringLiteral("stok_adi"))
        .number(QStringLiteral("urun_grup"), QStringLiteral("stok.KATEGORI_ID = "))
        .dayRange(QStringLiteral("ftarih"), QStringLiteral("etarih"),
                  QStringLiteral("STOK_HAREKET.tarih between"))
        .tail(text(" group by stok.id, stok.barkod,stok_adi, stok.birim,stok.alis_fiyat, "
                   "stok.satis_fiyat,kategori.kategori,stok.minimum,stok.maksimum "),
              QStringLiteral("diger"),
              {{1, QStringLiteral(" having  ") + kLevel + QStringLiteral(" >0 ")},
               {2, QStringLiteral(" HAVING  ") + kLevel + QStringLiteral(" <= stok.minimum ")},
               {3, QStringLiteral(" HAVING  ") + kLevel + QStringLiteral(" >= stok.maksimum ")},
               {5, QStringLiteral(" HAVING  ") + kLevel + QStringLiteral(" <0 ")},
               {6, QStringLiteral(" HAVING  ") + kLevel + QStringLiteral(" =0 ")}},
              QStringLiteral(" order by stok_adi  "));
    return q;
}

QString priceCheckField()
{
    return QStringLiteral("ED_BARKOD");
}

// The only condition is a contains match of the ED_BARKOD value in barkod; with that value empty,
// every product is selected.
FilterQuery priceCheck()
{
    FilterQuery q({QStringLiteral("SELECT * from stok ")});
    q.contains(priceCheckField(), QStringLiteral("barkod"));
    return q;
}

} // namespace FilterQueries
