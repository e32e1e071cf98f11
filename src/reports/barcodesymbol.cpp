/*
 * Turns a requested barcode type and text into a checked symbol, then draws it through zint's
 * vector output. make() picks the symbology, falls back to Code 128 when EAN data does not fit,
 * test-encodes once and stores the exact input zint is to get. encode() runs zint again on that
 * stored input at a chosen bar height and collects the bars and texts as shapes. paint() and
 * paintAtModule() size and place those shapes in a box, and paintShapes() draws them. Nothing is
 * cached between calls, so each paint encodes the symbol at least once, and more often when the
 * bar height has to be fitted.
 */
#include "barcodesymbol.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <zint.h>

#include <QtMath>
#include <cmath>
#include <memory>

namespace {

// Frees the zint symbol when the owning unique_ptr goes out of scope, so every early return in
// make() and encode() releases it.
struct SymbolDeleter
{
    void operator()(zint_symbol *s) const { ZBarcode_Delete(s); }
};
using SymbolPtr = std::unique_ptr<zint_symbol, SymbolDeleter>;

// Both EAN types share zint's EANX symbology, so which of the two is drawn depends only on how
// many digits m_encoded holds. make() always resolves Auto, so Auto reaches the default branch
// only if a symbol is built some other way.
int zintType(BarcodeSymbol::Type t)
{
    switch (t) {
    case BarcodeSymbol::Type::Ean13:
    case BarcodeSymbol::Type::Ean8:
        return BARCODE_EANX;
    case BarcodeSymbol::Type::Qr:
        return BARCODE_QRCODE;
    default:
        return BARCODE_CODE128;
    }
}

constexpr double defaultHeight = 50.0; // in modules, zint's own default

} // namespace

// The name is trimmed, upper-cased and stripped of hyphens and underscores before matching, so
// "ean-13", " Ean_13 " and "EAN13" all give Ean13. An unknown name gives nullopt, not Auto.
std::optional<BarcodeSymbol::Type> BarcodeSymbol::typeFromName(const QString &name)
{
    QString n = name.trimmed().toUpper();
    n.remove(QLatin1Char('-'));
    n.remove(QLatin1Char('_'));
    if (n == QLatin1String("EAN13"))
        return Type::Ean13;
    if (n == QLatin1String("EAN8"))
        return Type::Ean8;
    if (n == QLatin1String("CODE128") || n == QLatin1String("KOD128"))
        return Type::Code128;
    if (n == QLatin1String("QR") || n == QLatin1String("QRCODE") || n == QLatin1String("KAREKOD"))
        return Type::Qr;
    if (n == QLatin1String("OTO") || n == QLatin1String("AUTO"))
        return Type::Auto;
    return std::nullopt;
}

// Auto falls out of the switch to the Turkish "OTO", the same word typeFromName reads back as
// Auto.
QString BarcodeSymbol::typeName(Type type)
{
    switch (type) {
    case Type::Ean13:
        return QStringLiteral("EAN-13");
    case Type::Ean8:
        return QStringLiteral("EAN-8");
    case Type::Code128:
        return QStringLiteral("Code 128");
    case Type::Qr:
        return QStringLiteral("QR");
    case Type::Auto:
        break;
    }
    return QStringLiteral("OTO");
}

// An empty string counts as not digits-only.
bool BarcodeSymbol::digitsOnly(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Expects digits only, because digitValue() gives -1 for any other character; make() checks with
// digitsOnly before calling. For example, 590123412345 weighs to a sum of 83, giving 7.
int BarcodeSymbol::eanCheckDigit(const QString &digits)
{
    // Weights 3, 1, 3, ... from the rightmost digit.
    int sum = 0;
    int weight = 3;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        sum += digits.at(i).digitValue() * weight;
        weight = weight == 3 ? 1 : 3;
    }
    // The outer modulo turns a sum that is already a multiple of 10 into 0 rather than 10.
    return (10 - sum % 10) % 10;
}

// Trims the data, chooses the symbology, drops a check digit the EAN data already carries, and
// test-encodes with zint. m_valid becomes true only if that encode succeeds. The test symbol is
// discarded; encode() repeats the work at draw time.
BarcodeSymbol BarcodeSymbol::make(Type requested, const QString &rawData, bool showText)
{
    BarcodeSymbol b;
    b.m_requested = requested;
    b.m_showText = showText;
    b.m_data = rawData.trimmed();
    const QString &d = b.m_data;
    // When the data is empty after trimming, an invalid symbol is returned with its message, and
    // paint() shows that message in a frame.
    if (d.isEmpty()) {
        b.m_message = QStringLiteral("Barkod boş");
        return b;
    }

    // True for all-digit data one digit short of the full length (the check digit gets added), or
    // at the full length with a correct last digit. For example, 5901234123457 has 13 digits and
    // its first 12 give 7, so it fits EAN-13.
    auto eanFits = [&](int fullLength) {
        if (!digitsOnly(d))
            return false;
        if (d.size() == fullLength - 1)
            return true;
        return d.size() == fullLength
               && eanCheckDigit(d.left(fullLength - 1)) == d.at(fullLength - 1).digitValue();
    };

    // Code 128 is the default, so every path that does not pick an EAN ends here.
    Type chosen = Type::Code128;
    switch (requested) {
    // Auto takes an EAN type only at full length with a valid check digit. A 12-digit string
    // therefore stays Code 128 here, unlike an explicit Ean13 request.
    case Type::Auto:
        if (d.size() == 13 && eanFits(13))
            chosen = Type::Ean13;
        else if (d.size() == 8 && eanFits(8))
            chosen = Type::Ean8;
        break;
    case Type::Ean13:
        chosen = eanFits(13) ? Type::Ean13 : Type::Code128;
        break;
    case Type::Ean8:
        chosen = eanFits(8) ? Type::Ean8 : Type::Code128;
        break;
    case Type::Code128:
    case Type::Qr:
        chosen = requested;
        break;
    }
    // A fall-back message is set only when a specific type was asked for. Auto settling on Code
    // 128 leaves no message.
    if (chosen != requested && requested != Type::Auto)
        b.m_message = QStringLiteral("%1 için geçersiz kod (%2), Code 128 basıldı")
                          .arg(typeName(requested), d);
    b.m_type = chosen;
    b.m_encoded = d;
    // zint gets EAN data without its check digit, so 13 or 8 given digits lose the last one, while
    // 12 or 7 are passed unchanged.
    if (chosen == Type::Ean13 && d.size() == 13)
        b.m_encoded = d.left(12);
    else if (chosen == Type::Ean8 && d.size() == 8)
        b.m_encoded = d.left(7);

    SymbolPtr s(ZBarcode_Create());
    s->symbology = zintType(chosen);
    s->input_mode = UNICODE_MODE;
    const QByteArray utf8 = b.m_encoded.toUtf8();
    const auto *bytes = reinterpret_cast<const unsigned char *>(utf8.constData());
    const int rc = ZBarcode_Encode(s.get(), bytes, int(utf8.size()));
    // A return code at ZINT_ERROR or above is a failure; lower codes are warnings, and the symbol
    // still counts as encoded.
    if (rc >= ZINT_ERROR) {
        b.m_message = QStringLiteral("Barkod basılamadı (%1): %2")
                          .arg(d, QString::fromUtf8(s->errtxt));
        return b;
    }
    // For linear codes the readable text is taken from zint, so it includes the computed check
    // digit. For QR the trimmed input is kept instead.
    b.m_text = chosen == Type::Qr ? d : QString::fromUtf8(reinterpret_cast<const char *>(s->text));
    b.m_valid = true;
    return b;
}

// Encodes m_encoded again into a fresh zint symbol and returns its vector shapes in zint's units.
// The height is the bar height in modules and is not set for QR. ok is false when zint fails or
// reports an empty size, and callers check it before dividing by or scaling with size.
BarcodeSymbol::Shapes BarcodeSymbol::encode(double height, bool quietZones) const
{
    Shapes out;
    SymbolPtr s(ZBarcode_Create());
    s->symbology = zintType(m_type);
    s->input_mode = UNICODE_MODE;
    s->show_hrt = m_showText ? 1 : 0;
    if (quietZones)
        s->output_options |= BARCODE_QUIET_ZONES;
    if (m_type != Type::Qr)
        s->height = float(height);
    const QByteArray utf8 = m_encoded.toUtf8();
    const int rc = ZBarcode_Encode_and_Buffer_Vector(
        s.get(), reinterpret_cast<const unsigned char *>(utf8.constData()), int(utf8.size()), 0);
    if (rc >= ZINT_ERROR || !s->vector)
        return out;
    for (auto *r = s->vector->rectangles; r; r = r->next)
        if (r->colour <= 0 || r->colour == 7) // foreground or black
            out.bars << QRectF(r->x, r->y, r->width, r->height);
    for (auto *t = s->vector->strings; t; t = t->next)
        out.texts << Shapes::Text{QPointF(t->x, t->y), t->fsize, t->width, t->halign,
                                  QString::fromUtf8(reinterpret_cast<const char *>(t->text),
                                                    t->length)};
    out.size = QSizeF(s->vector->width, s->vector->height);
    out.ok = out.size.width() > 0 && out.size.height() > 0;
    return out;
}

// QR is scaled uniformly by the smaller of the two ratios. A linear code is scaled so its width
// matches the box, then encoded again with the bar height that makes its scaled total height match
// the box. The painter state is the same on return on every path.
void BarcodeSymbol::paint(QPainter *p, const QRectF &box) const
{
    if (box.isEmpty())
        return;
    p->save();
    // An invalid symbol is drawn as a frame with its message. The font is a fifth of the box
    // height, but never below 4 px.
    if (!m_valid) {
        p->setPen(QPen(Qt::black, 0));
        p->setBrush(Qt::NoBrush);
        p->drawRect(box);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(qMax(4, int(box.height() / 5)));
        p->setFont(f);
        p->drawText(box, Qt::AlignCenter | Qt::TextWordWrap, m_message);
        p->restore();
        return;
    }

    Shapes shapes = encode(defaultHeight);
    if (!shapes.ok) {
        p->restore();
        return;
    }
    double scale = 0;
    if (m_type == Type::Qr) {
        scale = qMin(box.width() / shapes.size.width(), box.height() / shapes.size.height());
    } else {
        // The symbol's width fills the box; its bars grow or shrink so that
        // the whole symbol, text included, fills the height. Height and total
        // size are linear in zint's bar height.
        scale = box.width() / shapes.size.width();
        const Shapes taller = encode(defaultHeight * 2);
        // Measures how much the whole symbol grows per module of bar height, using the two
        // encodings. For example, 60 units tall at height 50 and 110 at height 100 gives a
        // perModule of 1. If the taller encoding fails, 2 is assumed.
        const double perModule = taller.ok ? (taller.size.height() - shapes.size.height())
                                                 / defaultHeight
                                           : 2.0;
        const double wanted = box.height() / scale;
        // Solves for the bar height whose total height, at this scale, fills the box. For example,
        // a 20 mm box at scale 0.25 wants 80 units; with 60 units at height 50 and a perModule of
        // 1, h is 70. The divisor is held at 0.1 or more so a flat measurement cannot divide by
        // zero.
        double h = defaultHeight + (wanted - shapes.size.height()) / qMax(0.1, perModule);
        if (h < 5) {
            h = 5; // too flat a box: keep the bars readable and scale down
            shapes = encode(h);
            scale = qMin(scale, box.height() / shapes.size.height());
        } else {
            shapes = encode(h);
        }
        if (!shapes.ok) {
            p->restore();
            return;
        }
    }
    // Centres the scaled symbol in the box. When the height was clamped, the symbol is narrower
    // than the box and is centred horizontally as well.
    const QSizeF drawn = shapes.size * scale;
    p->translate(box.x() + (box.width() - drawn.width()) / 2,
                 box.y() + (box.height() - drawn.height()) / 2);
    p->scale(scale, scale);
    paintShapes(p, shapes);
    p->restore();
}

// Draws in zint's units under whatever transform the caller has set: bars as black fills, then
// each text on its own.
void BarcodeSymbol::paintShapes(QPainter *p, const Shapes &shapes)
{
    p->setPen(Qt::NoPen);
    p->setBrush(Qt::black);
    for (const QRectF &r : std::as_const(shapes.bars))
        p->fillRect(r, Qt::black);

    p->setPen(Qt::black);
    for (const auto &t : std::as_const(shapes.texts)) {
        // Text is drawn at a fixed font size and scaled, since fonts take only
        // whole pixel sizes.
        QFont f(QStringLiteral("DejaVu Sans Mono"));
        f.setPixelSize(100);
        const QFontMetricsF fm(f);
        // k maps the 100 px font to zint's size, slightly reduced, then shrinks further so the
        // text fits the width zint allows. For example, size 14 gives a k of 0.133, and text 30
        // units wide at that k, against a width of 24, is shrunk by 0.8.
        double k = t.size * 0.95 / 100.0;
        const double natural = fm.horizontalAdvance(t.text) * k;
        if (t.width > 0 && natural > t.width)
            k *= t.width / natural;
        const double w = fm.horizontalAdvance(t.text) * k;
        double x = t.pos.x();
        // halign 0 centres the text on x, 2 ends it at x, and any other value starts it at x.
        if (t.halign == 0)
            x -= w / 2;
        else if (t.halign == 2)
            x -= w;
        p->save();
        p->translate(x, t.pos.y());
        p->scale(k, k);
        p->setFont(f);
        // The baseline is raised by the font's descent, so the descenders end at the y zint gives.
        p->drawText(QPointF(0, -fm.descent()), t.text);
        p->restore();
    }
}

// Sizes the symbol by its module rather than by the box. It measures the width in modules from one
// probe encoding and narrows the module only to fit the box width (and, for QR, its height). It
// floors the module at minModule, then snaps it to device dots on coarse unrotated devices. A
// linear code is encoded again so its bars and digits fill the box height. When minModule wins,
// the symbol can overflow the box.
QRectF BarcodeSymbol::paintAtModule(QPainter *p, const QRectF &box, double module,
                                    double minModule, bool quietZones,
                                    Qt::Alignment alignment) const
{
    if (box.isEmpty())
        return {};
    if (!m_valid) {
        paint(p, box);
        return box;
    }
    // zint's vector units are half a module; bar height is given in modules.
    const bool square = m_type == Type::Qr;
    const Shapes probe = encode(defaultHeight, quietZones);
    if (!probe.ok)
        return {};
    // For example, a probe 190 units wide is 95 modules. At 0.33 mm that is 31.35 mm, so a 30 mm
    // box narrows the module to about 0.316 mm.
    const double widthModules = probe.size.width() / 2.0;
    double m = module;
    if (widthModules * m > box.width())
        m = box.width() / widthModules;
    if (square && widthModules * m > box.height())
        m = box.height() / widthModules;
    m = qMax(m, minModule);
    // Whole device dots on a low-resolution device (thermal printers, images).
    const QTransform device = p->deviceTransform();
    // Device dots per painter unit along x, taken from the transform's scale. Snapping applies
    // only under 12 dots per module and when the transform has no rotation or shear.
    const double dotsPerUnit = qSqrt(device.m11() * device.m11() + device.m12() * device.m12());
    const bool snap = dotsPerUnit > 0 && m * dotsPerUnit < 12 && device.m12() == 0
                      && device.m21() == 0;
    if (snap) {
        const double minDots = std::ceil(minModule * dotsPerUnit - 1e-6);
        // Rounds the module down to whole dots, but not below the whole dots minModule needs,
        // rounded up. For example, at 8 dots/mm, 0.316 mm is 2.53 dots and floors to 2, which is
        // 0.25 mm, matching the 2 dots of a 0.25 minModule. The 1e-6 stops a value that is whole
        // up to rounding error from losing or gaining a dot.
        m = qMax(minDots, std::floor(m * dotsPerUnit + 1e-6)) / dotsPerUnit;
    }

    Shapes shapes = probe;
    if (!square) {
        // The bars take the box's height less what the digits need.
        const double extra = probe.size.height() / 2.0 - defaultHeight;
        const double bars = qMax(5.0, box.height() / m - extra);
        shapes = encode(bars, quietZones);
        if (!shapes.ok)
            return {};
    }
    const QSizeF drawn = shapes.size * (m / 2.0);
    double x = box.x() + (box.width() - drawn.width()) / 2;
    // A symbol wider than its box stays centred on it, so it overflows both
    // sides evenly rather than off the label.
    if (drawn.width() <= box.width() && (alignment & Qt::AlignLeft))
        x = box.x();
    else if (drawn.width() <= box.width() && (alignment & Qt::AlignRight))
        x = box.right() - drawn.width();
    // Centred vertically, but a symbol taller than the box starts at the box's top.
    double y = box.y() + qMax(0.0, (box.height() - drawn.height()) / 2);
    // Maps the origin to the nearest device dot and back, so the symbol starts on a dot.
    if (snap) {
        const QPointF d = device.map(QPointF(x, y));
        const QPointF back = device.inverted().map(QPointF(std::round(d.x()), std::round(d.y())));
        x = back.x();
        y = back.y();
    }
    p->save();
    p->translate(x, y);
    p->scale(m / 2.0, m / 2.0);
    paintShapes(p, shapes);
    p->restore();
    // This is the area actually painted, which can extend past the box.
    return QRectF(x, y, drawn.width(), drawn.height());
}
