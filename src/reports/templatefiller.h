#pragma once

#include "datasetsnapshot.h"

#include <QHash>
#include <QString>
#include <memory>

struct ReportAssets;

// Fills a template body (Mustache tags, already normalized by TemplateTags)
// with the bound data sets and returns HTML. Barcodes and pictures found on
// the way are added to the assets. Names a template sees:
//   <DATASET>.<FIELD>             field of the data set's current record
//   <DATASET>.satirlar            all rows, for a repeated section
//   <DATASET>.toplam.<FIELD>      sum of a numeric column;  <DATASET>.adet rows
//   <FIELD>_P, <FIELD>_M          money / quantity display;  <FIELD>_VAR  condition
//   sira, cift, ilk, son          row number and flags inside a repeated section
//   bugun, simdi, sablon          today, the time now, the template's file name
//   {{#barkod}}TYPE WxH [yazisiz] data{{/barkod}}   {{#resim}}WxH picture{{/resim}}
class TemplateFiller
{
public:
    TemplateFiller(const QString &normalizedBody, const QHash<QString, DatasetSnapshot> &datasets,
                   std::shared_ptr<ReportAssets> assets, const QString &templateName);
    ~TemplateFiller();

    bool isValid() const;
    QString error() const;
    // The whole body over all data sets.
    QString fill();
    // The body for one row of a data set: that row's fields come first.
    QString fillRow(const QString &dataset, int row);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
