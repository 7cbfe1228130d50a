#pragma once

#include "ui/components/dialog_card.h"

#include <functional>

class DialogButton;
class QLabel;

// A message with an optional picture and title, and one Ok button. Ok closes the dialog (with
// two more close requests after it, so a loading indicator or dialog left under it goes too) and
// then runs the button action.
class InfoDialog : public DialogCard {
    Q_OBJECT
public:
    // Takes ownership of `iconImage`, drawn 40 wide on top.
    InfoDialog(const QString& title, const QString& content, QWidget* iconImage = nullptr,
               std::function<void()> onPressed = {}, QWidget* parent = nullptr);

    QString title() const;
    QString content() const;
    DialogButton* okButton() const { return ok_; }

private:
    void pressed();

    QLabel* title_;
    QLabel* content_;
    DialogButton* ok_;
    std::function<void()> onPressed_;
};
