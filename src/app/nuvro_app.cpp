/*
 * Builds the visible application and connects the layers below to it. The constructor applies the
 * theme, stacks the overlay host over the navigator, fills the view hooks and the screens'
 * sign-out steps, and pushes the main route last. After that, lower layers reach toasts, dialogs
 * and routes through those hooks, while the back key, Escape and the mouse's back button are
 * offered to the dialogs first and then to the navigator.
 */
#include "app/nuvro_app.h"

#include "app/global.h"
#include "app/window_front.h"
#include "global/global_state.h"
#include "global/view_hooks.h"
#include "i18n/messages.h"
#include "ui/components/accessibility.h"
#include "ui/components/app_colors.h"
#include "ui/components/confirm_dialog.h"
#include "ui/components/dialog_overlay.h"
#include "ui/components/dialog_utils.h"
#include "ui/components/not_available_use_view.h"
#include "ui/components/overlay_host.h"
#include "ui/components/toast_utils.h"
#include "ui/components/update/update_dialogs.h"
#include "ui/pages/main/main_binding.h"
#include "ui/router/app_pages.h"
#include "ui/router/navigator.h"

#include <qcoro/qcorofuture.h>
#include <QApplication>
#include <QLocale>
#include <QMouseEvent>
#include <QPromise>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// What the layers below the screens ask of them.
void installViewHooks(QWidget* app) {
    ViewHooks& hooks = ViewHooks::instance();
    hooks.showToast = [](const QString& message) { ToastUtils::show(message); };
    hooks.showNotAvailableUseView = [] { NotAvailableUseView::open(); };
    hooks.showConfirm = [](const QString& title, const QString& content) -> QCoro::Task<bool> {
        // With no overlay to hold the dialog the answer is no at once; waiting would depend on a
        // close that cannot come.
        if (!DialogOverlay::current()) {
            co_return false;
        }
        // Closed by its buttons or by the back key; only the confirm button says yes.
        // The dialog closes before its button's action runs, so the answer is given once the
        // event that closed it is through.
        auto confirmed = std::make_shared<bool>(false);
        // Held by shared pointer because a QPromise can only be moved, while the close callback
        // and the timer's callback both need it after this statement is over.
        auto answer = std::make_shared<QPromise<bool>>();
        answer->start();
        DialogUtils::showDialog(
            new ConfirmDialog(
                immediate({}), immediate([confirmed] { *confirmed = true; }),
                {title, content, nullptr, std::nullopt, std::nullopt, ConfirmDialog::Kind::plain}),
            true, false, [confirmed, answer] {
                // On confirm the order is: the dialog closes and this timer is queued, the
                // button's action sets the flag to true, then the timer reports true. Reading the
                // flag directly here would report false. Closing by cancel or back leaves the flag
                // at its initial false.
                QTimer::singleShot(0, qApp, [confirmed, answer] {
                    answer->addResult(*confirmed);
                    answer->finish();
                });
            });
        const bool result = co_await answer->future();
        co_return result;
    };
    hooks.showLoading = [] { DialogUtils::showLoading(); };
    hooks.dismissLoading = [] { return DialogUtils::dismissDialog(); };
    hooks.popUntilMain = [] {
        // Looked up at each call instead of captured, so the hook follows the current navigator
        // and does nothing when there is none.
        if (Navigator* navigator = Navigator::current()) {
            navigator->popUntilMain();
        }
    };
    hooks.openRoute = [](const QString& route) {
        if (Navigator* navigator = Navigator::current()) {
            navigator->push(route);
        }
    };
    // The hooks live in a singleton and can outlast this widget; the QPointer turns null when it
    // is destroyed. The application sits inside the root view, so window() is needed to get the
    // top-level window.
    hooks.bringWindowToFront = [app = QPointer<QWidget>(app)] {
        if (app) {
            bringWindowToFront(app->window());
        }
    };
}

// The steps of a sign-out that belong to the screens.
void installSignOutSteps() {
    // The same object already holds the steps set during the earlier start-up phases. Assign
    // single members here; replacing the whole object would lose the closing of the connection,
    // the channel and the user cache.
    SignOutSteps& steps = GlobalState::instance().signOutSteps();
    steps.showOfflineDialog = [] {
        DialogUtils::showInfoDialog(translate("offline"), translate("warn"));
    };
    steps.currentRoute = [] {
        Navigator* navigator = Navigator::current();
        // An empty route stands for "no navigator".
        return navigator ? navigator->currentRoute() : QString();
    };
    steps.popUntilMain = [] {
        if (Navigator* navigator = Navigator::current()) {
            navigator->popUntilMain();
        }
    };
}
}  // namespace

NuvroApp::NuvroApp(const QString& locale, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("application"));
    // Before the first screen is built, so that every widget is described the client's way.
    Accessibility::install();
    setLocale(QLocale(locale));
    applyTheme();

    // Set before the main route is pushed at the end, so the late phase is in place when that
    // screen is built.
    MainBinding::setLateStart(&Global::init);
    navigator_ = new Navigator(AppPages::routes());
    overlays_ = new OverlayHost(navigator_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Only the overlay host enters the layout; the navigator was handed to it above.
    layout->addWidget(overlays_);
    installViewHooks(this);
    installSignOutSteps();
    installUpdateDialogs();

    auto* back = new QShortcut(QKeySequence(QKeySequence::Back), this);
    // Active only while the focus is in this widget or its children, so separate top-level windows
    // keep their own keys.
    back->setContext(Qt::WidgetWithChildrenShortcut);
    connect(back, &QShortcut::activated, this, &NuvroApp::systemBack);
    // Escape answers a dialog with its cancel button; without a dialog it is the back action.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (!overlays_->dialogs()->handleEscape()) {
            // Calls the navigator directly: systemBack() would offer the same key press to the
            // dialogs a second time.
            navigator_->systemBack();
        }
    });
    // Comes last, so the first screen finds the hooks, the sign-out steps and the update dialogs
    // installed.
    navigator_->push(QString::fromLatin1(AppPages::main));
}

void NuvroApp::systemBack() {
    if (overlays_->dialogs()->handleBack()) {
        return;
    }
    navigator_->systemBack();
}

void NuvroApp::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::BackButton) {
        systemBack();
        // Returning without the base class keeps the event accepted, so the press does not travel
        // on to the parent widget and one click goes back once.
        return;
    }
    QWidget::mousePressEvent(event);
}

void NuvroApp::applyTheme() {
    // A light theme whatever the system's colours, as every screen is drawn in fixed colours.
    QPalette light;
    // Without a colour group, setColor() sets the role for active, inactive and disabled widgets
    // alike.
    light.setColor(QPalette::Window, AppColors::pageBackground);
    light.setColor(QPalette::WindowText, AppColors::text);
    light.setColor(QPalette::Base, Qt::white);
    light.setColor(QPalette::Text, AppColors::text);
    light.setColor(QPalette::Button, Qt::white);
    light.setColor(QPalette::ButtonText, AppColors::text);
    light.setColor(QPalette::PlaceholderText, AppColors::hint);
    light.setColor(QPalette::Highlight, AppColors::accent);
    light.setColor(QPalette::HighlightedText, Qt::white);
    light.setColor(QPalette::ToolTipBase, Qt::white);
    light.setColor(QPalette::ToolTipText, AppColors::text);
    setPalette(light);
    // A plain widget does not paint its own background; this fills it with the Window colour set
    // above.
    setAutoFillBackground(true);
}
