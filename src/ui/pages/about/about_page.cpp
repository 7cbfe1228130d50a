/*
 * Builds the about screen and ties it to its controller. Clicks go to the controller's methods,
 * and the results come back through listeners on its state, so showVersion and showProxy refresh
 * the widgets rather than the click handlers. The proxy switch also depends on the global
 * connection state, to which the page listens itself.
 */
#include "ui/pages/about/about_page.h"

#include "base/detached_task.h"
#include "config/app_config.h"
#include "global/global_state.h"
#include "i18n/messages.h"
#include "ui/components/app_colors.h"
#include "ui/components/base_container.h"
#include "ui/components/card_list.h"
#include "ui/components/entry_row.h"
#include "ui/components/icon_button.h"
#include "ui/components/my_appbar.h"
#include "ui/components/my_scaffold.h"
#include "ui/components/rounded_corners_button.h"
#include "ui/components/style.h"
#include "ui/components/svg_widget.h"
#include "ui/components/switch_button.h"
#include "ui/components/texts.h"
#include "ui/pages/about/about_logic.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The label has no parent yet; the layout it is added to gives it one, and with that an owner.
QLabel* centredLabel(const TextStyle& style) {
    auto* label = new QLabel;
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    style.applyTo(label);
    return label;
}

}  // namespace

// The page keeps a reference to `logic` without owning it, so the controller must live as long as
// clicks and listeners can reach it.
AboutPage::AboutPage(AboutLogic& logic, QWidget* parent) : QWidget(parent), logic_(logic) {
    // The picture is the product's mark: readers hear the product's name. Its quick taps lead
    // to the operation log.
    logo_ = new IconButton(AppConfig::instance().environment.appName, {SvgWidget::commonLogoW60()});
    connect(logo_, &QAbstractButton::clicked, this, [this] { logic_.clickLogo(); });
    QLabel* name = centredLabel(Style::s16w700(AppColors::text));
    name->setText(AppConfig::instance().environment.appName);
    version_ = centredLabel(Style::s14w400(AppColors::text));

    privacy_ = new EntryRow;
    connect(privacy_, &QAbstractButton::clicked, this, [this] { logic_.showPrivacyPolicy(); });
    terms_ = new EntryRow;
    connect(terms_, &QAbstractButton::clicked, this, [this] { logic_.showTermsService(); });

    auto* proxyRow = new QWidget;
    // A minimum rather than a fixed height, so the row can grow when the hint wraps.
    proxyRow->setMinimumHeight(EntryRow::kHeight);
    auto* proxyLayout = new QHBoxLayout(proxyRow);
    proxyLayout->setContentsMargins(15, 6, 15, 6);
    auto* proxyTexts = new QVBoxLayout;
    proxyTexts->setSpacing(2);
    proxyTitle_ = new QLabel;
    Style::s14w700(AppColors::text).applyTo(proxyTitle_);
    proxyHint_ = new QLabel;
    proxyHint_->setWordWrap(true);
    Style::s12w400(AppColors::secondaryText).applyTo(proxyHint_);
    proxyTexts->addWidget(proxyTitle_);
    proxyTexts->addWidget(proxyHint_);
    // The stretch gives the texts the spare width and keeps the switch at the right.
    proxyLayout->addLayout(proxyTexts, 1);
    proxySwitch_ = new SwitchButton;
    // The new mode is derived from the state, not from the button's checked flag. The state stays
    // the one source, and showProxy brings the button into line with it.
    connect(proxySwitch_, &QAbstractButton::clicked, this,
            [this] { logic_.clickProxy(!logic_.state.isUseProxy()); });
    proxyLayout->addWidget(proxySwitch_);

    // clickUpdate is a coroutine that this plain callback cannot await, so its task is handed to
    // startDetached.
    checkUpdate_ = new RoundedCornersButton(QString(), [this] {
        startDetached(logic_.clickUpdate(), QStringLiteral("manual update check"));
    });
    auto* buttonBox = new BaseContainer(checkUpdate_);
    buttonBox->setColor(Qt::transparent);
    buttonBox->setPaddings(QMargins());
    buttonBox->setMargins(QMargins(15, 10, 15, 0));

    QLabel* notice = centredLabel(Style::s12w400(AppColors::secondaryText));
    notice->setText(AppConfig::instance().environment.legalNotice);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 20, 0, 10);
    column->setSpacing(8);
    column->addWidget(logo_, 0, Qt::AlignHCenter);
    column->addWidget(name);
    column->addWidget(version_);
    column->addWidget(cardList({privacy_, terms_, proxyRow}));
    column->addWidget(buttonBox);
    column->addStretch(1);
    column->addWidget(notice);

    appBar_ = MyScaffold::fill(this, body);

    // Registered once the app bar and the rows exist, since the callback writes to them.
    bindTexts(this, [this] {
        appBar_->setTitle(translate("about"));
        showVersion();
        privacy_->setTitle(translate("privacyPolicy"));
        terms_->setTitle(translate("termsService"));
        proxyTitle_->setText(translate("proxyMode"));
        // The switch is given no text here, so readers hear the title beside it.
        proxySwitch_->setAccessibleName(proxyTitle_->text());
        checkUpdate_->setText(translate("checkUpdate"));
        checkUpdate_->setAccessibleName(checkUpdate_->text());
        showProxy();
    });
    logic_.state.version.listen(this, [this](const QString&) { showVersion(); });
    logic_.state.isUseProxy.listen(this, [this](bool) { showProxy(); });
    // The connection decides whether the switch is enabled, so it must be refreshed even when the
    // mode stays the same.
    GlobalState::instance().connectState.listen(this, [this](const ConnectState&) { showProxy(); });
}

// Until the controller's onReady has run, the version is empty and the text is built with an empty
// argument.
void AboutPage::showVersion() {
    version_->setText(translateArgs("version", {logic_.state.version()}));
}

void AboutPage::showProxy() {
    const bool on = logic_.state.isUseProxy();
    proxySwitch_->setChecked(on);
    // A connection keeps the mode it was started with.
    proxySwitch_->setEnabled(GlobalState::instance().isUnConnected());
    proxyHint_->setText(on ? translate("turnOffProxyMode") : translate("turnOnProxyMode"));
    // Set again with each refresh, so the description read out matches the visible hint.
    proxySwitch_->setAccessibleDescription(proxyHint_->text());
}
