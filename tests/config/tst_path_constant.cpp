#include "config/path_constant.h"

#include <QDir>
#include <QTest>

class TestPathConstant : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        PathConstant::setUseDerirezeQuery({});
        PathConstant::reset();
    }

    void treeBelowTheInstallFolder() {
        QVERIFY(!PathConstant::isReady());
        PathConstant::init("/opt/nuvro");
        QVERIFY(PathConstant::isReady());
        const QString assets = "/opt/nuvro/data/app/assets";
        const QString config = assets + "/.config/nuvro";
        const QList<std::pair<QString, QString>> cases = {
            {PathConstant::assetsDirPath(), assets},
            {PathConstant::configDirPath(), config},
            {PathConstant::operationLogPath(), config + "/operation.txt"},
            {PathConstant::windowsSpFilePath(), config + "/config_sp.json"},
            {PathConstant::brimselIDFilePath(), config + "/deviceID.txt"},
            {PathConstant::userInfoFilePath(), config + "/userInfo.json"},
            {PathConstant::configFilePath(), config + "/config.yaml"},
            {PathConstant::vpnLogDirPath(), config + "/logs"},
            {PathConstant::vpnLogFilePath(), config + "/logs/nuvro.log"},
            {PathConstant::iosTunnelPerformancePath(), config + "/TunnelPerformance"},
            {PathConstant::dbFilePath(), assets + "/GeoIP2-Country.mmdb"},
            {PathConstant::windowsExeFilePath(), config + "/nuvro-core-linux-amd64"},
        };
        for (const auto& [actual, expected] : cases) {
            QCOMPARE(QDir::fromNativeSeparators(actual), expected);
        }
        QVERIFY(!QDir(config).exists());  // getters create nothing
    }

    void configFileFollowsThePlatformClient() {
        PathConstant::init("/opt/nuvro");
        bool derireze = true;
        PathConstant::setUseDerirezeQuery([&derireze] { return derireze; });
        QVERIFY(PathConstant::configFilePath().endsWith("derireze.toml"));
        derireze = false;  // asked on every call
        QVERIFY(PathConstant::configFilePath().endsWith("config.yaml"));
    }
};

QTEST_GUILESS_MAIN(TestPathConstant)
#include "tst_path_constant.moc"
