/*
 * Builds the feedback form from top to bottom and ties it to FeedbackLogic. What is typed goes
 * into the logic's state, and the submit button starts logic_.submit(), which takes no arguments
 * from the page. The e-mail input's callback clicks that same button, so both ways of sending take
 * one path.
 */
#include "ui/pages/feedback/feedback_page.h"

#include "base/detached_task.h"
#include "i18n/messages.h"
#include "ui/components/app_colors.h"
#include "ui/components/base_container.h"
#include "ui/components/form_body.h"
#include "ui/components/input_binding.h"
#include "ui/components/input_widget.h"
#include "ui/components/link_button.h"
#include "ui/components/my_appbar.h"
#include "ui/components/my_scaffold.h"
#include "ui/components/rounded_corners_button.h"
#include "ui/components/style.h"
#include "ui/components/texts.h"
#include "ui/pages/feedback/feedback_logic.h"

#include <QPlainTextEdit>

FeedbackPage::FeedbackPage(FeedbackLogic& logic, QWidget* parent) : QWidget(parent), logic_(logic) {
    auto* body = new FormBody;
    content_ = new QPlainTextEdit;
    content_->setFrameShape(QFrame::NoFrame);
    // Tab moves the focus to the next field instead of putting a tab character into the text.
    content_->setTabChangesFocus(true);
    Style::s14w400(AppColors::text).applyTo(content_);
    auto* panel = new BaseContainer(content_);
    panel->setMargins(QMargins());
    panel->setPanelHeight(250);
    body->add(panel, 15);

    email_ = new InputWidget(QString());
    email_->setKeyboardType(InputWidget::KeyboardType::emailAddress);
    email_->setShowClean(true);
    // submit_ is read when the callback runs, not here, so the button may be created further down.
    bindInputText(email_, logic_.state.emailController, [this] { submit_->click(); });
    body->add(email_);

    // A click handler cannot await, so the coroutine is started detached.
    submit_ = new RoundedCornersButton(
        QString(), [this] { startDetached(logic_.submit(), QStringLiteral("feedback")); });
    body->add(submit_, 30);

    supportEmail_ = new LinkButton;
    connect(supportEmail_, &QAbstractButton::clicked, this, [this] { logic_.copySupportEmail(); });
    body->add(supportEmail_, 12, Qt::AlignHCenter);

    appBar_ = MyScaffold::fill(this, body);

    // The callback uses the title bar and all four widgets, so every one of them must be assigned
    // before this call.
    bindTexts(this, [this] {
        appBar_->setTitle(translate("feedback"));
        content_->setPlaceholderText(translate("feedBackContentHint"));
        content_->setAccessibleName(translate("feedback"));
        email_->setLabel(translate("email"));
        email_->setHint(translate("feedBackEmailHint"));
        submit_->setText(translate("submit"));
        submit_->setAccessibleName(submit_->text());
        supportEmail_->setLinkText(
            translateArgs("feedBackEmailUs", {FeedbackLogic::supportEmail()}));
    });

    // This goes one way, from the editor to the state: setting contentController elsewhere does
    // not change the editor through this connection.
    connect(content_, &QPlainTextEdit::textChanged, this,
            [this] { logic_.state.contentController.set(content_->toPlainText()); });
}
