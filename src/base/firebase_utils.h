#pragma once

#include <QList>
#include <QPair>
#include <QString>

// Analytics events. Desktop builds start no analytics service, so events are dropped here; their
// parameters are still computed by the callers, and the debug category shows them.
class FirebaseUtils {
public:
    using Parameters = QList<QPair<QString, QString>>;
    static void setEvent(const QString& name, const Parameters& parameters);
};
