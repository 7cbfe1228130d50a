#include "account/user_utils.h"
#include "base/file_utils.h"
#include "base/logger_manager.h"
#include "config/app_config.h"
#include "config/path_constant.h"
#include "platform/linux/linux_data_protection.h"
#include "platform/user_data_protection.h"
#include "support/client_process.h"
#include "support/file_rights.h"
#include "support/private_namespace.h"
#include "support/reference_service.h"
#include "support/scoped_environment.h"
#include "support/service_sign_in.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kLib = QStringLiteral("usr/lib/nuvro");
const QString kCore =
    QStringLiteral("/usr/lib/nuvro/data/app/assets/.config/nuvro/nuvro-core-linux-amd64");
const QString kEntry = QStringLiteral("usr/share/applications/app.nuvro.Nuvro.desktop");

bool run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments);
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// Every entry below `root` with its kind, size, rights and time of change: what a program that
// wrote, created, renamed or removed anything there would change.
QStringList snapshot(const QString& root) {
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        entries << QDir(root).relativeFilePath(info.filePath()) + ' ' +
                       QString::number(info.size()) + ' ' +
                       QString::number(int(info.permissions()), 16) + ' ' +
                       QString::number(info.lastModified().toMSecsSinceEpoch());
    }
    entries.sort();
    return entries;
}

// The user's files: the configuration folder is the user's alone, and so is every file in it.
QString privacyFault(const QString& configDir) {
    if (rightsOf(configDir) != kOwnerDir) {
        return configDir + " is open to others";
    }
    QDirIterator it(configDir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if ((rightsOf(file) & ~kOwnerFile) != 0) {
            return file + " is open to others";
        }
    }
    return {};
}

}  // namespace

// The Debian package as a person installs it: unpacked as dpkg lays it out (its scripts are
// looked at, not run), and the client started from there by scratch users.
class TestPackage : public QObject {
    Q_OBJECT

    QTemporaryDir root_;
    QTemporaryDir control_;
    ReferenceService service_;
    std::unique_ptr<ScopedEnvironmentVariable> noSessionBus_;

    QString inRoot(const QString& relative) const { return root_.filePath(relative); }
    QString program() const { return inRoot("usr/bin/nuvro"); }

    // A scratch user of the unpacked installation, pointed at the reference service, whose
    // desktop sees the package's entry and finds `nuvro` on its PATH, as after an installation.
    std::unique_ptr<ClientProcess> user() {
        auto client = std::make_unique<ClientProcess>(program());
        client->writeEnvironment(QByteArray::fromStdString(service_.environment().dump()));
        client->setEnvironmentVariable("LANG", "C");
        client->setEnvironmentVariable("LC_ALL", "C");
        client->setEnvironmentVariable("XDG_DATA_DIRS", inRoot("usr/share") + ":/usr/share");
        client->setEnvironmentVariable("PATH",
                                       inRoot("usr/bin") + ':' + qEnvironmentVariable("PATH"));
        QDir().mkpath(client->home() + "/Desktop");
        return client;
    }

private slots:
    void initTestCase() {
        const QString deb = qEnvironmentVariable("NUVRO_TEST_DEB");
        QVERIFY2(QFileInfo::exists(deb), qPrintable("no package at '" + deb + "'"));
        QVERIFY(run("dpkg-deb", {"-x", deb, root_.path()}));
        QVERIFY(run("dpkg-deb", {"-e", deb, control_.path()}));
        QVERIFY(service_.start());
        noSessionBus_ = std::make_unique<ScopedEnvironmentVariable>(
            "DBUS_SESSION_BUS_ADDRESS", QByteArray("unix:path=/nonexistent/nuvro-test-bus"));
    }

    void installsWhereTheSystemLooks() {
        const QStringList files = {
            kLib + "/nuvro",
            kLib + "/update/NuvroUpdate",
            kCore.mid(1),
            kLib + "/data/app/assets/GeoIP2-Country.mmdb",
            kEntry,
            "usr/share/metainfo/app.nuvro.Nuvro.metainfo.xml",
            "usr/share/icons/hicolor/16x16/apps/app.nuvro.Nuvro.png",
            "usr/share/icons/hicolor/48x48/apps/app.nuvro.Nuvro.png",
            "usr/share/icons/hicolor/256x256/apps/app.nuvro.Nuvro.png",
            "usr/share/doc/nuvro/copyright",
        };
        for (const QString& file : files) {
            QVERIFY2(QFileInfo(inRoot(file)).isFile(), qPrintable(file));
        }
        // /usr/bin/nuvro leads to the client of the same tree, wherever the tree lies.
        QCOMPARE(QFileInfo(program()).canonicalFilePath(),
                 QFileInfo(inRoot(kLib + "/nuvro")).canonicalFilePath());

        const QString entry = FileUtils::readFile(inRoot(kEntry));
        QVERIFY(entry.contains("\nExec=nuvro %u\n"));
        QVERIFY(entry.contains("\nMimeType=x-scheme-handler/nuvroofficial;\n"));
        // TUN mode for a normal user: the core's capability is given at installation, with the
        // tool that gives it among the dependencies.
        QVERIFY(FileUtils::readFile(control_.filePath("postinst"))
                    .contains("setcap cap_net_admin+ep \"$core\""));
        QVERIFY(
            FileUtils::readFile(control_.filePath("postinst")).contains("core=\"" + kCore + "\""));
        QVERIFY(QFileInfo(control_.filePath("postinst")).isExecutable());
        QVERIFY(FileUtils::readFile(control_.filePath("control")).contains("libcap2-bin"));
    }

    void startsWithTheUsersFilesInItsHomeOnly() {
        auto client = user();
        const QStringList installed = snapshot(root_.path());

        QVERIFY(client->start());
        QVERIFY(client->waitForLog("show main view"));
        // The late phase has found the package's launcher in place of one of its own.
        QVERIFY(client->waitForLog("started from the installed package"));
        QCOMPARE(client->terminate(), 0);

        QCOMPARE(snapshot(root_.path()), installed);
        const QStringList written =
            QDir(client->configDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        QVERIFY2(written.contains("operation.txt"), qPrintable(written.join(", ")));
        const QString fault = privacyFault(client->configDir());
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // No second launcher or URL handler beside the package's.
        QVERIFY(!QFileInfo::exists(client->home() + "/Desktop/Nuvro.desktop"));
        QVERIFY(!QFileInfo::exists(client->home() +
                                   "/.local/share/applications/nuvro-url-handler.desktop"));
    }

    void twoUsersKeepTheirOwnSettingsAndSessions() {
        QVERIFY(service_.reset());
        auto alice = user();
        auto bob = user();

        // Alice chose Arabic and signed in, in an earlier run of her client.
        alice->initPaths();
        QVERIFY(FileUtils::writeFile("{\"language\":\"ar_AE\"}",
                                     alice->configDir() + "/config_sp.json"));
        AppConfig::instance().environment = service_.clientEnvironment();
        auto protection = std::make_unique<LinuxDataProtection>(
            std::make_unique<KeychainSecretStore>("Nuvro", "user-data-key"),
            alice->home() + "/.local/share/nuvro/user-data.key");
        QVERIFY(QCoro::waitFor(protection->prepare()));
        UserDataProtection::install(std::move(protection));
        QVERIFY(!signInThroughApi("alice@nuvro.test", "Passw0rd!", "alice-box").isEmpty());
        QVERIFY(UserUtils::updateUserInfoFile());
        UserUtils::userModule().set(std::nullopt);
        UserDataProtection::install(nullptr);
        loggerManager().resetPrinter();
        PathConstant::reset();
        QVERIFY(!FileUtils::readFile(alice->configDir() + "/userInfo.json").isEmpty());

        QVERIFY(bob->start());
        QVERIFY(bob->waitForLog("show home view"));
        QCOMPARE(bob->terminate(), 0);
        QVERIFY(!bob->logRecords().filter("---当前语言是--en_US").isEmpty());
        QVERIFY(bob->logRecords().filter(QRegularExpression("---signed$")).isEmpty());
        QVERIFY(FileUtils::readFile(bob->configDir() + "/userInfo.json").isEmpty());

        QVERIFY(alice->start());
        QVERIFY(alice->waitForLog("---signed"));
        QCOMPARE(alice->terminate(), 0);
        QVERIFY(!alice->logRecords().filter("---当前语言是--ar_AE").isEmpty());
        QVERIFY(!FileUtils::readFile(alice->configDir() + "/userInfo.json").isEmpty());
    }
};

int main(int argc, char* argv[]) {
    return runTestsInPrivateNamespace<TestPackage>(argc, argv);
}
#include "tst_package.moc"
