/*
 * Keeps the customer display's state in step with the basket dataset. follow connects the basket's
 * model, post and delete signals to refresh, which picks the line and total to show and emits
 * changed. The mode moves from Greeting to Sale when lines appear. saleCompleted sets Paid, which
 * stays through an emptied basket, and only a basket that gets lines again leaves it. The text
 * methods only format the stored numbers.
 */
#include "customerdisplay.h"

#include "dataset.h"
#include "formats.h"

#include <QVariant>

namespace {
// A quantity as a customer reads it: "1", "0,75", "1,234" (no padding zeros).
QString quantityText(double v)
{
    QString t = NumberFormat::formatNumber(v, 4);
    // Example: formatNumber(0.75, 4) gives "0,7500", trimmed to "0,75"; 1.0 gives "1,0000", then
    // "1,", then "1".
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char(',')))
        t.chop(1);
    return t;
}
} // namespace

CustomerDisplayModel::CustomerDisplayModel(QObject *parent) : QObject(parent) {}

void CustomerDisplayModel::follow(DataSet *basket, std::function<double()> total)
{
    // Signals from a previously followed basket are dropped first, so only the new basket drives
    // the display.
    if (m_basket)
        disconnect(m_basket, nullptr, this, nullptr);
    m_basket = basket;
    m_totalOf = std::move(total);
    const auto again = [this] { basketChanged(); };
    connect(basket, &QAbstractItemModel::modelReset, this, again);
    connect(basket, &QAbstractItemModel::rowsInserted, this, again);
    connect(basket, &QAbstractItemModel::rowsRemoved, this, again);
    connect(basket, &QAbstractItemModel::dataChanged, this, again);
    // A post goes through lineTouched instead, which first remembers the posted line's ID.
    connect(basket, &DataSet::afterPost, this, [this] { lineTouched(); });
    connect(basket, &DataSet::afterDelete, this, again);
    refresh();
}

void CustomerDisplayModel::setGreeting(const QString &greeting)
{
    m_greeting = greeting;
    emit changed();
}

void CustomerDisplayModel::lineTouched()
{
    // The posted line is the one the customer just saw scanned or changed.
    if (m_basket && m_basket->currentRow() >= 0)
        m_lastId = m_basket->value(QStringLiteral("ID"));
    basketChanged();
}

void CustomerDisplayModel::basketChanged()
{
    refresh();
}

void CustomerDisplayModel::refresh()
{
    // m_basket is a QPointer, so a deleted basket reads as null here and is treated like an empty
    // one.
    const bool lines = m_basket && m_basket->isOpen() && m_basket->recordCount() > 0;
    const double total = m_totalOf ? m_totalOf() : 0.0;
    if (!lines) {
        // An emptied basket: the receipt of a completed sale stays up until
        // the next one starts; a cancelled sale goes back to the greeting.
        if (m_mode == Mode::Paid)
            return;
        m_mode = Mode::Greeting;
        m_lastId = QVariant();
        m_lineName.clear();
        m_lineQuantity = m_linePrice = 0;
        m_total = 0;
        emit changed();
        return;
    }
    m_mode = Mode::Sale;
    m_total = total;
    // The remembered line is searched for by ID. When none is remembered or it is no longer there,
    // the last row is shown.
    int row = m_basket->recordCount() - 1;
    if (m_lastId.isValid()) {
        for (int r = 0; r < m_basket->recordCount(); ++r)
            if (m_basket->value(r, QStringLiteral("ID")) == m_lastId) {
                row = r;
                break;
            }
    }
    m_lineName = m_basket->value(row, QStringLiteral("STOK_ADI")).toString();
    m_lineQuantity = m_basket->value(row, QStringLiteral("MIKTAR")).toDouble();
    m_linePrice = m_basket->value(row, QStringLiteral("SATIR_FIYAT")).toDouble();
    emit changed();
}

void CustomerDisplayModel::saleCompleted(double toPay, double received, double change)
{
    m_mode = Mode::Paid;
    m_paid = toPay;
    // Example: a toPay of 91 paid exactly, reported with received 0, shows ÖDENEN 91,00.
    m_received = received > 0 ? received : toPay;
    m_change = change;
    m_lastId = QVariant();
    m_lineName.clear();
    m_lineQuantity = m_linePrice = 0;
    m_total = toPay;
    emit changed();
}

QString CustomerDisplayModel::lineText() const
{
    // Outside Sale mode there is no line to show, so the text is empty.
    if (m_mode != Mode::Sale)
        return QString();
    return QStringLiteral("%1 x %2")
        .arg(quantityText(m_lineQuantity),
             NumberFormat::formatNumber(m_linePrice, 2));
}

QString CustomerDisplayModel::totalText() const
{
    return QStringLiteral("TOPLAM %1 TL").arg(NumberFormat::formatNumber(m_total, 2));
}

QString CustomerDisplayModel::paidText() const
{
    return QStringLiteral("ÖDENEN %1 TL").arg(NumberFormat::formatNumber(m_received, 2));
}

QString CustomerDisplayModel::changeText() const
{
    return QStringLiteral("PARA ÜSTÜ %1 TL").arg(NumberFormat::formatNumber(m_change, 2));
}
