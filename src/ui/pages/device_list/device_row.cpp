/*
 * Lays out one device of the list: name and sign-in time stacked on the left, and a remove button
 * on the right when DeviceListLogic::removableId gives a number. The row takes what it shows from
 * the record at construction and is not updated later; its text getters read the labels back.
 */
#include "ui/pages/device_list/device_row.h"

#include "i18n/messages.h"
#include "i18n/utils.h"
#include "ui/components/app_colors.h"
#include "ui/components/elided_label.h"
#include "ui/components/icon_button.h"
#include "ui/components/style.h"
#include "ui/components/svg_widget.h"
#include "ui/pages/device_list/device_list_logic.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

DeviceRow::DeviceRow(const DeviceListResponseData& device, std::function<void()> onRemove,
                     QWidget* parent)
    : QWidget(parent) {
    setMinimumHeight(60);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(15, 8, 8, 8);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    name_ = new ElidedLabel(this);
    Style::s14w700(AppColors::text).applyTo(name_);
    name_->setText(device.name.asOptional().value_or(QString()));
    texts->addWidget(name_);
    loggedTime_ = new QLabel(this);
    Style::s12w400(AppColors::secondaryText).applyTo(loggedTime_);
    // The time is worked out once, against the clock at construction, so it stands still until the
    // row is built again.
    if (const auto& loginDate = device.loginDate.asOptional()) {
        loggedTime_->setText(translateArgs(
            "loggedTime", {Utils::calLastSignIn(*loginDate, QDateTime::currentMSecsSinceEpoch())}));
    }
    // Without a sign-in date the label is empty and hidden, so the layout reserves no space for
    // it.
    loggedTime_->setVisible(!loggedTime_->text().isEmpty());
    texts->addWidget(loggedTime_);
    row->addLayout(texts, 1);
    if (DeviceListLogic::removableId(device)) {
        remove_ = new IconButton(QStringLiteral("Remove ") + name_->text(),
                                 {new SvgWidget(QStringLiteral(":/svg/device_icon_remove.svg"), 22,
                                                0, AppColors::danger)});
        remove_->setFixedSize(40, 40);
        // The row is the connection's context, so the action cannot run from this button once the
        // row is destroyed. onRemove is moved from here and must not be used afterwards.
        connect(remove_, &QAbstractButton::clicked, this, std::move(onRemove));
        row->addWidget(remove_);
    }
}

QString DeviceRow::name() const {
    return name_->text();
}

QString DeviceRow::loggedTime() const {
    return loggedTime_->text();
}
