#pragma once

#include "network/net_client.h"

// What every API group shares: its prefix (the API base followed by the group path) and the
// session header.
class ApiGroup {
public:
    const QString prefix;

protected:
    explicit ApiGroup(const QString& groupPath);

    QString url(const QString& path) const { return prefix + path; }
    // Options carrying "x-token": the given token, else the current session token.
    static RequestOptions withToken(const std::optional<QString>& token = std::nullopt);
    // The JSON text of a request record.
    template <typename R>
    static QString body(const R& record) {
        return record.toString();
    }
};
