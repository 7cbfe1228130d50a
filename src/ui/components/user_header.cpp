/*
 * Builds a row that shows the account and keeps its name current. The text binding, the user
 * record and the sign-in state each lead to showAccount, which works out the name afresh and
 * writes it to the button text, the accessible name and the visible label.
 */
#include "ui/components/user_header.h"

#include "account/user_utils.h"
#include "global/global_state.h"
#include "i18n/messages.h"
#include "ui/components/accessibility.h"
#include "ui/components/app_colors.h"
#include "ui/components/elided_label.h"
#include "ui/components/focus_ring.h"
#include "ui/components/style.h"
#include "ui/components/svg_widget.h"
#include "ui/components/texts.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {
constexpr int kHeight = 56;
}

UserInfoView::UserInfoView(std::function<void()> onTap, QWidget* parent) : Pressable(parent) {
    // Read as one button named by the account; its pictures are not read.
    Accessibility::describeControl(staticMetaObject, QAccessible::Button);
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(15, 0, 15, 0);
    row->setSpacing(0);
    auto* icon = SvgWidget::settingUserIcon();
    row->addWidget(icon);
    row->addSpacing(24);
    name_ = new ElidedLabel(this);
    Style::s14w700(AppColors::text).applyTo(name_);
    // The stretch gives the name the spare width and so keeps the arrow at the right edge.
    row->addWidget(name_, 1);
    if (onTap) {
        arrow_ = SvgWidget::commonRightArrow();
        row->addWidget(arrow_);
        connect(this, &QAbstractButton::clicked, this, std::move(onTap));
    } else {
        // Without an action the row is no tab stop, and `arrow_` stays null, which hasArrow
        // reports.
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::ArrowCursor);
    }
    // Lets clicks on the icon, name and arrow reach the row. The loop comes after the layout has
    // made them children, or findChildren would miss them.
    for (QWidget* part : findChildren<QWidget*>()) {
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    bindTexts(this, [this] { showAccount(); });
    UserUtils::userModule().listen(this, [this](const auto&) { showAccount(); });
    GlobalState::instance().signState.listen(this, [this](const SignState&) { showAccount(); });
}

QString UserInfoView::accountName() const {
    return text();
}

void UserInfoView::showAccount() {
    const auto& user = UserUtils::userModule().value();
    // Signed in without a record or an e-mail, the name is empty; signed out, the prompt shows
    // even if a record is still held.
    const QString name = GlobalState::instance().isSignIn()
                             ? (user ? user->email.value_or(QString()) : QString())
                             : translate("pleaseSignIn");
    setText(name);
    // A record without an e-mail shows no name; readers still hear where the row leads.
    setAccessibleName(name.isEmpty() ? translate("myAccount") : name);
    name_->setText(name);
}

void UserInfoView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    paintFocusRing(painter, this, rect());
}
