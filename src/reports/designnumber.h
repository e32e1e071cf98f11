#pragma once

#include <QLocale>
#include <QString>
#include <cmath>

// Numbers in the designer's panels: shown with a decimal comma, read with a
// comma or a point, refused outside their range with a Turkish note.
namespace DesignNumber {

inline QString text(double v)
{
    QLocale turkish(QLocale::Turkish);
    turkish.setNumberOptions(QLocale::OmitGroupSeparator);
    return turkish.toString(v, 'g', 8);
}

inline bool parse(const QString &typed, double min, double max, double *out, QString *note)
{
    QString t = typed.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < min || v > max) {
        *note = QStringLiteral("\"%1\" geçerli bir değer değil: %2 ile %3 arasında bir sayı "
                               "giriniz.")
                    .arg(typed, text(min), text(max));
        return false;
    }
    *out = v;
    return true;
}

} // namespace DesignNumber
