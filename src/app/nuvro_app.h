#pragma once

#include <QWidget>

// The application built by the root view once the preparation phase is done: it carries the
// application-wide settings and hosts the screens.
class NuvroApp : public QWidget {
    Q_OBJECT
public:
    explicit NuvroApp(const QString& locale, QWidget* parent = nullptr);
};
