#pragma once

#include <QString>
#include <QVariant>

// Deleting a product from a product list: the reasons it may not go, and the
// deletion itself through the data module's general statement in Tr_Edit.
namespace ProductDeletion {

// Why a product may not be deleted; empty when it may. A product with any
// movement keeps its history; one waiting in the till's basket would leave
// the sale without its product.
QString refusal(const QVariant &id);
// Deletes the product and commits Tr_Edit, keeping it open.
void remove(const QVariant &id);

} // namespace ProductDeletion
