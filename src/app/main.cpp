#include "app/my_app_prepare.h"
#include "app/nuvro_app.h"
#include "app/quit_on_signals.h"
#include "base/logger_manager.h"
#include "config/app_config.h"

#include <QApplication>
#include <QDir>
#include <QVBoxLayout>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QuitOnSignals quitOnSignals;

    QString environmentNote;
    const Environment environment = Environment::load(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("environment.json")),
        &environmentNote);

    QWidget window;
    AppConfig::instance().init(environment, &window);
    if (!environmentNote.isEmpty()) {
        loggerManager().writeOperationLog(environmentNote);
    }

    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new MyAppPrepare([](const QString& locale) { return new NuvroApp(locale); }));
    window.show();

    return application.exec();
}
