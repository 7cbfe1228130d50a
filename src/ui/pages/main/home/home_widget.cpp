/*
 * Lays out the home screen and keeps it in step with the application's state. Listeners on the
 * connection, sign-in and location values redraw the part they concern, and taps go the other way,
 * into the logic object this widget owns. The round button is replaced whenever the connection
 * state needs another kind, and the location row opens a list whose result decides whether to
 * connect or rebuild.
 */
#include "ui/pages/main/home/home_widget.h"

#include "account/login_utils.h"
#include "base/detached_task.h"
#include "base/logger_manager.h"
#include "global/global_state.h"
#include "i18n/messages.h"
#include "ui/components/app_colors.h"
#include "ui/components/focus_ring.h"
#include "ui/components/keyboard.h"
#include "ui/components/style.h"
#include "ui/components/svg_widget.h"
#include "ui/components/texts.h"
#include "ui/pages/main/home/home_logic.h"
#include "ui/pages/main/home/home_state_buttons.h"
#include "ui/pages/main/home/location_row.h"
#include "ui/router/navigator.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kSideMargin = 15;
constexpr int kLogoHeight = 25;
constexpr int kBottomMargin = 40;
constexpr int kGap = 15;

void log(const QString& message) {
    loggerManager().writeOperationLog(message);
}

// The green text link under the state line, painted with the focus ring of every control.
class TextLink : public QAbstractButton {
public:
    TextLink() {
        setCursor(Qt::PointingHandCursor);
        setFont(Style::s12w400(AppColors::accent).font());
        activateOnEnter(this);
        // Hidden, it keeps its place so that the screen does not move.
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // The layout goes on reserving the link's space while `showSignBlocked` has it hidden.
        policy.setRetainSizeWhenHidden(true);
        setSizePolicy(policy);
    }

    QSize sizeHint() const override {
        // Leaves room for the focus ring on each side: a text of 60 by 14 pixels asks for 68 by
        // 22.
        return fontMetrics().size(Qt::TextSingleLine, text()) + QSize(2 * kPadding, 2 * kPadding);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(AppColors::accent);
        painter.drawText(rect(), Qt::AlignCenter, text());
        paintFocusRing(painter, this, rect(), kPadding);
    }

private:
    static constexpr int kPadding = 4;
};

}  // namespace

HomeWidget::HomeWidget(QWidget* parent) : QWidget(parent), logic_(new HomeLogic) {
    setObjectName(QStringLiteral("home"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    auto* logo = SvgWidget::homeIconLogo(kLogoHeight);
    location_ = new LocationRow([this] { return _clickLocation(); });
    buttonSlot_ = new QWidget;
    auto* slotLayout = new QVBoxLayout(buttonSlot_);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    stateLine_ = new QLabel;
    stateLine_->setAlignment(Qt::AlignCenter);
    signBlocked_ = new TextLink;
    connect(signBlocked_, &QAbstractButton::clicked, this, [] {
        if (Navigator* navigator = Navigator::current()) {
            navigator->push(QStringLiteral("/signIn"));
        }
    });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kSideMargin, kLogoTopMargin, kSideMargin, kBottomMargin);
    column->setSpacing(0);
    column->addWidget(logo, 0, Qt::AlignHCenter);
    column->addSpacing(20);
    column->addWidget(location_, 0, Qt::AlignHCenter);
    // This stretch and the equal one at the end share the spare height, which keeps the button,
    // state line and link centred as a group below the location row.
    column->addStretch(1);
    column->addWidget(buttonSlot_, 0, Qt::AlignHCenter);
    column->addSpacing(kGap);
    column->addWidget(stateLine_);
    column->addSpacing(kGap);
    column->addWidget(signBlocked_, 0, Qt::AlignHCenter);
    column->addStretch(1);

    GlobalState& global = GlobalState::instance();
    // The logic becomes a child of the widget and is deleted with it.
    logic_->setParent(this);
    // Has to come before the location is read below, because it is what fills in the selected
    // location.
    logic_->onInit();
    location_->setLocation(global.selectedLocation());
    global.selectedLocation.listen(
        this, [this](const auto& location) { location_->setLocation(location); });
    global.connectState.listen(this, [this](const ConnectState&) { showConnectState(); });
    global.signState.listen(this, [this](const SignState&) { showSignBlocked(); });
    global.signInWaiting.listen(this, [this](bool) { showSignBlocked(); });
    bindTexts(this, [this] {
        signBlocked_->setText(translate("signBlocked"));
        signBlocked_->setAccessibleName(signBlocked_->text());
        signBlocked_->updateGeometry();
        // A language change goes through here too, since the state line's text is chosen in
        // `showConnectState`.
        showConnectState();
    });
    showSignBlocked();
}

HomeWidget::~HomeWidget() {
    // The logic is still alive at this point: child objects are deleted only after this body, in
    // the base class's destructor.
    logic_->onClose();
}

void HomeWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Show events come again each time the page is hidden and shown, but the logic's ready step
    // runs only once.
    if (!ready_) {
        ready_ = true;
        logic_->onReady();
    }
}

// Updates the state line first and then the button, so the early returns below still leave a fresh
// text and colour. States other than connected share the unconnected wording.
void HomeWidget::showConnectState() {
    const ConnectState state = GlobalState::instance().connectState();
    const bool connected = state == ConnectState::connected;
    stateLine_->setText(connected ? translate("homeConnected") : translate("homeUnconnected"));
    Style::s16w400(connected ? AppColors::text : AppColors::hint).applyTo(stateLine_);

    HomeStateButton* next = nullptr;
    if (state == ConnectState::unConnected) {
        // A button of the right kind is kept, along with its focus and its busy flag; a new one
        // would accept a second tap while the first is still running.
        if (qobject_cast<UnConnectButton*>(button_)) {
            return;
        }
        next = new UnConnectButton([this] { return logic_->clickConnect(); });
    } else if (state == ConnectState::connected) {
        if (qobject_cast<ConnectedButton*>(button_)) {
            return;
        }
        next = new ConnectedButton([this] { return logic_->clickStop(); });
    } else {
        // Connecting and reloadConnect share this view, so moving between them does not restart
        // the breathing ring.
        if (qobject_cast<ConnectingButton*>(button_)) {
            return;
        }
        next = new ConnectingButton;
    }
    // Read before the old button is hidden, because hiding a widget takes its focus away.
    const bool hadFocus = button_ && button_->hasFocus();
    if (button_) {
        // The old button may be the one whose tap is still running: it goes once that returns.
        button_->hide();
        button_->deleteLater();
    }
    button_ = next;
    buttonSlot_->layout()->addWidget(button_);
    // Added to a screen already on show, it shows only when told.
    button_->show();
    // The connecting view accepts no focus, so focus is handed on only to a button that can be
    // tapped.
    if (hadFocus && button_->focusPolicy() != Qt::NoFocus) {
        button_->setFocus();
    }
}

void HomeWidget::showSignBlocked() {
    const GlobalState& global = GlobalState::instance();
    // Needs both conditions: signed out, and a sign-in still being waited for. Each has its own
    // listener, as either can change alone.
    signBlocked_->setVisible(global.isSignOut() && global.signInWaiting());
}

QCoro::Task<void> HomeWidget::_clickLocation() {
    log(QStringLiteral("_clickLocation trigger"));
    GlobalState& global = GlobalState::instance();
    // Signed out, a tap on the location leads to the web sign-in, as a tap on the connect button
    // does.
    if (global.isSignOut()) {
        startDetached(LoginUtils::toLoginH5(), QStringLiteral("web sign-in"));
        co_return;
    }
    if (global.isConnecting()) {
        log(QStringLiteral("_clickLocation return for isConnecting already"));
        co_return;
    }
    Navigator* navigator = Navigator::current();
    if (!navigator) {
        co_return;
    }
    // The list may stay open for long, and this page may be destroyed meanwhile, so it is checked
    // before `logic_` is used.
    QPointer<HomeWidget> self(this);
    auto list = navigator->toNamed(QStringLiteral("/locationList"));
    const QVariant applied = co_await list;
    if (!self) {
        co_return;
    }
    // A list closed without a result gives an empty value, which reads as false and leaves the
    // connection as it is.
    if (applied.toBool()) {
        logic_->switchConnectType();
    } else {
        log(QStringLiteral("_clickLocation return for Get connectType is null"));
    }
}
