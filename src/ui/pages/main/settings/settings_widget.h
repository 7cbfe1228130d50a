#pragma once

#include <QWidget>

class EntryRow;
class QLabel;
class SettingsLogic;
class UserInfoView;

// The settings tab: the logo, the account (or the way to sign in), the entries to the languages,
// the problem reports (with a red dot while a reply is unread) and the about screen, and the
// client's version.
class SettingsWidget : public QWidget {
    Q_OBJECT
public:
    explicit SettingsWidget(QWidget* parent = nullptr);
    ~SettingsWidget() override;

    SettingsLogic& logic() const { return *logic_; }
    UserInfoView* account() const { return account_; }
    EntryRow* languagesEntry() const { return languages_; }
    EntryRow* feedbackEntry() const { return feedback_; }
    EntryRow* aboutEntry() const { return about_; }
    QLabel* version() const { return version_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Opens `route` from this tab (see SettingsLogic::toPage).
    void toPage(const char* route, bool needSignIn = true);
    void showUnreadMark();
    void showVersion();

    SettingsLogic* logic_;
    bool ready_ = false;
    UserInfoView* account_;
    EntryRow* languages_;
    EntryRow* feedback_;
    EntryRow* about_;
    QLabel* version_;
};
