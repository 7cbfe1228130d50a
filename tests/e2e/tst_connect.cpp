// The client's main road, driven through the real main window against the reference service and
// the reference core: connect, traffic through the system proxy, stop; the TUN road; every
// failure a connect can meet; the rebuild after another location was applied; the tray's exit.
#include "account/user_utils.h"
#include "app/global.h"
#include "app/nuvro_app.h"
#include "app/system_utils.h"
#include "base/detached_task.h"
#include "base/file_utils.h"
#include "base/local_storage.h"
#include "config/app_config.h"
#include "config/path_constant.h"
#include "engine/connect_utils.h"
#include "global/global_state.h"
#include "i18n/language.h"
#include "i18n/messages.h"
#include "platform/client_manager.h"
#include "platform/linux/linux_process_utils.h"
#include "platform/linux/linux_proxy_utils.h"
#include "platform/platform_native_utils.h"
#include "support/desktop_sandbox.h"
#include "support/echo_server.h"
#include "support/overlay_window.h"
#include "support/private_namespace.h"
#include "support/reference_core.h"
#include "support/reference_service.h"
#include "support/resolvectl_recorder.h"
#include "support/scoped_environment.h"
#include "support/service_sign_in.h"
#include "support/temp_install.h"
#include "ui/components/confirm_dialog.h"
#include "ui/components/dialog_button.h"
#include "ui/components/dialog_overlay.h"
#include "ui/components/info_dialog.h"
#include "ui/components/overlay_host.h"
#include "ui/components/switch_button.h"
#include "ui/components/toast_overlay.h"
#include "ui/pages/about/about_page.h"
#include "ui/pages/location_list/location_list_logic.h"
#include "ui/pages/main/home/home_state_buttons.h"
#include "ui/pages/main/home/home_widget.h"
#include "ui/pages/main/home/location_row.h"
#include "ui/pages/main/main_page.h"
#include "ui/pages/main/main_tab_button.h"
#include "ui/router/navigator.h"

#include <linux/capability.h>
#include <sys/prctl.h>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QNetworkInterface>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QTest>

namespace {

using Json = nlohmann::ordered_json;

// The name doubles as a prefix: with ".http" appended it names the child schema that holds the
// host and port of the HTTP proxy.
const QString kProxySchema = "org.gnome.system.proxy";

// A string setting keeps its single quotes, so comparisons need "'none'" and not "none"; a number
// such as the port comes without quotes.
QString proxyMode() {
    return DesktopSandbox::setting(kProxySchema, "mode");
}

// The cores running now (of any installation in this namespace), by their process ids.
QList<qint64> runningCores() {
    // Goes by the executable behind /proc/PID/exe, not by the command line. A link that cannot be
    // read, as for a kernel thread or a process that has ended but was not yet reaped, gives an
    // empty name and is not counted.
    QList<qint64> cores;
    const QString name = PathConstant::coreExecutableName();
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        const QString executable = QFile::symLinkTarget("/proc/" + entry + "/exe");
        // toLongLong clears number for entries such as "self" and "sys". The file name has to
        // match exactly: Linux adds " (deleted)" to the link once the executable is removed, so a
        // core that outlived its file would be missed here.
        if (number && QFileInfo(executable).fileName() == name) {
            cores << pid;
        }
    }
    return cores;
}

// With false as the last argument a text that does not parse, an empty one included, gives a
// discarded value instead of an exception. contains() is false on such a value, so callers check a
// key with it before they read the key.
Json configDocument() {
    return Json::parse(FileUtils::readFile(PathConstant::configFilePath()).toStdString(), nullptr,
                       false);
}

}  // namespace

// The service and the desktop serve the whole run, while init makes a new installation and window
// for each test and cleanup drops them. Whatever a test changes on the desktop it must therefore
// put back itself. Qt Test runs the slots in the order they are declared, and the last two depend
// on their place.
class TestConnect : public QObject {
    Q_OBJECT

private:
    // Members are destroyed in reverse order, so the window goes before the installation, the
    // service and the desktop it works with.
    DesktopSandbox desktop_;
    ReferenceService service_;
    // Empty until init has passed its namespace check; cleanup takes an empty pointer as the sign
    // that there is nothing to undo.
    std::unique_ptr<TempInstall> install_;
    std::unique_ptr<NuvroApp> app_;
    // The connection states the client went through, as "1,2,0".
    QStringList states_;

    GlobalState& global() { return GlobalState::instance(); }
    MainPage* mainPage() { return app_->navigator()->findChild<MainPage*>(); }
    HomeWidget* home() { return mainPage()->homeWidget(); }
    // Looked up anew on each call, because the button's class follows the connection state: the
    // tests find an UnConnectButton before a connect and a ConnectedButton after it. Do not keep
    // the pointer across a state change.
    HomeStateButton* button() { return home()->stateButton(); }
    void click() { QTest::mouseClick(button(), Qt::LeftButton); }
    // Reads the label even when it is hidden, and gives an empty string when there is none.
    // Whether a toast is on the screen is the question for toastShown.
    QString toast() {
        const QLabel* shown = app_->overlays()->toasts()->toast();
        return shown ? shown->text() : QString();
    }
    bool toastShown() {
        const QLabel* shown = app_->overlays()->toasts()->toast();
        return shown && shown->isVisible();
    }
    // A list of whole messages, so contains() on it needs the complete text of an entry; use
    // filter() to look for a part of one.
    QStringList log() const { return logMessages(install_->logRecords()); }
    // True makes the next connection go through the system proxy, false through the TUN adapter.
    // It writes to LocalStorage, so the storage file has to be set first.
    void useProxy(bool on) { LocalStorage::setBool(StorageKeys::isUseProxy, on); }

    // Returns the outcome instead of checking it here, since a failing QVERIFY in a helper leaves
    // the helper and not the test. Callers wrap the call in QVERIFY.
    bool connectThroughTheButton() {
        click();
        return QTest::qWaitFor([this] { return global().isConnected(); }, 20000);
    }
    // A stop passes in three steps: the loading indicator is up right after the click, the state
    // becomes unconnected within 20 seconds, and the indicator goes away again.
    bool stopThroughTheButton() {
        click();
        // Read before any wait lets events run, so it proves that the click itself raised the
        // indicator; after the waits it would be gone.
        const bool loadingShown = app_->overlays()->dialogs()->isLoading();
        return loadingShown &&
               QTest::qWaitFor([this] { return global().isUnConnected(); }, 20000) &&
               QTest::qWaitFor([this] { return !app_->overlays()->dialogs()->isLoading(); });
    }

private slots:
    void initTestCase() {
        QVERIFY(service_.start());
        QString note;
        AppConfig::instance().environment = service_.clientEnvironment(&note);
        QVERIFY2(note.isEmpty(), qPrintable(note));
        PlatformNativeUtils::init();
        ClientManager::init();
        // The tests compare English texts such as "You are protected", so the locale must not come
        // from the machine.
        Language::currentLocale().set(QLocale(QLocale::English, QLocale::UnitedStates));
        GlobalState::instance().init(false);
        // A sign-out stops a running or starting core, as the application sets it up.
        SignOutSteps& steps = GlobalState::instance().signOutSteps();
        // aSignOutWhileConnecting sets nothing but the sign state and expects the connection to
        // drop, and cleanup begins the same way; both rely on this step.
        steps.closeConnect = [] { PlatformNativeUtils::closeConnect(); };
        steps.clearUserCache = &UserUtils::clearUserCache;
        // Registered once for the whole run, so it also records the states that init and cleanup
        // set. The numbers are 0 for not connected, 1 for connecting, 2 for connected and 4 for a
        // rebuild.
        global().connectState.listen(
            this, [this](const ConnectState& state) { states_ << QString::number(state.value); });
        // The late start-up phase runs once per client: here, before any window, so that its
        // end of leftover cores never meets a test's core. It also starts following the network,
        // which shows the TUN adapter.
        TempInstall once;
        // Runs an event loop until the coroutine has finished, since a test slot cannot await it.
        // The temporary installation above has to live that long.
        QCoro::waitFor(Global::init());
    }

    // Builds a signed-in, unconnected client with proxy mode chosen. The storage file comes before
    // the settings and the sign-in, and the states are in place before the window is made.
    void init() {
        // Stands first so that, if it ends init here, install_ is still empty and cleanup has
        // nothing to do.
        NUVRO_REQUIRE_PRIVATE_NAMESPACE();
        QVERIFY(service_.reset());
        install_ = std::make_unique<TempInstall>();
        QDir().mkpath(PathConstant::configDirPath());
        QDir().mkpath(PathConstant::installedConfigDirPath());
        // QFile::copy refuses to overwrite, so this counts on a new installation folder. It
        // carries the permissions over, which keeps the copy executable.
        QVERIFY(QFile::copy(referenceCorePath(), PathConstant::windowsExeFilePath()));
        LocalStorage::initWithFile(PathConstant::windowsSpFilePath());
        useProxy(true);
        QVERIFY(!signInThroughApi("alice@nuvro.test", "Passw0rd!", "dev-connect").isEmpty());
        // The sign-in through the API yields a token; the tests set the client's own signed-in
        // state by hand after it.
        global().signState.set(SignState::signIn());
        global().connectState.set(ConnectState::unConnected);
        // Both caches are static and outlive a test. A leftover would let a connect or a rebuild
        // succeed with the previous test's data.
        ConnectUtils::cachedConfig.reset();
        ConnectUtils::cachedRules.reset();

        app_ = std::make_unique<NuvroApp>("en_US");
        app_->resize(375, 667);
        app_->show();
        QVERIFY(QTest::qWaitForWindowExposed(app_.get()));
        // The service offers an update at sign-in: a person answers it before the button under
        // it can be reached.
        const auto updateOffer = [this] {
            // The cast gives null when there is no dialog as well as when another kind is on top,
            // so the same lambda serves to wait for the offer and for its end.
            return qobject_cast<ConfirmDialog*>(app_->overlays()->dialogs()->topDialog());
        };
        QTRY_VERIFY_WITH_TIMEOUT(updateOffer(), 10000);
        QTest::mouseClick(updateOffer()->leftButton(), Qt::LeftButton);
        QTRY_VERIFY(!updateOffer());
        // Comes last, so that the state set above is not in the list and a test's comparison
        // starts with its own first change.
        states_.clear();
    }

    // Qt Test also calls this after a failed or skipped init and after a failed test, so it has to
    // cope with a client that is half built or still connected.
    void cleanup() {
        if (!install_) {
            return;
        }
        // Signing out while the window still exists lets the client take its connection down by
        // its own road. The kill further down catches a core that this did not end.
        global().signState.set(SignState::signOut());
        app_.reset();
        LinuxProcessUtils::killProcessByName();
        // Has to pass before the installation is dropped, because runningCores no longer
        // recognises a core whose file has been deleted.
        QTRY_VERIFY(runningCores().isEmpty());
        global().connectState.set(ConnectState::unConnected);
        service_.clearRules();
        install_.reset();
    }

    // Follows one connection from the click to the stop and checks at both ends the four things
    // that must agree: state, button, desktop proxy and number of cores.
    void theProxyRoad() {
        QCOMPARE(proxyMode(), QString("'none'"));
        QVERIFY(connectThroughTheButton());
        QCOMPARE(states_.join(','), QString("1,2"));
        QVERIFY(qobject_cast<ConnectedButton*>(button()));
        QCOMPARE(home()->stateLine()->text(), QString("You are protected"));

        // The written configuration names the core's port, and the desktop's proxy points at it.
        const Json document = configDocument();
        // Needed before the next line: operator[] on a const document must not be given a key that
        // is missing.
        QVERIFY(document.contains("mixed-port"));
        const int port = document["mixed-port"].get<int>();
        // An unset port counts as 0 here and so fails the comparison, since the core's real port
        // is never 0.
        QCOMPARE(port, ConnectUtils::cachedConfig->mixedPort.value_or(0));
        QCOMPARE(proxyMode(), QString("'manual'"));
        QCOMPARE(DesktopSandbox::setting(kProxySchema + ".http", "host"), QString("'127.0.0.1'"));
        QCOMPARE(DesktopSandbox::setting(kProxySchema + ".http", "port"), QString::number(port));
        QCOMPARE(runningCores().size(), 1);

        // Connected means the core runs; it takes connections once it says so in its log.
        QTRY_VERIFY_WITH_TIMEOUT(
            FileUtils::readFile(PathConstant::vpnLogFilePath()).contains("core running"), 10000);
        EchoServer server;
        // Random bytes that come back unchanged from the echo server show that the request went
        // through the core's port and that its body was not altered on the way.
        const QByteArray body = randomBytes(32 * 1024);
        QCOMPARE(postThroughProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", port),
                                  server.echoUrl(), body),
                 body);

        // The core and the proxy are checked next without waiting, so both must be gone by the
        // time the loading indicator closes.
        QVERIFY(stopThroughTheButton());
        QVERIFY(runningCores().isEmpty());
        QCOMPARE(proxyMode(), QString("'none'"));
        QCOMPARE(states_.join(','), QString("1,2,0"));
        QVERIFY(qobject_cast<UnConnectButton*>(button()));
        QVERIFY(log().contains("closeConnect"));
    }

    // The desktop's proxy the user had comes back after a stop, and after a quit while connected
    // (the tray's exit, or a signal), which also leaves no core behind.
    void theUsersOwnProxyComesBack_data() {
        QTest::addColumn<bool>("quit");
        QTest::newRow("stop") << false;
        QTest::newRow("quit while connected") << true;
    }
    void theUsersOwnProxyComesBack() {
        QFETCH(bool, quit);
        // Values are written in the same quoted form in which they are read: a string needs inner
        // quotes, as in "'proxy.example.org'", a number such as 3128 does not.
        const auto setUsersProxy = [](const QString& key, const QString& value) {
            return DesktopSandbox::changeSetting(kProxySchema + ".http", key, value);
        };
        QVERIFY(setUsersProxy("host", "'proxy.example.org'"));
        QVERIFY(setUsersProxy("port", "3128"));
        // "auto" differs both from the "manual" the client sets and from the "none" of a plain
        // reset, so finding it at the end proves that the user's own mode was restored.
        QVERIFY(DesktopSandbox::changeSetting(kProxySchema, "mode", "'auto'"));

        QVERIFY(connectThroughTheButton());
        QCOMPARE(proxyMode(), QString("'manual'"));
        QCOMPARE(DesktopSandbox::setting(kProxySchema + ".http", "host"), QString("'127.0.0.1'"));
        if (quit) {
            // The coroutine runs up to its first wait here and goes on inside exec() below. The
            // exit has to come after exec() has begun, because leaving a loop that is not running
            // has no effect.
            startDetached(SystemUtils::quit(), QStringLiteral("quit"));
            // The client leaves its event loop once the connection is down. The application's
            // own loop, unlike a local one, lets later loops run again once it has been left.
            QCOMPARE(QCoreApplication::exec(), 0);
            // No waiting here: the core must have ended before the client leaves its loop, or it
            // would outlive the application.
            QVERIFY(runningCores().isEmpty());
        } else {
            QVERIFY(stopThroughTheButton());
        }
        QCOMPARE(proxyMode(), QString("'auto'"));
        QCOMPARE(DesktopSandbox::setting(kProxySchema + ".http", "host"),
                 QString("'proxy.example.org'"));
        QCOMPARE(DesktopSandbox::setting(kProxySchema + ".http", "port"), QString("3128"));
        // The next test starts from a desktop without a proxy.
        QVERIFY(DesktopSandbox::changeSetting(kProxySchema, "mode", "'none'"));
    }

    // The counterpart of the proxy road: the connection shows as the adapter nuvro0 and a DNS
    // setting for it, and the desktop's proxy stays at "none" throughout.
    void theTunRoad() {
        // Has to exist before the connect so that it records the client's resolvectl call.
        ResolvectlRecorder resolvectl;
        useProxy(false);

        QVERIFY(connectThroughTheButton());
        QCOMPARE(states_.join(','), QString("1,2"));
        QVERIFY(QNetworkInterface::interfaceFromName("nuvro0").isValid());
        // The comparison covers everything recorded, so a second call or another adapter would
        // fail it as well.
        QTRY_COMPARE(resolvectl.calls(), QString("dns nuvro0 198.18.0.2\n"));
        QCOMPARE(proxyMode(), QString("'none'"));

        QVERIFY(stopThroughTheButton());
        QTRY_VERIFY(!QNetworkInterface::interfaceFromName("nuvro0").isValid());
        QVERIFY(runningCores().isEmpty());
        QCOMPARE(states_.join(','), QString("1,2,0"));
    }

    // Each failure ends in its state with its message, and no core is left running.
    void aFailedConnect_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("states");
        // The expected states are empty because the region check comes before the client enters
        // the connecting state; a refusal there leaves it at 0 with no change to record.
        QTest::newRow("region check refused") << "region"
                                              << "Nuvro is not available in your region"
                                              << "";
        QTest::newRow("no public-IP record") << "ip" << translate("networkDataIsNull") << "1,0";
        // The rule for this case names no msg, and "Forced failure" is the text the service then
        // answers with. A rule with its own msg would put that text in the toast.
        QTest::newRow("configuration refused") << "config"
                                               << "Forced failure"
                                               << "1,0";
        QTest::newRow("rules refused") << "rules"
                                       << "Forced failure"
                                       << "1,0";
        QTest::newRow("document cannot be built") << "document"
                                                  << "Connection failed"
                                                  << "1,0";
        QTest::newRow("core missing") << "no core"
                                      << "Connection failed"
                                      << "1,0";
        QTest::newRow("system proxy refused") << "no proxy"
                                              << "Connection failed"
                                              << "1,0";
    }
    // Arranges the fault named by the row, clicks once and waits for the toast. A new row needs
    // its own branch here: a name without one arranges nothing, and the connect would simply
    // succeed.
    void aFailedConnect() {
        QFETCH(QString, failure);
        QFETCH(QString, message);
        QFETCH(QString, states);
        if (failure == "region") {
            QVERIFY(service_.patchState({{"ipInfo", {{"country_code", "KP"}}}}));
        } else if (failure == "ip") {
            QVERIFY(service_.addRule({{"path", "/getIpInfo"}, {"status", 500}}));
        } else if (failure == "config") {
            QVERIFY(
                service_.addRule({{"path", "/brimsel/api/pickUpPoint/config"}, {"status", 500}}));
        } else if (failure == "rules") {
            QVERIFY(service_.addRule({{"path", "/brimsel/api/groupRule/get"}, {"status", 500}}));
        } else if (failure == "document") {
            // A TUN object without one of its four switches gives no document.
            const Json noSwitch = {{"tun", {{"auto-route", nullptr}}}};
            // Both configurations are changed, so the outcome does not depend on which of them the
            // service picks for the country.
            QVERIFY(service_.patchState({{"configs", {{"default", noSwitch}, {"CN", noSwitch}}}}));
        } else if (failure == "no core") {
            QVERIFY(QFile::remove(PathConstant::windowsExeFilePath()));
        }
        // With a folder where the user's own proxy settings would be saved, ours cannot go in.
        const QString proxyBackup = LinuxProxyUtils::backupFilePath();
        if (failure == "no proxy") {
            // mkpath puts a folder at the path where a file is to be written, so saving the user's
            // settings fails. It must be there before the click.
            QVERIFY(QDir().mkpath(proxyBackup));
        }
        click();
        QTRY_VERIFY_WITH_TIMEOUT(toastShown(), 15000);
        if (failure == "no proxy") {
            // Stands before the comparisons, because a failing one returns from the test and would
            // leave the folder in place.
            QVERIFY(QDir(proxyBackup).removeRecursively());
        }
        QCOMPARE(toast(), message);
        // The toast can appear before the last state change, hence the waiting comparison.
        QTRY_COMPARE(states_.join(','), states);
        QVERIFY(global().isUnConnected());
        QVERIFY(qobject_cast<UnConnectButton*>(button()));
        QVERIFY(runningCores().isEmpty());
        if (failure == "document") {
            // The installation is new for this test, so a file here could only come from the
            // failed connect.
            QVERIFY(!QFile::exists(PathConstant::configFilePath()));
        }
        // A start that failed after setting the proxy takes it back.
        QTRY_COMPARE(proxyMode(), QString("'none'"));
    }

    // A failed fetch keeps the configuration and rules of the last good one.
    void aFailedFetchKeepsTheCache() {
        // One complete connection fills both caches; the stop leaves them filled.
        QVERIFY(connectThroughTheButton());
        QVERIFY(stopThroughTheButton());
        // Kept as text, because the caches are static and the next connect may assign to them.
        const QString config = ConnectUtils::cachedConfig->toString();
        const QString rules = ConnectUtils::cachedRules->toString();
        QVERIFY(service_.addRule({{"path", "/brimsel/api/groupRule/get"}, {"status", 500}}));
        // Drops the "1,2,0" of the good run, so that the list below holds the failed attempt
        // alone.
        states_.clear();
        click();
        QTRY_COMPARE_WITH_TIMEOUT(states_.join(','), QString("1,0"), 15000);
        QCOMPARE(ConnectUtils::cachedConfig->toString(), config);
        QCOMPARE(ConnectUtils::cachedRules->toString(), rules);
    }

    void anotherVpnOnlyWarns() {
        QProcess ip;
        // Makes an adapter that looks like another VPN's. The client is expected to name it in a
        // toast and still connect.
        ip.start("ip", {"tuntap", "add", "dev", "wg7", "mode", "tun"});
        QVERIFY(ip.waitForFinished());
        if (ip.exitCode() != 0) {
            QSKIP(qPrintable("no adapter can be made here: " + ip.readAllStandardError()));
        }
        QVERIFY(connectThroughTheButton());
        QCOMPARE(toast(), QString("Other vpns detected by the system may have an impact."));
        QVERIFY(stopThroughTheButton());
        QProcess::execute("ip", {"tuntap", "del", "dev", "wg7", "mode", "tun"});
    }

    // A core that ends by itself, at once or later, drops the connection and the proxy with it.
    void aCoreThatEndsByItself_data() {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("exits at once")
            << QByteArray("NUVRO_CORE_TEST_EXIT_CODE") << QByteArray("3");
        QTest::newRow("crashes while connected")
            << QByteArray("NUVRO_CORE_TEST_CRASH_AFTER_MS") << QByteArray("1500");
    }
    void aCoreThatEndsByItself() {
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, value);
        // Set before the click, because the core takes the variable from its environment when it
        // starts. The object restores the variable on leaving the test, also after a failed check.
        ScopedEnvironmentVariable misbehaving(variable.constData(), value);
        // A bare click, not connectThroughTheButton: a core that exits at once may leave the
        // connected state before a poll sees it, while the recorded list keeps the 2.
        click();
        QTRY_COMPARE_WITH_TIMEOUT(states_.join(','), QString("1,2,0"), 20000);
        QVERIFY(qobject_cast<UnConnectButton*>(button()));
        QTRY_COMPARE(proxyMode(), QString("'none'"));
        QVERIFY(runningCores().isEmpty());
        QVERIFY(!toastShown());
    }

    void aStopOfACoreThatIgnoresTheInterrupt() {
        ScopedEnvironmentVariable ignoring("NUVRO_CORE_TEST_IGNORE_SIGINT", "1");
        QVERIFY(connectThroughTheButton());
        // Without this wait the stop could send its interrupt before the core has begun to ignore
        // it. The core would then end normally and the kill would not be tested.
        QTRY_VERIFY(FileUtils::readFile(PathConstant::vpnLogFilePath())
                        .contains("test switch: ignoring the console interrupt"));
        QVERIFY(stopThroughTheButton());
        // contains() compares whole entries, so the trailing space is part of the expected
        // message.
        QVERIFY(log().contains("SIGKILL---true "));
        QVERIFY(runningCores().isEmpty());
        QCOMPARE(proxyMode(), QString("'none'"));
        QCOMPARE(states_.join(','), QString("1,2,0"));
    }

    // The delay of 1.5 seconds keeps the connect waiting for its configuration, so that the
    // sign-out falls in the middle of it.
    void aSignOutWhileConnecting() {
        QVERIFY(service_.addRule({{"path", "/brimsel/api/pickUpPoint/config"}, {"delayMs", 1500}}));
        click();
        QTRY_COMPARE(states_.join(','), QString("1"));
        global().signState.set(SignState::signOut());
        // Compared without waiting: the sign-out has to drop the connection before set() returns.
        QCOMPARE(states_.join(','), QString("1,0"));
        // The delayed answer arrives and starts nothing.
        const auto answered = [this] {
            // A request is in the journal before its answer, with a null status until then.
            // Waiting for the status makes sure that the delayed answer was really sent.
            const Json requests = service_.requestsTo("/brimsel/api/pickUpPoint/config");
            return requests.size() == 1 && !requests[0]["status"].is_null();
        };
        QTRY_VERIFY_WITH_TIMEOUT(answered(), 10000);
        // Leaves the client a second in which it could wrongly go on and start a core after the
        // answer.
        QTest::qWait(1000);
        QVERIFY(runningCores().isEmpty());
        QCOMPARE(states_.join(','), QString("1,0"));
        QCOMPARE(proxyMode(), QString("'none'"));
    }

    // The delay holds the connect in the region check, where the state is still 0. The second
    // click and the space key must be ignored there too, although the state does not yet show a
    // connect.
    void aSecondTapWhileConnecting() {
        QVERIFY(service_.addRule(
            {{"path", "/brimsel/api/clientUser/regionalRestrict/check"}, {"delayMs", 800}}));
        click();
        click();
        QTest::keyClick(button(), Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(global().isConnected(), 20000);
        QCOMPARE(service_.requestsTo("/brimsel/api/clientUser/regionalRestrict/check").size(),
                 size_t(1));
        QCOMPARE(states_.join(','), QString("1,2"));
        QCOMPARE(runningCores().size(), 1);
    }

    // Another location applied while connected rebuilds the connection: 2 → 4 → 2, the new
    // choice in a new configuration, one core at the end.
    void aRebuild() {
        QVERIFY(connectThroughTheButton());
        const QString before = FileUtils::readFile(PathConstant::configFilePath());
        // value(0) gives 0 for an empty list instead of failing, and 0 is no process id of a core.
        const qint64 oldCore = runningCores().value(0);
        states_.clear();

        QTest::mouseClick(home()->locationRow(), Qt::LeftButton);
        QTRY_COMPARE(app_->navigator()->currentRoute(), QString("/locationList"));
        auto* list = qobject_cast<LocationListLogic*>(app_->navigator()->currentLogic());
        QVERIFY(list);
        QTRY_VERIFY_WITH_TIMEOUT(!list->state.allLocations().empty(), 10000);
        // A copy, not a reference, because the list's state may change while the choice is
        // applied. The last entry is taken so that the new configuration differs from the first.
        const DropOffPointsResponseArray chosen = list->state.allLocations().back();
        list->selectLocation(chosen);
        list->apply();

        // No 0 between 4 and 2: a rebuild must not pass through the unconnected state.
        QTRY_COMPARE_WITH_TIMEOUT(states_.join(','), QString("4,2"), 20000);
        QCOMPARE(runningCores().size(), 1);
        QVERIFY(runningCores().value(0) != oldCore);
        const QString after = FileUtils::readFile(PathConstant::configFilePath());
        QVERIFY(after != before);
        // The fallback text makes a location without a router name fail the check; an empty string
        // would be contained in any document.
        QVERIFY(after.contains(chosen.routerName.value_or("no router")));
        QCOMPARE(home()->locationRow()->text(), chosen.country.value_or(QString()));
        QVERIFY(log().contains("switchConnectType GlobalState is Connected"));
        QVERIFY(log().contains("updateConnect start"));
        // The old core's end during the rebuild did not count as the connection's end.
        QTest::qWait(2500);
        QVERIFY(global().isConnected());
    }

    // Without a configuration to rebuild with, and none to be had, the connection ends.
    void aRebuildWithoutConfiguration() {
        QVERIFY(connectThroughTheButton());
        // The rule is added after the connect, so the first fetch succeeds and the one the rebuild
        // now needs fails. The rules stay cached, which shows that one missing half is enough.
        ConnectUtils::cachedConfig.reset();
        QVERIFY(service_.addRule({{"path", "/brimsel/api/pickUpPoint/config"}, {"status", 500}}));
        states_.clear();
        QTest::mouseClick(home()->locationRow(), Qt::LeftButton);
        QTRY_COMPARE(app_->navigator()->currentRoute(), QString("/locationList"));
        auto* list = qobject_cast<LocationListLogic*>(app_->navigator()->currentLogic());
        QTRY_VERIFY_WITH_TIMEOUT(!list->state.allLocations().empty(), 10000);
        list->selectLocation(list->state.allLocations().front());
        list->apply();

        QTRY_VERIFY_WITH_TIMEOUT(global().isUnConnected(), 20000);
        // The list holds no 4: the client goes from connected straight to unconnected when it has
        // nothing to rebuild with.
        QCOMPARE(states_.join(','), QString("0"));
        auto* dialog = qobject_cast<InfoDialog*>(app_->overlays()->dialogs()->topDialog());
        QVERIFY(dialog);
        QCOMPARE(dialog->content(), QString("获取配置失败，已断开连接"));
        QVERIFY(log().contains("配置和规则为空，重新获取"));
        QVERIFY(log().contains("重新获取配置失败，准备断开加速"));
        QTRY_VERIFY(runningCores().isEmpty());
    }

    // The about screen's switch decides the mode of the next connection; while connected it
    // does not react.
    void theAboutScreensSwitchDecidesTheNextConnect() {
        ResolvectlRecorder resolvectl;
        useProxy(false);
        // Pushes a new page each time, so the switch is read from the saved setting and the
        // connection state of that moment. The pointer from an earlier call must not be used after
        // back().
        const auto openAbout = [this] {
            app_->navigator()->push("/about");
            return qobject_cast<AboutPage*>(app_->navigator()->currentPage());
        };
        AboutPage* about = openAbout();
        QVERIFY(about);
        QVERIFY(!about->proxySwitch()->isChecked());
        QTest::mouseClick(about->proxySwitch(), Qt::LeftButton);
        QVERIFY(LocalStorage::getBool(StorageKeys::isUseProxy));
        app_->navigator()->back();
        QVERIFY(connectThroughTheButton());
        QCOMPARE(proxyMode(), QString("'manual'"));
        QVERIFY(!QNetworkInterface::interfaceFromName("nuvro0").isValid());

        about = openAbout();
        QVERIFY(!about->proxySwitch()->isEnabled());
        // A disabled switch takes no click, so both its position and the saved setting must still
        // say proxy afterwards.
        QTest::mouseClick(about->proxySwitch(), Qt::LeftButton);
        QVERIFY(about->proxySwitch()->isChecked());
        QVERIFY(LocalStorage::getBool(StorageKeys::isUseProxy));
        app_->navigator()->back();
        QVERIFY(stopThroughTheButton());

        about = openAbout();
        QVERIFY(about->proxySwitch()->isEnabled());
        QTest::mouseClick(about->proxySwitch(), Qt::LeftButton);
        QVERIFY(!LocalStorage::getBool(StorageKeys::isUseProxy));
        app_->navigator()->back();
        QVERIFY(connectThroughTheButton());
        QVERIFY(QNetworkInterface::interfaceFromName("nuvro0").isValid());
        QCOMPARE(proxyMode(), QString("'none'"));
        QVERIFY(stopThroughTheButton());
    }

    void theSettingsTabAsksForUnreadRepliesOnlyWhenSignedIn() {
        MainTabButton* settings = mainPage()->tabButton(1);
        MainTabButton* homeTab = mainPage()->tabButton(0);
        global().signState.set(SignState::signOut());
        QTest::mouseClick(settings, Qt::LeftButton);
        // Gives a wrongly sent request time to reach the service before the count of zero is
        // taken.
        QTest::qWait(300);
        QCOMPARE(service_.requestsTo("/brimsel/api/workTicket/unread/query").size(), size_t(0));
        // Back to the home tab, so that the next click on the settings tab is a change of tab
        // again.
        QTest::mouseClick(homeTab, Qt::LeftButton);

        QVERIFY(!signInThroughApi("alice@nuvro.test", "Passw0rd!", "dev-connect").isEmpty());
        global().signState.set(SignState::signIn());
        QTest::mouseClick(settings, Qt::LeftButton);
        QTRY_VERIFY(global().hasUnreadTicket());
        QCOMPARE(service_.requestsTo("/brimsel/api/workTicket/unread/query").size(), size_t(1));
    }

    // Pictures of the home screen in its three states, in English and Arabic, for README: run
    // under Xvfb with NUVRO_SCREENSHOT_DIR set (see README).
    void screenshotsOfTheHomeScreen() {
        const QString folder = qEnvironmentVariable("NUVRO_SCREENSHOT_DIR");
        if (folder.isEmpty() || QGuiApplication::platformName() != "xcb") {
            QSKIP("takes pictures only under X with NUVRO_SCREENSHOT_DIR set");
        }
        // Takes a cut of the whole X screen at the window's place, after a pause for the window to
        // settle. At 375 by 667 in the corner the cut is "375x667+0+0".
        const auto shoot = [&](const QString& name) {
            app_->move(0, 0);
            QTest::qWait(700);
            const QRect frame = app_->geometry();
            QCOMPARE(QProcess::execute("import", {"-window", "root", "-crop",
                                                  QString("%1x%2+%3+%4")
                                                      .arg(frame.width())
                                                      .arg(frame.height())
                                                      .arg(frame.x())
                                                      .arg(frame.y()),
                                                  folder + "/" + name + ".png"}),
                     0);
        };
        for (const QString& language : {QString("en"), QString("ar")}) {
            const bool arabic = language == "ar";
            Language::currentLocale().set(arabic
                                              ? QLocale(QLocale::Arabic, QLocale::Egypt)
                                              : QLocale(QLocale::English, QLocale::UnitedStates));
            QGuiApplication::setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
            shoot("home-unconnected-" + language);
            // Three seconds leave room for the pause and the picture while the client is still
            // connecting. The rule applies once, so each language adds its own.
            QVERIFY(service_.addRule(
                {{"path", "/brimsel/api/pickUpPoint/config"}, {"delayMs", 3000}, {"times", 1}}));
            click();
            QTRY_VERIFY(global().isConnecting());
            shoot("home-connecting-" + language);
            QTRY_VERIFY_WITH_TIMEOUT(global().isConnected(), 20000);
            shoot("home-connected-" + language);
            QVERIFY(stopThroughTheButton());
        }
        // The tests that follow compare English texts, so locale and direction are put back.
        Language::currentLocale().set(QLocale(QLocale::English, QLocale::UnitedStates));
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    }

    // After every test of the TUN road, since it takes CAP_NET_ADMIN from this test for good
    // (the tray's exit, which follows, connects in proxy mode). In TUN mode a core without the
    // permission to make its adapter is not started: the user sees the connect failure, and the
    // log says what is missing and how it is given.
    void aTunConnectWithoutThePermission() {
        useProxy(false);
        // Removes the capability from the bounding set, which cannot be undone and is inherited by
        // child processes; a core started from here could no longer gain it through its file.
        QCOMPARE(prctl(PR_CAPBSET_DROP, CAP_NET_ADMIN, 0, 0, 0), 0);
        click();
        QTRY_COMPARE_WITH_TIMEOUT(toast(), QString("Connection failed"), 15000);
        QTRY_COMPARE(states_.join(','), QString("1,0"));
        QVERIFY(runningCores().isEmpty());
        QVERIFY2(!log().filter("lacks; the package grants it when it is installed").isEmpty(),
                 qPrintable(log().join('\n')));
    }

    // The tray's "Exit" while connected stops the core behind the loading indicator first.
    void theTraysExitStopsTheCoreFirst() {
        SystemUtils::initSystemTray(app_.get());
        QMenu* menu = SystemUtils::getTray()->contextMenu();
        QStringList labels;
        for (QAction* action : menu->actions()) {
            labels << action->text();
        }
        // Also fixes the order, since the exit entry is triggered by its index 2 below.
        QCOMPARE(labels, QStringList({"Show", "Hide", "Exit"}));
        QVERIFY(connectThroughTheButton());

        bool loadingShown = false;
        // This test has to stay last: once the exit has ended a local loop such as this one, later
        // loops in the thread do not run again.
        QEventLoop client;
        // Deferred so that the exit is triggered from inside the running loop. The indicator is
        // read right after the trigger, before the loop can carry the stop any further.
        QTimer::singleShot(0, [&] {
            menu->actions().at(2)->trigger();
            loadingShown = app_->overlays()->dialogs()->isLoading();
        });
        QCOMPARE(client.exec(), 0);
        QVERIFY(loadingShown);
        QVERIFY(log().contains("click exit"));
        QVERIFY(runningCores().isEmpty());
        QCOMPARE(proxyMode(), QString("'none'"));
        // The tray was set up with the window, which cleanup destroys next, so it is closed first.
        SystemUtils::closeTray();
    }
};

// Stands in for QTEST_MAIN so that the tests run in a namespace of their own; init asks for one
// before each test. QApplication is passed because the tests show widgets.
int main(int argc, char* argv[]) {
    return runTestsInPrivateNamespace<TestConnect, QApplication>(argc, argv);
}
#include "tst_connect.moc"
