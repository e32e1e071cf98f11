#pragma once

#include <QObject>
#include <QTextObjectInterface>
#include <memory>

struct ReportAssets;

// Draws the pictures of a laid-out template: "barkod:<n>" as a vector
// barcode, "resim:<n>" as a picture of the template's assets, and any other
// image name as a file beside the template.
class ReportObjectHandler : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    ReportObjectHandler(std::shared_ptr<ReportAssets> assets, QObject *parent);

    QSizeF intrinsicSize(QTextDocument *doc, int posInDocument,
                         const QTextFormat &format) override;
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *doc,
                    int posInDocument, const QTextFormat &format) override;

private:
    int imageIndex(const QString &name);

    std::shared_ptr<ReportAssets> m_assets;
};
