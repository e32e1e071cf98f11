/*
 * Reads and changes the display format of the last field tag in a text. The format is given by the
 * tag name's suffix: "_P" for money, "_M" for quantity, none for plain.
 */
#include "fieldformat.h"

#include <QRegularExpression>

namespace FieldFormat {

namespace {
// The last tag's name, with its position in the text.
QRegularExpressionMatch lastTag(const QString &text)
{
    // The name may not contain braces, spaces or the #, ^, / and ! signs, so section and comment
    // tags never count; spaces inside the braces are allowed. Only the last match is kept, and the
    // result is empty if none is found.
    static const QRegularExpression tag(QStringLiteral("\\{\\{\\s*([^{}#^/!\\s]+)\\s*\\}\\}"));
    QRegularExpressionMatch last;
    for (auto it = tag.globalMatch(text); it.hasNext();)
        last = it.next();
    return last;
}

bool hasSuffix(const QString &name, QChar c)
{
    // Needs at least one character before the underscore and compares the last letter
    // case-insensitively, so "FIYAT_p" is money while a bare "_P" is plain.
    return name.size() > 2 && name.at(name.size() - 2) == QLatin1Char('_')
           && name.back().toUpper() == c;
}
} // namespace

Kind of(const QString &text)
{
    const QRegularExpressionMatch m = lastTag(text);
    if (!m.hasMatch())
        return None;
    const QString name = m.captured(1);
    if (hasSuffix(name, QLatin1Char('P')))
        return Money;
    if (hasSuffix(name, QLatin1Char('M')))
        return Quantity;
    return Plain;
}

QString with(const QString &text, Kind kind)
{
    const QRegularExpressionMatch m = lastTag(text);
    if (!m.hasMatch() || kind == None)
        return text;
    QString name = m.captured(1);
    // Any old suffix is dropped before the new one is added, so a plain format leaves the bare
    // name. For example, "{{ FIYAT_M }}" set to money becomes "{{ FIYAT_P }}".
    if (hasSuffix(name, QLatin1Char('P')) || hasSuffix(name, QLatin1Char('M')))
        name.chop(2);
    if (kind == Money)
        name += QStringLiteral("_P");
    else if (kind == Quantity)
        name += QStringLiteral("_M");
    QString out = text;
    // Only the captured name is replaced, so the braces, the inner spaces and any earlier tags
    // stay untouched.
    out.replace(m.capturedStart(1), m.capturedLength(1), name);
    return out;
}

} // namespace FieldFormat
