#pragma once

#include "base/observable.h"

#include <QObject>
#include <QString>

// The about screen's state: the version name (empty until the screen is ready) and the proxy
// mode as stored.
class AboutState : public QObject {
    Q_OBJECT
public:
    Observable<QString> version{QString()};
    Observable<bool> isUseProxy{false};
};
