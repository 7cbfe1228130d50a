#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>
#include <memory>

enum class LogLevel { verbose, debug, info, warning, error, wtf };

// A point in a log file between two records: its size then, and how many times the file had
// been emptied by then.
struct LogMark {
    qint64 size = 0;
    quint64 emptyings = 0;
};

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
    LogMark mark();
    // Removes the records up to `mark` (archived elsewhere), keeping those written since. Once the
    // file has been emptied after the mark there is nothing left to remove.
    void dropHead(const LogMark& mark);

private:
    void clearFileLarger();
    void empty();

    QString filePath_;
    qint64 maxSize_;
    quint64 emptyings_ = 0;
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
    // With dropOperationLogHead, lets the log be archived up to a mark and then emptied without
    // losing a record written meanwhile. Without a printer the mark is empty.
    LogMark operationLogMark();
    void dropOperationLogHead(const LogMark& mark);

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
