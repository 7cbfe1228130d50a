// The Linux front running the reference core: start, watch, stop, the system proxy, leftovers
// and look-alikes, and TUN mode inside a network namespace.
#include "base/file_utils.h"
#include "base/local_storage.h"
#include "config/path_constant.h"
#include "engine/connect_utils.h"
#include "global/global_state.h"
#include "platform/linux/core_watch.h"
#include "platform/linux/linux_connect_utils.h"
#include "platform/linux/linux_native_utils.h"
#include "platform/linux/linux_network_utils.h"
#include "platform/linux/linux_process_utils.h"
#include "support/client_process.h"
#include "support/desktop_sandbox.h"
#include "support/echo_server.h"
#include "support/private_namespace.h"
#include "support/reference_core.h"
#include "support/resolvectl_recorder.h"
#include "support/scoped_environment.h"
#include "support/temp_install.h"

#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkInterface>
#include <QProcess>
#include <QTest>

namespace {

// Schema id that proxyMode() and the port check hand to DesktopSandbox::setting(); the HTTP port
// sits in its child, so the test appends ".http".
const QString kProxySchema = "org.gnome.system.proxy";

// An installation with the reference core in place, its settings, and the sandbox's desktop
// proxy at its defaults; the connection state starts as connecting, as the connect controller
// leaves it.
class CoreInstall {
public:
    // install_ and front_ are members, so both exist before this body runs. The folders are made
    // first because QFile::copy() creates none. It also never overwrites an existing file, so the
    // core path has to be free at this point. The copy keeps the source's permissions, which is
    // what leaves the core executable.
    CoreInstall() {
        DesktopSandbox::resetProxy();
        QDir().mkpath(PathConstant::configDirPath());
        QDir().mkpath(PathConstant::installedConfigDirPath());
        QFile::copy(referenceCorePath(), PathConstant::windowsExeFilePath());
        LocalStorage::initWithFile(PathConstant::windowsSpFilePath());
        GlobalState::instance().connectState.set(ConnectState::connecting);
    }
    ~CoreInstall() {
        // Whatever a test left running ends with it, and so do the watches, whose last report
        // must not reach the next test.
        LinuxProcessUtils::killProcessByName();
        // qWaitFor() runs the event loop, so a watch can still deliver its report and go away
        // while this waits. The search is among the application object's children. After 10 s the
        // destructor only warns, and the resets below happen all the same.
        const bool watchesEnded = QTest::qWaitFor(
            [] { return QCoreApplication::instance()->findChildren<CoreWatch*>().isEmpty(); },
            10000);
        if (!watchesEnded) {
            qWarning("a core watch outlived its test");
        }
        // Reset after the wait, not before: a report handled during the wait may still change the
        // state, and this line overwrites whatever it left.
        GlobalState::instance().connectState.set(ConnectState::unConnected);
        ConnectUtils::cachedConfig.reset();
    }

    // The document the core reads, and the configuration it was written from, whose port the
    // system proxy takes.
    void writeConfig(const QByteArray& config) const {
        // The text is written exactly as given, even when it is broken JSON, so a test can make
        // the core reject it.
        FileUtils::writeFile(QString::fromUtf8(config), PathConstant::configFilePath());
        // With exceptions turned off, unparsable text gives a discarded value for which
        // is_object() is false. A cut-off `{"mixed-port": ` therefore clears the cached
        // configuration and does not throw.
        const auto document = nlohmann::ordered_json::parse(config.toStdString(), nullptr, false);
        ConnectUtils::cachedConfig =
            document.is_object() ? std::optional(PickUpPointConfigResponseData::fromJson(document))
                                 : std::nullopt;
    }
    void useProxy(bool on) const { LocalStorage::setBool(StorageKeys::isUseProxy, on); }

    // QCoro::waitFor() spins an event loop until the coroutine ends, so timers and process signals
    // keep running meanwhile. True means the core was launched; it may still end a moment later,
    // as aCoreThatEndsByItself() shows.
    bool start() { return QCoro::waitFor(front_.startConnect()); }
    // The stop, and how long it took.
    qint64 stop() {
        // Measures the whole coroutine, including any grace between SIGINT and SIGKILL. The tests
        // tell a clean stop (below 2000 ms) from a forced one (2000 ms or more) by this number.
        QElapsedTimer clock;
        clock.start();
        QCoro::waitFor(front_.closeConnect());
        return clock.elapsed();
    }

    QString coreLog() const { return FileUtils::readFile(PathConstant::vpnLogFilePath()); }
    // Reads the whole log again on each poll and gives up after 10 s. Tests use it to know how far
    // the core has come, since a successful start says nothing about that.
    bool waitForCoreLog(const QString& text) const {
        return QTest::qWaitFor([&] { return coreLog().contains(text); }, 10000);
    }
    QStringList log() const { return install_.logRecords(); }
    // Compares the end of a record, so whatever precedes the message is ignored but trailing
    // characters count: "SIGINT---true " needs its last space. The list is kept in a local so that
    // both iterators belong to the same copy.
    bool logged(const QString& message) const {
        const QStringList records = log();
        return std::any_of(records.begin(), records.end(),
                           [&](const QString& record) { return record.endsWith(message); });
    }
    // Id of the core found for this installation, or -1 when there is none.
    qint64 corePid() const { return LinuxProcessUtils::getProcessId().pid; }

private:
    // Declared before front_, so it is destroyed last; the destructor body above runs before
    // either goes, with the installation still in place.
    TempInstall install_;
    LinuxNativeUtils front_;
};

// The value comes back with its own quotes, hence comparisons with "'manual'" and "'none'";
// numbers such as the port have none.
QString proxyMode() {
    return DesktopSandbox::setting(kProxySchema, "mode");
}

// Linux lists the entries separated by NUL bytes, which is why the caller splits on '\0'. They are
// the variables the process was started with. The result is empty if the process is gone or not
// readable.
QByteArray environmentOf(qint64 pid) {
    QFile file(QString("/proc/%1/environ").arg(pid));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// A core started by hand from `program`, as one left over from an earlier run would be.
class HandStartedCore {
public:
    // USERPROFILE points the core at the profile's folder, so each hand-started core has its own
    // configuration and log. Output goes to the null device, so no pipe has to be drained.
    // waitForStarted() proves only that the process was launched; tests wait for "core running" in
    // the profile's log before relying on it.
    HandStartedCore(const QString& program, const CoreProfile& profile) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("USERPROFILE", profile.path());
        process_.setProcessEnvironment(environment);
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.setStandardErrorFile(QProcess::nullDevice());
        process_.start(program);
        process_.waitForStarted();
    }
    // The wait after the kill reaps the child, so no process outlives its test and QProcess is not
    // destroyed while still running.
    ~HandStartedCore() {
        process_.kill();
        process_.waitForFinished();
    }
    // QProcess reports 0 once it has noted the end of the process, so read the id while the core
    // runs.
    qint64 pid() const { return process_.processId(); }
    bool isRunning() const { return process_.state() == QProcess::Running; }
    bool waitForEnd() { return process_.waitForFinished(5000); }

private:
    QProcess process_;
};

// A copy of the reference core named `name` in a folder of its own.
class CoreCopy {
public:
    // The file name is the caller's choice while the folder is always a fresh one, so a test can
    // vary the name and the place of a core separately.
    explicit CoreCopy(const QString& name) {
        path_ = dir_.filePath(name);
        QFile::copy(referenceCorePath(), path_);
    }
    QString path() const { return path_; }

private:
    // The folder is deleted with this object. Declare a CoreCopy before the HandStartedCore that
    // runs it, so the process ends first.
    QTemporaryDir dir_;
    QString path_;
};

}  // namespace

// The desktop sandbox lives as long as the test object and is shared by the tests, so proxy
// settings would carry over if CoreInstall did not reset them. A test that builds a CoreInstall
// begins in state connecting with the core in place, writes a configuration, picks proxy or TUN
// mode, and then starts. Reports of the watch arrive through the event loop, so they are awaited
// with QTRY macros and not read straight after a call.
class TestCoreControl : public QObject {
    Q_OBJECT

    DesktopSandbox desktop_;

private slots:
    // Follows one connection from start to stop. The configuration is written before the start
    // because its port goes into the desktop settings: the free port chosen here has to reappear
    // in the system proxy, in the core's log and in the request sent through it.
    void proxyModeStartCarryTrafficAndStop() {
        CoreInstall install;
        const quint16 port = freeLoopbackPort();
        install.writeConfig(proxyModeConfig(port));
        install.useProxy(true);

        QVERIFY(install.start());
        QVERIFY(GlobalState::instance().isConnected());
        QVERIFY(install.logged("cmd----\"" + PathConstant::windowsExeFilePath() + "\""));
        QVERIFY(install.logged("打开加速进程"));
        QCOMPARE(proxyMode(), QString("'manual'"));
        QCOMPARE(DesktopSandbox::setting(kProxySchema + ".http", "port"), QString::number(port));

        // The core found its configuration through the environment it was given.
        QVERIFY2(install.waitForCoreLog("core running"), qPrintable(install.coreLog()));
        QVERIFY(install.coreLog().contains("configuration loaded: mode proxy, mixed-port " +
                                           QString::number(port)));
        const qint64 pid = install.corePid();
        QVERIFY(pid > 0);
        const QList<QByteArray> environment = environmentOf(pid).split('\0');
        QVERIFY(environment.contains("USERPROFILE=" + PathConstant::coreProfileDirPath().toUtf8()));
        QVERIFY(environment.contains("BRIMSEL_ENCRYPT_PWD=TRUE"));
        QVERIFY(environment.contains("BRIMSEL_ENCRYPT_PWD_KEY=qlmwzp2v3c8kbhxo"));
        // A process whose session id equals its own id leads that session. The core is thus
        // detached from the client's session and does not receive signals meant for the client's
        // terminal.
        QCOMPARE(getsid(static_cast<pid_t>(pid)), static_cast<pid_t>(pid));
        // Retried because the watch reports after start() has already returned.
        QTRY_VERIFY(install.logged("加速进程状态------true"));

        // The body is random and 64 KiB long, so getting the same bytes back shows that the proxy
        // carries data unchanged in both directions.
        EchoServer server;
        const QByteArray body = randomBytes(64 * 1024);
        QCOMPARE(postThroughProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", port),
                                  server.echoUrl(), body),
                 body);

        // SIGINT ends it well within the grace; no kill is needed.
        QVERIFY(install.stop() < 2000);
        QVERIFY(install.logged("开始发送ctrlC"));
        QVERIFY(install.logged("SIGINT---true "));
        QVERIFY(!install.logged("SIGKILL"));
        QVERIFY(install.coreLog().contains("received SIGINT, stopping"));
        QCOMPARE(install.corePid(), -1);
        QCOMPARE(proxyMode(), QString("'none'"));
        // The watch ended with the stop: a core stopped on purpose is not reported as gone.
        QVERIFY(QCoreApplication::instance()->findChildren<CoreWatch*>().isEmpty());
        // Proving that no report comes needs time for a late one to arrive; without the wait the
        // next check would pass too early.
        QTest::qWait(300);
        QVERIFY(!install.logged("加速进程状态------false"));
    }

    void aCoreThatIgnoresSigintIsKilledAfterTheGrace() {
        CoreInstall install;
        install.writeConfig(proxyModeConfig(freeLoopbackPort()));
        // Set before the start, because the core takes its environment over at launch.
        ScopedEnvironmentVariable ignoring("NUVRO_CORE_TEST_IGNORE_SIGINT", "1");
        QVERIFY(install.start());
        // The switch must be in force before SIGINT is sent; a core still starting up could
        // otherwise end on the signal and the grace would never run out.
        QVERIFY(install.waitForCoreLog("test switch: ignoring the console interrupt"));

        const qint64 took = install.stop();
        // The lower bound mirrors the upper bound of the clean stop: only a stop that waited out
        // the grace can take 2000 ms. Both logs go into the failure text, since the duration alone
        // would not explain a failure.
        QVERIFY2(took >= 2000, qPrintable(QString::number(took) + "\n" + install.log().join('\n') +
                                          "\n" + install.coreLog()));
        QVERIFY(install.logged("SIGINT---true "));
        QVERIFY(install.logged("SIGKILL---true "));
        QCOMPARE(install.corePid(), -1);
    }

    void withoutProxyModeTheSystemProxyIsLeftAlone() {
        CoreInstall install;
        install.writeConfig(proxyModeConfig(freeLoopbackPort()));
        install.useProxy(false);
        // The start succeeds although the state stays connecting: without the system proxy, a
        // launched core does not yet count as a connection.
        QVERIFY(install.start());
        QVERIFY(install.waitForCoreLog("core running"));
        QCOMPARE(proxyMode(), QString("'none'"));
        QVERIFY(!install.logged("设置系统代理成功"));
        // Only the core's adapter can tell that a TUN-mode connection is up.
        QVERIFY(GlobalState::instance().isConnecting());
        install.stop();
    }

    // Each row gives the mode, how the core ends, and the state before and after. The first row
    // begins as connecting too, since it is the start in proxy mode that makes it connected. In
    // the rebuild row the state must stay reloadConnect, so a core ending during a rebuild does
    // not mark the client as disconnected.
    void aCoreThatEndsByItself_data() {
        QTest::addColumn<bool>("proxyMode");
        QTest::addColumn<bool>("configRejected");
        QTest::addColumn<int>("stateBefore");
        QTest::addColumn<int>("stateAfter");
        const int unConnected = ConnectState::unConnected.value;
        const int connecting = ConnectState::connecting.value;
        const int reloadConnect = ConnectState::reloadConnect.value;
        QTest::newRow("connected in proxy mode") << true << false << connecting << unConnected;
        QTest::newRow("still connecting") << false << false << connecting << unConnected;
        QTest::newRow("rebuild under way") << false << false << reloadConnect << reloadConnect;
        QTest::newRow("configuration rejected") << false << true << connecting << unConnected;
    }
    void aCoreThatEndsByItself() {
        // QFETCH declares a local named after the column, so proxyMode hides the function of that
        // name, which has to be called as ::proxyMode() further down.
        QFETCH(bool, proxyMode);
        QFETCH(bool, configRejected);
        QFETCH(int, stateBefore);
        QFETCH(int, stateAfter);
        CoreInstall install;
        install.writeConfig(configRejected ? QByteArray("{\"mixed-port\": ")
                                           : proxyModeConfig(freeLoopbackPort()));
        install.useProxy(proxyMode);
        const std::array states = {ConnectState::unConnected, ConnectState::connecting,
                                   ConnectState::connected, ConnectState::reloadConnect};
        // Turns the row's number back into a ConnectState. The value must be in the list, because
        // the result of find_if is dereferenced unchecked; a row with a new state needs it added
        // above.
        const auto state = [&](int value) {
            return *std::find_if(states.begin(), states.end(),
                                 [value](const ConnectState& s) { return s.value == value; });
        };
        // Has to come after CoreInstall, whose constructor sets connecting, and before the start.
        GlobalState::instance().connectState.set(state(stateBefore));
        // Gives the core an exit code in the rows with a valid configuration. The rejected row
        // passes no value, so there the core ends because of its configuration.
        ScopedEnvironmentVariable exiting(
            "NUVRO_CORE_TEST_EXIT_CODE",
            configRejected ? std::nullopt : std::optional<QByteArray>("1"));

        QVERIFY(install.start());
        QTRY_VERIFY_WITH_TIMEOUT(install.logged("加速进程状态------false"), 10000);
        QCOMPARE(GlobalState::instance().connectState().value, stateAfter);
        if (configRejected) {
            QVERIFY(install.coreLog().contains("configuration rejected: "));
        }
        // The watch ended with that report.
        QTRY_VERIFY(QCoreApplication::instance()->findChildren<CoreWatch*>().isEmpty());
        // A proxy pointing at a core that is gone would cut the desktop off: it goes too.
        QTRY_COMPARE(::proxyMode(), QString("'none'"));
        // Expects the record exactly when no rebuild was under way: logged for the rows that begin
        // as connecting, absent for the one that begins as reloadConnect.
        QCOMPARE(install.logged("the core ended by itself: system proxy off"),
                 stateBefore != ConnectState::reloadConnect.value);
    }

    void aStartWithoutACoreFails() {
        CoreInstall install;
        install.writeConfig(proxyModeConfig(freeLoopbackPort()));
        install.useProxy(true);
        // Removed after the constructor copied it there, so everything but the executable is ready
        // and only the launch can fail.
        QFile::remove(PathConstant::windowsExeFilePath());

        QVERIFY(!install.start());
        QVERIFY(install.logged("bool connect:错误码---------------2"));
        QVERIFY(install.logged("打开加速进程"));
        // The failed start leaves the state as it was; startConnect() reports the failure through
        // its result and does not set unConnected itself.
        QVERIFY(GlobalState::instance().isConnecting());
        // No watch runs for a core that never started.
        QTest::qWait(300);
        QVERIFY(!install.logged("加速进程状态"));
        // The proxy set just before points at nothing: it is taken back at once.
        QCOMPARE(proxyMode(), QString("'none'"));
    }

    // Stopping without a core still completes: the lookup finds no process, the signal is logged
    // as not sent, and the system proxy ends up off.
    void aStopFindsNothingToStop() {
        CoreInstall install;
        install.useProxy(true);
        install.stop();
        QVERIFY(install.logged("SIGINT---false "));
        QCOMPARE(proxyMode(), QString("'none'"));

        // stopCore() takes the lookup as an argument, so a failing one can be passed in without
        // disturbing the real process list. The text of the failure ends the log record.
        LinuxConnectUtils::stopCore([] { return ProcessLookup{true, "unreadable", -1}; });
        QVERIFY(install.logged("查找加速进程失败---unreadable"));
    }

    void aLeftoverCoreIsEnded() {
        CoreInstall install;
        CoreProfile profile;
        profile.writeConfig(proxyModeConfig(freeLoopbackPort()));
        HandStartedCore leftover(PathConstant::windowsExeFilePath(), profile);
        QVERIFY(profile.waitForLog("core running"));
        // The lookup also finds a core the front did not start itself, which is what makes
        // leftovers reachable.
        QCOMPARE(install.corePid(), leftover.pid());

        LinuxProcessUtils::killProcessByName();
        QVERIFY(leftover.waitForEnd());
        QCOMPARE(install.corePid(), -1);
    }

    void theClientEndsALeftoverCoreAndSettlesOnTheDesktop() {
        ClientProcess client;
        const QString home = client.home();
        // Made before the client starts, because the desktop entry is expected inside it.
        QDir().mkpath(home + "/Desktop");
        // The leftover runs from the client's own installation folder; a core elsewhere would
        // count as another installation's and be left running.
        const QString coreDir = client.installDir() + "/data/app/assets/.config/nuvro";
        const QString installedCore = coreDir + "/" + PathConstant::coreExecutableName();
        QDir().mkpath(coreDir);
        QVERIFY(QFile::copy(referenceCorePath(), installedCore));
        CoreProfile profile;
        profile.writeConfig(proxyModeConfig(freeLoopbackPort()));
        HandStartedCore leftover(installedCore, profile);
        QVERIFY(profile.waitForLog("core running"));

        QVERIFY(client.start());
        // The late phase ends with the country database put in place.
        QVERIFY(client.waitForLog("copy结束"));
        QVERIFY(leftover.waitForEnd());
        QVERIFY(QFile::exists(client.installDir() + "/data/app/assets/GeoIP2-Country.mmdb"));
        QVERIFY(FileUtils::readFile(home + "/Desktop/Nuvro.desktop")
                    .contains("\nExec=\"" + client.installDir() + "/nuvro\"\n"));
        QVERIFY(FileUtils::readFile(home + "/.config/mimeapps.list")
                    .contains("x-scheme-handler/nuvroofficial=nuvro-url-handler.desktop"));
        // The client must also end cleanly by itself, with exit code 0.
        QCOMPARE(client.terminate(), 0);
    }

    void ofTwoCoresTheLastListedIsTheOne() {
        CoreInstall install;
        // Separate profiles give the two cores their own ports and logs, so both can reach "core
        // running" side by side.
        CoreProfile first;
        CoreProfile second;
        first.writeConfig(proxyModeConfig(freeLoopbackPort()));
        second.writeConfig(proxyModeConfig(freeLoopbackPort()));
        HandStartedCore one(PathConstant::windowsExeFilePath(), first);
        HandStartedCore other(PathConstant::windowsExeFilePath(), second);
        QVERIFY(first.waitForLog("core running") && second.waitForLog("core running"));

        // The process list comes in ascending ids, so the last listed is the higher id.
        const qint64 last = std::max(one.pid(), other.pid());
        QCOMPARE(install.corePid(), last);
        LinuxProcessUtils::killProcessByProcessId(last);
        // Chosen before waitForEnd(), because QProcess reports id 0 for a process it knows has
        // ended and the comparison would then pick the wrong one.
        HandStartedCore& killed = one.pid() == last ? one : other;
        HandStartedCore& spared = one.pid() == last ? other : one;
        QVERIFY(killed.waitForEnd());
        QVERIFY(spared.isRunning());
        QCOMPARE(install.corePid(), spared.pid());
    }

    // A core of the same name in another folder belongs to another installation: it is never
    // taken for ours, whatever the order of the list, and ending ours leaves it running.
    void aCoreOfAnotherInstallationIsLeftAlone() {
        CoreInstall install;
        CoreProfile ours;
        CoreProfile theirs;
        ours.writeConfig(proxyModeConfig(freeLoopbackPort()));
        theirs.writeConfig(proxyModeConfig(freeLoopbackPort()));
        // Same file name, different folder: the name alone cannot tell the two cores apart, so the
        // lookup has to go by the path.
        CoreCopy elsewhere(PathConstant::coreExecutableName());
        HandStartedCore mine(PathConstant::windowsExeFilePath(), ours);
        HandStartedCore other(elsewhere.path(), theirs);
        QVERIFY(ours.waitForLog("core running") && theirs.waitForLog("core running"));

        QCOMPARE(install.corePid(), mine.pid());
        LinuxProcessUtils::killProcessByName();
        QVERIFY(mine.waitForEnd());
        QVERIFY(other.isRunning());
        QCOMPARE(install.corePid(), qint64(-1));
    }

    void aDifferentlyCasedNameIsNotTheCore() {
        CoreInstall install;
        CoreProfile profile;
        profile.writeConfig(proxyModeConfig(freeLoopbackPort()));
        CoreCopy lookalike("Nuvro-Core-Linux-AMD64");
        HandStartedCore core(lookalike.path(), profile);
        QVERIFY(profile.waitForLog("core running"));

        QCOMPARE(install.corePid(), -1);
        LinuxProcessUtils::killProcessByName();
        // Gives a wrongly sent kill time to act, and runs the event loop so that QProcess would
        // have noticed the end before isRunning() is asked.
        QTest::qWait(200);
        QVERIFY(core.isRunning());
    }

    void tunModeTheAdapterMarksTheConnectionUp() {
        NUVRO_REQUIRE_PRIVATE_NAMESPACE();
        // Built before the installation, so it is in place when DNS is set and is still there
        // while CoreInstall is torn down.
        ResolvectlRecorder resolvectl;

        CoreInstall install;
        // Not used again by name: it has to exist before the start so that the adapter's arrival
        // is noticed, which is what moves the state to connected.
        LinuxNetworkUtils listener;
        install.writeConfig(tunModeConfig(freeLoopbackPort()));
        install.useProxy(false);

        QVERIFY(install.start());
        // start() returns before the adapter is up, hence the wait of up to 15 s for the state to
        // change.
        QTRY_VERIFY_WITH_TIMEOUT(GlobalState::instance().isConnected(), 15000);
        const QNetworkInterface adapter = QNetworkInterface::interfaceFromName("nuvro0");
        QVERIFY(adapter.isValid());
        QVERIFY(install.logged("适配器index：" + QString::number(adapter.index())));
        QVERIFY(install.logged("设置dns成功"));
        QTRY_COMPARE(resolvectl.calls(), QString("dns nuvro0 198.18.0.2\n"));

        install.stop();
        QTRY_VERIFY(!QNetworkInterface::interfaceFromName("nuvro0").isValid());
        // Later changes find the client connected or the adapter gone: DNS was set once.
        QTest::qWait(300);
        QCOMPARE(resolvectl.calls(), QString("dns nuvro0 198.18.0.2\n"));
    }
};

// Stands in for QTEST_MAIN because the TUN test creates a network adapter and sets DNS, which must
// stay within a private namespace.
int main(int argc, char* argv[]) {
    return runTestsInPrivateNamespace<TestCoreControl>(argc, argv);
}
#include "tst_core_control.moc"
