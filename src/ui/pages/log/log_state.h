#pragma once

#include "base/observable.h"

#include <QObject>
#include <QStringList>

// The log viewer's state: the operation log's lines.
class LogState : public QObject {
    Q_OBJECT
public:
    Observable<QStringList> lines;
};
