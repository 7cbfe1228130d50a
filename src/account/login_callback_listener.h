#pragma once

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <optional>

// One wait for the browser: a listener on one loopback port that serves the first request and
// then closes, or closes when its time is up.
class LoginCallbackAttempt : public QObject {
    Q_OBJECT

public:
    explicit LoginCallbackAttempt(QString callbackUrlScheme, QObject* parent = nullptr);

    bool listen(quint16 port, int timeoutMs);
    QString errorString() const { return server_.errorString(); }
    // Ends the wait; a request that has come stays the result.
    void close();
    bool isClosed() const { return closed_; }
    // The full URL of the request that was served.
    const std::optional<QString>& result() const { return result_; }

signals:
    void closed();

private:
    void accept();
    void answer(QTcpSocket* socket, const QByteArray& target);

    QString callbackUrlScheme_;
    QTcpServer server_;
    QTimer timeout_;
    std::optional<QString> result_;
    bool closed_ = false;
};

// The local callback listener of the web sign-in: it opens the sign-in page in the system browser
// and waits until the browser comes back to the callback address. Only one wait exists at a time;
// a new one ends the one before. UI thread only.
class LoginCallbackListener : public QObject {
    Q_OBJECT

public:
    static constexpr int kDefaultTimeoutMs = 90 * 1000;
    using OpenBrowser = std::function<bool(const QUrl&)>;

    struct Result {
        // The URL the browser called, when it came back.
        std::optional<QString> url;
        QString errorCode;
        QString errorMessage;
    };

    // `openBrowser` empty: the desktop's URL handler.
    explicit LoginCallbackListener(OpenBrowser openBrowser = {}, QObject* parent = nullptr);

    // Opens `url` in the browser and waits on the port of `callbackUrlScheme`
    // ("http://localhost:<port>") for the first request. Fails with "CANCELED" when the wait ends
    // without one (time-out, a newer wait, or no browser could be opened).
    QCoro::Task<Result> authenticate(QString url, QString callbackUrlScheme);
    void setTimeoutMs(int timeoutMs) { timeoutMs_ = timeoutMs; }

signals:
    // The browser came back: the application's window should come to the front.
    void callbackReceived();

private:
    OpenBrowser openBrowser_;
    QPointer<LoginCallbackAttempt> current_;
    int timeoutMs_ = kDefaultTimeoutMs;
};
