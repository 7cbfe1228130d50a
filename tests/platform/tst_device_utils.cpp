/*
 * Checks the device id and the brand, system and client-version texts that DeviceUtils derives
 * from a machine's files. A fake root directory stands in for the real system: init() fills it,
 * points the process-wide native object at it and clears what DeviceUtils has kept, and a test
 * then alters files before asking. The id tests also need to know whether an id file exists at the
 * path PathConstant gives, since a usable file there wins over the machine's own id. Only the last
 * test reads the real root.
 */
#include "base/file_utils.h"
#include "config/app_config.h"
#include "config/package_info.h"
#include "config/path_constant.h"
#include "platform/device_utils.h"
#include "platform/linux/linux_native_utils.h"
#include "platform/platform_native_utils.h"
#include "support/machine_fixture.h"
#include "support/temp_install.h"

#include <qcoro/qcorotask.h>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// Matches an upper-case version 4 UUID: the third group starts with 4 and the fourth with 8, 9, A
// or B. The anchors reject braces, spaces or a newline in front of the id.
const QRegularExpression kUpperUuid(
    "^[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$");

QString version() {
    return PackageInfo::versionName();
}

}  // namespace

class TestDeviceUtils : public QObject {
    Q_OBJECT

    std::unique_ptr<MachineFixture> machine_;

    // Both steps belong together. The brand, system and client-version texts are computed once and
    // kept, so without clearCache() a test would still see the texts of the machine before.
    void useMachine(const QString& root) {
        PlatformNativeUtils::platformNativeFunction = std::make_unique<LinuxNativeUtils>(root);
        DeviceUtils::clearCache();
    }

private slots:
    // Qt Test calls this before each test function and again for each data row, so files that one
    // row removed or rewrote are back for the next.
    void init() {
        machine_ = std::make_unique<MachineFixture>();
        machine_->writeTypicalMachine();
        useMachine(machine_->root());
        // deviceTexts() changes the app name in this shared object; other tests expect the default
        // one in the client version.
        AppConfig::instance().environment = Environment();
    }

    // The native object goes first, while machine_ still holds the directory it reads from; the
    // next init() replaces the machine.
    void cleanup() { PlatformNativeUtils::platformNativeFunction.reset(); }

    void deviceIdFile_data() {
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<QString>("fileText");
        // Empty: the file does not count and the machine's id is taken and stored.
        QTest::addColumn<QString>("storedId");

        QTest::newRow("absent file") << false << ""
                                     << "";
        QTest::newRow("empty file") << true << ""
                                    << "";
        // White space alone counts as no id, so the text has to be trimmed before it is tested for
        // being empty.
        QTest::newRow("blank file") << true << " \n"
                                    << "";
        QTest::newRow("stored id") << true << "STORED-ID"
                                   << "STORED-ID";
        QTest::newRow("stored id with newline") << true << "STORED-ID\n"
                                                << "STORED-ID";
    }

    void deviceIdFile() {
        QFETCH(bool, fileExists);
        QFETCH(QString, fileText);
        QFETCH(QString, storedId);
        TempInstall install;
        const QString path = PathConstant::brimselIDFilePath();
        // Writing only on request keeps a missing file and an empty one apart as two cases.
        if (fileExists) {
            QVERIFY(FileUtils::writeFile(fileText, path));
        }

        const QString id = QCoro::waitFor(DeviceUtils::getDeviceId());
        // Here a new id is expected. The file must hold exactly the returned text, without a
        // newline, or this comparison fails.
        if (storedId.isEmpty()) {
            QVERIFY2(kUpperUuid.match(id).hasMatch(), qPrintable(id));
            QCOMPARE(FileUtils::readFile(path), id);
        } else {
            QCOMPARE(id, storedId);
            // A usable file is only read, not rewritten: for "STORED-ID\n" the returned id has
            // lost its newline, while the file still has it.
            QCOMPARE(FileUtils::readFile(path), fileText);
        }
    }

    void deviceIdIsStableForTheMachineButNotTheMachineId() {
        TempInstall install;
        const QString first = QCoro::waitFor(DeviceUtils::getDeviceId());
        QVERIFY(!first.contains(MachineFixture::kMachineId, Qt::CaseInsensitive));

        // A new installation on the same machine gets the same id ...
        QFile::remove(PathConstant::brimselIDFilePath());
        // With the file gone the id has to be worked out again, so getting the same one shows that
        // it follows from the machine id and is not random.
        QCOMPARE(QCoro::waitFor(DeviceUtils::getDeviceId()), first);

        // ... another machine another one.
        QFile::remove(PathConstant::brimselIDFilePath());
        // No clearCache() is needed after this change: the id is not among the texts kept in
        // memory, and only the file removed above would have held it.
        machine_->write("etc/machine-id", "0123456789abcdef0123456789abcdef\n");
        QVERIFY(QCoro::waitFor(DeviceUtils::getDeviceId()) != first);
    }

    void machineWithoutMachineIdKeepsItsFirstRandomId() {
        TempInstall install;
        // This word is what systemd leaves in the file before the first boot. It is no machine id,
        // so a random device id has to do.
        machine_->write("etc/machine-id", "uninitialized\n");
        const QString first = QCoro::waitFor(DeviceUtils::getDeviceId());
        QVERIFY2(kUpperUuid.match(first).hasMatch(), qPrintable(first));
        // The second call can only agree because the first one stored its random id in the file;
        // the check after the removal below gets a different one.
        QCOMPARE(QCoro::waitFor(DeviceUtils::getDeviceId()), first);

        QFile::remove(PathConstant::brimselIDFilePath());
        QVERIFY(QCoro::waitFor(DeviceUtils::getDeviceId()) != first);
    }

    void deviceIdBeforeThePathsAreFixedIsNotStored() {
        // With the paths reset the caller still gets a well-formed id, but nothing may be written
        // to the place the path functions name in that state.
        PathConstant::reset();
        const QString id = QCoro::waitFor(DeviceUtils::getDeviceId());
        QVERIFY(kUpperUuid.match(id).hasMatch());
        QVERIFY(!QFile::exists(PathConstant::brimselIDFilePath()));
    }

    void deviceTexts_data() {
        QTest::addColumn<QStringList>("removed");
        QTest::addColumn<QString>("boardVendor");
        QTest::addColumn<QString>("appName");
        QTest::addColumn<QString>("brand");
        QTest::addColumn<QString>("os");
        QTest::addColumn<QString>("clientVersion");

        // The expected client version is brand, "_", system, "/", app name, "_" and version. For
        // the typical machine that is "LENOVO_linux_12/Nuvro_" followed by the package version.
        const QString nuvro = "Nuvro_" + version();
        QTest::newRow("typical machine") << QStringList() << ""
                                         << "Nuvro"
                                         << "LENOVO"
                                         << "linux_12"
                                         << "LENOVO_linux_12/" + nuvro;
        QTest::newRow("no board maker: the system's maker")
            << QStringList{"sys/class/dmi/id/board_vendor"} << ""
            << "Nuvro"
            << "Lenovo Group"
            << "linux_12"
            << "Lenovo Group_linux_12/" + nuvro;
        // The file exists but holds only white space, which must count as missing; otherwise the
        // client version would begin with a blank brand.
        QTest::newRow("blank board maker: the system's maker") << QStringList() << "  \n"
                                                               << "Nuvro"
                                                               << "Lenovo Group"
                                                               << "linux_12"
                                                               << "Lenovo Group_linux_12/" + nuvro;
        QTest::newRow("no firmware tables")
            << QStringList{"sys/class/dmi/id/board_vendor", "sys/class/dmi/id/sys_vendor"} << ""
            << "Nuvro"
            << "unknown"
            << "linux_12"
            << "unknown_linux_12/" + nuvro;
        QTest::newRow("no os-release") << QStringList{"etc/os-release"} << ""
                                       << "Nuvro"
                                       << "LENOVO"
                                       << "linux_unknown"
                                       << "LENOVO_linux_unknown/" + nuvro;
        QTest::newRow("app name of the environment") << QStringList() << ""
                                                     << "Brimsel"
                                                     << "LENOVO"
                                                     << "linux_12"
                                                     << "LENOVO_linux_12/Brimsel_" + version();
    }

    void deviceTexts() {
        QFETCH(QStringList, removed);
        QFETCH(QString, boardVendor);
        QFETCH(QString, appName);
        QFETCH(QString, brand);
        QFETCH(QString, os);
        QFETCH(QString, clientVersion);
        // Removal comes before writing, so a row that named the same file in both columns would
        // end up with the file present.
        for (const QString& file : removed) {
            machine_->remove(file);
        }
        // An empty column means "leave the typical maker alone". That is why the blank case above
        // is written as spaces and a newline.
        if (!boardVendor.isEmpty()) {
            machine_->write("sys/class/dmi/id/board_vendor", boardVendor);
        }
        // This must come before getClientVersion(), which builds its text once and would not
        // notice a later change of the name.
        AppConfig::instance().environment.appName = appName;

        QCOMPARE(QCoro::waitFor(DeviceUtils::getDeviceBrand()), brand);
        QCOMPARE(QCoro::waitFor(DeviceUtils::getDeviceName()), brand);
        QCOMPARE(QCoro::waitFor(DeviceUtils::getDeviceOs()), os);
        QCOMPARE(QCoro::waitFor(DeviceUtils::getClientVersion()), clientVersion);
        QCOMPARE(DeviceUtils::getDeviceType(), QString("linux"));
    }

    void textsAreComputedOncePerProcess() {
        const QString brand = QCoro::waitFor(DeviceUtils::getDeviceBrand());
        const QString name = QCoro::waitFor(DeviceUtils::getDeviceName());
        const QString os = QCoro::waitFor(DeviceUtils::getDeviceOs());
        const QString clientVersion = QCoro::waitFor(DeviceUtils::getClientVersion());

        // Both sources change after the texts were computed. The old values must still be returned
        // until clearCache(), after which brand and system are read again.
        machine_->write("sys/class/dmi/id/board_vendor", "Dell Inc.");
        machine_->write("etc/os-release", "VERSION_ID=13\n");
        QCOMPARE(QCoro::waitFor(DeviceUtils::getDeviceBrand()), brand);
        QCOMPARE(QCoro::waitFor(DeviceUtils::getDeviceName()), name);
        QCOMPARE(QCoro::waitFor(DeviceUtils::getDeviceOs()), os);
        QCOMPARE(QCoro::waitFor(DeviceUtils::getClientVersion()), clientVersion);
        // The platform version itself is not one of the kept texts.
        QCOMPARE(QCoro::waitFor(DeviceUtils::getDevicePlatformVersion()), QString("13"));

        DeviceUtils::clearCache();
        QCOMPARE(QCoro::waitFor(DeviceUtils::getClientVersion()),
                 "Dell Inc._linux_13/Nuvro_" + version());
    }

    void textsOfThisMachine() {
        useMachine("/");
        const QString clientVersion = QCoro::waitFor(DeviceUtils::getClientVersion());
        qInfo().noquote() << "client version of this machine:" << clientVersion;
        // The real values differ from machine to machine, so only the form is checked. The version
        // is escaped because its dots would otherwise match any character.
        const QRegularExpression form("^.+_linux_[^/]+/Nuvro_" +
                                      QRegularExpression::escape(version()) + "$");
        QVERIFY2(form.match(clientVersion).hasMatch(), qPrintable(clientVersion));
        QVERIFY(!clientVersion.startsWith("_"));
    }
};

QTEST_GUILESS_MAIN(TestDeviceUtils)
#include "tst_device_utils.moc"
