/*
 * Only logs an event, with its parameters as key=value pairs.
 */
#include "base/firebase_utils.h"

#include <QLoggingCategory>

// Enabled from info level up, so the debug line below appears only when logging rules turn it on.
Q_LOGGING_CATEGORY(lcAnalytics, "nuvro.analytics", QtInfoMsg)

void FirebaseUtils::setEvent(const QString& name, const Parameters& parameters) {
    QStringList pairs;
    for (const auto& [key, value] : parameters) {
        pairs << key + QLatin1Char('=') + value;
    }
    qCDebug(lcAnalytics).noquote() << "dropped event" << name << pairs.join(QLatin1String(", "));
}
