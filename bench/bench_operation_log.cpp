// Append rate of the operation log against a plain append loop on the same file.
#include "base/logger_manager.h"
#include "config/path_constant.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    constexpr int kRecords = 20000;
    QTemporaryDir dir;
    // Must come before either loop, since the path used below for the removal and the plain append
    // comes from here.
    PathConstant::init(dir.path());
    const QString message =
        QStringLiteral("connectStateChanged---2 some typical short record text");

    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kRecords; ++i) {
        loggerManager().writeOperationLog(message);
    }
    const double logSeconds = timer.nsecsElapsed() / 1e9;

    // The plain loop starts on an empty file too. The removal and the building of the line stay
    // outside its time, as the timer restarts after both.
    QFile::remove(PathConstant::operationLogPath());
    const std::string line = "2026-12-15T02:11:16.123 INFO ---" + message.toStdString() + "\n\n";
    timer.restart();
    {
        std::ofstream plain(PathConstant::operationLogPath().toStdString(), std::ios::app);
        for (int i = 0; i < kRecords; ++i) {
            plain << line;
            // Hands each record to the system on its own; without it the stream would gather many
            // records into one write and the comparison would favour this loop.
            plain.flush();
        }
    }
    const double plainSeconds = timer.nsecsElapsed() / 1e9;

    std::printf("operation log: %.0f records/s\n", kRecords / logSeconds);
    std::printf("plain append loop: %.0f records/s\n", kRecords / plainSeconds);
    return 0;
}
