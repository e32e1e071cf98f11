#pragma once

#include <QComboBox>
#include <QElapsedTimer>
#include <QPointer>
#include <QVariant>

class QAbstractItemModel;

// A drop-down over the rows of a model: it shows one field of the chosen row
// and stands for another (the key), e.g. categories with key "ID" and shown
// field "KATEGORI". Empty is allowed: keyValue() is then a null QVariant, and
// Delete empties the field. The chosen key survives a reload of the model.
// Typed letters choose the next row whose shown text begins with them, also
// when the field is still empty.
class LookupEdit : public QComboBox
{
    Q_OBJECT
public:
    explicit LookupEdit(QWidget *parent = nullptr);

    // Field names as in the model's horizontal header (any letter case).
    void setLookupModel(QAbstractItemModel *model, const QString &keyField,
                        const QString &displayField);
    QVariant keyValue() const;
    // A key that no row has (or a null) empties the field.
    void setKeyValue(const QVariant &key);
    bool isEmpty() const { return currentIndex() < 0; }
    void setAllowEmpty(bool allow) { m_allowEmpty = allow; }
    bool allowEmpty() const { return m_allowEmpty; }

    // Equal keys also across number types (int, qlonglong, double) and texts.
    static bool sameKey(const QVariant &a, const QVariant &b);

signals:
    void keyValueChanged(const QVariant &key);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void resolveColumns();
    void restoreKey();
    int rowOfKey(const QVariant &key) const;
    void onActivated(int index);
    // Chooses a row by the first letters of its shown text; false when none has them.
    bool searchShownText(const QString &typed);

    QPointer<QAbstractItemModel> m_model;
    QString m_keyField;
    QString m_displayField;
    int m_keyColumn = -1;
    QVariant m_key;
    bool m_allowEmpty = true;
    QString m_search;
    QElapsedTimer m_searchTime;
};
