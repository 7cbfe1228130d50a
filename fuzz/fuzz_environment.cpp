#include "fuzz_target.h"

#include "base/local_storage.h"
#include "config/path_constant.h"
#include "platform/client_manager.h"
#include "platform/linux/linux_client.h"
#include "platform/linux/linux_native_utils.h"
#include "platform/platform_native_utils.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

namespace {

// The platform's answers a configuration document carries, without asking the machine.
class FuzzClient : public LinuxClient {
public:
    QCoro::Task<QString> getDefaultInterfaceName() override { co_return QStringLiteral("eth0"); }
    int getDerirezeBufferSize() override { return 8192; }
};

}  // namespace

std::map<std::string, FuzzFunction>& fuzzTargets() {
    static std::map<std::string, FuzzFunction> targets;
    return targets;
}

bool registerFuzzTarget(const char* name, FuzzFunction function) {
    fuzzTargets()[name] = function;
    return true;
}

void prepareFuzzEnvironment() {
    static bool prepared = false;
    if (std::exchange(prepared, true)) {
        return;
    }
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "nuvro-fuzz";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
    }
    // The user's files go below HOME's configuration folder: a scratch home keeps them there.
    static QTemporaryDir folder;
    qputenv("HOME", folder.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (folder.path() + QStringLiteral("/.config")).toUtf8());
    PathConstant::init(folder.path());
    // As on an installed client, the configuration folder exists before any file in it is read.
    QDir().mkpath(PathConstant::configDirPath());
    LocalStorage::initWithFile(PathConstant::windowsSpFilePath());
    PlatformNativeUtils::platformNativeFunction = std::make_unique<LinuxNativeUtils>();
    ClientManager::client = std::make_unique<FuzzClient>();
}
