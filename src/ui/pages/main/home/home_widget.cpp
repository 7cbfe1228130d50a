#include "ui/pages/main/home/home_widget.h"

#include "account/login_utils.h"
#include "base/detached_task.h"
#include "global/global_state.h"
#include "i18n/messages.h"
#include "ui/components/rounded_corners_button.h"
#include "ui/components/texts.h"

#include <QVBoxLayout>

HomeWidget::HomeWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("home"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    // While signed out, the home tab leads to the web sign-in.
    signIn_ = new RoundedCornersButton(QString(), [this] {
        startDetached(LoginUtils::toLoginH5(), QStringLiteral("web sign-in"));
    });
    signIn_->setMinWidth(200);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(signIn_, 0, Qt::AlignHCenter);
    layout->addStretch();
    bindTexts(this, [this] {
        signIn_->setText(translate("signIn"));
        signIn_->setAccessibleName(signIn_->text());
    });
    GlobalState& state = GlobalState::instance();
    const auto showForState = [this](const SignState& sign) {
        signIn_->setVisible(sign != SignState::signIn());
    };
    showForState(state.signState());
    state.signState.listen(this, showForState);
}
