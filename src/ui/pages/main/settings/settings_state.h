#pragma once

#include "base/observable.h"

#include <QObject>
#include <QString>

// The settings tab's state: the client's version name (empty until the tab is ready).
class SettingsState : public QObject {
    Q_OBJECT
public:
    Observable<QString> currentVersion{QString()};
};
