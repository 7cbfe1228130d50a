#pragma once

#include "base/observable.h"

#include <QObject>

// The home screen's own state; everything else it shows is the application's state.
class HomeState : public QObject {
    Q_OBJECT
public:
    // A connect attempt is checking the region and other VPN software, before the connection
    // state shows it: the connect button takes no second tap meanwhile.
    Observable<bool> preparing{false};
};
