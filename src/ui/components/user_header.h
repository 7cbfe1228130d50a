#pragma once

#include "ui/components/pressable.h"

#include <functional>

class ElidedLabel;
class SvgWidget;

// The account row of the settings tab: the user icon and the signed-in e-mail, or "Please sign
// in". With a tap action it is a button with a right arrow; without one it only shows the name.
class UserInfoView : public Pressable {
    Q_OBJECT
public:
    explicit UserInfoView(std::function<void()> onTap = {}, QWidget* parent = nullptr);

    QString accountName() const;
    bool hasArrow() const { return arrow_ != nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showAccount();

    ElidedLabel* name_;
    SvgWidget* arrow_ = nullptr;
};
