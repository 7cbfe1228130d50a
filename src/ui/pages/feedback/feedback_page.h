#pragma once

#include <QWidget>

class FeedbackLogic;
class InputWidget;
class LinkButton;
class MyAppbar;
class QPlainTextEdit;
class RoundedCornersButton;

// The feedback form: the text in a white panel, the e-mail address, the submit button and the
// support desk's address, which a tap copies.
class FeedbackPage : public QWidget {
    Q_OBJECT
public:
    explicit FeedbackPage(FeedbackLogic& logic, QWidget* parent = nullptr);

    QPlainTextEdit* contentField() const { return content_; }
    InputWidget* emailField() const { return email_; }
    RoundedCornersButton* submitButton() const { return submit_; }
    LinkButton* supportEmailButton() const { return supportEmail_; }

private:
    FeedbackLogic& logic_;
    MyAppbar* appBar_;
    QPlainTextEdit* content_;
    InputWidget* email_;
    RoundedCornersButton* submit_;
    LinkButton* supportEmail_;
};
