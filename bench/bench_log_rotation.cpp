// A rotation step over a 30 MB operation log against a plain libzip compression of the same file.
#include "base/logger_manager.h"
#include "config/path_constant.h"
#include "support/log_utils.h"

#include <qcoro/qcorotask.h>
#include <zip.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Counted in decimal megabytes, as the summary divides by 1e6 and prints 30.0.
constexpr qint64 kLogSize = 30'000'000;

// Records of the operation log's shape, as many as fill kLogSize.
void writeOperationLog(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qFatal("cannot write %s", qPrintable(path));
    }
    qint64 written = 0;
    // The written bytes end the loop, not the record count, so the file passes kLogSize by less
    // than one record.
    for (int i = 0; written < kLogSize; ++i) {
        // Adding 100 keeps the fraction at three digits, from 100 to 999, for every record.
        const QByteArray record = "2026-12-15T02:11:16." + QByteArray::number(100 + i % 900) +
                                  " INFO ---connectStateChanged---" + QByteArray::number(i % 5) +
                                  " request " + QByteArray::number(i) + " took " +
                                  QByteArray::number(i % 997) + " ms\n\n";
        written += file.write(record);
    }
}

double plainCompression(const QString& source, const QString& target) {
    QElapsedTimer timer;
    timer.start();
    int error = 0;
    zip_t* archive =
        zip_open(QFile::encodeName(target).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // This only describes the input, with -1 meaning up to the end of the file. Once zip_file_add
    // succeeds the archive owns the source, so it is not freed here.
    zip_source_t* file = zip_source_file(archive, QFile::encodeName(source).constData(), 0, -1);
    zip_file_add(archive, "operation.txt", file, ZIP_FL_ENC_UTF_8);
    // libzip reads and compresses the file while closing the archive, so the timer has to run past
    // this call.
    if (zip_close(archive) < 0) {
        qFatal("plain compression failed");
    }
    return timer.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    PathConstant::init(dir.path());
    QDir().mkpath(PathConstant::configDirPath());

    writeOperationLog(PathConstant::operationLogPath());
    // Runs ahead of the rotation, which works on this same live log, so both compress the full 30
    // MB.
    const double plainMs =
        plainCompression(PathConstant::operationLogPath(), dir.filePath("plain.zip"));

    QElapsedTimer timer;
    timer.start();
    // Blocks until the coroutine has finished, so the time covers the complete rotation step.
    if (!QCoro::waitFor(LogUtils::instance().addZip())) {
        qFatal("rotation failed");
    }
    const double rotationMs = timer.nsecsElapsed() / 1e6;

    // The log folder starts out empty in the scratch directory, so this run's archive is expected
    // under the first number.
    const QString archive = QDir(PathConstant::vpnLogDirPath()).filePath("log1.zip");
    std::printf("operation log: %.1f MB\n", kLogSize / 1e6);
    std::printf("rotation step: %.0f ms (archive %.2f MB, live log afterwards %lld bytes)\n",
                rotationMs, QFileInfo(archive).size() / 1e6,
                static_cast<long long>(QFileInfo(PathConstant::operationLogPath()).size()));
    std::printf("plain libzip compression: %.0f ms (archive %.2f MB)\n", plainMs,
                QFileInfo(dir.filePath("plain.zip")).size() / 1e6);
    return 0;
}
