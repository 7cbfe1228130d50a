#pragma once

#include <QWidget>

class DeleteAccountLogic;
class MyAppbar;
class QLabel;
class RoundCheckBox;
class RoundedCornersButton;

// The account deletion screen: what deleting means, the agreement to the cancellation notice,
// and the delete button.
class DeleteAccountPage : public QWidget {
    Q_OBJECT
public:
    explicit DeleteAccountPage(DeleteAccountLogic& logic, QWidget* parent = nullptr);

    MyAppbar* appBar() const { return appBar_; }
    RoundCheckBox* agreeBox() const { return agree_; }
    QLabel* agreeLine() const { return agreeLine_; }
    RoundedCornersButton* deleteButton() const { return delete_; }

private:
    MyAppbar* appBar_;
    RoundCheckBox* agree_;
    QLabel* agreeLine_;
    RoundedCornersButton* delete_;
};
