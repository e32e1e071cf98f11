#pragma once

#include <QSet>
#include <QString>

// Makes the Mustache tags of a template case-insensitive: every part of a
// tag name is written in upper case, except the lower-case helper words
// (satirlar, toplam, adet, sira, ...), which stay as they are.
namespace TemplateTags {

QString normalize(const QString &body);
// The upper-case name parts the (normalized) body refers to.
QSet<QString> referencedNames(const QString &normalizedBody);
bool isHelperWord(const QString &part);

} // namespace TemplateTags
