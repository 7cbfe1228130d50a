/*
 * Sets up the white card with its dialog role; without a title the message becomes the name and
 * the description stays empty, so the text is not given twice.
 */
#include "ui/components/dialog_card.h"

#include "ui/components/accessibility.h"

DialogCard::DialogCard(qreal radius, int edgeInset, QWidget* parent)
    : DecoratedBox(decorations::whiteDecoration(radius), parent), edgeInset_(edgeInset) {
    Accessibility::describeContainer(staticMetaObject, QAccessible::Dialog);
}

void DialogCard::setAnnouncement(const QString& title, const QString& message) {
    setAccessibleName(title.isEmpty() ? message : title);
    setAccessibleDescription(title.isEmpty() ? QString() : message);
}
