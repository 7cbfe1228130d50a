#pragma once

#include "ui/router/get_page.h"

#include <qcoro/qcorotask.h>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <vector>

class QStackedLayout;

// The stack of open screens. Each route gets its controller from the route's binding and its
// view from the route's page; removing a route closes and deletes both and completes the result
// of whoever opened it. The bottom route is never removed by navigation.
class Navigator : public QWidget {
    Q_OBJECT
public:
    // Gets the value the screen was closed with; an invalid QVariant when it closed without one.
    using ResultCallback = std::function<void(const QVariant& result)>;

    static constexpr auto kMainRoute = "/main";

    explicit Navigator(QList<GetPage> routes, QWidget* parent = nullptr);
    ~Navigator() override;

    // The application's navigator (the most recently built one), or null.
    static Navigator* current();

    // Opens `name` on top. False (and nothing opened) when no such route exists.
    bool push(const QString& name, const QVariantMap& arguments = {}, ResultCallback onResult = {});
    // Opens `name` and completes with the value it was closed with (from the event loop, once
    // the navigation that closed it is over).
    QCoro::Task<QVariant> toNamed(QString name, QVariantMap arguments = {});
    // Removes every route above the main page, then opens `name` above it.
    QCoro::Task<QVariant> offNamedUntilMain(QString name, QVariantMap arguments = {});

    // Closes the top screen with `result`; the bottom screen stays.
    void back(const QVariant& result = {});
    // Removes routes from the top until `name` is the top one (or only the bottom one is left).
    void popUntil(const QString& name);
    void popUntilMain() { popUntil(QString::fromLatin1(kMainRoute)); }
    // The system's back action: leaves the current screen, but never the bottom one.
    void systemBack();

    QString currentRoute() const;
    QStringList routeStack() const;
    PageLogic* currentLogic() const;
    QWidget* currentPage() const;

signals:
    void routeChanged(const QString& name);

private:
    struct Route {
        QString name;
        QPointer<PageLogic> logic;
        QPointer<QWidget> page;
        ResultCallback onResult;
    };

    const GetPage* find(const QString& name) const;
    // Takes the top route off; returns the delivery of its result, to run once the stack is
    // consistent again.
    std::function<void()> removeTop(const QVariant& result);
    void showTop();

    QList<GetPage> routes_;
    std::vector<Route> stack_;
    QStackedLayout* layout_;
};
