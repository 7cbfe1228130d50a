/*
 * Checks how three facts are read from Linux text files: the system version, the machine id and
 * the interface of the default route. The readers get either plain text or files in a
 * MachineFixture, so the results do not depend on the machine that runs the tests. Input that
 * cannot be used gives an empty string.
 */
#include "platform/linux/linux_device_utils.h"
#include "platform/linux/linux_route_table.h"
#include "support/machine_fixture.h"

#include <QDir>
#include <QTest>

class TestLinuxMachineFacts : public QObject {
    Q_OBJECT

private slots:
    void osReleaseValue_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        QTest::newRow("plain") << "ID=debian\nVERSION_ID=12\n"
                               << "12";
        QTest::newRow("double quotes") << "VERSION_ID=\"22.04\""
                                       << "22.04";
        QTest::newRow("single quotes") << "VERSION_ID='39'"
                                       << "39";
        // The file text is "1\"2\\3" with its quotes. Inside double quotes a backslash escapes a
        // quote or another backslash, which leaves 1"2\3; inside single quotes, as in the next
        // row, it is an ordinary character.
        QTest::newRow("escapes in double quotes") << "VERSION_ID=\"1\\\"2\\\\3\""
                                                  << "1\"2\\3";
        QTest::newRow("backslash kept in single quotes") << "VERSION_ID='1\\2'"
                                                         << "1\\2";
        // The whole key up to "=" must match. A test of the start alone would stop at the first
        // line and return 9.
        QTest::newRow("longer key with the same start") << "VERSION_ID_LIKE=9\nVERSION_ID=12"
                                                        << "12";
        QTest::newRow("commented out") << "#VERSION_ID=11\nVERSION_ID=12"
                                       << "12";
        QTest::newRow("missing") << "ID=arch\nBUILD_ID=rolling"
                                 << "";
        // A missing closing quote does not cost the value: only the opening one is dropped.
        QTest::newRow("unterminated quote") << "VERSION_ID=\"12"
                                            << "12";
    }

    void osReleaseValue() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(LinuxDeviceUtils::osReleaseValue(text, "VERSION_ID"), expected);
    }

    void osReleaseOfTheVendorTreeWhenEtcHasNone() {
        MachineFixture machine;
        machine.write("usr/lib/os-release", "VERSION_ID=40\n");
        QCOMPARE(LinuxDeviceUtils(machine.root()).getSystemVersion(), QString("40"));
        // Both files exist now, and the one under etc wins: 12, not 40.
        machine.write("etc/os-release", "VERSION_ID=12\n");
        QCOMPARE(LinuxDeviceUtils(machine.root()).getSystemVersion(), QString("12"));
    }

    // A usable id has 32 hexadecimal digits in either case, and a newline after it does no harm.
    // The 16 digits of the "too short" row are refused.
    void machineIdMustHaveItsForm_data() {
        QTest::addColumn<QString>("machineId");
        QTest::addColumn<bool>("usable");
        QTest::newRow("lower case") << "3d1219c7c4c5404aaa1f6d2a48adfda4\n" << true;
        QTest::newRow("upper case") << "3D1219C7C4C5404AAA1F6D2A48ADFDA4" << true;
        QTest::newRow("first boot") << "uninitialized\n" << false;
        QTest::newRow("too short") << "3d1219c7c4c5404a" << false;
        QTest::newRow("empty") << "" << false;
    }

    void machineIdMustHaveItsForm() {
        QFETCH(QString, machineId);
        QFETCH(bool, usable);
        MachineFixture machine;
        machine.write("etc/machine-id", machineId);
        QCOMPARE(!LinuxDeviceUtils(machine.root()).getSystemId().isEmpty(), usable);
    }

    void defaultInterface_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("expected");
        const QString header =
            "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT"
            "                                                       \n";
        // The default route is the line whose destination and mask are both zero; the second line
        // only describes the local network.
        QTest::newRow("one default route")
            << header +
                   "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0   \n"
                   "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0   \n"
            << "eth0";
        // The winner stands second in the table, so the order of the lines does not decide: metric
        // 100 beats 600.
        QTest::newRow("lowest metric wins")
            << header +
                   "wlan0\t00000000\t0101A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n"
                   "enp3s0\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
            << "enp3s0";
        // Flags 0002 lack the lowest bit, which marks a route as up. The line is passed over
        // despite its better metric, and wlan0 with 0003 is taken.
        QTest::newRow("a route that is down does not count")
            << header +
                   "enp3s0\t00000000\t0101A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n"
                   "wlan0\t00000000\t0101A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n"
            << "wlan0";
        QTest::newRow("no default route")
            << header + "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"
            << "";
        // Lines with too few fields, or with nothing but tabs, have to be skipped without reading
        // past their end.
        QTest::newRow("garbage") << "nonsense\n\t\t\nmore nonsense"
                                 << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    void defaultInterface() {
        QFETCH(QString, table);
        QFETCH(QString, expected);
        MachineFixture machine;
        machine.write("proc/net/route", table);
        QCOMPARE(
            LinuxRouteTable::defaultInterfaceName(QDir(machine.root()).filePath("proc/net/route")),
            expected);
    }

    void defaultInterfaceOfAMissingTableIsEmpty() {
        QCOMPARE(LinuxRouteTable::defaultInterfaceName("/nonexistent/route"), QString());
    }
};

QTEST_GUILESS_MAIN(TestLinuxMachineFacts)
#include "tst_linux_machine_facts.moc"
