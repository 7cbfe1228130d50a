#pragma once

#include <QObject>

// Ends the event loop cleanly on SIGINT and SIGTERM, so that a service manager or a terminal
// stops the client the same way as closing it does.
class QuitOnSignals : public QObject {
    Q_OBJECT
public:
    explicit QuitOnSignals(QObject* parent = nullptr);
};
