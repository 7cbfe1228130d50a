#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <functional>

// What the layers below the UI ask of it: the application installs these at start-up. Until
// then a toast is only written to the operation log and the region dialog is skipped.
class ViewHooks {
public:
    static ViewHooks& instance();

    std::function<void(const QString&)> showToast;
    // The dialog that tells that the service is not available in the user's region; it closes
    // neither on the back key nor on a click beside it.
    std::function<void()> showNotAvailableUseView;

    // The confirmation dialog; true when the user confirmed.
    std::function<QCoro::Task<bool>(const QString& title, const QString& content)> showConfirm;
    // The loading indicator over the screens, and its dismissal.
    std::function<void()> showLoading;
    std::function<QCoro::Task<void>()> dismissLoading;
    // Goes back through the screens until the main one is on top.
    std::function<void()> popUntilMain;
    // Opens the screen of a route on top.
    std::function<void(const QString& route)> openRoute;
    // Brings the application's window to the front, also from the tray.
    std::function<void()> bringWindowToFront;

    void toast(const QString& message) const;
    void notAvailableUseView() const;
    // Without a dialog nobody can confirm: false.
    QCoro::Task<bool> confirm(const QString& title, const QString& content) const;
    void loading() const;
    QCoro::Task<void> dismissLoadingDialog() const;
    void backToMain() const;
    void open(const QString& route) const;
    void windowToFront() const;
};
