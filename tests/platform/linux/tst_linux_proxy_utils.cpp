// The system proxy through the real gsettings tool, kept in a key file of a throw-away home.
#include "platform/linux/linux_proxy_utils.h"
#include "support/desktop_sandbox.h"
#include "support/temp_install.h"

#include <QTest>

namespace {

const QString kProxy = "org.gnome.system.proxy";

QString proxySetting(const QString& child, const QString& key) {
    return DesktopSandbox::setting(child.isEmpty() ? kProxy : kProxy + "." + child, key);
}

}  // namespace

class TestLinuxProxyUtils : public QObject {
    Q_OBJECT

private slots:
    void pointsHttpAndHttpsAtTheCoreThenSwitchesOff() {
        TempInstall install;
        DesktopSandbox sandbox;
        QVERIFY(LinuxProxyUtils::useProxy("127.0.0.1:17890"));
        QCOMPARE(proxySetting({}, "mode"), QString("'manual'"));
        for (const QString child : {"http", "https"}) {
            QCOMPARE(proxySetting(child, "host"), QString("'127.0.0.1'"));
            QCOMPARE(proxySetting(child, "port"), QString("17890"));
        }
        QVERIFY(install.logRecords().last().endsWith("设置系统代理成功"));

        QVERIFY(LinuxProxyUtils::cancelProxy());
        QCOMPARE(proxySetting({}, "mode"), QString("'none'"));
        QCOMPARE(proxySetting("http", "port"), QString("17890"));
    }

    void anEmptyAddressSwitchesOff() {
        TempInstall install;
        DesktopSandbox sandbox;
        QVERIFY(LinuxProxyUtils::useProxy("127.0.0.1:17890"));
        QVERIFY(LinuxProxyUtils::useProxy(QString()));
        QCOMPARE(proxySetting({}, "mode"), QString("'none'"));
    }

    void refusesWhatItCannotApply_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("schemasHidden");
        QTest::addColumn<bool>("toolHidden");
        QTest::addColumn<QString>("logged");
        QTest::newRow("address without port")
            << "127.0.0.1:" << false << false << "no port in the proxy address 127.0.0.1:";
        QTest::newRow("port out of range")
            << "127.0.0.1:70000" << false << false << "no port in the proxy address";
        QTest::newRow("no proxy schema") << "127.0.0.1:17890" << true << false << "schema";
        QTest::newRow("no gsettings tool") << "127.0.0.1:17890" << false << true << "gsettings: ";
    }
    void refusesWhatItCannotApply() {
        QFETCH(QString, address);
        QFETCH(bool, schemasHidden);
        QFETCH(bool, toolHidden);
        QFETCH(QString, logged);
        TempInstall install;
        DesktopSandbox sandbox;
        ScopedEnvironmentVariable schemas(
            "XDG_DATA_DIRS", schemasHidden ? std::optional<QByteArray>(sandbox.home().toUtf8())
                                           : qgetenv("XDG_DATA_DIRS"));
        ScopedEnvironmentVariable path(
            "PATH",
            toolHidden ? std::optional<QByteArray>(sandbox.home().toUtf8()) : qgetenv("PATH"));
        QVERIFY(!LinuxProxyUtils::useProxy(address));
        const QString last = install.logRecords().value(install.logRecords().size() - 1);
        QVERIFY2(last.contains("设置系统代理失败---") && last.contains(logged), qPrintable(last));
    }
};

QTEST_GUILESS_MAIN(TestLinuxProxyUtils)
#include "tst_linux_proxy_utils.moc"
