#pragma once

#include "ui/components/decorations.h"

#include <QAbstractButton>
#include <QPointer>

// A dialog's white card. The overlay centres it and keeps it `edgeInset` away from the left and
// right window edges. Screen readers hear it as a dialog named by its title and described by its
// message; the overlay announces it when it opens.
class DialogCard : public DecoratedBox {
    Q_OBJECT
public:
    DialogCard(qreal radius, int edgeInset, QWidget* parent = nullptr);

    int edgeInset() const { return edgeInset_; }

    // Without a title the message is the name.
    void setAnnouncement(const QString& title, const QString& message);

    // The button the user most likely wants: it takes the focus when the dialog opens, and Enter
    // presses it while no other button has the focus.
    QAbstractButton* defaultButton() const { return defaultButton_; }
    void setDefaultButton(QAbstractButton* button) { defaultButton_ = button; }
    // The button that answers no: Escape presses it where the dialog may be dismissed.
    QAbstractButton* cancelButton() const { return cancelButton_; }
    void setCancelButton(QAbstractButton* button) { cancelButton_ = button; }

private:
    int edgeInset_;
    QPointer<QAbstractButton> defaultButton_;
    QPointer<QAbstractButton> cancelButton_;
};
