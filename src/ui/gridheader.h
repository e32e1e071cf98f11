#pragma once

#include <QHeaderView>
#include <QList>
#include <QPointer>

class QLineEdit;

// The column header of a DataGrid. It can have a fixed height and can show a
// filter row under the captions: one line edit per column, aligned with its
// section, following resizes, moves and horizontal scrolling.
class GridHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit GridHeader(QWidget *parent = nullptr);

    // Height of the caption part; 0 is the style's own height.
    void setSectionHeight(int height);
    int sectionHeight() const;

    void setFilterRowVisible(bool visible);
    bool isFilterRowVisible() const { return m_filterVisible; }
    // The filter editor of a logical column (nullptr without a filter row).
    QLineEdit *filterEditor(int logicalIndex) const;
    void clearFilters();

    QSize sizeHint() const override;
    void setModel(QAbstractItemModel *model) override;

signals:
    void filterChanged(int logicalIndex, const QString &text);

protected:
    void changeEvent(QEvent *event) override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void updateGeometries() override;
    void selectionChanged(const QItemSelection &selected,
                          const QItemSelection &deselected) override;

private:
    void syncEditors();
    void placeEditors();
    int filterHeight() const;

    // The style's size for the captions. The view asks for it whenever it
    // lays itself out, which a till does with every scanned line, and working
    // it out lays out every caption's text; it changes only with the captions.
    mutable QSize m_captionHint;
    QList<QMetaObject::Connection> m_captionsChanged;
    int m_sectionHeight = 0;
    bool m_filterVisible = false;
    QList<QPointer<QLineEdit>> m_editors;
};
