// The main road's speed: from a click on the connect button of the real main window to the
// connected state and to the core's proxy port taking connections, in proxy mode against the
// local reference service and core, beside its floor (the same run's service round trips plus
// the core's own spawn-to-listen time, measured alone); the disconnect time; and the longest
// stall of the UI thread during each. Runs in a private namespace, as the client ends any core
// it finds.
#include "app/nuvro_app.h"
#include "base/file_utils.h"
#include "base/local_storage.h"
#include "config/app_config.h"
#include "config/path_constant.h"
#include "engine/connect_utils.h"
#include "global/global_state.h"
#include "i18n/language.h"
#include "network/api/base_client_user_api.h"
#include "network/api/group_rule_api.h"
#include "network/api/ip_info_api.h"
#include "network/api/pick_up_point_api.h"
#include "platform/client_manager.h"
#include "platform/linux/linux_connect_utils.h"
#include "platform/platform_native_utils.h"
#include "support/desktop_sandbox.h"
#include "support/private_namespace.h"
#include "support/reference_core.h"
#include "support/reference_service.h"
#include "support/service_sign_in.h"
#include "ui/components/confirm_dialog.h"
#include "ui/components/dialog_button.h"
#include "ui/components/dialog_overlay.h"
#include "ui/components/overlay_host.h"
#include "ui/pages/main/home/home_state_buttons.h"
#include "ui/pages/main/home/home_widget.h"
#include "ui/pages/main/main_page.h"
#include "ui/router/navigator.h"

#include "stall_meter.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <qcoro/qcorotask.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

namespace {

constexpr int kRuns = 7;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs the event loop until `done` holds; it is checked whenever the connection state changes
// and whenever `poll` fires.
void runUntil(const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) {
            loop.quit();
        }
    });
    poll.start(1);
    if (!done()) {
        loop.exec();
    }
}

// True once a connection to the loopback `port` succeeds.
bool connectsTo(quint16 port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

// Knocks on the loopback `port` from a thread of its own, from its start until a connection
// succeeds (for ten seconds at most), and notes when that was on `clock`: the moment the proxy
// takes connections, however busy the UI thread is.
class AcceptProbe {
public:
    AcceptProbe(quint16 port, const QElapsedTimer& clock)
        : thread_([this, port, &clock] {
              const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
              while (!stop_ && std::chrono::steady_clock::now() < deadline) {
                  if (connectsTo(port)) {
                      acceptedAtMs_ = clock.nsecsElapsed() / 1e6;
                      break;
                  }
                  std::this_thread::sleep_for(std::chrono::microseconds(100));
              }
              finished_ = true;
          }) {}
    ~AcceptProbe() {
        stop_ = true;
        thread_.join();
    }
    bool isFinished() const { return finished_; }
    // Negative when the port took no connection.
    double acceptedAtMs() const { return acceptedAtMs_; }

private:
    std::atomic<bool> stop_ = false;
    std::atomic<bool> finished_ = false;
    std::atomic<double> acceptedAtMs_ = -1;
    std::thread thread_;
};

// The requests a connect makes, one after the other as the road makes them: the region check,
// the public-IP record, then the configuration and the rules together.
double serviceRoundTrips() {
    QElapsedTimer clock;
    clock.start();
    QCoro::waitFor([]() -> QCoro::Task<void> {
        auto regionCheck = BaseClientUserApi::instance().checkRegionalAvailability();
        co_await regionCheck;
        auto ipInfo = IpInfoAPi::instance().getIpInfoAsync();
        const auto record = co_await ipInfo;
        const QString country = record && record->countryCode ? *record->countryCode : "CN";
        auto config = PickUpPointApi::instance().getPickUpPointConfigAsync(country);
        auto rules = GroupRuleApi::instance().getRuleListAsync(country);
        co_await config;
        co_await rules;
    }());
    return clock.nsecsElapsed() / 1e6;
}

// The core alone, on the configuration the client wrote: from its spawn to its port taking
// connections.
double coreSpawnToListen(quint16 port) {
    QElapsedTimer clock;
    clock.start();
    const AcceptProbe probe(port, clock);
    LinuxConnectUtils::connect(PathConstant::coreProfileDirPath(),
                               PathConstant::windowsExeFilePath(),
                               AppConfig::instance().environment.aesKey);
    static_cast<void>(QTest::qWaitFor([&probe] { return probe.isFinished(); }, 10000));
    LinuxConnectUtils::stopCore();
    return probe.acceptedAtMs();
}

}  // namespace

int main(int argc, char* argv[]) {
    if (!insidePrivateNamespace()) {
        if (const auto exitCode = private_namespace::rerunInside(argc, argv)) {
            return *exitCode;
        }
        std::printf("connect: skipped, no private namespace here: %s\n",
                    qPrintable(privateNamespaceUnavailableReason()));
        return 0;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    DesktopSandbox desktop;
    ReferenceService service;
    if (!service.start()) {
        std::printf("connect: the reference service did not start\n");
        return 1;
    }
    QTemporaryDir scratch;
    PathConstant::init(scratch.filePath("install"));
    QDir().mkpath(PathConstant::configDirPath());
    QDir().mkpath(PathConstant::installedConfigDirPath());
    QFile::copy(referenceCorePath(), PathConstant::windowsExeFilePath());
    AppConfig::instance().environment = service.clientEnvironment();
    PlatformNativeUtils::init();
    ClientManager::init();
    LocalStorage::initWithFile(PathConstant::windowsSpFilePath());
    LocalStorage::setBool(StorageKeys::isUseProxy, true);
    Language::currentLocale().set(QLocale(QLocale::English, QLocale::UnitedStates));
    GlobalState& global = GlobalState::instance();
    global.init(false);
    if (signInThroughApi("alice@nuvro.test", "Passw0rd!", "bench-connect").isEmpty()) {
        std::printf("connect: the sign-in failed\n");
        return 1;
    }
    global.signState.set(SignState::signIn());

    NuvroApp app("en_US");
    app.resize(375, 667);
    app.show();
    // The late start-up phase ends with the country database in place.
    if (!QTest::qWaitForWindowExposed(&app) ||
        !QTest::qWaitFor([] { return QFile::exists(PathConstant::dbFilePath()); }, 10000)) {
        std::printf("connect: the main window did not come up\n");
        return 1;
    }
    // The service offers an update at sign-in; a person answers it before pressing connect, and
    // the button cannot be reached under it.
    const auto updateDialog = [&app] {
        return qobject_cast<ConfirmDialog*>(app.overlays()->dialogs()->topDialog());
    };
    if (QTest::qWaitFor([&] { return updateDialog() != nullptr; }, 5000)) {
        QTest::mouseClick(updateDialog()->leftButton(), Qt::LeftButton);
        if (!QTest::qWaitFor([&] { return updateDialog() == nullptr; }, 5000)) {
            std::printf("connect: the update dialog did not close\n");
            return 1;
        }
    }
    HomeWidget* home = app.navigator()->findChild<MainPage*>()->homeWidget();
    const auto click = [home] { QTest::mouseClick(home->stateButton(), Qt::LeftButton); };

    // The state's own moments, taken where it changes: a connect that fails ends back in the
    // unconnected state.
    QElapsedTimer clock;
    bool failed = false;
    double connectedAtMs = -1;
    global.connectState.listen(&app, [&](const ConnectState& state) {
        failed = state == ConnectState::unConnected;
        if (state == ConnectState::connected) {
            connectedAtMs = clock.nsecsElapsed() / 1e6;
        }
    });
    const auto connect = [&] {
        failed = false;
        click();
        runUntil([&] { return global.isConnected() || failed; });
        if (failed) {
            std::printf(
                "connect: the connect failed; the operation log ends with:\n%s\n",
                qPrintable(FileUtils::readFile(PathConstant::operationLogPath()).right(2000)));
            std::exit(1);
        }
    };
    const auto disconnect = [&] {
        click();
        runUntil([&] { return global.isUnConnected() && !app.overlays()->dialogs()->isLoading(); });
    };

    // A first round, not counted, learns the proxy's port from the configuration.
    clock.start();
    connect();
    const auto port = static_cast<quint16>(ConnectUtils::cachedConfig->mixedPort.value_or(0));
    disconnect();

    StallMeter stalls;
    std::vector<double> connected, accepting, disconnected, connectStalls, disconnectStalls;
    for (int run = 0; run < kRuns; ++run) {
        stalls.start();
        clock.start();
        const AcceptProbe probe(port, clock);
        connect();
        runUntil([&] { return probe.isFinished(); });
        if (probe.acceptedAtMs() < 0) {
            std::printf("connect: the core never took connections\n");
            return 1;
        }
        connected.push_back(connectedAtMs);
        accepting.push_back(probe.acceptedAtMs());
        connectStalls.push_back(stalls.stop());

        stalls.start();
        clock.start();
        disconnect();
        disconnected.push_back(clock.nsecsElapsed() / 1e6);
        disconnectStalls.push_back(stalls.stop());
    }

    std::vector<double> roundTrips, spawns;
    for (int run = 0; run < kRuns; ++run) {
        roundTrips.push_back(serviceRoundTrips());
        const double spawn = coreSpawnToListen(port);
        if (spawn < 0) {
            std::printf("connect: the core alone never took connections\n");
            return 1;
        }
        spawns.push_back(spawn);
    }

    const double floor = median(roundTrips) + median(spawns);
    std::printf("click to connected state (proxy mode): median %.1f ms\n", median(connected));
    std::printf(
        "click to the proxy taking connections: median %.1f ms; floor %.1f ms (service round "
        "trips %.1f ms + core spawn-to-listen %.1f ms); %.2fx the floor (goal: within 1.2x); the "
        "client's own work on the road %.1f ms\n",
        median(accepting), floor, median(roundTrips), median(spawns), median(accepting) / floor,
        median(accepting) - floor);
    std::printf(
        "click to disconnected (loading gone): median %.1f ms (the stop's own 500 ms settle "
        "included; the 2 s grace is spent only on a core that ignores the interrupt)\n",
        median(disconnected));
    std::printf(
        "longest UI-thread stall: connect %.1f ms, disconnect %.1f ms (worst of %d runs; goal: "
        "under 50 ms)\n",
        *std::max_element(connectStalls.begin(), connectStalls.end()),
        *std::max_element(disconnectStalls.begin(), disconnectStalls.end()), kRuns);
    global.signState.set(SignState::signOut());
    return 0;
}
