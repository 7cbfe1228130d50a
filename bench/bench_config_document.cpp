// Building and writing the core's configuration for 1,000 proxies and 20,000 rules, beside
// serialising the same finished document alone (goal: within twice that time).
#include "account/user_utils.h"
#include "base/local_storage.h"
#include "config/path_constant.h"
#include "engine/connect_utils.h"
#include "platform/client_manager.h"
#include "platform/linux/linux_client.h"
#include "platform/linux/linux_native_utils.h"
#include "platform/platform_native_utils.h"

#include <qcoro/qcorotask.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The sizes feed both the generators and the printed summary, so changing one here keeps the two
// in step.
constexpr int kProxies = 1000;
constexpr int kRules = 20000;
// An odd count gives the median a true middle: with 15 runs it is the eighth smallest time.
constexpr int kRuns = 15;

// Assembles the service's answer as JSON and passes it through fromJson, so the benchmark starts
// from the struct the real parser yields. The entries differ only in their number, their level and
// the default flag.
PickUpPointConfigResponseData serviceConfig() {
    Json proxies = Json::array();
    for (int i = 0; i < kProxies; ++i) {
        const std::string n = std::to_string(i);
        // A braced list becomes an object when every entry is a pair that starts with a string, as
        // here and in "smux"; the two bare strings of "alpn" stay an array. The level cycles
        // through 0 to 3, so proxy 6 gets level 2, and only proxy 0 is the default.
        proxies.push_back({{"name", "edge-" + n},
                           {"server", "edge-" + n + ".example.net"},
                           {"sni", "edge-" + n + ".example.net"},
                           {"udp", true},
                           {"router-id", "router-" + n},
                           {"source", "source-" + n},
                           {"port", "443"},
                           {"pingPort", "8443"},
                           {"type", "brimsel"},
                           {"skip-cert-verify", false},
                           {"smux", {{"enable", true}, {"concurrency", 8}, {"idle-timeout", 60}}},
                           {"alpn", {"h2", "http/1.1"}},
                           {"router-level", i % 4},
                           {"is-default", i == 0}});
    }
    return PickUpPointConfigResponseData::fromJson({{"proxies", proxies},
                                                    {"tun",
                                                     {{"enable", true},
                                                      {"auto-detect-interface", true},
                                                      {"dns-hijack", true},
                                                      {"auto-route", true}}},
                                                    {"mode", "rule"},
                                                    {"dns",
                                                     {{"default-nameserver", {"1.1.1.1"}},
                                                      {"enhanced-mode", "fake-ip"},
                                                      {"listen", "198.18.0.2:53"},
                                                      {"enable", true},
                                                      {"nameserver", {"https://1.1.1.1/dns-query"}},
                                                      {"fake-ip-range", "198.18.0.1/16"}}},
                                                    {"mixed-port", 17890},
                                                    {"log-level", "info"},
                                                    {"external-controller", "127.0.0.1:19090"},
                                                    {"socks-port", 17891}});
}

// Fills the default list to exactly kRules entries. The single company rule comes on top of that,
// so the two lists hold 20,001 rules together, while the summary prints 20,000.
GroupRuleResponseData serviceRules() {
    std::vector<QString> defaultRule;
    // Two places are left for the GEOIP and MATCH entries added after the loop: 19,998 generated
    // rules, site-0 to site-19997, plus 2 make 20,000.
    for (int i = 0; i < kRules - 2; ++i) {
        defaultRule.push_back(QStringLiteral("DOMAIN-SUFFIX,site-%1.example,DIRECT").arg(i));
    }
    defaultRule.push_back(QStringLiteral("GEOIP,CN,DIRECT"));
    defaultRule.push_back(QStringLiteral("MATCH,smart"));
    GroupRuleResponseData rules;
    rules.defaultRule = defaultRule;
    rules.companyRule = std::vector<QString>{QStringLiteral("DOMAIN,intranet.example,DIRECT")};
    return rules;
}

// Takes its own copy, so sorting leaves the caller's list in run order. The list must not be
// empty, since the middle element is read without a check; for an even count it would be the upper
// of the two middle values.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char* argv[]) {
    // The application object has to exist before QCoro::waitFor, which runs an event loop until
    // the coroutine ends.
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // The paths point into the temporary folder before anything is stored, and the folder is
    // removed when main returns, so the installation of the person running this is not written to.
    PathConstant::init(dir.path());
    LocalStorage::initWithFile(dir.filePath("config_sp.json"));
    // These two are process-wide slots, as are the user and the cached answers below; all of them
    // are filled before the first handleConfig call.
    PlatformNativeUtils::platformNativeFunction = std::make_unique<LinuxNativeUtils>();
    ClientManager::client = std::make_unique<LinuxClient>();
    UserInfoResponseData user;
    user.token = QStringLiteral("bench-token");
    user.routerName = QStringLiteral("bench-router");
    UserUtils::userModule().set(user);
    // Both answers are made once, ahead of the loop, so the cost of generating proxies and rules
    // stays out of the measured time.
    ConnectUtils::cachedConfig = serviceConfig();
    ConnectUtils::cachedRules = serviceRules();

    std::vector<double> buildMs;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        // The time covers the whole coroutine, including any turns of the event loop it waits for.
        // A false result ends the benchmark, because a run without a document would distort the
        // median.
        if (!QCoro::waitFor(ConnectUtils::handleConfig())) {
            std::fprintf(stderr, "the document was not written\n");
            return 1;
        }
        // Nanoseconds become fractional milliseconds: 2,500,000 ns is stored as 2.5.
        buildMs.push_back(timer.nsecsElapsed() / 1e6);
    }

    // Each successful run ends with a written document; the one read here is what the last run
    // left behind.
    QFile written(PathConstant::configFilePath());
    written.open(QIODevice::ReadOnly);
    const QByteArray text = written.readAll();
    // Parsing happens once and untimed, so the second loop measures dump() and nothing else.
    const Json document = Json::parse(text.toStdString());
    std::vector<double> serialiseMs;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        const std::string again = document.dump();
        serialiseMs.push_back(timer.nsecsElapsed() / 1e6);
        // Comparing lengths checks that dump() produces as much text as the client wrote; with
        // different indentation, for instance, the two times would not describe the same work.
        // Only the byte counts are compared, not the contents.
        if (again.size() != static_cast<std::size_t>(text.size())) {
            std::fprintf(stderr, "the document does not serialise to the written text\n");
            return 1;
        }
    }

    const double build = median(buildMs);
    const double serialise = median(serialiseMs);
    std::printf("configuration document (%d proxies, %d rules, %.1f MB): build and write %.2f ms\n",
                kProxies, kRules, text.size() / 1e6, build);
    std::printf("serialising the finished document alone: %.2f ms (build and write is %.2fx)\n",
                serialise, build / serialise);
    return 0;
}
