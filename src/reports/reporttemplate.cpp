/*
 * Splits a template text into page set-up and body. A leading byte-order mark is dropped and CRLF
 * becomes LF before the text is scanned for a "---" line. That line counts only if every line
 * above it is blank, a "#" comment or a key line. If it is found, each key line above it is
 * applied to the PageSetup, any error it returns becomes a numbered warning, and the lines after
 * "---" are the body. Without such a separator the whole text is the body.
 */
#include "reporttemplate.h"

#include <QRegularExpression>

ReportTemplate ReportTemplate::parse(const QString &source)
{
    ReportTemplate t;
    QString text = source;
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList lines = text.split(QLatin1Char('\n'));

    // The key may not start with "#" or whitespace and may contain no colon, angle bracket or
    // brace, so HTML such as "<p>a: b</p>" or a Mustache tag never reads as a key.
    static const QRegularExpression keyLine(QStringLiteral("^\\s*([^:#<>{}\\s][^:<>{}]*):(.*)$"));
    int separator = -1;
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line == QLatin1String("---")) {
            separator = i;
            break;
        }
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // The scan stops at the first line that is not a key line, so a "---" further down in the
        // body is not taken as the separator.
        if (!keyLine.match(line).hasMatch())
            break; // body text before any separator: no header at all
    }
    if (separator < 0) {
        t.m_body = text;
        return t;
    }
    for (int i = 0; i < separator; ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const auto m = keyLine.match(line);
        // Every line reached here matched keyLine during the scan, so both groups exist; the value
        // still carries any spaces after the colon.
        const QString error = t.m_setup.apply(m.captured(1), m.captured(2));
        if (!error.isEmpty())
            t.m_warnings << QStringLiteral("%1. satır: %2").arg(i + 1).arg(error);
    }
    t.m_body = lines.mid(separator + 1).join(QLatin1Char('\n'));
    return t;
}

QString ReportTemplate::newTemplateSource()
{
    return QStringLiteral(
        "# Yeni rapor şablonu\n"
        "kagit: A4\n"
        "yon: dikey\n"
        "kenar: 10\n"
        "---\n"
        "<h2>{{FR_FIRMA.UNVANI}}</h2>\n"
        "<p>{{bugun}} {{simdi}}</p>\n");
}
