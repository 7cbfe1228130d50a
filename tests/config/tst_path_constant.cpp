/*
 * Checks where PathConstant places the packaged files and the user's files, and how HOME and
 * XDG_CONFIG_HOME move the latter. PathConstant keeps its state in statics, so each test sets the
 * variables, calls init with the installation folder and then reads the getters; cleanup puts the
 * state back afterwards.
 */
#include "config/path_constant.h"
#include "support/scoped_environment.h"

#include <QDir>
#include <QTest>

class TestPathConstant : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after every test function and every data row. The query has to go as well
    // as the paths, since the one set below refers to a local variable that ends with its test.
    void cleanup() {
        PathConstant::setUseDerirezeQuery({});
        PathConstant::reset();
    }

    // The packaged files stay in the installation, the user's files go to the user's own
    // configuration folder.
    void installationAndUserFolders() {
        // Both variables are fixed before init, so the result does not depend on the account that
        // runs the test. With nullopt the variable is absent, which is not the same as empty.
        const ScopedEnvironmentVariable home("HOME", QByteArray("/home/ann"));
        const ScopedEnvironmentVariable configHome("XDG_CONFIG_HOME", std::nullopt);
        QVERIFY(!PathConstant::isReady());
        PathConstant::init("/opt/nuvro");
        QVERIFY(PathConstant::isReady());
        const QString assets = "/opt/nuvro/data/app/assets";
        const QString config = "/home/ann/.config/nuvro";
        const QList<std::pair<QString, QString>> cases = {
            {PathConstant::installDirPath(), "/opt/nuvro"},
            {PathConstant::coreProfileDirPath(), "/home/ann"},
            {PathConstant::installedConfigDirPath(), assets + "/.config/nuvro"},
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
            {PathConstant::windowsExeFilePath(), assets + "/.config/nuvro/nuvro-core-linux-amd64"},
        };
        for (const auto& [actual, expected] : cases) {
            // Separators are brought to forward slashes first, so one list of expectations serves
            // every platform.
            QCOMPARE(QDir::fromNativeSeparators(actual), expected);
        }
        QVERIFY(!QDir(config).exists());  // getters create nothing
    }

    // The core is told its configuration as "<USERPROFILE>/.config/nuvro", so the client's
    // folder must be one that it can be told.
    void configurationHome_data() {
        QTest::addColumn<QByteArray>("xdgConfigHome");
        QTest::addColumn<QString>("profile");
        QTest::newRow("unset") << QByteArray() << "/home/ann";
        QTest::newRow("empty") << QByteArray("") << "/home/ann";
        QTest::newRow("the usual") << QByteArray("/home/ann/.config") << "/home/ann";
        // The profile is the folder above .config, and the slash at the end does not matter. The
        // configuration folder is then /srv/ann/.config/nuvro.
        QTest::newRow("elsewhere, same name") << QByteArray("/srv/ann/.config/") << "/srv/ann";
        QTest::newRow("relative, ignored") << QByteArray("ann/.config") << "/home/ann";
        // The last part is not .config, so no profile folder could lead the core to this place,
        // and the home folder is used instead.
        QTest::newRow("another name") << QByteArray("/home/ann/settings") << "/home/ann";
    }

    void configurationHome() {
        QFETCH(QByteArray, xdgConfigHome);
        QFETCH(QString, profile);
        const ScopedEnvironmentVariable home("HOME", QByteArray("/home/ann"));
        // A null array stands for an absent variable and an empty one for a variable set to
        // nothing. Both fall back to the home folder, but they are different inputs.
        const ScopedEnvironmentVariable configHome(
            "XDG_CONFIG_HOME",
            xdgConfigHome.isNull() ? std::nullopt : std::optional<QByteArray>(xdgConfigHome));
        PathConstant::init("/opt/nuvro");
        QCOMPARE(QDir::fromNativeSeparators(PathConstant::coreProfileDirPath()), profile);
        // Both getters are checked against the same profile, because the core and the client must
        // arrive at the same folder.
        QCOMPARE(QDir::fromNativeSeparators(PathConstant::configDirPath()),
                 profile + "/.config/nuvro");
    }

    void configFileFollowsThePlatformClient() {
        PathConstant::init("/opt/nuvro");
        bool derireze = true;
        // The lambda holds a reference to the flag, so changing the flag below changes the answer
        // without setting the query again.
        PathConstant::setUseDerirezeQuery([&derireze] { return derireze; });
        QVERIFY(PathConstant::configFilePath().endsWith("derireze.toml"));
        derireze = false;  // asked on every call
        QVERIFY(PathConstant::configFilePath().endsWith("config.yaml"));
    }
};

QTEST_GUILESS_MAIN(TestPathConstant)
#include "tst_path_constant.moc"
