// The core's process control: the CPU one watch check costs (a scan of the process list), and
// the time from startConnect to the core accepting connections on its proxy port.
#include "base/file_utils.h"
#include "base/local_storage.h"
#include "config/path_constant.h"
#include "engine/connect_utils.h"
#include "platform/linux/linux_native_utils.h"
#include "platform/linux/linux_process_utils.h"

#include <time.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Counts only the CPU time of the calling thread, so sleeping, waiting and the work of other
// threads do not show. A reading of 2 s and 500,000 ns gives 2,000,500 microseconds.
double threadCpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e6 + now.tv_nsec / 1e3;
}

// Each process has a folder in /proc named after its numeric id; the pattern keeps the entries
// that begin with a digit and so drops names such as "sys" and "net".
int processCount() {
    return static_cast<int>(
        QDir("/proc").entryList({"[0-9]*"}, QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// Times many checks as one block and divides, since a single check is short beside the cost of
// reading the clocks. The process count is printed because the scan grows with it.
void benchWatchCheck() {
    constexpr int kChecks = 500;
    QElapsedTimer wall;
    wall.start();
    const double cpuBefore = threadCpuMicroseconds();
    for (int i = 0; i < kChecks; ++i) {
        LinuxProcessUtils::getProcessId();
    }
    const double cpu = (threadCpuMicroseconds() - cpuBefore) / kChecks;
    const double elapsed = wall.nsecsElapsed() / 1e3 / kChecks;
    // The share of a core relates one check to the 2,000,000 microseconds between two checks: 500
    // us of CPU would be 0.025%.
    std::printf(
        "watch check: %.1f us CPU, %.1f us wall per check over %d processes "
        "(%d checks); one check every 2 s costs %.4f%% of one core\n",
        cpu, elapsed, processCount(), kChecks, cpu / 2e6 * 100);
}

// Port 0 lets the system choose an unused port. The listener closes when the function returns,
// which leaves the port open for the core to bind.
quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Waits at most 50 ms for an answer; the socket closes on return, so no probe connection lingers.
bool accepts(quint16 port) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(50);
}

// One start in the installation the paths point at; -1 when the port never opened.
double startUntilAccepting(LinuxNativeUtils& front, bool proxyMode) {
    const quint16 port = freePort();
    FileUtils::writeFile(QStringLiteral("{\"mixed-port\":%1,\"tun\":{\"enable\":false}}").arg(port),
                         PathConstant::configFilePath());
    // The system proxy takes the port of the configuration the file was written from.
    PickUpPointConfigResponseData config;
    config.mixedPort = port;
    ConnectUtils::cachedConfig = config;
    // The mode is stored before startConnect, so the start already finds the setting that this run
    // measures.
    LocalStorage::setBool(StorageKeys::isUseProxy, proxyMode);
    QElapsedTimer clock;
    clock.start();
    // Stays at -1 both when startConnect reports failure and when ten seconds pass without a
    // connection.
    double elapsed = -1;
    if (QCoro::waitFor(front.startConnect())) {
        // The clock began before startConnect, so its own duration counts towards the result and
        // towards the ten-second limit alike.
        while (clock.elapsed() < 10000) {
            if (accepts(port)) {
                elapsed = clock.nsecsElapsed() / 1e6;
                break;
            }
            QThread::usleep(200);
        }
    }
    // Reached after a failed start too, so each run closes its connection before the next one
    // begins.
    QCoro::waitFor(front.closeConnect());
    return elapsed;
}

// Stops at the first failed start, so the statistics are printed only from a full set of seven.
// After sorting, the best is at the front, the worst at the back and the median at index 3.
bool benchStart(bool proxyMode) {
    constexpr int kRuns = 7;
    LinuxNativeUtils front;
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        const double ms = startUntilAccepting(front, proxyMode);
        if (ms < 0) {
            std::printf("core start: the core never accepted connections\n");
            return false;
        }
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    std::printf(
        "startConnect to accepting (%s): median %.1f ms, best %.1f ms, worst %.1f ms "
        "(%d runs)\n",
        proxyMode ? "proxy mode, system proxy set" : "without system proxy", times[kRuns / 2],
        times.front(), times.back(), kRuns);
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Everything the front touches stays in a scratch folder: the installation, the settings,
    // and the desktop proxy (GSettings in a key file there).
    QTemporaryDir scratch;
    // The environment is set before the application object and before any settings are touched,
    // because libraries may read these variables once and keep what they found.
    qputenv("HOME", scratch.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", scratch.filePath(".config").toUtf8());
    qputenv("XDG_DATA_HOME", scratch.filePath(".local/share").toUtf8());
    qputenv("GSETTINGS_BACKEND", "keyfile");
    QCoreApplication app(argc, argv);
    PathConstant::init(scratch.filePath("install"));
    QDir().mkpath(PathConstant::configDirPath());
    if (!QFile::copy(QCoreApplication::applicationDirPath() +
                         QStringLiteral("/../bin/data/app/assets/.config/nuvro/") +
                         PathConstant::coreExecutableName(),
                     PathConstant::windowsExeFilePath())) {
        std::printf("core start: no reference core in the build\n");
        return 1;
    }
    LocalStorage::initWithFile(PathConstant::windowsSpFilePath());

    benchWatchCheck();
    // The first failure short-circuits: without a working plain start, the proxy-mode round is not
    // tried.
    const bool started = benchStart(false) && benchStart(true);
    return started ? 0 : 1;
}
