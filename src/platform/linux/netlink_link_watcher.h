#pragma once

#include <QObject>

class QSocketNotifier;

// Tells when a network link appears, goes, or changes its state, straight from the kernel's
// routing socket, so that the core's adapter is seen even where no network manager runs.
class NetlinkLinkWatcher : public QObject {
    Q_OBJECT

public:
    explicit NetlinkLinkWatcher(QObject* parent = nullptr);
    ~NetlinkLinkWatcher() override;

    // False when the routing socket could not be opened; `error` then says why.
    bool isListening() const { return socket_ >= 0; }
    const QString& error() const { return error_; }

signals:
    // Once for each burst of link messages read together.
    void linksChanged();

private:
    void readMessages();

    int socket_ = -1;
    QString error_;
    QSocketNotifier* notifier_ = nullptr;
};
