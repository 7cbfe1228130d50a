#pragma once

#include "service_json.h"

#include <QString>

// The service's whole state as one JSON document, seeded from the fixture file: accounts,
// devices, sessions, favourites, locations, configurations, rules, versions, tickets, e-mailed
// codes and the rest. Tests read it and change it through the control API (a JSON merge patch),
// so everything a test may want to set lives here under a stable key.
//
// Passwords of the fixture are replaced by salted hashes when they are loaded or patched in; the
// texts "{apiHost}" and "{downloadHost}" in any string become the addresses of this run.
class ServiceStore {
public:
    void setHosts(const QString& apiHost, const QString& downloadHost);
    // A merge patch applied to the fixture as it is loaded (the settings shared with a client
    // built with other values, see SharedSettings).
    void setOverrides(const Json& mergePatch) { overrides_ = mergePatch; }

    bool load(const QString& fixturePath, QString* error);
    // Back to the fixture as loaded.
    void reset();
    // Applies a JSON merge patch (RFC 7386) to the state.
    bool patch(const Json& mergePatch, QString* error);

    Json& doc() { return doc_; }
    const Json& doc() const { return doc_; }
    // A member of "settings" as an integer, `fallback` when it is missing.
    qint64 setting(const char* key, qint64 fallback) const;
    // The next number of the counter `name` (device numbers, ticket numbers ...).
    qint64 nextNumber(const char* name, qint64 first);

    static QString hashPassword(const QString& password);
    static bool verifyPassword(const Json& storedHash, const QString& password);
    // A fresh random token text.
    static QString newToken();

private:
    void normalise(Json& state) const;

    QString apiHost_;
    QString downloadHost_;
    Json overrides_ = Json::object();
    Json fixture_;
    Json doc_;
};
