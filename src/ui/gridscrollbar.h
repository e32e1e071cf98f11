#pragma once

#include <QScrollBar>

// The grid's scroll bar. It changes with every row a till adds, so it is
// painted as cheaply as it can be: opaque (the widgets behind it are not
// painted first), with square unshaded parts.
class GridScrollBar : public QScrollBar
{
    Q_OBJECT
public:
    explicit GridScrollBar(Qt::Orientation orientation, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
