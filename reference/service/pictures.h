#pragma once

#include <QByteArray>
#include <QString>

// The PNG pictures the download host serves, drawn on demand.
namespace Pictures {
// The flag of a country (two-letter code, lower case); a neutral flag with the code for
// countries without a drawing.
QByteArray flag(const QString& countryCode);
// A picture of a help topic ("accelerate1", "chooseline2" ...); empty for unknown names.
QByteArray helpTopic(const QString& name);
}  // namespace Pictures
