#pragma once

#include <QWidget>

class AboutLogic;
class EntryRow;
class MyAppbar;
class QAbstractButton;
class QLabel;
class RoundedCornersButton;
class SwitchButton;

// The about screen: the logo (quick taps lead to the operation log), the product name and
// version, the privacy policy and terms of service, the proxy-mode switch, the update check and
// the legal notice.
class AboutPage : public QWidget {
    Q_OBJECT
public:
    explicit AboutPage(AboutLogic& logic, QWidget* parent = nullptr);

    MyAppbar* appBar() const { return appBar_; }
    QAbstractButton* logo() const { return logo_; }
    QLabel* version() const { return version_; }
    EntryRow* privacyPolicy() const { return privacy_; }
    EntryRow* termsService() const { return terms_; }
    SwitchButton* proxySwitch() const { return proxySwitch_; }
    QLabel* proxyHint() const { return proxyHint_; }
    RoundedCornersButton* checkUpdate() const { return checkUpdate_; }

private:
    void showVersion();
    void showProxy();

    AboutLogic& logic_;
    MyAppbar* appBar_;
    QAbstractButton* logo_;
    QLabel* version_;
    EntryRow* privacy_;
    EntryRow* terms_;
    QLabel* proxyTitle_;
    QLabel* proxyHint_;
    SwitchButton* proxySwitch_;
    RoundedCornersButton* checkUpdate_;
};
