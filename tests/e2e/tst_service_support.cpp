// The reference service's support endpoints driven through the client's own API groups: problem
// reports with pictures and replies, the unread flag, feedback and the diagnostic-log upload.
#include "account/user_utils.h"
#include "base/local_storage.h"
#include "config/app_config.h"
#include "global/global_state.h"
#include "global/view_hooks.h"
#include "model/work_ticket_records.h"
#include "network/api/report_api.h"
#include "network/api/work_ticket_api.h"
#include "support/raw_http.h"
#include "support/reference_service.h"
#include "support/service_sign_in.h"
#include "support/temp_install.h"
#include "support/unread_ticket_flag.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QHttpMultiPart>
#include <QImage>
#include <QTest>

namespace {

using Json = ReferenceService::Json;

// An empty zip archive: only its end-of-central-directory record.
const QByteArray emptyZip = QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0');

QByteArray pngBytes(const QColor& colour) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

// The start of a JPEG file is all the service looks at.
const QByteArray jpegBytes = QByteArray("\xff\xd8\xff\xe0\x00\x10JFIF\x00", 11) + "picture";

QString md5(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

QString str(const Json& value) {
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

}  // namespace

class TestServiceSupport : public QObject {
    Q_OBJECT

private:
    TempInstall install_;
    ReferenceService service_;

    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = install_.path() + "/" + name;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            qFatal("cannot write %s", qPrintable(path));
        }
        return path;
    }

    static std::vector<WorkTicketListResponseData> tickets() {
        const auto answer = QCoro::waitFor(WorkTicketApi::instance().queryList());
        return answer ? answer->data.value_or(std::vector<WorkTicketListResponseData>())
                      : std::vector<WorkTicketListResponseData>();
    }

    static std::vector<WorkTicketDetailsResponseData> conversation(qint64 orderId) {
        const auto answer = QCoro::waitFor(WorkTicketApi::instance().queryDesc(orderId));
        return answer ? answer->data.value_or(std::vector<WorkTicketDetailsResponseData>())
                      : std::vector<WorkTicketDetailsResponseData>();
    }

    bool staffReply(qint64 orderId, const QString& content) {
        return service_
            .control("POST", "/tickets/reply",
                     {{"orderId", orderId}, {"content", content.toStdString()}})
            .has_value();
    }

private slots:
    void initTestCase() {
        QVERIFY(service_.start());
        AppConfig::instance().environment.apiHost = service_.apiHost();
        LocalStorage::initWithFile(install_.path() + "/config_sp.json");
        ViewHooks::instance().showToast = [](const QString&) {};
    }
    void init() {
        QVERIFY(service_.reset());
        QVERIFY(!signInThroughApi("alice@nuvro.test", "Passw0rd!", "dev-s").isEmpty());
    }

    void unreadFlagFollowsStaffReplies() {
        auto& unread = GlobalState::instance().hasUnreadTicket;
        // The fixture's report 5001 has a staff reply Alice has not read.
        const auto answer = QCoro::waitFor(WorkTicketApi::instance().queryUnread());
        QVERIFY(answer && answer->data);
        QCOMPARE(answer->data->unReadCount, std::optional<qint64>(1));
        QCoro::waitFor(UnreadTicketFlag::refresh());
        QCOMPARE(unread(), true);
        QCOMPARE(tickets().front().userReadStatus, QStringLiteral("0"));

        const auto replies = conversation(5001);
        QCOMPARE(replies.size(), std::size_t(1));
        QCOMPARE(replies[0].type, QStringLiteral("0"));
        QCOMPARE(replies[0].orderId, 5001);
        QCoro::waitFor(UnreadTicketFlag::refresh());
        QCOMPARE(unread(), false);

        QVERIFY(staffReply(5001, "Please send a log."));
        QCoro::waitFor(UnreadTicketFlag::refresh());
        QCOMPARE(unread(), true);

        // Any failure clears the flag.
        QVERIFY(service_.addRule({{"path", "/brimsel/api/workTicket/unread/query"},
                                  {"status", 500},
                                  {"code", "ERR_INTERNAL"},
                                  {"msg", "Down for maintenance"}}));
        QCOMPARE(QCoro::waitFor(WorkTicketApi::instance().queryUnread()).failure().code,
                 QStringLiteral("ERR_INTERNAL"));
        QCoro::waitFor(UnreadTicketFlag::refresh());
        QCOMPARE(unread(), false);
    }

    void reportFromFilingToClosing() {
        const QByteArray png = pngBytes(Qt::darkGreen);
        const QString zip = writeFile("logs_2026121552611.zip", emptyZip);
        const QStringList pictures{writeFile("screen.png", png), writeFile("photo.jpg", jpegBytes)};
        auto answer = QCoro::waitFor(WorkTicketApi::instance().create(
            "No traffic after waking up", "alice.work@nuvro.test", zip, pictures));
        QVERIFY2(answer.ok(), qPrintable(answer ? QString() : answer.failure().message));
        const qint64 orderId = tickets().front().orderId;  // newest first

        // The form arrived as the client built it: the archive first, then the pictures.
        const Json entry = service_.requestsTo("/brimsel/api/workTicket/create").back();
        QCOMPARE(str(entry["query"]["content"]), QStringLiteral("No traffic after waking up"));
        QCOMPARE(str(entry["query"]["email"]), QStringLiteral("alice.work@nuvro.test"));
        const Json& parts = entry["parts"];
        QCOMPARE(parts.size(), std::size_t(3));
        const QList<std::tuple<QString, QString, QByteArray>> expected{
            {"zeltoZip", "logs_2026121552611.zip", emptyZip},
            {"zeltoImage", "screen.png", png},
            {"zeltoImage", "photo.jpg", jpegBytes}};
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const auto& [name, fileName, bytes] = expected[qsizetype(i)];
            QCOMPARE(str(parts[i]["name"]), name);
            QCOMPARE(str(parts[i]["fileName"]), fileName);
            QCOMPARE(parts[i]["size"].get<qsizetype>(), bytes.size());
            QCOMPARE(str(parts[i]["md5"]), md5(bytes));
        }

        const WorkTicketListResponseData ticket = tickets().front();  // newest first
        QCOMPARE(ticket.orderId, orderId);
        QCOMPARE(ticket.orderStatus, QStringLiteral("1"));
        QCOMPARE(ticket.userEmail, QStringLiteral("alice.work@nuvro.test"));
        QCOMPARE(ticket.images.size(), std::size_t(2));
        // The pictures come back from the download host byte for byte.
        RawRequest download;
        download.url = ticket.images[0];
        const RawAnswer picture = sendRaw(download);
        QCOMPARE(picture.status, 200);
        QCOMPARE(picture.body, png);

        // A reply without pictures is a form without parts.
        QVERIFY(QCoro::waitFor(WorkTicketApi::instance().reply("Still broken", orderId, {})).ok());
        QVERIFY(QCoro::waitFor(WorkTicketApi::instance().reply("", orderId, {pictures[0]})).ok());
        QVERIFY(staffReply(orderId, "Fixed in 1.2.0."));
        const auto replies = conversation(orderId);
        QCOMPARE(replies.size(), std::size_t(3));
        QCOMPARE(replies[0].replyContent, QStringLiteral("Still broken"));
        QCOMPARE(replies[0].type, QStringLiteral("1"));
        QCOMPARE(replies[1].images.size(), std::size_t(1));
        QCOMPARE(replies[2].type, QStringLiteral("0"));
        QCOMPARE(tickets().front().orderStatus, QStringLiteral("3"));

        QVERIFY(QCoro::waitFor(WorkTicketApi::instance().close(orderId)).ok());
        const Json closing = service_.requestsTo("/brimsel/api/workTicket/close").back();
        QCOMPARE(closing["body"], Json({{"orderId", orderId}, {"userEmail", "alice@nuvro.test"}}));
        QCOMPARE(tickets().front().orderStatus, QStringLiteral("2"));
        answer = QCoro::waitFor(WorkTicketApi::instance().reply("One more", orderId, {}));
        QCOMPARE(answer.failure().code, QStringLiteral("ERR_WORK_TICKET_CLOSED"));

        // Another user's reports stay hidden.
        QVERIFY(!signInThroughApi("carol@example.com", "Works2024!", "dev-s").isEmpty());
        QCOMPARE(QCoro::waitFor(WorkTicketApi::instance().queryDesc(orderId)).failure().code,
                 QStringLiteral("ERR_WORK_TICKET_NOT_EXIST"));
        QVERIFY(tickets().empty());
    }

    void refusedReportsAreNotFiled_data() {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QByteArray>("archive");
        QTest::addColumn<QList<QByteArray>>("pictures");
        QTest::addColumn<QString>("code");
        const QByteArray png = pngBytes(Qt::red);
        QTest::newRow("no text") << "  " << emptyZip << QList<QByteArray>{} << "ERR_PARAM";
        QTest::newRow("archive not a zip")
            << "Slow" << QByteArray("plain text") << QList<QByteArray>{} << "ERR_PARAM";
        QTest::newRow("attachment not a picture")
            << "Slow" << emptyZip << QList<QByteArray>{png, "GIF89a..."} << "ERR_FILE_TYPE";
        QTest::newRow("five pictures")
            << "Slow" << emptyZip << QList<QByteArray>(5, png) << "ERR_TOO_MANY_IMAGES";
    }
    void refusedReportsAreNotFiled() {
        QFETCH(QString, content);
        QFETCH(QByteArray, archive);
        QFETCH(QList<QByteArray>, pictures);
        QFETCH(QString, code);
        QStringList paths;
        for (qsizetype i = 0; i < pictures.size(); ++i) {
            paths << writeFile(QStringLiteral("picture%1.png").arg(i), pictures[i]);
        }
        const std::size_t before = tickets().size();
        const auto answer = QCoro::waitFor(WorkTicketApi::instance().create(
            content, "alice@nuvro.test", writeFile("logs_1.zip", archive), paths));
        QCOMPARE(answer.failure().code, code);
        QVERIFY(!answer.failure().message.isEmpty());
        QCOMPARE(tickets().size(), before);
    }

    void unreadableStateGetsTheEnvelope() {
        // The control API takes any state; a handler that trips over it must still answer.
        QVERIFY(service_.patchState({{"tickets", {{"5001", {{"createTimestamp", "soon"}}}}}}));
        const auto answer = QCoro::waitFor(WorkTicketApi::instance().queryList());
        QCOMPARE(answer.failure().code, QStringLiteral("ERR_INTERNAL"));
        QVERIFY(answer.failure().message.contains("/workTicket/list/query"));
        QVERIFY(QCoro::waitFor(ReportApi::instance().feedback("alice@nuvro.test", "Hi", "")).ok());
    }

    void feedbackIsKept() {
        auto answer = QCoro::waitFor(
            ReportApi::instance().feedback("alice@nuvro.test", "Great app", "logs_20261215.zip"));
        QVERIFY(answer.ok());
        const Json feedback = service_.state()["feedback"];
        QCOMPARE(feedback.size(), std::size_t(1));
        QCOMPARE(feedback[0]["problem"], "Great app");
        QCOMPARE(feedback[0]["logTag"], "logs_20261215.zip");

        answer = QCoro::waitFor(ReportApi::instance().feedback("not-an-address", "Hi", ""));
        QCOMPARE(answer.failure().code, QStringLiteral("ERR_PARAM"));
        QVERIFY(answer.failure().message.contains("not-an-address"));
    }

    void logUploadIsCheckedAgainstItsMd5() {
        const QByteArray bytes = emptyZip;
        const QString path = writeFile("logs_2026121552612.zip", bytes);
        QVERIFY(QCoro::waitFor(ReportApi::instance().uploadDiagLog(path, "dev-s")).ok());
        const Json stored = service_.state()["diagLogs"].back();
        QCOMPARE(stored["name"], "logs_2026121552612.zip");
        QCOMPARE(stored["fileName"], "logs_2026121552612.zip");
        QCOMPARE(stored["deviceCode"], "dev-s");
        QCOMPARE(str(stored["md5"]), md5(bytes));

        // Bytes that do not match their header are refused; the client never sends such, so
        // the form is built here.
        QHttpMultiPart form(QHttpMultiPart::FormDataType);
        QHttpPart file;
        file.setHeader(QNetworkRequest::ContentDispositionHeader,
                       "form-data; name=\"file\"; filename=\"logs_1.zip\"");
        file.setBody(bytes);
        form.append(file);
        RawRequest upload;
        upload.method = "POST";
        upload.url = service_.apiHost() + "/brimsel/api/report/diagLog/upload";
        upload.headers = {{"x-token", UserUtils::getToken().toUtf8()},
                          {"brimsel-log-name", "logs_1.zip"},
                          {"brimsel-devicecode", "dev-s"},
                          {"brimsel-log-md5", md5("other bytes").toLatin1()}};
        upload.multipart = &form;
        const RawAnswer damaged = sendRaw(upload);
        QCOMPARE(damaged.status, 400);
        QCOMPARE(damaged.json()["code"], "ERR_LOG_MD5_MISMATCH");
        QCOMPARE(service_.state()["diagLogs"].size(), std::size_t(1));

        // An archive over the service's limit gets the envelope, not a broken connection.
        QVERIFY(service_.patchState({{"settings", {{"maxUploadBytes", 2048}}}}));
        const auto large = QCoro::waitFor(ReportApi::instance().uploadDiagLog(
            writeFile("logs_big.zip", emptyZip + QByteArray(4096, 'x')), "dev-s"));
        QCOMPARE(large.failure().code, QStringLiteral("ERR_PAYLOAD_TOO_LARGE"));
        QVERIFY(large.failure().message.contains("2048"));
    }
};

QTEST_GUILESS_MAIN(TestServiceSupport)
#include "tst_service_support.moc"
