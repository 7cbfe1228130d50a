/*
 * Builds the settings tab and connects its rows to SettingsLogic. Clicks go through the private
 * toPage, which starts the controller's coroutine detached. In the other direction the widget
 * listens to the global unread flag and to the controller's version, and redraws the feedback mark
 * or the version line when they change.
 */
#include "ui/pages/main/settings/settings_widget.h"

#include "base/detached_task.h"
#include "global/global_state.h"
#include "i18n/messages.h"
#include "ui/components/app_colors.h"
#include "ui/components/base_container.h"
#include "ui/components/card_list.h"
#include "ui/components/entry_row.h"
#include "ui/components/style.h"
#include "ui/components/svg_widget.h"
#include "ui/components/texts.h"
#include "ui/components/user_header.h"
#include "ui/pages/main/settings/settings_logic.h"
#include "ui/router/app_pages.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kTop = 15;
constexpr int kLogoHeight = 25;
}  // namespace

SettingsWidget::SettingsWidget(QWidget* parent) : QWidget(parent), logic_(new SettingsLogic) {
    setObjectName(QStringLiteral("settings"));

    account_ = new UserInfoView([this] { toPage(AppPages::account); });
    languages_ = new EntryRow(SvgWidget::settingLanguagesIcon());
    connect(languages_, &QAbstractButton::clicked, this,
            [this] { toPage(AppPages::languages, false); });
    feedback_ = new EntryRow(SvgWidget::settingFeedbackIcon());
    connect(feedback_, &QAbstractButton::clicked, this,
            [this] { toPage(AppPages::reportRecordList); });
    about_ = new EntryRow(SvgWidget::settingAboutIcon());
    connect(about_, &QAbstractButton::clicked, this, [this] { toPage(AppPages::about); });
    version_ = new QLabel;
    version_->setAlignment(Qt::AlignCenter);
    Style::s12w400(AppColors::secondaryText).applyTo(version_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, kTop, 0, 0);
    column->setSpacing(0);
    column->addWidget(SvgWidget::homeIconLogo(kLogoHeight), 0, Qt::AlignHCenter);
    column->addWidget(cardList({account_}));
    BaseContainer* entries = cardList({languages_, feedback_, about_}, EntryRow::kTitleStart);
    entries->setMargins(QMargins(15, 0, 15, 15));
    column->addWidget(entries);
    column->addWidget(version_);
    column->addStretch(1);

    // The widget owns the controller through Qt's parent link. It is therefore still alive when
    // the destructor calls onClose, and is deleted afterwards with the other children.
    logic_->setParent(this);
    logic_->onInit();
    bindTexts(this, [this] {
        languages_->setTitle(translate("language"));
        feedback_->setTitle(translate("feedback"));
        about_->setTitle(translate("about"));
        // The mark and the version line contain translated words, so they are set again together
        // with the titles.
        showUnreadMark();
        showVersion();
    });
    // The flag lives in GlobalState rather than in this tab's controller, so a change made
    // elsewhere in the client also updates the row.
    GlobalState::instance().hasUnreadTicket.listen(this, [this](bool) { showUnreadMark(); });
    logic_->state.currentVersion.listen(this, [this](const QString&) { showVersion(); });
}

SettingsWidget::~SettingsWidget() {
    logic_->onClose();
}

void SettingsWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The tab gets a show event each time it comes back into view; ready_ lets onReady run on the
    // first one only.
    if (!ready_) {
        ready_ = true;
        logic_->onReady();
    }
}

void SettingsWidget::toPage(const char* route, bool needSignIn) {
    // fromLatin1 makes a QString of its own, which the coroutine takes by value and can keep while
    // it waits.
    startDetached(logic_->toPage(QString::fromLatin1(route), needSignIn),
                  QStringLiteral("settings entry ") + QLatin1String(route));
}

void SettingsWidget::showUnreadMark() {
    feedback_->setMark(GlobalState::instance().hasUnreadTicket() ? translate("unreadReply")
                                                                 : QString());
}

void SettingsWidget::showVersion() {
    const QString version = logic_->state.currentVersion();
    // Until onReady has set the version the line stays blank, instead of showing the translated
    // wording with nothing filled in.
    version_->setText(version.isEmpty() ? QString() : translateArgs("version", {version}));
}
