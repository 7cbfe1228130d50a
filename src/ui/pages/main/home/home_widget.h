#pragma once

#include <QWidget>

// The home tab.
class HomeWidget : public QWidget {
    Q_OBJECT
public:
    explicit HomeWidget(QWidget* parent = nullptr);
};
