#pragma once

#include "base/observable.h"

#include <QObject>

// The main page's state: which of its two tabs shows.
class MainState : public QObject {
    Q_OBJECT
public:
    static constexpr int kHomeTab = 0;
    static constexpr int kSettingsTab = 1;

    Observable<int> tabIndex{kHomeTab};
};
