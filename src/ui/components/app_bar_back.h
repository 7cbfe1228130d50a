#pragma once

#include "ui/components/icon_button.h"

#include <functional>

class SvgWidget;

// The back arrow at the start of a title bar. A tap runs the given action, or goes back to the
// previous screen. The arrow points to the start of the line, so right to left it turns round.
class AppBarBack : public IconButton {
    Q_OBJECT
public:
    explicit AppBarBack(std::function<void()> onBackClick = {}, QWidget* parent = nullptr);

    bool isMirrored() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    std::function<void()> onBackClick_;
    SvgWidget* arrow_;
};
