#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QStringList>
#include <memory>

// One client per user. The first start holds a lock in the user's runtime folder and listens on
// a local socket beside it; a later start hands its arguments over to it and ends.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // `runtimeDir` empty: the user's runtime folder.
    explicit SingleInstance(const QString& runtimeDir = QString(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is the first; it then listens for the later starts.
    bool acquire();
    // Gives `arguments` to the running client; true once it has taken them. The first client may
    // still be starting, so this keeps trying for a while.
    bool handOver(const QStringList& arguments, int timeoutMs = 5000);

    // The arguments that are URLs of `scheme` ("nuvroofficial:..."), letter case of the scheme
    // ignored.
    static QStringList schemeUrls(const QStringList& arguments, const QString& scheme);

signals:
    // A later start handed over its arguments.
    void activated(const QStringList& arguments);

private:
    void serve(QLocalSocket* socket);

    QString lockPath_;
    QString serverName_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer server_;
};
