#pragma once

#include "ui/components/dialog_card.h"

class QLabel;
class RoundedCornersButton;

// Tells the user that the service is not available in their region. Its only button ends the
// client; nothing else closes it.
class NotAvailableUseView : public DialogCard {
    Q_OBJECT
public:
    explicit NotAvailableUseView(QWidget* parent = nullptr);

    // Opens the view unless it is already open.
    static void open();

    RoundedCornersButton* confirmButton() const { return confirm_; }

private:
    QLabel* text_;
    RoundedCornersButton* confirm_;
};
