/*
 * Keeps the open screens as a stack of controller and page pairs and shows the top page through a
 * stacked layout. Opening builds the pair and pushes it; closing takes it off, shows the page
 * below and only then hands the result to whoever opened the route. That order matters because a
 * result callback may navigate again and must find a settled stack.
 */
#include "ui/router/navigator.h"

#include "base/logger_manager.h"

#include <qcoro/qcorosignal.h>
#include <QStackedLayout>
#include <QTimer>

namespace {
// Set by the newest navigator and cleared by itself when that one is destroyed; an older navigator
// does not take its place.
QPointer<Navigator> currentNavigator;

// Carries one route's result from the removal to the coroutine awaiting it.
class RouteResult : public QObject {
    Q_OBJECT
public:
    void complete(const QVariant& value) {
        // Recorded before the signal, so a caller that starts waiting too late can still find the
        // value.
        finished = true;
        this->value = value;
        emit done(value);
    }
    bool finished = false;
    QVariant value;

signals:
    void done(const QVariant& value);
};
}  // namespace

Navigator::Navigator(QList<GetPage> routes, QWidget* parent)
    : QWidget(parent), routes_(std::move(routes)), layout_(new QStackedLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    currentNavigator = this;
}

Navigator::~Navigator() {
    // Top first, as navigation would; the pages go before the controllers they read.
    while (!stack_.empty()) {
        Route route = std::move(stack_.back());
        stack_.pop_back();
        if (route.logic) {
            route.logic->onClose();
        }
        delete route.page.data();
        delete route.logic.data();
        // Openers still waiting get an invalid QVariant, so they are not left hanging.
        if (route.onResult) {
            route.onResult(QVariant());
        }
    }
}

Navigator* Navigator::current() {
    return currentNavigator;
}

const GetPage* Navigator::find(const QString& name) const {
    for (const auto& route : routes_) {
        if (route.name == name) {
            return &route;
        }
    }
    return nullptr;
}

// The steps build on each other: arguments are set before onInit, which may read them, and onInit
// runs before the page is constructed on the controller's state. The route is on the stack before
// showTop, which reads its last entry.
bool Navigator::push(const QString& name, const QVariantMap& arguments, ResultCallback onResult) {
    const GetPage* definition = find(name);
    if (!definition) {
        loggerManager().writeOperationLog(QStringLiteral("unknown route ") + name,
                                          LogLevel::warning);
        return false;
    }
    PageLogic* logic = definition->binding();
    logic->setParent(this);
    logic->setArguments(arguments);
    logic->onInit();
    QWidget* page = definition->page(*logic);
    layout_->addWidget(page);
    stack_.push_back({name, logic, page, std::move(onResult)});
    showTop();
    // Ready once the page has been laid out and painted; not at all if the route went first.
    QTimer::singleShot(0, logic, [this, logic] {
        // A removed controller lives on until its deferred deletion, so the timer's context object
        // alone does not rule out a late onReady.
        if (std::any_of(stack_.begin(), stack_.end(),
                        [logic](const Route& route) { return route.logic == logic; })) {
            logic->onReady();
        }
    });
    return true;
}

QCoro::Task<QVariant> Navigator::toNamed(QString name, QVariantMap arguments) {
    RouteResult result;
    if (!push(name, arguments, [&result](const QVariant& value) { result.complete(value); })) {
        co_return QVariant();
    }
    // The route may already have closed inside push, for instance from a routeChanged handler. The
    // signal has then passed, and waiting for it would never end.
    if (result.finished) {
        co_return result.value;
    }
    co_return co_await qCoro(&result, &RouteResult::done);
}

QCoro::Task<QVariant> Navigator::offNamedUntilMain(QString name, QVariantMap arguments) {
    popUntilMain();
    co_return co_await toNamed(std::move(name), std::move(arguments));
}

void Navigator::back(const QVariant& result) {
    if (stack_.size() > 1) {
        auto deliver = removeTop(result);
        showTop();
        deliver();
    }
}

void Navigator::popUntil(const QString& name) {
    std::vector<std::function<void()>> deliveries;
    // If the name is not on the stack, everything above the bottom route goes: main, a, b becomes
    // main.
    while (stack_.size() > 1 && stack_.back().name != name) {
        deliveries.push_back(removeTop(QVariant()));
    }
    if (deliveries.empty()) {
        return;
    }
    showTop();
    // Whoever awaited a result may navigate again: only once the stack is settled.
    for (auto& deliver : deliveries) {
        deliver();
    }
}

void Navigator::systemBack() {
    back();
}

// Needs a non-empty stack; both callers make sure of more than one route. The returned closure
// holds its own copy of the result, so it does not depend on the removed route.
std::function<void()> Navigator::removeTop(const QVariant& result) {
    Route route = std::move(stack_.back());
    stack_.pop_back();
    // The route may be removed from inside its own page or controller: delete both later.
    if (route.page) {
        layout_->removeWidget(route.page);
        route.page->hide();
        route.page->deleteLater();
    }
    if (route.logic) {
        route.logic->onClose();
        route.logic->deleteLater();
    }
    return [onResult = std::move(route.onResult), result] {
        if (onResult) {
            onResult(result);
        }
    };
}

void Navigator::showTop() {
    if (stack_.empty()) {
        return;
    }
    if (QWidget* page = stack_.back().page) {
        layout_->setCurrentWidget(page);
    }
    emit routeChanged(stack_.back().name);
}

QString Navigator::currentRoute() const {
    return stack_.empty() ? QString() : stack_.back().name;
}

QStringList Navigator::routeStack() const {
    QStringList names;
    for (const auto& route : stack_) {
        names << route.name;
    }
    return names;
}

PageLogic* Navigator::currentLogic() const {
    return stack_.empty() ? nullptr : stack_.back().logic.data();
}

QWidget* Navigator::currentPage() const {
    return stack_.empty() ? nullptr : stack_.back().page.data();
}

#include "navigator.moc"
