#include "ui/pages/feedback/feedback_page.h"

#include "i18n/messages.h"
#include "ui/components/app_colors.h"
#include "ui/components/base_container.h"
#include "ui/components/my_appbar.h"
#include "ui/components/my_scaffold.h"
#include "ui/components/rounded_corners_button.h"
#include "ui/components/style.h"
#include "ui/components/texts.h"
#include "ui/pages/feedback/feedback_logic.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

FeedbackPage::FeedbackPage(FeedbackLogic& logic, QWidget* parent) : QWidget(parent), logic_(logic) {
    content_ = new QPlainTextEdit;
    content_->setFrameShape(QFrame::NoFrame);
    content_->setTabChangesFocus(true);
    Style::s14w400(AppColors::text).applyTo(content_);
    auto* panel = new BaseContainer(content_);
    panel->setPanelHeight(250);

    emailLabel_ = new QLabel;
    Style::s14w700(AppColors::text).applyTo(emailLabel_);
    email_ = new QLineEdit;
    email_->setMinimumHeight(44);
    email_->setStyleSheet(QStringLiteral(
        "QLineEdit { background: white; border: 1px solid #E4E4E4; border-radius: 8px; "
        "padding: 0 12px; } QLineEdit:focus { border: 2px solid palette(highlight); }"));
    email_->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    emailLabel_->setBuddy(email_);

    submit_ = new RoundedCornersButton(QString(),
                                       [this] { QCoro::connect(logic_.submit(), this, [] {}); });
    supportEmail_ = new QPushButton;
    supportEmail_->setFlat(true);
    supportEmail_->setCursor(Qt::PointingHandCursor);
    supportEmail_->setStyleSheet(
        QStringLiteral("QPushButton { border: none; color: #1AAD19; padding: 6px; } "
                       "QPushButton:focus { border: 1px dotted palette(highlight); }"));
    connect(supportEmail_, &QPushButton::clicked, this, [this] { logic_.copySupportEmail(); });

    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 15);
    column->setSpacing(10);
    column->addWidget(panel);
    auto* fields = new QVBoxLayout;
    fields->setContentsMargins(15, 0, 15, 0);
    fields->setSpacing(10);
    fields->addWidget(emailLabel_);
    fields->addWidget(email_);
    fields->addSpacing(20);
    fields->addWidget(submit_);
    fields->addWidget(supportEmail_, 0, Qt::AlignHCenter);
    column->addLayout(fields);
    column->addStretch(1);

    appBar_ = new MyAppbar(QString());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new MyScaffold(form, appBar_));

    bindTexts(this, [this] {
        appBar_->setTitle(translate(QStringLiteral("feedback")));
        content_->setPlaceholderText(translate(QStringLiteral("feedBackContentHint")));
        content_->setAccessibleName(translate(QStringLiteral("feedback")));
        emailLabel_->setText(translate(QStringLiteral("email")));
        email_->setPlaceholderText(translate(QStringLiteral("feedBackEmailHint")));
        email_->setAccessibleName(translate(QStringLiteral("email")));
        submit_->setText(translate(QStringLiteral("submit")));
        submit_->setAccessibleName(submit_->text());
        supportEmail_->setText(
            translateArgs(QStringLiteral("feedBackEmailUs"), {FeedbackLogic::supportEmail()}));
        supportEmail_->setAccessibleName(supportEmail_->text());
    });

    // The fields and the state hold the same texts; each side writes only when they differ.
    connect(content_, &QPlainTextEdit::textChanged, this,
            [this] { logic_.state.contentController.set(content_->toPlainText()); });
    connect(email_, &QLineEdit::textChanged, this,
            [this](const QString& text) { logic_.state.emailController.set(text); });
    logic_.state.emailController.listen(this, [this](const QString& text) {
        if (email_->text() != text) {
            email_->setText(text);
        }
    });
}
