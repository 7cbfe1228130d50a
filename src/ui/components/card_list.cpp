/*
 * Stacks the rows in a divided column inside a rounded container, whose paddings of 6 above and
 * below leave the rows its full width.
 */
#include "ui/components/card_list.h"

#include "ui/components/base_container.h"
#include "ui/components/divided_column.h"

BaseContainer* cardList(const QList<QWidget*>& rows, int lineIndent) {
    auto* column = new DividedColumn;
    column->setLineIndent(lineIndent);
    for (QWidget* row : rows) {
        column->addRow(row);
    }
    auto* card = new BaseContainer(column);
    card->setPaddings(QMargins(0, 6, 0, 6));
    card->setRadius(10);
    return card;
}
