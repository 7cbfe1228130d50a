/*
 * Picks the interface of the IPv4 default route from text laid out like /proc/net/route: among
 * routes that are up and have zero destination and mask, the lowest metric wins. The name is empty
 * when no line qualifies.
 */
#include "platform/linux/linux_route_table.h"

#include "base/file_utils.h"

#include <QStringList>
#include <limits>

namespace {

constexpr uint kRouteUp = 0x1;

// Columns of a route line: Iface Destination Gateway Flags RefCnt Use Metric Mask ...
enum Column { kIface = 0, kDestination = 1, kFlags = 3, kMetric = 6, kMask = 7 };

}  // namespace

QString LinuxRouteTable::defaultInterfaceName(const QString& routeFile) {
    const QStringList lines = FileUtils::readFile(routeFile).split(QLatin1Char('\n'));
    QString best;
    uint bestMetric = std::numeric_limits<uint>::max();
    // The first line names the columns.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split(QLatin1Char('\t'), Qt::SkipEmptyParts);
        // Passes over short lines and the empty text after the last newline, which keeps the
        // column lookups below in range.
        if (fields.size() <= kMask) {
            continue;
        }
        bool flagsOk = false;
        bool metricOk = false;
        // Flags are hexadecimal, the metric decimal; 0003 has the up bit set, 0002 does not.
        const uint flags = fields[kFlags].trimmed().toUInt(&flagsOk, 16);
        const uint metric = fields[kMetric].trimmed().toUInt(&metricOk);
        const bool isDefault = fields[kDestination].trimmed() == QLatin1String("00000000") &&
                               fields[kMask].trimmed() == QLatin1String("00000000");
        // The comparison is strict, so the first of two equal metrics stays.
        if (isDefault && flagsOk && metricOk && (flags & kRouteUp) && metric < bestMetric) {
            best = fields[kIface].trimmed();
            bestMetric = metric;
        }
    }
    return best;
}
