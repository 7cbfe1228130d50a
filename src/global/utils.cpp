/*
 * Applies the native side's reports to the shared connection state, and compares dotted version
 * names. The comparison splits both texts, strips leading zeros from each part, compares the parts
 * both have, and then looks at what the longer one has left.
 */
#include "global/utils.h"

#include "global/global_state.h"

#include <QStringList>
#include <algorithm>
#include <vector>

void Utils::callVpnConnected() {
    GlobalState::instance().connectState.set(ConnectState::connected);
}

void Utils::callProxyCoreStarted() {
    GlobalState& state = GlobalState::instance();
    // After a sign-out the state is unConnected, so a late report from the abandoned start changes
    // nothing.
    if (state.isConnecting() || state.isReloadConnect()) {
        state.connectState.set(ConnectState::connected);
    }
}

void Utils::callVpnDisconnect() {
    GlobalState& state = GlobalState::instance();
    if (state.isUnConnected() || state.isReloadConnect()) {
        return;
    }
    state.connectState.set(ConnectState::unConnected);
}

namespace {

// The part as a number without leading zeros, so that numbers of any length compare by length
// first and then digit by digit; empty when it is not a decimal number.
std::optional<QString> decimalPart(const QString& part) {
    if (part.isEmpty()) {
        return std::nullopt;
    }
    for (const QChar c : part) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return std::nullopt;
        }
    }
    qsizetype start = 0;
    // Stops before the last digit, so "007" becomes "7" while "000" keeps one "0".
    while (start < part.size() - 1 && part[start] == QLatin1Char('0')) {
        ++start;
    }
    return part.mid(start);
}

int compareNumbers(const QString& a, const QString& b) {
    // With leading zeros gone the longer number is the larger: "10" beats "9", which a plain text
    // comparison would order the other way.
    if (a.size() != b.size()) {
        return a.size() > b.size() ? 1 : -1;
    }
    const int order = a.compare(b);
    return order > 0 ? 1 : order < 0 ? -1 : 0;
}

}  // namespace

std::optional<int> Utils::compareVersion(const QString& a, const QString& b) {
    // Equal texts return before any part is checked, so two identical names give 0 even when they
    // are not decimal.
    if (a == b) {
        return 0;
    }
    std::vector<QString> left;
    std::vector<QString> right;
    for (const auto& [text, parts] : {std::pair{&a, &left}, std::pair{&b, &right}}) {
        for (const QString& part : text->split(QLatin1Char('.'))) {
            // An empty part, as in "1..2" or an empty text, is not a number either and makes the
            // whole comparison empty.
            const std::optional<QString> number = decimalPart(part);
            if (!number) {
                return std::nullopt;
            }
            parts->push_back(*number);
        }
    }
    const std::size_t shared = std::min(left.size(), right.size());
    for (std::size_t i = 0; i < shared; ++i) {
        if (const int order = compareNumbers(left[i], right[i]); order != 0) {
            return order;
        }
    }
    // Beyond the shared parts only a part above zero makes a difference: 1.2 equals 1.2.0.
    const auto anyAboveZero = [shared](const std::vector<QString>& parts) {
        return std::any_of(parts.begin() + static_cast<std::ptrdiff_t>(shared), parts.end(),
                           [](const QString& part) { return part != QLatin1String("0"); });
    };
    if (anyAboveZero(left)) {
        return 1;
    }
    if (anyAboveZero(right)) {
        return -1;
    }
    return 0;
}
