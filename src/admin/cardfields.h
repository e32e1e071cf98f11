#pragma once

#include <QIdentityProxyModel>
#include <QList>
#include <QString>

class DataSet;
class QLineEdit;
class QPlainTextEdit;

// A list model that shows a fixed mask instead of one column's values (the
// users' password hashes), and nothing for an empty value.
class MaskedColumnModel : public QIdentityProxyModel
{
    Q_OBJECT
public:
    MaskedColumnModel(QAbstractItemModel *source, const QString &field, QObject *parent);
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    static QString mask() { return QStringLiteral("••••••"); }

private:
    QString m_field;
};

// The editors of a record card, each bound to one column: filled from the
// dataset's current row when editing starts, written back when it is saved.
class CardFields
{
public:
    void addText(const QString &field, QLineEdit *editor);
    // A phone number through the mask "(999)000-0000"; brackets and hyphen are
    // stored with the digits, a field without digits is stored empty.
    void addPhone(const QString &field, QLineEdit *editor);
    void addMemo(const QString &field, QPlainTextEdit *editor);

    void load(const DataSet *data) const;
    void store(DataSet *data) const;
    void clear() const;

    static void setPhoneMask(QLineEdit *editor);

private:
    struct Entry
    {
        QString field;
        QLineEdit *line = nullptr;
        QPlainTextEdit *memo = nullptr;
        bool phone = false;
    };
    QList<Entry> m_entries;
};
