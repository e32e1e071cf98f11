#pragma once

#include <QString>
#include <QVariant>

class Transaction;

// Checks the user screen makes before it saves or deletes, read in the
// company transaction so that unsaved changes of this session count.
namespace UserRules {

// True when a user other than id has exactly this login name: the login
// finds a user by the name as typed, so a second one could never log in.
bool nameTaken(Transaction *tr, const QString &name, const QVariant &id);
// True when the user's stored row has the administrator flag.
bool isAdmin(Transaction *tr, const QVariant &id);
// True when a user other than id has the administrator flag.
bool otherAdminExists(Transaction *tr, const QVariant &id);

} // namespace UserRules
