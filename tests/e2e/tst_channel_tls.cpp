// The WebSocket channel against the reference service over TLS: it trusts the same extra
// certificate authority of the build as the API requests do.
#include "account/user_utils.h"
#include "account/websocket_manager.h"
#include "config/app_config.h"
#include "network/dio_manager.h"
#include "support/reference_service.h"
#include "support/service_sign_in.h"
#include "support/temp_install.h"

#include <QTest>

class TestChannelTls : public QObject {
    Q_OBJECT

private:
    ReferenceService service_{{"--tls"}};

    ReferenceService::Json openings() {
        ReferenceService::Json opened = ReferenceService::Json::array();
        for (const auto& entry : service_.journal()) {
            if (entry.value("event", "") == "websocket-open") {
                opened.push_back(entry);
            }
        }
        return opened;
    }

private slots:
    void initTestCase() {
        QVERIFY(service_.start());
        QVERIFY(service_.wsUrl().startsWith("wss://"));
        // Set before the first request: the HTTP clients read it once.
        AppConfig::instance().environment.apiHost = service_.apiHost();
        AppConfig::instance().environment.extraCaCertificate = service_.caCertificate();
    }

    void theChannelOpensWithTheExtraAuthority() {
        TempInstall install;
        const QString token = signInThroughApi("alice@nuvro.test", "Passw0rd!", "TLS-DEVICE");
        QVERIFY(!token.isEmpty());
        const QString userId = UserUtils::userModule().value()->uuid.value_or(QString());

        WebsocketManager channel;
        channel.connect(service_.wsUrl() + "?userIds=alice@nuvro.test_1_10_TLS-DEVICE",
                        {{"x-token", token}, {"x-user-id", userId}}, {});
        QTRY_COMPARE_WITH_TIMEOUT(openings().size(), size_t(1), 15000);
        QVERIFY(openings()[0].value("accepted", false));
        channel.dispose();
    }
};

QTEST_GUILESS_MAIN(TestChannelTls)
#include "tst_channel_tls.moc"
