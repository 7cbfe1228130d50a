// Overhead of the request pipeline (headers, time-outs, enciphered log blocks, result building)
// per request, against a bare QNetworkAccessManager request to the same local server.
#include "config/app_config.h"
#include "config/path_constant.h"
#include "network/net_client.h"

#include <qcoro/qcoronetworkreply.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kWarmUp = 50;
constexpr int kRequests = 1000;

// Answers every request on a kept-alive connection with the same small JSON envelope.
class EnvelopeServer : public QTcpServer {
public:
    EnvelopeServer() {
        // Port 0 lets the system pick a free port, which url() reads back through serverPort().
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                socket->setParent(this);
                // The readyRead handler holds this buffer, so it lasts as long as the connection
                // and keeps a half-received request between two reads.
                auto pending = std::make_shared<QByteArray>();
                connect(socket, &QTcpSocket::readyRead, socket, [socket, pending] {
                    *pending += socket->readAll();
                    qsizetype end;
                    // One read may bring part of a request or several at once, so this answers
                    // once per blank line and keeps the rest. Only requests without a body fit:
                    // body bytes would stay in the buffer as the start of the next header.
                    while ((end = pending->indexOf("\r\n\r\n")) >= 0) {
                        pending->remove(0, end + 4);
                        static const QByteArray body =
                            "{\"code\":\"success\",\"msg\":\"\",\"success\":true,"
                            "\"data\":{\"flag\":false,\"unReadCount\":0}}";
                        // The connection stays open after an answer, so the client can tell where
                        // the body ends only by Content-Length.
                        socket->write(
                            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                            "Content-Length: " +
                            QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    }
                });
            }
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/q").arg(serverPort()); }
};

// Sends the requests one after another and returns the mean in microseconds: 1000 requests in
// 250,000,000 ns give 250. The manager is held by reference and must outlive the task.
QCoro::Task<double> bare(QNetworkAccessManager& manager, QString url, int count) {
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < count; ++i) {
        // The caller owns the reply that get() returns; the pointer frees it at the end of each
        // turn.
        std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(QUrl(url))));
        co_await reply.get();
        reply->readAll();
    }
    co_return clock.nsecsElapsed() / 1e3 / count;
}

QCoro::Task<double> pipeline(QString url, int count) {
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < count; ++i) {
        const NetResponse response = co_await NetClient::get(url);
        // A failed request is reported but still counts in the mean, so the figures hold only when
        // nothing was printed here.
        if (!response.isSuccess()) {
            std::fprintf(stderr, "request failed: %s\n", qPrintable(response.toString()));
        }
    }
    co_return clock.nsecsElapsed() / 1e3 / count;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    PathConstant::init(dir.path());
    EnvelopeServer server;
    AppConfig::instance().environment.apiHost = server.url();

    QNetworkAccessManager manager;
    // The warm-up results are dropped, which keeps first-time costs such as connecting out of the
    // timed runs. The timed bare run uses the same manager, so it can go on with the open
    // connection.
    QCoro::waitFor(bare(manager, server.url(), kWarmUp));
    QCoro::waitFor(pipeline(server.url(), kWarmUp));
    const double bareMicros = QCoro::waitFor(bare(manager, server.url(), kRequests));
    const double pipelineMicros = QCoro::waitFor(pipeline(server.url(), kRequests));

    std::printf("bare Qt request: %.1f us/request\n", bareMicros);
    std::printf("pipeline request: %.1f us/request (two enciphered log blocks each)\n",
                pipelineMicros);
    // The server runs on this same thread, so its own work is part of both means and largely
    // cancels out in the difference.
    std::printf("pipeline overhead: %.1f us/request\n", pipelineMicros - bareMicros);
    return 0;
}
