#pragma once

#include "filterquery.h"

class ParamRecord;

// Every screen's instance of the shared product filter: its parameter record
// fields, base text, conditions and tail. The list screens take them as they
// are.
namespace FilterQueries {

// Product list, quick price change, quick product update, barcode labels:
// STOK_KODU (text 50), STOK_ADI (text 250), GRUP_ID, SIRALA (1 barcode, 2 name).
void addProductFields(ParamRecord &record);
FilterQuery productList();
// The product list's conditions after another base ("update stok set ... "),
// without an ordering: the same rows, for statements over the listed products.
FilterQuery productConditions(const QStringList &base);
// The product picker: as the product list, ordering written in lower case.
FilterQuery productPick();
// The product picker's rows and order, read along the products' Turkish-order
// indexes: "(barkod || '') collate pxw_turk" and "(stok_adi || '') collate
// pxw_turk" sort as productPick()'s orderings and name the indexes' keys, so
// the database walks them instead of sorting. With the lighter fold of
// FilterQuery::foldOnlyForI().
FilterQuery productPickWalk();
// productPick() as the picker runs it where matches are sparse: every match
// read, then sorted, with the lighter fold of FilterQuery::foldOnlyForI().
FilterQuery productPickSort();
// How many of the first `names` products in the order SIRALA chooses
// (1 barcode, 2 name) the picker's conditions let through: one walk along
// the same index, with the count in its only row.
FilterQuery productPickProbe(int order, int names);
// The picker's rows among the products holding one letter pair of the typed
// name (bound as PARCA; see STOK_PARCA): by name along the pairs' index, so
// the first screen comes at once; by barcode read and sorted.
FilterQuery productPickPair();
// How many of the first `names` products of one pair (PARCA) in name order
// the picker's conditions let through.
FilterQuery productPickPairProbe(int names);

// Movement list: evrak_no, ftarih, etarih, giris_cikis, islem_yeri,
// KULLANICI, urun_kodu, urun_adi, GRUP_ID.
void addMovementFields(ParamRecord &record);
FilterQuery movementList();

// Stock on hand: urun_kodu, urun_adi, urun_grup, ftarih, etarih, diger
// (level choice 0, 1, 2, 3, 5, 6).
void addStockOnHandFields(ParamRecord &record);
FilterQuery stockOnHand();

// The price check: no parameter record; its one value is the barcode box's
// text under the name priceCheckField().
QString priceCheckField();
FilterQuery priceCheck();

} // namespace FilterQueries
