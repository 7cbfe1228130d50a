/*
 * Builds the tappable row and switches it between a chosen location and smart mode. The layout
 * runs icon, gap, name, arrow; setLocation stores the location and swaps the icon, while showTexts
 * derives the name from the stored value. That split lets a text refresh redo the name without
 * rebuilding the icon.
 */
#include "ui/pages/main/home/location_row.h"

#include "i18n/messages.h"
#include "ui/components/app_colors.h"
#include "ui/components/location_icon.h"
#include "ui/components/style.h"
#include "ui/components/svg_widget.h"
#include "ui/components/texts.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
constexpr int kFlagSize = 20;
constexpr int kSmartIconSize = 18;
constexpr int kGap = 5;
constexpr int kArrowWidth = 20;
}  // namespace

LocationRow::LocationRow(AsyncAction onTap, QWidget* parent)
    : CustomInkwell(new QWidget, std::move(onTap), parent), name_(new QLabel) {
    // The inkwell holds its content as the one item of its layout.
    layout_ = new QHBoxLayout(layout()->itemAt(0)->widget());
    layout_->setContentsMargins(4, 4, 4, 4);
    layout_->setSpacing(0);
    Style::s14w400(AppColors::text).applyTo(name_);
    layout_->addSpacing(kGap);
    layout_->addWidget(name_);
    layout_->addWidget(SvgWidget::commonRightArrow(kArrowWidth));
    setLocation(std::nullopt);
    bindTexts(this, [this] { showTexts(); });
}

void LocationRow::setLocation(const std::optional<DropOffPointsResponseArray>& location) {
    location_ = location;
    // icon_ is null on the first call, where delete does nothing. Later the deleted widget drops
    // out of the layout by itself, so the insert at 0 puts the new icon before the gap.
    delete icon_;
    if (location_) {
        icon_ = new LocationIcon(*location_, kFlagSize);
    } else {
        icon_ = SvgWidget::smartIcon(kSmartIconSize, kSmartIconSize);
    }
    layout_->insertWidget(0, icon_);
    showTexts();
}

void LocationRow::showTexts() {
    if (!location_) {
        name_->setText(translate("smartMode"));
    } else {
        // A missing country and an empty one both end up as "Unknown".
        const QString country = location_->country.value_or(QString());
        name_->setText(country.isEmpty() ? QStringLiteral("Unknown") : country);
    }
    setAccessibleName(name_->text());
}

QString LocationRow::text() const {
    return name_->text();
}
