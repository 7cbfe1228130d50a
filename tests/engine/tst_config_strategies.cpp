// What the two document strategies do beyond the documents of the golden table: the platforms
// other than the desktop, the port checks of the mobile platforms and the builds that cannot be
// completed.
#include "account/user_utils.h"
#include "base/encrypt_utils.h"
#include "config/path_constant.h"
#include "engine/config_strategy_go.h"
#include "engine/config_strategy_rust.h"
#include "platform/linux/linux_client.h"
#include "platform/network_utils.h"
#include "support/platform_fixture.h"
#include "support/temp_install.h"

#include <qcoro/qcorotask.h>
#include <toml++/toml.h>
#include <QTcpServer>
#include <QTest>
#include <stdexcept>

namespace {

// The interface lookup fails when `interfaceError` is set; the buffer size is 65536.
class StrategyClient : public LinuxClient {
public:
    // Empty means that the lookup succeeds. Each test gets a new client from init, so an error set
    // in one test does not reach the next.
    QString interfaceError;
    QCoro::Task<QString> getDefaultInterfaceName() override {
        if (!interfaceError.isEmpty()) {
            // Thrown inside a coroutine, the exception is kept in the task and reaches the
            // strategy when it awaits the name.
            throw std::runtime_error(interfaceError.toStdString());
        }
        co_return QStringLiteral("eth0");
    }
    int getDerirezeBufferSize() override { return 65536; }
};

// A loopback port held busy for the life of the object.
class BusyPort {
public:
    // Port 0 lets the system pick a port that is free, so parallel runs do not compete for a fixed
    // number.
    BusyPort() { server_.listen(QHostAddress::LocalHost, 0); }
    qint64 port() const { return server_.serverPort(); }

private:
    QTcpServer server_;
};

// The probe closes on return, so the port is free but no longer reserved when the caller gets it.
qint64 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// A configuration that both strategies can turn into a document; the tests break one member at a
// time. The proxy has no password, because the strategies take that from the user's token, and its
// port is text, as the service sends it.
PickUpPointConfigResponseData serviceConfig() {
    return PickUpPointConfigResponseData::fromJson(Json::parse(R"({
        "proxies": [{"name": "p", "server": "s.example", "port": "443", "is-default": true}],
        "tun": {"enable": true, "auto-detect-interface": true, "dns-hijack": true,
                "auto-route": false},
        "mixed-port": 7890, "socks-port": 7891})"));
}

// Calls the strategy directly, without ConfigManager, so neither the rule merge nor the proxy-mode
// switch takes part. The configuration is passed by value, which leaves the caller's copy
// unchanged. A build without a document comes back as a null Json, which callers check with
// is_null().
Json buildJson(ConfigPlatform platform, PickUpPointConfigResponseData config = serviceConfig()) {
    ConfigStrategyGo strategy(platform);
    const auto text = QCoro::waitFor(strategy.handleConfig(config, {"MATCH,smart"}, std::nullopt));
    return text ? Json::parse(text->toStdString()) : Json();
}

// The TOML counterpart of buildJson, with nullopt for a build without a document. Parsing the text
// also checks that it is well-formed TOML.
std::optional<toml::table> buildToml(ConfigPlatform platform,
                                     PickUpPointConfigResponseData config = serviceConfig()) {
    ConfigStrategyRust strategy(platform);
    const auto text = QCoro::waitFor(strategy.handleConfig(config, {"MATCH,smart"}, std::nullopt));
    if (!text) {
        return std::nullopt;
    }
    return toml::parse(text->toStdString());
}

}  // namespace

class TestConfigStrategies : public QObject {
    Q_OBJECT

private:
    TempInstall install_;
    PlatformFixture platform_{nullptr};
    // Not owned: the fixture holds the client. A test that installs another client must not use
    // this pointer afterwards; init sets it anew.
    StrategyClient* client_ = nullptr;

    // Searches the whole log, which works as a check on the current test only because init deletes
    // the file first.
    bool logged(const QString& text) const { return !install_.logRecords().filter(text).isEmpty(); }

private slots:
    // Runs before each test function and each data row. The raw pointer is taken before the move,
    // since the unique_ptr is empty afterwards.
    void init() {
        auto client = std::make_unique<StrategyClient>();
        client_ = client.get();
        platform_.setClient(std::move(client));
        UserInfoResponseData user;
        user.token = QStringLiteral("tok-1");
        UserUtils::userModule().set(user);
        QFile::remove(PathConstant::operationLogPath());
    }

    // Only the desktop cores take encrypted passwords, a TUN object and the interface name.
    void jsonDocumentByPlatform_data() {
        // The platform travels as an int and is cast back in the test, which spares declaring the
        // enum as a meta type.
        QTest::addColumn<int>("platform");
        QTest::addColumn<bool>("desktop");
        QTest::newRow("desktop") << int(ConfigPlatform::desktop) << true;
        QTest::newRow("android") << int(ConfigPlatform::android) << false;
        QTest::newRow("ios") << int(ConfigPlatform::ios) << false;
    }
    void jsonDocumentByPlatform() {
        QFETCH(int, platform);
        QFETCH(bool, desktop);
        const Json document = buildJson(ConfigPlatform(platform));

        const QString password = QString::fromStdString(document["proxies"][0]["password"]);
        // The desktop document carries the token encrypted, the mobile ones carry it as it is.
        QCOMPARE(password, desktop ? EncryptUtils::aesEncrypt("tok-1") : QString("tok-1"));
        QCOMPARE(document["tun"].is_null(), !desktop);
        QCOMPARE(document["interface-name"].is_null(), !desktop);
        QVERIFY(logged("transConfigOld end"));
    }

    // A failed interface lookup is logged and reported; the document carries "".
    void jsonInterfaceLookupFailure() {
        // Set after init has installed the client and before the build asks for the name.
        client_->interfaceError = QStringLiteral("route table unreadable");
        const Json document = buildJson(ConfigPlatform::desktop);
        // The failure does not stop the build: the document is still there, with an empty name in
        // place of "eth0".
        QCOMPARE(document["interface-name"], "");
        QVERIFY(logged("获取网卡名称失败"));
        QVERIFY(logged("route table unreadable"));
    }

    void jsonWithoutTunIsNoDocument() {
        auto config = serviceConfig();
        // With the whole object gone, the message has to name all four members, in alphabetical
        // order.
        config.tun.reset();
        QVERIFY(buildJson(ConfigPlatform::desktop, config).is_null());
        QVERIFY(
            logged("transConfigOld failed: the configuration's tun lacks auto-detect-interface, "
                   "auto-route, dns-hijack, enable"));
        // The mobile cores take no TUN object, so they need none.
        QVERIFY(buildJson(ConfigPlatform::android, config).is_object());
    }

    // On the mobile platforms a taken SOCKS port gives way to a free one.
    void jsonSocksPortOnMobile() {
        BusyPort busy;
        ConfigStrategyGo android(ConfigPlatform::android);
        ConfigStrategyGo desktop(ConfigPlatform::desktop);
        const qint64 replaced = QCoro::waitFor(android.getSocksPort(busy.port()));
        // The replacement must come from the range the port search uses and must differ from the
        // port that is taken.
        QVERIFY(replaced >= NetworkUtils::kFirstPort && replaced != busy.port());
        const qint64 free = freePort();
        QCOMPARE(QCoro::waitFor(android.getSocksPort(free)), free);
        // The desktop strategy does not look at the port and hands back even the one that is
        // taken.
        QCOMPARE(QCoro::waitFor(desktop.getSocksPort(busy.port())), busy.port());
    }

    void tomlDocumentByPlatform_data() {
        QTest::addColumn<int>("platform");
        QTest::addColumn<bool>("tunEnabled");
        QTest::addColumn<bool>("tracing");
        QTest::newRow("desktop") << int(ConfigPlatform::desktop) << true << false;
        QTest::newRow("android") << int(ConfigPlatform::android) << false << true;
        QTest::newRow("ios") << int(ConfigPlatform::ios) << false << false;
    }
    // The input is the same for the three platforms, so each difference comes from the strategy.
    // The configuration always asks for TUN, yet only the desktop document has it enabled.
    void tomlDocumentByPlatform() {
        QFETCH(int, platform);
        QFETCH(bool, tunEnabled);
        QFETCH(bool, tracing);
        const auto document = buildToml(ConfigPlatform(platform));
        QVERIFY(document);

        QCOMPARE((*document)["tun"]["enable"].value<bool>(), std::optional(tunEnabled));
        // Taken over from the configuration's "auto-route", which is false there; only the
        // spelling of the key changes.
        QCOMPARE((*document)["tun"]["auto_route"].value<bool>(), std::optional(false));
        QCOMPARE((*document)["inbound_send_buffer"].value<int64_t>(),
                 std::optional<int64_t>(65536));
        // Plain on all three platforms, unlike the JSON document, which encrypts it for the
        // desktop.
        QCOMPARE((*document)["proxies"][0]["password"].value<std::string>(),
                 std::optional<std::string>("tok-1"));
        QCOMPARE(document->contains("tracing"), tracing);
        // Neither key may appear on any of the three platforms, the desktop included.
        QVERIFY(!document->contains("tun_fd"));
        QVERIFY(!document->contains("interface_name"));
        if (tracing) {
            QCOMPARE((*document)["tracing"]["log_path"].value<std::string>(),
                     std::optional(PathConstant::vpnLogFilePath().toStdString()));
            // 30 * 1024 * 1024 bytes, so 30 MiB for each file.
            QCOMPARE((*document)["tracing"]["max_file_size"].value<int64_t>(),
                     std::optional<int64_t>(31457280));
            QCOMPARE((*document)["tracing"]["max_files"].value<int64_t>(),
                     std::optional<int64_t>(3));
        }
    }

    // The fraction guards against a parser that stops at the first odd character and would read
    // "443.5" as 443. The empty text is an error too, unlike a port that is absent, which
    // tomlAbsentPortIsZero covers.
    void tomlPortThatIsNotANumberIsNoDocument_data() {
        QTest::addColumn<QString>("port");
        QTest::newRow("name") << "https";
        QTest::newRow("empty") << "";
        QTest::newRow("decimal fraction") << "443.5";
    }
    void tomlPortThatIsNotANumberIsNoDocument() {
        QFETCH(QString, port);
        auto config = serviceConfig();
        config.proxies->front().port = port;
        QVERIFY(!buildToml(ConfigPlatform::desktop, config));
        // The message quotes the port and names the proxy, so the faulty entry can be found in the
        // log.
        QVERIFY(
            logged(QString("the port \"%1\" of proxy \"p\" is not a decimal integer").arg(port)));
    }

    void tomlAbsentPortIsZero() {
        auto config = serviceConfig();
        config.proxies->front().port.reset();
        const auto document = buildToml(ConfigPlatform::desktop, config);
        QCOMPARE((*document)["proxies"][0]["port"].value<int64_t>(), std::optional<int64_t>(0));
    }

    void tomlWithoutBufferSizeIsNoDocument() {
        // The plain client replaces the one from init and gives no buffer size. Where the JSON
        // build gets past a failed interface lookup, the TOML build stops here.
        platform_.setClient(std::make_unique<LinuxClient>());
        QVERIFY(!buildToml(ConfigPlatform::desktop));
        QVERIFY(logged("no buffer size from the platform client"));
    }

    // Android moves a taken port to a free one; two taken ports are both replaced.
    void tomlPortsOnAndroid_data() {
        QTest::addColumn<bool>("mainBusy");
        QTest::addColumn<bool>("socksBusy");
        QTest::newRow("both free") << false << false;
        QTest::newRow("main taken") << true << false;
        QTest::newRow("socks taken") << false << true;
        QTest::newRow("both taken") << true << true;
    }
    void tomlPortsOnAndroid() {
        QFETCH(bool, mainBusy);
        QFETCH(bool, socksBusy);
        // Both ports are held in all four rows, even in those that do not use them, so a port from
        // freePort cannot be one of the two.
        BusyPort busyMain;
        BusyPort busySocks;
        const qint64 main = mainBusy ? busyMain.port() : freePort();
        const qint64 socks = socksBusy ? busySocks.port() : freePort();
        ConfigStrategyRust android(ConfigPlatform::android);
        const QList<qint64> ports = QCoro::waitFor(android.getPorts(main, socks));

        QCOMPARE(ports.size(), 2);
        // A port must be kept exactly when it was free. With "main taken", ports[0] == main is
        // false and so is !mainBusy, so the check holds; a replaced free port would fail it just
        // as a kept busy one would.
        QCOMPARE(ports[0] == main, !mainBusy);
        QCOMPARE(ports[1] == socks, !socksBusy);
        ConfigStrategyRust desktop(ConfigPlatform::desktop);
        // The desktop returns the pair unchanged and in the same order, even when both ports are
        // taken.
        QCOMPARE(QCoro::waitFor(desktop.getPorts(main, socks)), (QList<qint64>{main, socks}));
    }
};

QTEST_GUILESS_MAIN(TestConfigStrategies)
#include "tst_config_strategies.moc"
