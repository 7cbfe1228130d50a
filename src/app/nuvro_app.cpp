#include "app/nuvro_app.h"

#include <QLocale>

NuvroApp::NuvroApp(const QString& locale, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("application"));
    setLocale(QLocale(locale));
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(0xF5, 0xF5, 0xF5));
    setPalette(background);
}
