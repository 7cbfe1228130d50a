/*
 * Chooses the screenshot folder and captures a window by its id with the external "import"
 * program.
 */
#include "support/window_shot.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <QWidget>

QString screenshotFolder() {
    return QGuiApplication::platformName() == QLatin1String("xcb")
               ? qEnvironmentVariable("NUVRO_SCREENSHOT_DIR")
               : QString();
}

bool takeWindowShot(const QWidget* window, const QString& folder, const QString& name) {
    QTest::qWait(500);
    // Negative results mean the program didn't start or crashed, so only 0 counts.
    return QProcess::execute("import", {"-window", QString::number(window->winId()),
                                        folder + "/" + name + ".png"}) == 0;
}
