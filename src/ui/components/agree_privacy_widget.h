#pragma once

#include <QWidget>

class QLabel;

// The agreement line below the sign-in and sign-up forms: signing in or up agrees to the terms of
// service and the privacy policy, both links to the web site opened in the browser.
class AgreePrivacyWidget : public QWidget {
    Q_OBJECT
public:
    explicit AgreePrivacyWidget(QWidget* parent = nullptr);

    QLabel* paragraph() const { return paragraph_; }

private:
    QLabel* paragraph_;
};
