/*
 * Rewrites Mustache tags so that names are case-insensitive, and lists the names a normalized body
 * uses. Both functions scan with one pattern, whose captures are the optional third opening brace,
 * the sigil, the name and the optional third closing brace. Text outside tags is copied unchanged.
 */
#include "templatetags.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

const QRegularExpression &tagPattern()
{
    // {{name}}, {{{name}}}, {{#name}}, {{^name}}, {{/name}}, {{&name}}, {{>name}}
    static const QRegularExpression re(
        QStringLiteral("\\{\\{(\\{?)\\s*([#^/&>!=]?)\\s*([^{}]*?)\\s*(\\}?)\\}\\}"));
    return re;
}

} // namespace

namespace TemplateTags {

// The check is case-sensitive: only the lower-case spellings count, so "Satirlar" is upper-cased
// like a field name.
bool isHelperWord(const QString &part)
{
    static const QSet<QString> words = {
        QStringLiteral("satirlar"), QStringLiteral("toplam"), QStringLiteral("adet"),
        QStringLiteral("sira"),     QStringLiteral("cift"),   QStringLiteral("ilk"),
        QStringLiteral("son"),      QStringLiteral("bugun"),  QStringLiteral("simdi"),
        QStringLiteral("sablon"),   QStringLiteral("barkod"), QStringLiteral("resim"),
    };
    return words.contains(part);
}

// Spaces inside tags are dropped, and each dotted part is upper-cased unless it is a helper word.
// For example, "{{# stok.satirlar }}" becomes "{{#STOK.satirlar}}".
QString normalize(const QString &body)
{
    QString out;
    out.reserve(body.size());
    qsizetype last = 0;
    auto it = tagPattern().globalMatch(body);
    while (it.hasNext()) {
        const auto m = it.next();
        out += QStringView(body).mid(last, m.capturedStart() - last);
        last = m.capturedEnd();
        const QString sigil = m.captured(2);
        const QString name = m.captured(3);
        if (sigil == QLatin1String("!") || sigil == QLatin1String("=")
            || name == QLatin1String(".")) {
            // Comments, delimiter changes and "{{.}}" are copied verbatim.
            out += m.captured(0);
            continue;
        }
        QStringList parts = name.split(QLatin1Char('.'));
        for (QString &p : parts) {
            p = p.trimmed();
            if (!isHelperWord(p))
                p = p.toUpper();
        }
        out += QStringLiteral("{{") + m.captured(1) + sigil + parts.join(QLatin1Char('.'))
               + m.captured(4) + QStringLiteral("}}");
    }
    out += QStringView(body).mid(last);
    return out;
}

// Every non-helper part counts, so "{{STOK.toplam.FIYAT_P}}" adds STOK and FIYAT_P. Empty parts
// are skipped.
QSet<QString> referencedNames(const QString &normalizedBody)
{
    QSet<QString> names;
    auto it = tagPattern().globalMatch(normalizedBody);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString sigil = m.captured(2);
        if (sigil == QLatin1String("!") || sigil == QLatin1String("="))
            continue;
        const QStringList parts = m.captured(3).split(QLatin1Char('.'), Qt::SkipEmptyParts);
        for (const QString &p : parts)
            if (!isHelperWord(p))
                names.insert(p);
    }
    return names;
}

} // namespace TemplateTags
