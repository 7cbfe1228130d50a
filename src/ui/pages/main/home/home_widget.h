#pragma once

#include <QWidget>

class RoundedCornersButton;

// The home tab.
class HomeWidget : public QWidget {
    Q_OBJECT
public:
    explicit HomeWidget(QWidget* parent = nullptr);

    RoundedCornersButton* signInButton() const { return signIn_; }

private:
    RoundedCornersButton* signIn_;
};
