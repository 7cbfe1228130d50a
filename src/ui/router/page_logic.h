#pragma once

#include <QObject>
#include <QVariantMap>

// A screen's controller. The navigator creates it through the route's binding when the route
// opens, calls onInit, then onReady once the page is on screen, and onClose when the route is
// removed; it deletes the controller right after onClose.
class PageLogic : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The argument map the route was opened with.
    const QVariantMap& arguments() const { return arguments_; }
    void setArguments(QVariantMap arguments) { arguments_ = std::move(arguments); }

    virtual void onInit() {}
    virtual void onReady() {}
    virtual void onClose() {}

private:
    QVariantMap arguments_;
};
