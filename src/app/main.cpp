#include "app/environment_phase.h"
#include "app/launch_arguments.h"
#include "app/my_app_prepare.h"
#include "app/nuvro_app.h"
#include "app/quit_on_signals.h"
#include "app/single_instance.h"
#include "app/system_utils.h"
#include "app/window_front.h"
#include "base/detached_task.h"
#include "base/logger_manager.h"
#include "base/redaction.h"
#include "config/app_config.h"

#include <QApplication>
#include <QDir>
#include <QVBoxLayout>

int main(int argc, char* argv[]) {
    std::vector<char*> arguments = toolkitArguments(argc, argv, Environment().urlScheme);
    int argumentCount = static_cast<int>(arguments.size()) - 1;
    QApplication application(argumentCount, arguments.data());
    const QStringList received = application.arguments().mid(1);
    // Closing the window hides it to the tray; the client ends only through "Exit".
    QApplication::setQuitOnLastWindowClosed(false);
    SingleInstance singleInstance;
    if (!singleInstance.acquire()) {
        // The running client takes the arguments (a URL of our scheme) and comes forward.
        return singleInstance.handOver(received) ? 0 : 1;
    }
    // A signal ends a connection the way "Exit" does, so the desktop's proxy is given back.
    QuitOnSignals quitOnSignals(
        [] { startDetached(SystemUtils::quit(), QStringLiteral("quit on signal")); });

    QString environmentNote;
    const Environment environment = Environment::load(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("environment.json")),
        &environmentNote);

    QWidget window;
    EnvironmentPhase::run(environment, &window);
    if (!environmentNote.isEmpty()) {
        loggerManager().writeOperationLog(environmentNote);
    }

    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new MyAppPrepare([](const QString& locale) { return new NuvroApp(locale); }));
    window.show();

    // A URL of our scheme is only logged; the sign-in callback is answered by the local listener.
    const auto receiveUrls = [](const QStringList& handed) {
        const QString scheme = AppConfig::instance().environment.urlScheme;
        for (const QString& url : SingleInstance::schemeUrls(handed, scheme)) {
            // Whoever launches our scheme chooses the URL: a token in it stays out of the log.
            loggerManager().writeOperationLog(QStringLiteral("Url received: ") + redactedUrl(url) +
                                              QStringLiteral(")"));
        }
    };
    receiveUrls(received);
    QObject::connect(&singleInstance, &SingleInstance::activated, &window,
                     [&window, receiveUrls](const QStringList& handed) {
                         receiveUrls(handed);
                         bringWindowToFront(&window);
                     });

    const int exitCode = application.exec();
    SystemUtils::closeTray();
    return exitCode;
}
