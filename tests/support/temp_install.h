#pragma once

#include <QString>
#include <QTemporaryDir>

// A throw-away installation folder: the paths point into it and the operation log starts anew.
class TempInstall {
public:
    TempInstall();
    ~TempInstall();

    QString path() const { return dir_.path(); }
    bool isValid() const { return dir_.isValid(); }
    // The operation log's records (lines that are not empty).
    QStringList logRecords() const;

private:
    QTemporaryDir dir_;
};
