// Start-up time of the client: from process start to the "show main view" record.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double startOnce() {
    QTemporaryDir dir;
    QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/nuvro"),
                dir.filePath("nuvro"));
    const QString log = dir.filePath("data/app/assets/.config/nuvro/operation.txt");
    QProcess client;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // The client registers its URL scheme and desktop launcher: keep them in the scratch home.
    env.insert("HOME", dir.path());
    env.insert("XDG_CONFIG_HOME", dir.filePath(".config"));
    env.insert("XDG_DATA_HOME", dir.filePath(".local/share"));
    env.insert("GSETTINGS_BACKEND", "keyfile");
    // A runtime folder of its own, so that a client the developer runs is not the one reached.
    QDir().mkpath(dir.filePath("runtime"));
    QFile::setPermissions(dir.filePath("runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert("XDG_RUNTIME_DIR", dir.filePath("runtime"));
    env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + dir.filePath("no-session-bus"));
    client.setProcessEnvironment(env);
    client.setStandardOutputFile(QProcess::nullDevice());
    client.setStandardErrorFile(QProcess::nullDevice());

    QElapsedTimer timer;
    timer.start();
    client.start(dir.filePath("nuvro"));
    double elapsed = -1;
    while (timer.elapsed() < 30000) {
        QFile file(log);
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains("show main view")) {
            elapsed = timer.nsecsElapsed() / 1e6;
            break;
        }
        QThread::usleep(500);
    }
    client.terminate();
    client.waitForFinished(10000);
    return elapsed;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    constexpr int kRuns = 7;
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        const double ms = startOnce();
        if (ms < 0) {
            std::printf("start-up: the client did not reach the main view\n");
            return 1;
        }
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    std::printf("start-up to main view: median %.1f ms, best %.1f ms, worst %.1f ms (%d runs)\n",
                times[kRuns / 2], times.front(), times.back(), kRuns);
    return 0;
}
