/*
 * Helpers for the stock back-office tests. Products and movements are written with SQL through
 * TillFixture, not through the screens. Grids are read as text by field name. Dialogs opened by a
 * trigger are driven through TillFixture::onNextDialog. Before work runs, each dialog is made
 * active so that focus-driven checks fire, and it is cancelled afterwards when left open.
 */
#include "stockscreens.h"

#include "datagrid.h"
#include "gridtableview.h"
#include "islem.h"
#include "numberedit.h"
#include "stok_kart.h"

#include <QApplication>
#include <QDate>
#include <QScreen>
#include <QWindow>

namespace StockScreens {

int addProduct(TillFixture &till, const QString &barcode, const QString &name, double buy,
               double sell, const QString &unit)
{
    const int id = till.addProduct(barcode, name, sell, unit);
    // QString::number ignores the locale, so the buy price goes into the SQL with a dot, for
    // example 4.000000.
    till.execute(QStringLiteral("UPDATE STOK SET ALIS_FIYAT = %1 WHERE ID = %2")
                     .arg(QString::number(buy, 'f', 6))
                     .arg(id));
    return id;
}

int addMovement(TillFixture &till, int productId, int direction, double quantity, double price,
                const QDate &day, int place, const QString &user, const QString &document)
{
    // The ID is drawn from the generator first, so the INSERT can name it and the function can
    // return it.
    const int id = till.scalar(QStringLiteral("SELECT GEN_ID(GEN_STOK_HAREKET_ID, 1) "
                                              "FROM RDB$DATABASE"))
                       .toInt();
    till.execute(QStringLiteral("INSERT INTO STOK_HAREKET (ID, STOK_ID, MIKTAR, GIRIS_CIKIS, "
                                "TARIH, SAAT, FIYAT, EVRAK_NO, ISLEM_YERI, KULLANICI) VALUES "
                                "(%1, %2, %3, %4, '%5', '10:00:00', %6, %7, %8, %9)")
                     .arg(id)
                     .arg(productId)
                     .arg(QString::number(quantity, 'f', 4))
                     .arg(direction)
                     .arg(day.toString(Qt::ISODate))
                     .arg(QString::number(price, 'f', 6))
                     .arg(document.isEmpty() ? QStringLiteral("NULL")
                                             : QLatin1Char('\'') + document + QLatin1Char('\''))
                     .arg(place)
                     .arg(user.isEmpty() ? QStringLiteral("NULL")
                                         : QLatin1Char('\'') + user + QLatin1Char('\'')));
    return id;
}

void clearShop(TillFixture &till)
{
    till.reset();
    till.execute(QStringLiteral("DELETE FROM BARKOD"));
    till.execute(QStringLiteral("DELETE FROM STOK"));
    till.execute(QStringLiteral("DELETE FROM KATEGORI"));
}

QString missingColumn(DataGrid *grid)
{
    for (const GridColumn &c : grid->columns()) {
        // A column counts as missing when the model lacks the field (-1), the view hides it, or
        // its width is zero.
        const int column = grid->modelColumn(c.field);
        if (column < 0 || grid->view()->isColumnHidden(column)
            || grid->view()->columnWidth(column) <= 0)
            return c.field;
    }
    return {};
}

int rowOf(DataGrid *grid, const QString &field, const QVariant &value)
{
    for (int r = 0; r < grid->rowCount(); ++r) {
        // Values are compared as strings, so 5 and "5" match, and the first matching row wins.
        if (grid->value(r, field).toString() == value.toString())
            return r;
    }
    return -1;
}

QStringList column(DataGrid *grid, const QString &field)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->value(r, field).toString();
    return out;
}

bool withIslem(const std::function<void()> &trigger,
               const std::function<void(TFrm_Islem *)> &work)
{
    // The dialog is activated before work runs. One that work leaves visible is cancelled with
    // iptal, so it is not left open for the next test.
    return TillFixture::onNextDialog<TFrm_Islem>(trigger, [work](TFrm_Islem *d) {
        activate(d);
        work(d);
        if (d->isVisible())
            d->iptal();
    });
}

bool withCard(const std::function<void()> &trigger,
              const std::function<void(TFrm_Stok_Kart *)> &work)
{
    return TillFixture::onNextDialog<TFrm_Stok_Kart>(trigger, [work](TFrm_Stok_Kart *d) {
        activate(d);
        work(d);
        if (d->isVisible())
            d->iptal();
    });
}

void activate(QWidget *window)
{
    // The offscreen platform may leave a modeless window over a stays-on-top
    // one unexposed, or hand the activation back to the main window: show it
    // once more until it stays active.
    for (int attempt = 0; attempt < 3; ++attempt) {
        window->activateWindow();
        if (QTest::qWaitForWindowActive(window, 1000)) {
            // After the short wait the window is checked again, because activation may already
            // have gone back to the main window.
            QTest::qWait(20);
            if (window->isActiveWindow())
                return;
        }
        window->hide();
        window->show();
    }
    // After three attempts only a warning is given, and the test goes on.
    qWarning("window %s did not become active", qPrintable(window->objectName()));
}

void typeNumber(NumberEdit *editor, const QString &text)
{
    editor->setFocus();
    // Selecting all and pressing Delete clears what the editor held, so the typed text replaces it
    // rather than being appended.
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
    // Tab makes the editor lose focus, as when a person finishes typing.
    QTest::keyClick(editor, Qt::Key_Tab);
}

} // namespace StockScreens
