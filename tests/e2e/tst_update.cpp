// The update from the offer to the restarted client, against the reference service over TLS: the
// dialogs on a real overlay, the download with its progress, the checks of the archive, the
// hand-over to the real updater and the end of the client (the application's event loop
// returning), and every way it can fail.
#include "account/user_utils.h"
#include "base/local_storage.h"
#include "base/logger_manager.h"
#include "config/app_config.h"
#include "config/path_constant.h"
#include "global/global_state.h"
#include "global/view_hooks.h"
#include "i18n/language.h"
#include "network/api/client_api.h"
#include "network/dio_manager.h"
#include "platform/linux/linux_data_protection.h"
#include "platform/linux/secret_store.h"
#include "platform/platform_native_utils.h"
#include "platform/user_data_protection.h"
#include "support/build_tree.h"
#include "support/desktop_sandbox.h"
#include "support/overlay_window.h"
#include "support/private_namespace.h"
#include "support/reference_service.h"
#include "support/scoped_environment.h"
#include "support/service_sign_in.h"
#include "support/update_utils.h"
#include "ui/components/confirm_dialog.h"
#include "ui/components/dialog_button.h"
#include "ui/components/dialog_overlay.h"
#include "ui/components/dialog_utils.h"
#include "ui/components/info_dialog.h"
#include "ui/components/toast_overlay.h"
#include "ui/components/update/update_dialogs.h"
#include "ui/components/update/update_download_dialog_component.h"
#include "ui/components/update/update_download_dialog_logic.h"
#include "ui/pages/main/home/home_logic.h"

#include <signal.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

using Json = nlohmann::ordered_json;

// The test build passes this name in as a macro. It is used three ways: as the version the service
// gives the tree, as the version the offer must carry, and as the minimum version that makes an
// update forced.
const QString kNextVersion = QStringLiteral(NUVRO_NEXT_VERSION_NAME);
// The installed tree of the next version, built beside the tests.
QString updateTree() {
    return QDir::cleanPath(builtFile(QStringLiteral("../update-tree")));
}

// The version record of this platform as the tests set it at the service: the tree of the next
// version, optional unless `changes` say otherwise.
Json linuxVersions(const Json& changes) {
    // `update` replaces keys of the same name and adds the others, so {"minVersionCode",
    // kNextVersion} turns this optional record into a forced one, while an empty object leaves it
    // as it stands. The result always lists exactly one record for linux, the one newestRecord()
    // reads from the front.
    Json record = {{"id", 32},
                   {"versionName", "1.2.0"},
                   {"versionCode", 121},
                   {"minVersionCode", ""},
                   {"modifyContent", "Faster connection start."},
                   {"createdAt", "2026-11-20T08:00:00Z"},
                   {"updatedAt", "2026-11-21T09:30:00Z"},
                   {"updateStatus", 1},
                   {"archive", "tree"}};
    record.update(changes);
    return {{"versions", {{"linux", Json::array({record})}}}};
}

// A file that cannot be opened or read gives an empty array instead of failing the test. A caller
// can therefore poll a file that is just being replaced: the digest simply differs until the new
// content is complete.
QByteArray md5Of(const QString& path) {
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Md5);
    return file.open(QIODevice::ReadOnly) && hash.addData(&file) ? hash.result().toHex()
                                                                 : QByteArray();
}

// Lets the application run until the client ends itself (its event loop returns 0) or
// `timeoutMs` passed; true when it ended.
bool clientEnds(int timeoutMs) {
    // The exit code tells the two endings apart: 0 comes from the client, 99 from the limit. The
    // timer is local, so it dies on return and cannot stop a later event loop. Qt ignores an exit
    // requested while no loop runs, so this has to be entered before the client ends itself.
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    limit.start(timeoutMs);
    return QCoreApplication::exec() == 0;
}

// The processes running `executable`, found the way the updater finds the client.
QList<pid_t> processesOf(const QString& executable) {
    // The numeric entries of /proc are the processes; names such as "self" fail toInt and are
    // skipped. The exe link holds the resolved absolute path, so `executable` must be given that
    // way. A process that vanishes during the scan, or whose link may not be read, yields an empty
    // target and does not match.
    QList<pid_t> found;
    for (const QString& name : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const pid_t pid = static_cast<pid_t>(name.toInt(&number));
        if (number && QFile::symLinkTarget("/proc/" + name + "/exe") == executable) {
            found << pid;
        }
    }
    return found;
}

// The native front as far as the update uses it: a disconnect that is only counted.
class CountingFront : public PlatformNativeFunction {
public:
    // A QCoro task runs as soon as it is called, so the count has risen by the time closeConnect()
    // returns to its caller, whether or not the task is awaited.
    int disconnects = 0;
    QCoro::Task<bool> closeConnect() override {
        ++disconnects;
        co_return true;
    }
    // The same string init() hands to signInThroughApi.
    QCoro::Task<QString> getDeviceID() override { co_return QStringLiteral("update-box"); }
    QCoro::Task<QString> getDeviceName() override { co_return QStringLiteral("box"); }
    QCoro::Task<QString> getDeviceBrand() override { co_return QStringLiteral("brand"); }
    QCoro::Task<QString> getSystemVersion() override { co_return QStringLiteral("12"); }
    QCoro::Task<QString> getConfigDirPath() override { co_return QString(); }
};

}  // namespace

// One service and one scratch desktop serve all the tests, set up in initTestCase(). init() builds
// the rest anew for each test and data row: an install folder with copied programs, a signed-in
// user, an overlay window and the default time-outs. cleanup() takes it down again, ending a
// restarted client before its folder goes.
class TestUpdate : public QObject {
    Q_OBJECT

    ReferenceService service_{
        {"--tls", "--update-tree", updateTree(), "--update-version", kNextVersion}};
    // Created in initTestCase() and kept until the test object dies, since init() asks the sandbox
    // for its home each time. Members are destroyed in reverse order, so the bus variable goes
    // before the sandbox.
    std::unique_ptr<DesktopSandbox> sandbox_;
    std::unique_ptr<ScopedEnvironmentVariable> noSessionBus_;
    std::unique_ptr<QTemporaryDir> install_;
    std::unique_ptr<OverlayWindow> window_;

    // Valid only between init() and cleanup(), as install_ is null outside them.
    QString inInstall(const QString& relative) const { return install_->filePath(relative); }

    // Waits for the answer while events keep running. A failed request, an answer without data and
    // an empty list all give a default record, so the tests notice it through the values they
    // compare or the offer that does not appear.
    CheckVersionResponseData newestRecord() {
        const auto answer =
            QCoro::waitFor(ClientApi::instance().getAppVersion(QStringLiteral("linux")));
        if (!answer || !answer->data || answer->data->empty()) {
            return {};
        }
        return answer->data->front();
    }

    QWidget* topDialog() { return window_->dialogs().topDialog(); }
    // The toast showing now.
    QString toast() {
        // No toast reads as an empty string, which lets tests poll for one with isEmpty().
        const QLabel* label = window_->toasts().toast();
        return label ? label->text() : QString();
    }

    // Offers the newest version as the start-up check would and answers the dialog with its
    // update button.
    void acceptUpdate(const CheckVersionResponseData& record) {
        // The kind of dialog shows the kind of update: a forced one is an InfoDialog, an optional
        // one a ConfirmDialog whose right button updates. QVERIFY and QFAIL leave only this
        // helper, so a caller still runs on to its own checks.
        const auto code = UpdateUtils::checkNeedUpdate(record, true);
        QVERIFY(code);
        UpdateUtils::showUpdateDialog(record, *code);
        if (auto* forced = qobject_cast<InfoDialog*>(topDialog())) {
            QTest::mouseClick(forced->okButton(), Qt::LeftButton);
        } else if (auto* optional = qobject_cast<ConfirmDialog*>(topDialog())) {
            QTest::mouseClick(optional->rightButton(), Qt::LeftButton);
        } else {
            QFAIL("no update offered");
        }
    }

private slots:
    void initTestCase() {
        NUVRO_REQUIRE_PRIVATE_NAMESPACE();
        // The service zips the next version's tree (a debug build, hundreds of megabytes) before
        // it reports its addresses.
        QVERIFY(service_.start(180000));
        // The addresses and the certificate exist only once the service has started, and every
        // request of the tests relies on them.
        Environment& environment = AppConfig::instance().environment;
        environment.apiHost = service_.apiHost();
        environment.wsUrl = service_.wsUrl();
        environment.downloadHost = service_.downloadHost();
        environment.extraCaCertificate = service_.caCertificate();
        PlatformNativeUtils::init();
        Language::currentLocale().set(QLocale(QLocale::English, QLocale::UnitedStates));
        GlobalState::instance().init(false);
        // The restarted client finds the same scratch desktop and no secret service.
        sandbox_ = std::make_unique<DesktopSandbox>();
        // No socket exists at this path, so a connection to the session bus fails at once, here
        // and in child processes that inherit the environment.
        noSessionBus_ = std::make_unique<ScopedEnvironmentVariable>(
            "DBUS_SESSION_BUS_ADDRESS", QByteArray("unix:path=/nonexistent"));
    }

    void init() {
        QVERIFY(service_.reset());
        install_ = std::make_unique<QTemporaryDir>();
        PathConstant::init(install_->path());
        loggerManager().resetPrinter();
        LocalStorage::init();
        auto protection = std::make_unique<LinuxDataProtection>(
            std::make_unique<KeychainSecretStore>("Nuvro", "user-data-key"),
            sandbox_->home() + "/.local/share/nuvro/user-data.key");
        // Preparing has to come before install(), because the move leaves `protection` null.
        QVERIFY(QCoro::waitFor(protection->prepare()));
        UserDataProtection::install(std::move(protection));
        QVERIFY(!signInThroughApi("alice@nuvro.test", "Passw0rd!", "update-box").isEmpty());
        // The client as installed: the program, its updater and the core.
        QVERIFY(QFile::copy(builtFile("nuvro"), inInstall("nuvro")));
        QVERIFY(QDir().mkpath(inInstall("update")));
        QVERIFY(QFile::copy(builtFile("update/NuvroUpdate"), inInstall("update/NuvroUpdate")));
        window_ = std::make_unique<OverlayWindow>();
        installUpdateDialogs();
        ViewHooks& hooks = ViewHooks::instance();
        hooks.showLoading = [] { DialogUtils::showLoading(); };
        hooks.dismissLoading = [] { return DialogUtils::dismissDialog(); };
        // The manager is shared by the whole process and the time-out row of failures() shortens
        // these values, so each test starts by putting the defaults back.
        DioManager::instance().downloadTimeouts = {
            DioManager::downloadTimeout, DioManager::downloadTimeout, DioManager::downloadTimeout};
    }

    void cleanup() {
        // Only a test that got as far as the restart leaves a client running from the install
        // folder; otherwise the loop finds nothing. Its end is awaited before install_.reset()
        // deletes the folder it runs from.
        window_.reset();
        for (const pid_t pid : processesOf(inInstall("nuvro"))) {
            ::kill(pid, SIGTERM);
        }
        QTRY_VERIFY_WITH_TIMEOUT(processesOf(inInstall("nuvro")).isEmpty(), 20000);
        UserUtils::userModule().set(std::nullopt);
        UserDataProtection::install(nullptr);
        loggerManager().resetPrinter();
        PathConstant::reset();
        install_.reset();
        // The drop and delay rules of failures() must not reach the next test's download.
        service_.clearRules();
    }

    void forcedUpdateInstallsTheNextVersionAndRestartsTheClient() {
        // Signed in for the restarted client too.
        UserUtils::updateUserInfoFile();
        // A minimum version equal to the next version puts the running client below it, which
        // makes checkNeedUpdate answer "001", forced.
        QVERIFY(
            service_.patchState(linuxVersions({{"minVersionCode", kNextVersion.toStdString()}})));
        const CheckVersionResponseData record = newestRecord();
        QCOMPARE(record.versionName.get(), kNextVersion);
        QCOMPARE(UpdateUtils::checkNeedUpdate(record, true), QString("001"));

        UpdateUtils::showUpdateDialog(record, "001");
        auto* offer = qobject_cast<InfoDialog*>(topDialog());
        QVERIFY(offer);
        QCOMPARE(offer->title(), QString("App Update"));
        QCOMPARE(offer->content(), QString("Faster connection start."));
        // A forced offer is answered, not dismissed.
        QVERIFY(!window_->dialogs().handleBack() || window_->dialogs().topDialog() == offer);
        QCOMPARE(topDialog(), offer);

        QTest::mouseClick(offer->okButton(), Qt::LeftButton);
        // One pass of the event loop lets the work queued by the click run, after which the
        // download dialog stands in place of the offer.
        QTest::qWait(0);
        auto* download = qobject_cast<UpdateDownloadDialogComponent*>(topDialog());
        QVERIFY(download);
        QList<double> progress;
        // Attached before clientEnds() lets the loop run on, so the progress is seen while the
        // download is under way. The list outlives that loop, which the captured reference needs.
        download->logic().state.progress.listen(download,
                                                [&progress](double value) { progress << value; });
        QVERIFY(clientEnds(120000));
        QVERIFY(!progress.isEmpty());
        QCOMPARE(progress.last(), 1.0);
        // Progress may repeat a value but never fall: 0.2, 0.2, 1.0 passes, 0.5, 0.4, 1.0 does
        // not.
        QVERIFY(std::is_sorted(progress.begin(), progress.end()));

        // The updater ran from the backup folder and installed the tree of the next version.
        QVERIFY(QDir(inInstall("updateBackup")).exists());
        const QByteArray next = md5Of(updateTree() + "/nuvro");
        // The updater is a process of its own and goes on working after the event loop here has
        // returned, so the installed program is polled until its digest matches the tree's.
        QTRY_COMPARE_WITH_TIMEOUT(md5Of(inInstall("nuvro")), next, 60000);
        QVERIFY(QFileInfo(inInstall("nuvro")).isExecutable());
        QVERIFY(QFile::exists(inInstall("update/NuvroUpdate")));
        QVERIFY(!QFile::exists(UpdateUtils::archivePath()));
        // The restarted client is the new one; its late phase removes the backup.
        QTRY_VERIFY_WITH_TIMEOUT(!processesOf(inInstall("nuvro")).isEmpty(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!QDir(inInstall("updateBackup")).exists(), 60000);
    }

    // Each failure ends in its toast with the dialog closed and the updater never started; a
    // forced update then ends the client.
    void failures_data() {
        // `forced` decides how a row has to end: with the client's event loop returning, or with a
        // toast and the client still running. `archiveKept` is true only where the archive passed
        // its checks and the failure came afterwards, at the start of the updater.
        QTest::addColumn<QByteArray>("fault");
        QTest::addColumn<bool>("forced");
        QTest::addColumn<QString>("expectedToast");
        QTest::addColumn<bool>("archiveKept");
        QTest::newRow("tampered archive, forced")
            << QByteArray("md5") << true << "Download error" << false;
        QTest::newRow("tampered archive")
            << QByteArray("md5") << false << "Download error" << false;
        QTest::newRow("other size") << QByteArray("size") << false << "Download error" << false;
        QTest::newRow("no digest to check")
            << QByteArray("no md5") << false << "Download error" << false;
        QTest::newRow("plain http") << QByteArray("http") << false << "Download error" << false;
        QTest::newRow("cut off") << QByteArray("drop") << false << "Download error" << false;
        QTest::newRow("time-out, forced") << QByteArray("delay") << true << "Timeout" << false;
        QTest::newRow("updater cannot start, forced")
            << QByteArray("broken updater") << true << "Update error" << true;
    }

    void failures() {
        QFETCH(QByteArray, fault);
        QFETCH(bool, forced);
        QFETCH(QString, expectedToast);
        QFETCH(bool, archiveKept);
        Json changes = Json::object();
        if (forced) {
            changes["minVersionCode"] = kNextVersion.toStdString();
        }
        if (fault == "md5") {
            // Well formed, with 32 hex digits, but not the digest of the archive, so the mismatch
            // shows only when the downloaded content is hashed.
            changes["apkMd5"] = "0123456789abcdef0123456789abcdef";
        } else if (fault == "size") {
            changes["apkSize"] = 12;
        } else if (fault == "no md5") {
            changes["apkMd5"] = "";
        }
        QVERIFY(service_.patchState(linuxVersions(changes)));
        CheckVersionResponseData record = newestRecord();
        // Service rules and the request log go by path alone, so this stays right when the http
        // row changes the scheme.
        const QString archivePath = QUrl(record.downloadURL.get()).path();
        if (fault == "http") {
            QUrl url(record.downloadURL.get());
            url.setScheme("http");
            // Changed only in the client's copy of the record; the service still offers its TLS
            // address.
            record.downloadURL = url.toString();
        } else if (fault == "drop") {
            QVERIFY(service_.addRule({{"path", archivePath.toStdString()}, {"drop", true}}));
        } else if (fault == "delay") {
            // The service holds its answer for 3000 ms against a limit of 500 ms, so the time-out
            // strikes well before any data arrives.
            DioManager::instance().downloadTimeouts = {std::chrono::milliseconds(500),
                                                       std::chrono::milliseconds(500),
                                                       std::chrono::milliseconds(500)};
            QVERIFY(service_.addRule({{"path", archivePath.toStdString()}, {"delayMs", 3000}}));
        } else if (fault == "broken updater") {
            // A file that is no program.
            QFile updater(inInstall("update/NuvroUpdate"));
            // Without its execute permission the updater still exists, so the check for a missing
            // one passes and the failure comes from starting it.
            // missingUpdaterWarnsAndKeepsTheArchive() covers the other case.
            QVERIFY(updater.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        }
        // Taken after newestRecord() and right before the offer, so requestsTo() counts only what
        // the update itself asks for.
        const qint64 since = service_.lastSeq();

        acceptUpdate(record);
        if (forced) {
            QVERIFY(clientEnds(60000));
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(!toast().isEmpty(), 60000);
            // After the toast the loop runs another 300 ms; reaching the limit, with code 99,
            // shows that a failed optional update leaves the client running.
            QVERIFY(!clientEnds(300));
        }
        QCOMPARE(toast(), expectedToast);
        QCOMPARE(window_->dialogs().dialogCount(), 0);
        QCOMPARE(QFile::exists(UpdateUtils::archivePath()), archiveKept);
        QVERIFY(QFile::exists(inInstall("update/NuvroUpdate")));
        QVERIFY(!QDir(inInstall("updateBackup")).exists());
        if (fault == "no md5" || fault == "http") {
            // Refused before a single byte was fetched.
            QCOMPARE(service_.requestsTo(archivePath, since).size(), std::size_t(0));
        }
    }

    void missingUpdaterWarnsAndKeepsTheArchive() {
        QVERIFY(QDir(inInstall("update")).removeRecursively());
        QVERIFY(service_.patchState(linuxVersions(Json::object())));
        acceptUpdate(newestRecord());
        // The optional offer is a ConfirmDialog, so an InfoDialog on top can only be the warning.
        // It appears once the download is done and lies over the download dialog, which makes the
        // count two; its button closes both.
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<InfoDialog*>(topDialog()), 60000);
        auto* warning = qobject_cast<InfoDialog*>(topDialog());
        QCOMPARE(warning->title(), QString("Warn"));
        QCOMPARE(warning->content(), QString("Updater does not exist"));
        QCOMPARE(window_->dialogs().dialogCount(), 2);
        QVERIFY(QFile::exists(UpdateUtils::archivePath()));
        QTest::mouseClick(warning->okButton(), Qt::LeftButton);
        QTRY_COMPARE(window_->dialogs().dialogCount(), 0);
        QVERIFY(QFile::exists(UpdateUtils::archivePath()));
        QVERIFY(toast().isEmpty());
        QVERIFY(!clientEnds(300));
    }

    void whileConnectedTheUpdateDisconnectsFirst() {
        auto front = std::make_unique<CountingFront>();
        // Taken before the move: the object stays where it is on the heap and only its owner
        // changes. The reference is good until platformNativeFunction is replaced, so the count is
        // read before the init() at the end.
        CountingFront& counting = *front;
        PlatformNativeUtils::platformNativeFunction = std::move(front);
        GlobalState::instance().connectState.set(ConnectState::connected);
        // Refused once the download dialog opens, so nothing is fetched.
        QVERIFY(service_.patchState(linuxVersions({{"apkMd5", ""}})));
        acceptUpdate(newestRecord());
        QCOMPARE(counting.disconnects, 1);
        QTRY_COMPARE(toast(), QString("Download error"));
        QVERIFY(!window_->dialogs().isLoading());
        // The connection state and the native front belong to the whole process, so both are put
        // back for the tests that follow.
        GlobalState::instance().connectState.set(ConnectState::unConnected);
        PlatformNativeUtils::init();
    }

    void optionalOfferCancelledIsSkippedAtTheNextStart() {
        QVERIFY(service_.patchState(linuxVersions(Json::object())));
        const CheckVersionResponseData record = newestRecord();
        // The codes seen here: "002" is an optional offer, "003" one the user has skipped. The
        // second argument is true for the check at start, which respects the skip, and false for
        // one asked by hand, which does not.
        QCOMPARE(UpdateUtils::checkNeedUpdate(record, true), QString("002"));
        // The signed-in start's check offers it.
        HomeLogic home;
        QCoro::waitFor(home.getVersionInfo());
        auto* offer = qobject_cast<ConfirmDialog*>(topDialog());
        QVERIFY(offer);
        // Neither the back key nor a click beside it answers the offer.
        window_->dialogs().handleBack();
        QCOMPARE(topDialog(), offer);
        QTest::mouseClick(offer->leftButton(), Qt::LeftButton);
        QTRY_COMPARE(window_->dialogs().dialogCount(), 0);
        QVERIFY(UpdateUtils::isIgnoreUpdate(record.versionName.get()));
        // The next start stays silent.
        LocalStorage::init();
        // The storage has just been initialised again as at a new start, so the silence rests on
        // the skip having been stored.
        QCoro::waitFor(home.getVersionInfo());
        QCOMPARE(window_->dialogs().dialogCount(), 0);
        QCOMPARE(UpdateUtils::checkNeedUpdate(newestRecord(), true), QString("003"));
        // Asked by hand, it is offered again.
        QCOMPARE(UpdateUtils::checkNeedUpdate(newestRecord(), false), QString("002"));
    }
};

int main(int argc, char* argv[]) {
    // The dialogs and the overlay are widgets, which need a QApplication rather than a plain core
    // application.
    return runTestsInPrivateNamespace<TestUpdate, QApplication>(argc, argv);
}
#include "tst_update.moc"
