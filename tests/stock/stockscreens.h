#pragma once

#include "tillfixture.h"

#include <QString>
#include <functional>
#include <QVariant>
#include <QtTest>

class DataGrid;
class TFrm_Islem;
class TFrm_Stok_Kart;
class NumberEdit;
class QWidget;

// Helpers shared by the tests of the stock back office on a logged-in till.
namespace StockScreens {

// Adds a product with both prices; returns its ID.
int addProduct(TillFixture &till, const QString &barcode, const QString &name, double buy,
               double sell, const QString &unit = QStringLiteral("ADET"));
// Books a movement as it stands in the database: direction 1 in, 2 out,
// place 1 manual, 2 till; returns its ID.
int addMovement(TillFixture &till, int productId, int direction, double quantity, double price,
                const QDate &day = QDate::currentDate(), int place = 1,
                const QString &user = QString(), const QString &document = QString());
// Empties the movements, the basket, the label list and the products.
void clearShop(TillFixture &till);

// The model row of the grid row whose field shows value, or -1.
int rowOf(DataGrid *grid, const QString &field, const QVariant &value);
QStringList column(DataGrid *grid, const QString &field);
// The first declared column the grid does not show; empty when all are shown.
QString missingColumn(DataGrid *grid);

// Runs work on the next movement dialog or stock card that trigger opens;
// a dialog that work leaves open (a failed check) is cancelled.
bool withIslem(const std::function<void()> &trigger,
               const std::function<void(TFrm_Islem *)> &work);
bool withCard(const std::function<void()> &trigger,
              const std::function<void(TFrm_Stok_Kart *)> &work);

// Makes a window active so that focus changes reach its fields.
void activate(QWidget *window);
// Types into a number editor the way a person does and leaves it with Tab.
void typeNumber(NumberEdit *editor, const QString &text);

} // namespace StockScreens
