#pragma once

class QAbstractItemView;

// The cell editor a view has open on its current item, if any.
namespace ViewEditing {

// Writes the open editor's text into the model and closes it.
void commit(QAbstractItemView *view);
// Closes the open editor, dropping what was typed.
void revert(QAbstractItemView *view);

} // namespace ViewEditing
