#include "ui/components/close_app.h"

#include <QCoreApplication>

void closeApp() {
    // Leaving the event loop destroys the window without passing through its close handling,
    // which may only hide it.
    QCoreApplication::exit(0);
}
