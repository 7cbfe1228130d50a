#include "ui/pages/main/settings/settings_widget.h"

SettingsWidget::SettingsWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("settings"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
}
