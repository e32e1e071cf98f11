/*
 * Builds the product filter: barcode, name and group editors plus a sort option group in a
 * label-and-editor grid, with the given query button down the right. It then binds each editor to
 * its field in the parameter record. Object names and most label texts come from texts, so the
 * same layout carries different names.
 */
#include "productfilterpanel.h"

#include "dataset.h"
#include "lookupedit.h"
#include "optiongroup.h"
#include "parambinding.h"
#include "paramrecord.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

ProductFilterPanel::ProductFilterPanel(ParamRecord &record, DataSet *groups,
                                       QAbstractButton *queryButton, QWidget *parent,
                                       const ProductFilterTexts &texts)
    : QWidget(parent)
{
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(8, 6, 8, 6);
    m_barcode = new QLineEdit(this);
    m_barcode->setObjectName(texts.barcodeEditor);
    m_name = new QLineEdit(this);
    m_name->setObjectName(texts.nameEditor);
    m_group = new LookupEdit(this);
    m_group->setObjectName(texts.groupEditor);
    m_group->setLookupModel(groups, QStringLiteral("id"), QStringLiteral("kategori"));
    m_order = new OptionGroup(this);
    m_order->setObjectName(QStringLiteral("rgSirala"));
    // Sort values 1 (barcode) and 2 (name) sit side by side in two columns.
    m_order->setItems({{texts.byBarcode, 1}, {QStringLiteral("Ürün Adına Göre"), 2}}, 2);
    m_grid->addWidget(new QLabel(texts.barcode, this), 0, 0);
    m_grid->addWidget(m_barcode, 0, 1);
    m_grid->addWidget(new QLabel(texts.name, this), 1, 0);
    m_grid->addWidget(m_name, 1, 1);
    m_grid->addWidget(new QLabel(texts.group, this), 2, 0);
    m_grid->addWidget(m_group, 2, 1);
    m_grid->addWidget(new QLabel(QStringLiteral("Sıralama"), this), 3, 0);
    m_grid->addWidget(m_order, 3, 1);
    queryButton->setParent(this);
    // The query button spans all four rows in column 2, and column 1 takes the spare width.
    m_grid->addWidget(queryButton, 0, 2, 4, 1);
    m_grid->setColumnStretch(1, 1);

    // Binding comes last, once the editors exist, so each shows the record's value at once and
    // edits flow into STOK_KODU, STOK_ADI, GRUP_ID and SIRALA.
    ParamBinding::bind(record, QStringLiteral("STOK_KODU"), m_barcode);
    ParamBinding::bind(record, QStringLiteral("STOK_ADI"), m_name);
    ParamBinding::bind(record, QStringLiteral("GRUP_ID"), m_group);
    ParamBinding::bind(record, QStringLiteral("SIRALA"), m_order);
}

void ProductFilterPanel::editors(QLineEdit *&barcode, QLineEdit *&name, LookupEdit *&group,
                                 OptionGroup *&order) const
{
    // Hands back the panel's own editors through the reference parameters.
    barcode = m_barcode;
    name = m_name;
    group = m_group;
    order = m_order;
}
