#include "ui/pages/about/about_page.h"

#include "config/app_config.h"
#include "global/global_state.h"
#include "i18n/messages.h"
#include "ui/components/app_colors.h"
#include "ui/components/base_container.h"
#include "ui/components/card_list.h"
#include "ui/components/entry_row.h"
#include "ui/components/my_appbar.h"
#include "ui/components/my_scaffold.h"
#include "ui/components/pressable.h"
#include "ui/components/rounded_corners_button.h"
#include "ui/components/style.h"
#include "ui/components/svg_widget.h"
#include "ui/components/switch_button.h"
#include "ui/components/texts.h"
#include "ui/pages/about/about_logic.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The logo as a tap target of its own (the quick taps of the log viewer).
class LogoButton : public Pressable {
public:
    explicit LogoButton(QWidget* parent = nullptr) : Pressable(parent) {
        picture_ = SvgWidget::commonLogoW60();
        picture_->setParent(this);
        picture_->setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(picture_->sizeHint() + QSize(8, 8));
        picture_->move(4, 4);
        setAccessibleName(QStringLiteral("Nuvro logo"));
        setToolTip(accessibleName());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintFocusRing(painter);
    }

private:
    SvgWidget* picture_;
};

QLabel* centredLabel(const TextStyle& style) {
    auto* label = new QLabel;
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    style.applyTo(label);
    return label;
}

}  // namespace

AboutPage::AboutPage(AboutLogic& logic, QWidget* parent) : QWidget(parent), logic_(logic) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 20, 0, 10);
    column->setSpacing(8);

    logo_ = new LogoButton;
    connect(logo_, &QAbstractButton::clicked, this, [this] { logic_.clickLogo(); });
    column->addWidget(logo_, 0, Qt::AlignHCenter);
    QLabel* name = centredLabel(Style::s16w700(AppColors::text));
    name->setText(AppConfig::instance().environment.appName);
    column->addWidget(name);
    version_ = centredLabel(Style::s14w400(AppColors::text));
    column->addWidget(version_);

    privacy_ = new EntryRow;
    connect(privacy_, &QAbstractButton::clicked, this, [this] { logic_.showPrivacyPolicy(); });
    terms_ = new EntryRow;
    connect(terms_, &QAbstractButton::clicked, this, [this] { logic_.showTermsService(); });
    auto* proxyRow = new QWidget;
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
    proxyLayout->addLayout(proxyTexts, 1);
    proxySwitch_ = new SwitchButton;
    connect(proxySwitch_, &QAbstractButton::clicked, this,
            [this] { logic_.clickProxy(!logic_.state.isUseProxy()); });
    proxyLayout->addWidget(proxySwitch_);
    column->addWidget(cardList({privacy_, terms_, proxyRow}));

    checkUpdate_ = new RoundedCornersButton(QString(), [this] { logic_.clickUpdate(); });
    auto* buttonBox = new QHBoxLayout;
    buttonBox->setContentsMargins(15, 10, 15, 0);
    buttonBox->addWidget(checkUpdate_);
    column->addLayout(buttonBox);
    column->addStretch(1);
    QLabel* notice = centredLabel(Style::s12w400(AppColors::secondaryText));
    notice->setText(AppConfig::instance().environment.legalNotice);
    column->addWidget(notice);

    appBar_ = new MyAppbar(QString());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new MyScaffold(body, appBar_));

    bindTexts(this, [this] {
        appBar_->setTitle(translate(QStringLiteral("about")));
        version_->setText(translateArgs(QStringLiteral("version"), {logic_.state.version()}));
        privacy_->setTitle(translate(QStringLiteral("privacyPolicy")));
        terms_->setTitle(translate(QStringLiteral("termsService")));
        proxyTitle_->setText(translate(QStringLiteral("proxyMode")));
        proxySwitch_->setAccessibleName(proxyTitle_->text());
        checkUpdate_->setText(translate(QStringLiteral("checkUpdate")));
        checkUpdate_->setAccessibleName(checkUpdate_->text());
        showProxy();
    });
    logic_.state.version.listen(this, [this](const QString& version) {
        version_->setText(translateArgs(QStringLiteral("version"), {version}));
    });
    logic_.state.isUseProxy.listen(this, [this](bool) { showProxy(); });
    GlobalState::instance().connectState.listen(this, [this](const ConnectState&) { showProxy(); });
}

void AboutPage::showProxy() {
    const bool on = logic_.state.isUseProxy();
    proxySwitch_->setChecked(on);
    // A running connection keeps the mode it was started with.
    proxySwitch_->setEnabled(!GlobalState::instance().isConnected());
    proxyHint_->setText(translate(on ? QStringLiteral("turnOffProxyMode")
                                     : QStringLiteral("turnOnProxyMode")));
}
