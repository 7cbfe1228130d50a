#pragma once

#include "ui/components/async_action.h"
#include "ui/components/dialog_card.h"

#include <optional>

class DialogButton;
class QLabel;

// A question with two answers side by side. Either button closes the dialog and then runs its
// action; while that action runs, further taps on the button are ignored. The confirming answer
// is the default one, unless confirming destroys something: then it is the safe one.
class ConfirmDialog : public DialogCard {
    Q_OBJECT
public:
    enum class Kind { plain, destructive };

    struct Options {
        QString title;
        QString content;
        QWidget* contentWidget = nullptr;    // shown instead of `content`; the dialog owns it
        std::optional<QString> btnStrLeft;   // the text of "cancel" unless given
        std::optional<QString> btnStrRight;  // the text of "confirm" unless given
        Kind kind = Kind::plain;
    };

    ConfirmDialog(AsyncAction onLeft, AsyncAction onRight, Options options,
                  QWidget* parent = nullptr);

    DialogButton* leftButton() const { return left_; }
    DialogButton* rightButton() const { return right_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AsyncAction answer(AsyncAction action);

    DialogButton* left_;
    DialogButton* right_;
};
