/*
 * Appends time-stamped records to the operation log and lets them be read, cleared or cut off at
 * the front. The manager creates its printer on the first call made once the paths are ready and
 * passes later calls on to it. Its own mutex covers creating and dropping the printer, while the
 * printer's mutex covers the file and the count of emptyings. To archive the log, take a mark
 * first, copy the file up to it, then drop the head with that same mark.
 */
#include "base/logger_manager.h"

#include "base/encrypt_utils.h"
#include "base/file_utils.h"
#include "base/time_text.h"
#include "config/path_constant.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutexLocker>

// The console echo of every record; off unless enabled with QT_LOGGING_RULES.
Q_LOGGING_CATEGORY(lcOperationLog, "nuvro.operationlog", QtInfoMsg)

LoggerPrinter::LoggerPrinter(QString filePath, qint64 maxSize)
    : filePath_(std::move(filePath)), maxSize_(maxSize) {}

QString LoggerPrinter::label(LogLevel level) {
    switch (level) {
        case LogLevel::verbose:
            return QStringLiteral("VERBOSE");
        case LogLevel::debug:
            return QStringLiteral("DEBUG");
        case LogLevel::info:
            return QStringLiteral("INFO");
        case LogLevel::warning:
            return QStringLiteral("WARNING");
        case LogLevel::error:
            return QStringLiteral("ERROR");
        case LogLevel::wtf:
            return QStringLiteral("WTF");
    }
    // Reached only by a value outside the enumerators, since the switch handles each of them.
    return QStringLiteral("INFO");
}

// Runs with mutex_ held by writeLog. The size is checked before the append, so the file may pass
// the limit by one record and is emptied at the next write; a file of exactly maxSize_ bytes is
// kept.
void LoggerPrinter::clearFileLarger() {
    FileUtils::getFile(filePath_, true);
    if (QFileInfo(filePath_).size() > maxSize_) {
        empty();
    }
}

// Callers hold mutex_. Raising the count is what makes a mark taken earlier recognisable as stale
// in dropHead.
void LoggerPrinter::empty() {
    FileUtils::writeFile(QString(), filePath_);
    ++emptyings_;
}

void LoggerPrinter::writeLog(const QString& text, LogLevel level) {
    QMutexLocker lock(&mutex_);
    clearFileLarger();
    qCDebug(lcOperationLog).noquote() << "log--" + text;
    // The two line feeds leave a blank line after each record, and readLines returns it as an
    // empty entry: "r\n\n" reads back as "r" and "".
    const QString record =
        TimeText::iso8601() + QLatin1Char(' ') + label(level) + QLatin1Char(' ') + text + "\n\n";
    QFile file(filePath_);
    if (file.open(QIODevice::Append)) {
        file.write(record.toUtf8());
    }
}

QStringList LoggerPrinter::readLines() {
    QMutexLocker lock(&mutex_);
    FileUtils::getFile(filePath_, true);
    QString text = FileUtils::readFile(filePath_);
    if (text.isEmpty()) {
        return {};
    }
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n'))) {
        lines.removeLast();  // a final line feed ends the last line, it does not start one
    }
    return lines;
}

void LoggerPrinter::clear() {
    QMutexLocker lock(&mutex_);
    empty();
}

LogMark LoggerPrinter::mark() {
    QMutexLocker lock(&mutex_);
    // Both values are read under the lock that writeLog holds for its append, so the size cannot
    // fall inside a record being written.
    return {QFileInfo(filePath_).size(), emptyings_};
}

void LoggerPrinter::dropHead(const LogMark& mark) {
    QMutexLocker lock(&mutex_);
    // After an emptying, the first mark.size bytes would belong to newer records, so a differing
    // count leaves the file alone.
    if (mark.emptyings == emptyings_) {
        FileUtils::dropHead(filePath_, mark.size);
    }
}

OperationPrinter::OperationPrinter() : LoggerPrinter(PathConstant::operationLogPath(), kMaxSize) {}

LoggerManager& LoggerManager::instance() {
    static LoggerManager manager;
    return manager;
}

// Creation happens under the lock, so first calls from two threads share one printer. Callers use
// the pointer after the lock is released, so resetPrinter must not run while another call is still
// working with it.
OperationPrinter* LoggerManager::printer() {
    QMutexLocker lock(&mutex_);
    if (!printer_ && PathConstant::isReady()) {
        printer_ = std::make_unique<OperationPrinter>();
    }
    return printer_.get();
}

void LoggerManager::resetPrinter() {
    QMutexLocker lock(&mutex_);
    printer_.reset();
}

void LoggerManager::writeOperationLog(const QString& message, LogLevel level, bool needEncrypt) {
    OperationPrinter* target = printer();
    if (!target) {
        return;
    }
    // Only the message is enciphered, between two markers; the dashes, time stamp and level around
    // it stay readable.
    const QString body = needEncrypt
                             ? QStringLiteral("##Begin##") + EncryptUtils::aesEncrypt(message) +
                                   QStringLiteral("##End##")
                             : message;
    target->writeLog(QStringLiteral("---") + body, level);
}

void LoggerManager::writeOperationLogNative(const QString& message, const QString& file,
                                            const QString& function, const QString& levelName,
                                            int line) {
    OperationPrinter* target = printer();
    if (!target) {
        return;
    }
    // The names are compared with case, and one that matches none below is logged as info: "error"
    // gives error, but "Error" gives info.
    LogLevel level = LogLevel::info;
    if (levelName == QLatin1String("verbose")) {
        level = LogLevel::verbose;
    } else if (levelName == QLatin1String("debug")) {
        level = LogLevel::debug;
    } else if (levelName == QLatin1String("warning")) {
        level = LogLevel::warning;
    } else if (levelName == QLatin1String("error")) {
        level = LogLevel::error;
    } else if (levelName == QLatin1String("wtf")) {
        level = LogLevel::wtf;
    }
    target->writeLog(file + QLatin1Char('.') + function + QLatin1Char(':') + QString::number(line) +
                         QStringLiteral(" \u2014\u2014 ") + message,
                     level);
}

QStringList LoggerManager::readOperationLogs() {
    OperationPrinter* target = printer();
    return target ? target->readLines() : QStringList();
}

void LoggerManager::clearOperationLogs() {
    if (OperationPrinter* target = printer()) {
        target->clear();
    }
}

LogMark LoggerManager::operationLogMark() {
    OperationPrinter* target = printer();
    return target ? target->mark() : LogMark();
}

void LoggerManager::dropOperationLogHead(const LogMark& mark) {
    if (OperationPrinter* target = printer()) {
        target->dropHead(mark);
    }
}
