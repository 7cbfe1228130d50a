/*
 * Builds a 48 by 48 icon button around an arrow drawing and keeps the arrow's mirroring in step
 * with the layout direction. The arrow goes to the base class and is looked up again among the
 * children, so that lookup relies on the base constructor having run.
 */
#include "ui/components/app_bar_back.h"

#include "ui/components/app_colors.h"
#include "ui/components/svg_widget.h"
#include "ui/router/navigator.h"

#include <QEvent>

namespace {
SvgWidget* backArrow() {
    return new SvgWidget(QStringLiteral(":/svg/common_arrow_back.svg"), 22, 0, AppColors::text);
}
}  // namespace

// The catalogue has no word for "back" in any language, so the name stays English.
AppBarBack::AppBarBack(std::function<void()> onBackClick, QWidget* parent)
    : IconButton(QStringLiteral("Back"), {backArrow()}, parent),
      onBackClick_(std::move(onBackClick)),
      arrow_(findChild<SvgWidget*>()) {
    setFixedSize(48, 48);
    // Covers the direction at construction; later changes arrive through changeEvent.
    arrow_->setMirrored(layoutDirection() == Qt::RightToLeft);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // A given action replaces the navigation; with neither an action nor a navigator the tap
        // does nothing.
        if (onBackClick_) {
            onBackClick_();
        } else if (Navigator* navigator = Navigator::current()) {
            navigator->back();
        }
    });
}

bool AppBarBack::isMirrored() const {
    return arrow_->isMirrored();
}

void AppBarBack::changeEvent(QEvent* event) {
    IconButton::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) {
        arrow_->setMirrored(layoutDirection() == Qt::RightToLeft);
    }
}
