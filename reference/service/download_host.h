#pragma once

#include "router.h"

#include <QHash>
#include <functional>
#include <optional>

// The download host: update archives, the pictures of the help topics ("/faq/…"), the flags of
// the locations ("/flags/<country>.png") and the pictures attached to problem reports
// ("/uploads/…"). Archives and pictures are made when first asked for and kept for the run.
class DownloadHost {
public:
    explicit DownloadHost(QString baseUrl) : baseUrl_(std::move(baseUrl)) {}
    void addRoutes(Router& router);

    struct Archive {
        QString url;
        qint64 size = 0;
        QString md5;
    };
    // The update archive of a client version for a platform, `payloadBytes` large or so.
    Archive archive(const QString& type, const QString& versionName, qint64 payloadBytes);
    // The client tree that is offered as the newest version ("archive": "tree" in a version
    // record), and its version name.
    void setUpdateTree(const QString& folder, const QString& versionName) {
        updateTree_ = folder;
        updateVersionName_ = versionName;
    }
    const QString& updateVersionName() const { return updateVersionName_; }
    // The archive of that tree, made on first use (the service asks at start-up); none without a
    // tree, empty when the tree cannot be zipped.
    std::optional<Archive> updateTreeArchive();
    // Keeps an uploaded picture and gives its address.
    QString storeUpload(const QString& folder, const QString& fileName,
                        const QByteArray& contentType, const QByteArray& bytes);

private:
    struct File {
        QByteArray contentType;
        QByteArray bytes;
    };
    HttpReply serve(const HttpRequestData& request);
    Archive describe(const QString& path, const std::function<QByteArray()>& make);
    std::optional<File> picture(const QString& path);

    QString baseUrl_;
    QString updateTree_;
    QString updateVersionName_;
    QHash<QString, File> files_;
};
