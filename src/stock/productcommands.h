#pragma once

#include <QObject>
#include <QVariant>
#include <functional>

class DataGrid;
class DataSet;
class QWidget;

// The commands of a screen that lists products: the stock card opened to add,
// copy, change or view the selected product, the product deleted after its
// checks and a question, and the grid moved to and from spreadsheets. Who may
// change or delete is the screen's own check, made before it calls these.
class ProductCommands : public QObject
{
    Q_OBJECT
public:
    // grid shows list; dialogs open over owner.
    ProductCommands(QWidget *owner, DataGrid *grid, DataSet *list);

    // Runs after a deletion and the list's reload, in the same guard: what
    // else the screen shows of the products.
    std::function<void()> afterRemove;

    // The list's statement again; before any query, every product by ID.
    void reload();
    // The selected product's ID; null when the list is not open or empty.
    QVariant selectedId() const;

    void newProduct();
    void copyProduct();
    void editProduct();
    void viewProduct();
    void deleteProduct();
    void exportGrid();
    void importSheet();

private:
    // The selected product's ID; on an open list without one the message is
    // shown.
    QVariant selectedIdOrTell(const QString &message) const;
    // Shows the stock card prepared by prepare; reloads the list unless the
    // card already had it reloaded by saving.
    void runCard(const std::function<void()> &prepare, bool reloadAfter);

    QWidget *m_owner;
    DataGrid *m_grid;
    DataSet *m_list;
};
