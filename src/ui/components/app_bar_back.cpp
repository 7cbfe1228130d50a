#include "ui/components/app_bar_back.h"

#include "ui/components/app_colors.h"
#include "ui/components/svg_widget.h"
#include "ui/router/navigator.h"

#include <QEvent>
#include <QHBoxLayout>

AppBarBack::AppBarBack(std::function<void()> onBackClick, QWidget* parent)
    : QToolButton(parent), onBackClick_(std::move(onBackClick)) {
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QStringLiteral("Back"));
    setToolTip(accessibleName());
    setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    setFixedSize(48, 48);
    arrow_ = new SvgWidget(QStringLiteral(":/svg/common_arrow_back.svg"), 22, 0, AppColors::text);
    arrow_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(arrow_, 0, Qt::AlignCenter);
    arrow_->setMirrored(layoutDirection() == Qt::RightToLeft);
    connect(this, &QToolButton::clicked, this, [this] {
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
    QToolButton::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) {
        arrow_->setMirrored(layoutDirection() == Qt::RightToLeft);
    }
}
