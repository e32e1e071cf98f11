#pragma once

#include "pagesetup.h"

#include <QString>
#include <QStringList>

// A template file's text split into its page set-up (the "key: value" lines
// above a line "---") and its body (HTML with Mustache tags). A text without
// such a header is all body, laid out on A4 portrait with 10 mm margins.
class ReportTemplate
{
public:
    static ReportTemplate parse(const QString &source);
    // What the designer offers for a new or missing file.
    static QString newTemplateSource();

    const PageSetup &setup() const { return m_setup; }
    const QString &body() const { return m_body; }
    // Header lines that were not understood ("3. satır: ..."); they are ignored.
    const QStringList &warnings() const { return m_warnings; }

private:
    PageSetup m_setup;
    QString m_body;
    QStringList m_warnings;
};
