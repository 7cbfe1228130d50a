#pragma once

#include <qcoro/qcorotask.h>
#include <QDateTime>
#include <QFuture>
#include <QMutex>
#include <QString>

// Keeps the diagnostic files from growing without bound and packs them for the support desk.
// A rotation step moves the core's log, the core's configuration, the operation log and the
// "TunnelPerformance" folder into the newer of two alternating archives in the "logs" folder
// ("log1.zip" older, "log2.zip" newer) and empties the two live logs. The work runs on a pool
// thread, one step at a time.
//
// A step first writes the new archive completely and only then shifts the archives and empties
// the live logs, so a step that fails (a full or read-only disk) changes nothing: the previous
// archives and every line of the live logs stay where they were.
class LogUtils {
public:
    // The four rotated items together; the start-up check rotates at this size.
    static constexpr qint64 kSizeLimit = 30'720'000;

    static LogUtils& instance();

    // The start-up check: one rotation step when the rotated items reach kSizeLimit. Runs in the
    // background; start-up does not wait for it.
    QFuture<void> init();
    // One rotation step; false when the new archive could not be written.
    QCoro::Task<bool> addZip();
    // A rotation step, then the archive `name` in the "logs" folder holding "log1.zip" and
    // "log2.zip" (those that exist). Gives its path, or an empty text when it could not be
    // written.
    QCoro::Task<QString> getLogsZip(QString name);

    // "logs_" and the local year, month, day, hour, minute and second without leading zeros or
    // separators, then ".zip": 5 March 2024, 09:07:08 gives "logs_202435978.zip".
    static QString archiveName(const QDateTime& now = QDateTime::currentDateTime());
    // The sizes of the rotated items together; a missing item counts 0.
    static qint64 rotatedSize();

private:
    LogUtils() = default;
    bool rotate();
    QString packArchives(const QString& name);

    QMutex mutex_;
};
