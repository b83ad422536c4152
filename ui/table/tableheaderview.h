#pragma once

#include <QHeaderView>

namespace vexalo {

// A column header that shows the model's background colour of a section (a header name that differs
// between the two tables) also where the style sheet paints the sections itself.
class TableHeaderView : public QHeaderView {
public:
    explicit TableHeaderView(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

} // namespace vexalo
