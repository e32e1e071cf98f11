#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <optional>

class QPainter;

// One barcode drawn with zint's vector output, so that it stays sharp at
// any printer resolution. An EAN code whose check digit is wrong, or that is
// not made of the right number of digits, is drawn as Code 128 of the same
// text, so the label still scans to the code the product is stored under.
class BarcodeSymbol
{
public:
    enum class Type { Auto, Ean13, Ean8, Code128, Qr };

    // "EAN13", "EAN-13", "EAN8", "CODE128", "QR", "OTO" (any case).
    static std::optional<Type> typeFromName(const QString &name);
    static QString typeName(Type type);
    // The EAN check digit of the digits given without it (7 or 12 of them).
    static int eanCheckDigit(const QString &digits);

    // Auto: EAN-13 for 13 digits with a valid check digit, EAN-8 for 8 such
    // digits, otherwise Code 128. Ean13 accepts 12 digits (the check digit is
    // added) or 13 with a valid check digit; Ean8 7 or 8 digits likewise.
    static BarcodeSymbol make(Type requested, const QString &data, bool showText = true);

    bool isValid() const { return m_valid; }
    Type requested() const { return m_requested; }
    Type type() const { return m_type; }
    bool fellBack() const { return m_requested != Type::Auto && m_requested != m_type; }
    const QString &data() const { return m_data; }
    // The human-readable text, check digit included ("5901234123457").
    const QString &text() const { return m_text; }
    // Why the symbol could not be drawn, or why it fell back (Turkish).
    const QString &message() const { return m_message; }

    // Draws into the box: bars stretched to the box height, the code's width
    // fitted to the box; square codes keep their shape, centred. An invalid
    // symbol draws a framed note instead.
    void paint(QPainter *painter, const QRectF &box) const;
    // Draws at a module size (the narrowest bar, in the painter's units,
    // which must be millimetres): made smaller only to fit the box's width
    // and never below minModule; on a device of low resolution the module
    // is a whole number of device dots and the symbol starts on a dot, so
    // every bar keeps its width. Bars fill the box's height under the
    // digits. Returns the rectangle drawn.
    QRectF paintAtModule(QPainter *painter, const QRectF &box, double module, double minModule,
                         bool quietZones, Qt::Alignment alignment = Qt::AlignHCenter) const;

private:
    struct Shapes
    {
        QList<QRectF> bars;
        struct Text
        {
            QPointF pos;
            double size = 0;
            double width = 0;
            int halign = 0;
            QString text;
        };
        QList<Text> texts;
        QSizeF size;
        bool ok = false;
    };
    Shapes encode(double height, bool quietZones = false) const;
    static void paintShapes(QPainter *painter, const Shapes &shapes);
    static bool digitsOnly(const QString &s);

    Type m_requested = Type::Auto;
    Type m_type = Type::Code128;
    QString m_data;
    QString m_encoded; // what zint is given (EAN without its check digit)
    QString m_text;
    QString m_message;
    bool m_showText = true;
    bool m_valid = false;
};
