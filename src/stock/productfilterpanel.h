#pragma once

#include <QString>
#include <QWidget>

class DataSet;
class LookupEdit;
class OptionGroup;
class ParamRecord;
class QAbstractButton;
class QGridLayout;
class QLineEdit;

// The product filter's captions and editor names; the defaults are the
// back-office lists'.
struct ProductFilterTexts
{
    QString barcode = QStringLiteral("Barkod");
    QString name = QStringLiteral("Ürün Adı ");
    QString group = QStringLiteral("Kategori");
    QString byBarcode = QStringLiteral("Barkod Koduna  Göre");
    QString barcodeEditor = QStringLiteral("edBarkod");
    QString nameEditor = QStringLiteral("edStokAdi");
    QString groupEditor = QStringLiteral("edKategori");
};

// The product filter every product list starts with: barcode, name, group and
// order editors bound to the filter's parameter record, captions at the left
// and the screen's query button standing over the four rows at the right.
class ProductFilterPanel : public QWidget
{
    Q_OBJECT
public:
    // The group editor looks its names up in groups (columns id, kategori).
    ProductFilterPanel(ParamRecord &record, DataSet *groups, QAbstractButton *queryButton,
                       QWidget *parent, const ProductFilterTexts &texts = {});

    // Hands the four editors to the screen's own fields.
    void editors(QLineEdit *&barcode, QLineEdit *&name, LookupEdit *&group,
                 OptionGroup *&order) const;
    // For what a screen adds beside the filter (columns from 3 on).
    QGridLayout *grid() const { return m_grid; }

private:
    QGridLayout *m_grid;
    QLineEdit *m_barcode;
    QLineEdit *m_name;
    LookupEdit *m_group;
    OptionGroup *m_order;
};
