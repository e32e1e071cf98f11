#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>

class DataSet;

// What the customer display shows, kept apart from its window so that it can
// be followed without one. While a sale runs: the last line scanned (name,
// quantity, unit price after discount) and the amount to pay; after the
// sale: the amount paid, the amount received and the change; between sales:
// the greeting.
class CustomerDisplayModel : public QObject
{
    Q_OBJECT
public:
    enum class Mode { Greeting, Sale, Paid };

    explicit CustomerDisplayModel(QObject *parent = nullptr);

    // Follows a basket dataset (columns ID, STOK_ADI, MIKTAR, SATIR_FIYAT)
    // and its amount to pay, read by total() whenever the basket changes.
    void follow(DataSet *basket, std::function<double()> total);
    void setGreeting(const QString &greeting);

    Mode mode() const { return m_mode; }
    QString greeting() const { return m_greeting; }
    QString lineName() const { return m_lineName; }
    double lineQuantity() const { return m_lineQuantity; }
    double linePrice() const { return m_linePrice; }
    double total() const { return m_total; }
    double paid() const { return m_paid; }
    double received() const { return m_received; }
    double change() const { return m_change; }

    // The texts as shown: "Çay 1 kg", "2 x 45,50", "TOPLAM 91,00" ...
    QString lineText() const;
    QString totalText() const;
    QString paidText() const;
    QString changeText() const;

public slots:
    // Re-reads the basket (connected to its changes).
    void refresh();
    // The sale was booked: received 0 means the exact amount was paid.
    void saleCompleted(double toPay, double received, double change);

signals:
    void changed();

private:
    void basketChanged();
    void lineTouched();

    QPointer<DataSet> m_basket;
    std::function<double()> m_totalOf;
    Mode m_mode = Mode::Greeting;
    QString m_greeting;
    QVariant m_lastId; // the line last scanned or changed
    QString m_lineName;
    double m_lineQuantity = 0;
    double m_linePrice = 0;
    double m_total = 0;
    double m_paid = 0;
    double m_received = 0;
    double m_change = 0;
};
