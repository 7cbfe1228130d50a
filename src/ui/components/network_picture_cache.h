#pragma once

#include <qcoro/qcorotask.h>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>

// Pictures from the network by address (the locations' flags, the pictures of the problem
// reports' conversations), fetched on first use and kept for the rest of the run. Only http and
// https addresses are fetched; any other address, a failed download or bytes that are not a
// picture count as broken.
class NetworkPictureCache : public QObject {
    Q_OBJECT
public:
    static NetworkPictureCache& instance();

    // The picture when it is here; otherwise null, and the download starts unless it has
    // already started or failed.
    QImage picture(const QString& url);
    // Whether the download of `url` failed (or the address cannot be fetched).
    bool isBroken(const QString& url) const;
    // Broken pictures are fetched again on their next use (a screen opened anew).
    void forgetFailures();

signals:
    // A download of `url` ended, with a picture or broken.
    void pictureChanged(const QString& url);

private:
    enum class Status { loading, loaded, broken };
    struct Entry {
        Status status = Status::loading;
        QImage image;
    };

    QCoro::Task<> fetch(QString url);

    QHash<QString, Entry> entries_;
};
