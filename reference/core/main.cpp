// The reference core: reads the configuration the client wrote below "USERPROFILE", serves the
// mixed proxy port and, in TUN mode, the "nuvro0" adapter, until it is interrupted.
#include "core_config.h"
#include "core_environment.h"
#include "core_log.h"
#include "mixed_proxy.h"
#include "stop_signal.h"
#include "test_switches.h"
#include "tun_device.h"

#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>
#include <chrono>
#include <cstdlib>
#include <iostream>

namespace {

// Also returned when USERPROFILE is unset or the password key is rejected, not just for a bad
// config.yaml.
constexpr int kExitConfiguration = 2;
constexpr int kExitProxyPort = 3;
constexpr int kExitTunAdapter = 4;

constexpr const char* kAdapterName = "nuvro0";
constexpr std::size_t kPasswordKeyLength = 16;

// The client hands over whether proxy passwords are encrypted and the key to read them with.
bool checkPasswordKey(CoreLog& log) {
    // An unset variable compares unequal to "TRUE", and so does "true" in lower case. Both count
    // as not encrypted, and the key is then not looked at.
    const bool encrypted = environmentText("BRIMSEL_ENCRYPT_PWD") == "TRUE";
    if (!encrypted) {
        log.info("proxy passwords arrive in the clear");
        return true;
    }
    const auto key = environmentText("BRIMSEL_ENCRYPT_PWD_KEY");
    if (!key || key->size() != kPasswordKeyLength) {
        log.error(
            "configuration rejected: BRIMSEL_ENCRYPT_PWD is TRUE but "
            "BRIMSEL_ENCRYPT_PWD_KEY is not a 16-character key");
        return false;
    }
    log.info("proxy passwords arrive encrypted with a 16-character key");
    return true;
}

}  // namespace

int main() {
    const TestSwitches switches = TestSwitches::fromEnvironment();
    const auto profile = environmentPath("USERPROFILE");
    if (!profile) {
        std::cerr << "nuvro core: USERPROFILE is not set, so there is no configuration to read\n";
        return kExitConfiguration;
    }
    const std::filesystem::path configDir = *profile / ".config" / "nuvro";

    CoreLog log;
    std::string error;
    // A log that cannot be opened does not stop the core: the reason goes out as a warning and the
    // start continues.
    if (!log.open(configDir / "logs" / "nuvro.log", &error)) {
        log.warning(error);
    }
    log.info("core starting (pid " + std::to_string(currentProcessId()) +
             "), configuration folder " + pathText(configDir));
    // Checked before the key and config.yaml are read, so this exit code comes back whatever state
    // those two are in.
    if (switches.exitCode) {
        log.info("test switch: exiting at once with code " + std::to_string(*switches.exitCode));
        return *switches.exitCode;
    }
    if (!checkPasswordKey(log)) {
        return kExitConfiguration;
    }
    const auto config = CoreConfig::load(configDir / "config.yaml", &error);
    if (!config) {
        log.error("configuration rejected: " + error);
        return kExitConfiguration;
    }
    log.info("configuration loaded: " + config->summary());
    // Applied only after the summary is written, so the lines up to here go out at the log's
    // default info level whatever the configuration asks for.
    log.setLevel(config->logLevel);

    // Locals are destroyed in reverse order. The context is therefore declared after the log and
    // before the proxy, the adapter, the stop signal and the timer: it outlives those that use it,
    // and the log outlives them all.
    asio::io_context io;
    MixedProxy proxy(io, log);
    if (config->mixedPort) {
        if (!proxy.listen(static_cast<std::uint16_t>(*config->mixedPort), &error)) {
            log.error(error);
            return kExitProxyPort;
        }
        log.info("mixed proxy (HTTP and SOCKS5) listening on 127.0.0.1:" +
                 std::to_string(proxy.port()));
    }
    TunDevice tun(io, log);
    if (config->tunEnabled) {
        if (!tun.open(kAdapterName, &error)) {
            log.error("TUN mode failed: " + error);
            return kExitTunAdapter;
        }
        log.info(std::string("TUN adapter ") + kAdapterName + " is up");
    }

    // Runs inside io.run(). The adapter is closed before io.stop(), which makes run() return
    // without waiting for proxy connections still under way.
    const StopSignal stopSignal(io, switches.ignoreInterrupt, [&](const std::string& reason) {
        log.info("received " + reason + ", stopping");
        proxy.stop();
        tun.close();
        io.stop();
    });
    if (switches.ignoreInterrupt) {
        log.info("test switch: ignoring the console interrupt");
    }
    asio::steady_timer crashTimer(io);
    if (switches.crashAfterMs) {
        crashTimer.expires_after(std::chrono::milliseconds(*switches.crashAfterMs));
        // A cancelled wait also calls this handler, with an error set, and must not abort.
        // std::abort() skips the destructors, so the process ends as in a real crash.
        crashTimer.async_wait([&log](const std::error_code& timerError) {
            if (!timerError) {
                log.info("test switch: crashing now");
                std::abort();
            }
        });
    }

    log.info("core running");
    // The accept loop, the proxy sessions, the adapter's reads and the stop handler all run here
    // on the main thread, one handler at a time, which is why they share state without locks.
    io.run();
    log.info("core stopped");
    return 0;
}
