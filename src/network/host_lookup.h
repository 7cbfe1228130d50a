#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <QStringList>
#include <chrono>

// The addresses of `host` from the system resolver; empty when resolution fails or takes longer
// than `limit`.
QCoro::Task<QStringList> lookupHost(QString host, std::chrono::milliseconds limit);
