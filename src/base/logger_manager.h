#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>
#include <memory>

enum class LogLevel { verbose, debug, info, warning, error, wtf };

// Base of the log printers: the file, its size limit and the label of each level.
class LoggerPrinter {
public:
    LoggerPrinter(QString filePath, qint64 maxSize);
    virtual ~LoggerPrinter() = default;

    const QString& filePath() const { return filePath_; }
    qint64 maxSize() const { return maxSize_; }
    static QString label(LogLevel level);

    // Appends one record: the size check and the append happen under one lock, so records of
    // different threads never interleave. Failures of the file system are swallowed: the log
    // must never take the client down.
    void writeLog(const QString& text, LogLevel level);
    QStringList readLines();
    void clear();

private:
    void clearFileLarger();

    QString filePath_;
    qint64 maxSize_;
    QMutex mutex_;
};

// The operation log's printer: <config>/operation.txt, emptied once it passes 30,720,000 bytes.
class OperationPrinter : public LoggerPrinter {
public:
    static constexpr qint64 kMaxSize = 30'720'000;
    OperationPrinter();
};

// The client's one diagnostic trail. Usable from any thread; a call made before the paths are
// ready writes nothing.
class LoggerManager {
public:
    static LoggerManager& instance();

    void writeOperationLog(const QString& message, LogLevel level = LogLevel::info,
                           bool needEncrypt = false);
    void writeOperationLogNative(const QString& message, const QString& file,
                                 const QString& function, const QString& levelName, int line);
    QStringList readOperationLogs();
    void clearOperationLogs();

    // Drops the printer so that the next call configures it again (tests move the paths).
    void resetPrinter();

private:
    LoggerManager() = default;
    OperationPrinter* printer();

    QMutex mutex_;
    std::unique_ptr<OperationPrinter> printer_;
};

inline LoggerManager& loggerManager() {
    return LoggerManager::instance();
}
