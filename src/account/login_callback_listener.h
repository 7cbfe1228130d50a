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

// What the browser brought back to the callback address, read once here: the path it asked for
// and the sign-in's two query values, decoded.
struct SignInCallback {
    QString path;
    std::optional<QString> token;
    std::optional<QString> type;

    // Reads a request target ("/auth/callback?token=..&type=..", or an absolute URL).
    static SignInCallback fromTarget(const QByteArray& target);
    // The sign-in page's own callback, as opposed to anything else the browser may ask for.
    bool isSignInCallback() const { return path == QLatin1String("/auth/callback"); }
    bool isComplete() const { return token && type; }
};

// One wait for the browser: a listener on one port of both loopback addresses that serves the
// first GET of the sign-in callback and then closes, or closes when its time is up. Any other
// request is answered 404 and the wait goes on.
class LoginCallbackAttempt : public QObject {
    Q_OBJECT

public:
    explicit LoginCallbackAttempt(QObject* parent = nullptr);

    bool listen(quint16 port, int timeoutMs);
    QString errorString() const { return errorString_; }
    // Ends the wait; a request that has come stays the result.
    void close();
    bool isClosed() const { return closed_; }
    // The request that was served.
    const std::optional<SignInCallback>& result() const { return result_; }

signals:
    void closed();

private:
    void accept(QTcpServer& server);
    void answer(QTcpSocket* socket, SignInCallback callback);

    QTcpServer ipv4_;
    QTcpServer ipv6_;
    QString errorString_;
    QTimer timeout_;
    std::optional<SignInCallback> result_;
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
        // What the browser brought back, when it came back.
        std::optional<SignInCallback> callback;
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
