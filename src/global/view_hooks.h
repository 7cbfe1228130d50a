#pragma once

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

    void toast(const QString& message) const;
    void notAvailableUseView() const;
};
