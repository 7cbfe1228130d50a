// The system proxy through the real GSettings, kept in a key file of a throw-away home: the
// client's proxy goes in over the user's own settings and gives them back.
#include "base/file_utils.h"
#include "config/path_constant.h"
#include "platform/linux/desktop_settings.h"
#include "platform/linux/linux_front.h"
#include "platform/linux/linux_proxy_utils.h"
#include "support/desktop_sandbox.h"
#include "support/temp_install.h"

#include <qcoro/qcorotask.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

const QString kProxy = "org.gnome.system.proxy";

// Mode, then host and port of HTTP and of HTTPS, as GVariant texts.
using ProxySettings = QStringList;
const ProxySettings kNone = {"'none'", "''", "0", "''", "0"};
const ProxySettings kUsersOwn = {"'manual'", "'proxy.example.org'", "3128", "'proxy.example.org'",
                                 "3128"};
const ProxySettings kOurs = {"'manual'", "'127.0.0.1'", "17890", "'127.0.0.1'", "17890"};

ProxySettings proxySettings() {
    return {DesktopSandbox::setting(kProxy, "mode"),
            DesktopSandbox::setting(kProxy + ".http", "host"),
            DesktopSandbox::setting(kProxy + ".http", "port"),
            DesktopSandbox::setting(kProxy + ".https", "host"),
            DesktopSandbox::setting(kProxy + ".https", "port")};
}

// What the user sets through the desktop's own settings.
bool setProxy(const ProxySettings& settings) {
    return DesktopSandbox::changeSetting(kProxy + ".http", "host", settings[1]) &&
           DesktopSandbox::changeSetting(kProxy + ".http", "port", settings[2]) &&
           DesktopSandbox::changeSetting(kProxy + ".https", "host", settings[3]) &&
           DesktopSandbox::changeSetting(kProxy + ".https", "port", settings[4]) &&
           DesktopSandbox::changeSetting(kProxy, "mode", settings[0]);
}

bool backupExists() {
    return QFile::exists(LinuxProxyUtils::backupFilePath());
}

QString lastRecord(const TempInstall& install) {
    const QStringList records = install.logRecords();
    return records.isEmpty() ? QString() : records.last();
}

// Set in a run of this program that finds no settings schemas.
constexpr auto kWithoutSchemas = "NUVRO_TEST_WITHOUT_SCHEMAS";

// Runs `function` of this program again in a process that finds no settings schemas: GIO reads
// the installed ones once per process.
bool passesWithoutSchemas(const QString& function) {
    QTemporaryDir noSchemas;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_DIRS", noSchemas.path());
    environment.remove("GSETTINGS_SCHEMA_DIR");
    environment.insert(kWithoutSchemas, "1");
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    run.start(QCoreApplication::applicationFilePath(), {function});
    return run.waitForFinished(60000) && run.exitStatus() == QProcess::NormalExit &&
           run.exitCode() == 0;
}

}  // namespace

class TestLinuxProxyUtils : public QObject {
    Q_OBJECT

    DesktopSandbox sandbox_;

private slots:
    // Each test starts from the desktop's own defaults (which need the schemas).
    void init() {
        if (!qEnvironmentVariableIsSet(kWithoutSchemas)) {
            QVERIFY(DesktopSandbox::resetProxy());
        }
    }

    void pointsHttpAndHttpsAtTheCoreThenGivesTheUsersOwnBack_data() {
        QTest::addColumn<ProxySettings>("users");
        QTest::newRow("no proxy of the user's") << kNone;
        QTest::newRow("a proxy of the user's") << kUsersOwn;
    }
    void pointsHttpAndHttpsAtTheCoreThenGivesTheUsersOwnBack() {
        QFETCH(ProxySettings, users);
        TempInstall install;
        QVERIFY(setProxy(users));

        QVERIFY(LinuxProxyUtils::useProxy("127.0.0.1:17890"));
        QCOMPARE(proxySettings(), kOurs);
        QVERIFY(lastRecord(install).endsWith("设置系统代理成功"));
        // The saved settings are the user's business alone.
        QCOMPARE(QFile(LinuxProxyUtils::backupFilePath()).permissions() & 0x0077,
                 QFile::Permissions());

        QVERIFY(LinuxProxyUtils::cancelProxy());
        QCOMPARE(proxySettings(), users);
        QVERIFY(!backupExists());
    }

    // The desktop's settings are written in one change: a change with one key it cannot take
    // leaves every key as it was, with the reason.
    void aSettingsChangeIsWholeOrNothing_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not the key's type") << kProxy + ".https port"
                                            << "'443'"
                                            << "not a value of " + kProxy + ".https port: '443'";
        QTest::newRow("out of the key's range")
            << kProxy + ".https port"
            << "70000"
            << "not a value of " + kProxy + ".https port: 70000";
        QTest::newRow("no such key") << kProxy + ".https door"
                                     << "1"
                                     << "no key " + kProxy + ".https door";
        QTest::newRow("no such schema") << "org.example.none port"
                                        << "1"
                                        << "no schema org.example.none";
    }
    void aSettingsChangeIsWholeOrNothing() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, reason);
        QVERIFY(setProxy(kUsersOwn));
        QString error;
        QVERIFY(!DesktopSettings::write(
            {{kProxy + ".http host", "'127.0.0.1'"}, {kProxy + " mode", "'none'"}, {key, value}},
            error));
        QCOMPARE(error, reason);
        QCOMPARE(proxySettings(), kUsersOwn);
    }

    void anEmptyAddressWithdrawsTheProxy() {
        TempInstall install;
        const ProxySettings desktopDefaults = proxySettings();
        QVERIFY(LinuxProxyUtils::useProxy("127.0.0.1:17890"));
        QVERIFY(LinuxProxyUtils::useProxy(QString()));
        QCOMPARE(proxySettings(), desktopDefaults);
    }

    // A second start over the client's own proxy (a rebuild) keeps what the user had.
    void aSecondUseKeepsTheUsersOwn() {
        TempInstall install;
        QVERIFY(setProxy(kUsersOwn));
        QVERIFY(LinuxProxyUtils::useProxy("127.0.0.1:17891"));
        QVERIFY(LinuxProxyUtils::useProxy("127.0.0.1:17890"));
        QCOMPARE(proxySettings(), kOurs);
        QVERIFY(LinuxProxyUtils::cancelProxy());
        QCOMPARE(proxySettings(), kUsersOwn);
    }

    // Withdrawing touches only a proxy the client put in place and is still in place.
    void aProxyTheClientDidNotSetIsLeftAlone_data() {
        QTest::addColumn<bool>("clientSetOne");
        QTest::addColumn<ProxySettings>("userSetsAfterwards");
        QTest::newRow("the client never set one") << false << kUsersOwn;
        QTest::newRow("the user changed it meanwhile") << true << kUsersOwn;
    }
    void aProxyTheClientDidNotSetIsLeftAlone() {
        QFETCH(bool, clientSetOne);
        QFETCH(ProxySettings, userSetsAfterwards);
        TempInstall install;
        if (clientSetOne) {
            QVERIFY(LinuxProxyUtils::useProxy("127.0.0.1:17890"));
        }
        QVERIFY(setProxy(userSetsAfterwards));
        QVERIFY(LinuxProxyUtils::cancelProxy());
        QCOMPARE(proxySettings(), userSetsAfterwards);
        QVERIFY(!backupExists());
    }

    // Saved settings that cannot be read are dropped; a proxy of the client's own (a loopback
    // one) is switched off rather than left pointing at a core that no longer runs.
    void anUnreadableBackup_data() {
        QTest::addColumn<QByteArray>("backup");
        QTest::addColumn<ProxySettings>("inPlace");
        QTest::addColumn<QString>("modeAfter");
        QTest::newRow("not JSON, ours in place")
            << QByteArray("{\"previous\":") << kOurs << "'none'";
        QTest::newRow("a half missing, ours in place")
            << QByteArray(R"({"previous":{"org.gnome.system.proxy mode":"'auto'"}})") << kOurs
            << "'none'";
        QTest::newRow("not JSON, the user's in place")
            << QByteArray("\x01\x02") << kUsersOwn << "'manual'";
    }
    void anUnreadableBackup() {
        QFETCH(QByteArray, backup);
        QFETCH(ProxySettings, inPlace);
        QFETCH(QString, modeAfter);
        TempInstall install;
        QVERIFY(setProxy(inPlace));
        QVERIFY(QDir().mkpath(PathConstant::configDirPath()));
        QFile file(LinuxProxyUtils::backupFilePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(backup);
        file.close();

        QVERIFY(LinuxProxyUtils::cancelProxy());
        QCOMPARE(DesktopSandbox::setting(kProxy, "mode"), modeAfter);
        QCOMPARE(proxySettings().mid(1), inPlace.mid(1));
        QVERIFY(!backupExists());
        QVERIFY(install.logRecords().join('\n').contains(
            "system proxy: the saved settings could not be read and were dropped"));
    }

    // A run that ended while connected left its proxy; the next start gives the user's back
    // before it ends that run's core.
    void aLeftoverProxyIsGivenBackAtStart() {
        TempInstall install;
        QVERIFY(setProxy(kUsersOwn));
        QVERIFY(LinuxProxyUtils::useProxy("127.0.0.1:17890"));

        LinuxFront front;
        QCoro::waitFor(front.endLeftoverCore());
        QCOMPARE(proxySettings(), kUsersOwn);
        QVERIFY(install.logRecords().join('\n').contains(
            "system proxy: the user's own settings restored"));
    }

    // A proxy that cannot be put in place, or whose replaced settings cannot be saved, is
    // refused with its reason, and the user's settings stay as they were.
    void refusesWhatItCannotApply_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<QString>("logged");
        QTest::newRow("address without port") << "127.0.0.1:"
                                              << ""
                                              << "no port in the proxy address 127.0.0.1:";
        QTest::newRow("port out of range") << "127.0.0.1:70000"
                                           << ""
                                           << "no port in the proxy address";
        QTest::newRow("nowhere to save the user's settings")
            << "127.0.0.1:17890"
            << "backup"
            << "the user's own settings could not be saved";
    }
    void refusesWhatItCannotApply() {
        QFETCH(QString, address);
        QFETCH(QString, obstacle);
        QFETCH(QString, logged);
        TempInstall install;
        QVERIFY(setProxy(kUsersOwn));
        if (obstacle == "backup") {
            // A folder where the file would go.
            QVERIFY(QDir().mkpath(LinuxProxyUtils::backupFilePath()));
        }
        QVERIFY(!LinuxProxyUtils::useProxy(address));
        const QString last = lastRecord(install);
        QVERIFY2(last.contains("设置系统代理失败---") && last.contains(logged), qPrintable(last));
        QCOMPARE(proxySettings(), kUsersOwn);
    }

    // A desktop without the proxy schema (GIO would end the process on an unknown one): the
    // proxy is refused with the reason, and withdrawing a saved one waits for a later try.
    void refusesWithoutTheProxySchema() {
        if (!qEnvironmentVariableIsSet(kWithoutSchemas)) {
            QVERIFY(passesWithoutSchemas(QTest::currentTestFunction()));
            return;
        }
        TempInstall install;
        QVERIFY(!LinuxProxyUtils::useProxy("127.0.0.1:17890"));
        QVERIFY2(lastRecord(install).endsWith(
                     "设置系统代理失败---no schema org.gnome.system.proxy.http"),
                 qPrintable(lastRecord(install)));
        QVERIFY(QDir().mkpath(PathConstant::configDirPath()));
        QVERIFY(FileUtils::writePrivateFile(R"({"previous":{},"ours":{}})",
                                            LinuxProxyUtils::backupFilePath()));
        QVERIFY(!LinuxProxyUtils::cancelProxy());
        QVERIFY(backupExists());
    }
};

QTEST_GUILESS_MAIN(TestLinuxProxyUtils)
#include "tst_linux_proxy_utils.moc"
