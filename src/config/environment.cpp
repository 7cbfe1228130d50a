/*
 * Builds the settings record from compiled defaults and an optional JSON file. A table pairs each
 * accepted key with a function that checks the JSON type and stores the value through a member
 * pointer; load looks up each member of the file there. Overrides go into a second record, and a
 * failure returns the untouched defaults, so a half-applied file never gets out. The note is
 * written on every return path and must not be null.
 */
#include "config/environment.h"

#include <QFile>
#include <functional>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// One overridable member: its key in environment.json and how to take its value.
struct Override {
    const char* key;
    // Returns false for a value of the wrong JSON type and leaves the record unchanged in that
    // case.
    std::function<bool(Environment&, const Json&)> apply;
};

Override text(const char* key, QString Environment::*member) {
    return {key, [member](Environment& env, const Json& value) {
                if (!value.is_string()) {
                    return false;
                }
                env.*member = QString::fromStdString(value.get<std::string>());
                return true;
            }};
}

Override number(const char* key, int Environment::*member) {
    return {key, [member](Environment& env, const Json& value) {
                // Only JSON integers pass: 500 is taken, while 500.0 and "500" are refused.
                if (!value.is_number_integer()) {
                    return false;
                }
                env.*member = value.get<int>();
                return true;
            }};
}

// Built on the first call and shared afterwards. A member without a row here cannot be set from
// the file; the build flavour, type, is one.
const std::vector<Override>& overrides() {
    static const std::vector<Override> table = {
        text("appName", &Environment::appName),
        text("apiHost", &Environment::apiHost),
        text("wsUrl", &Environment::wsUrl),
        text("signInPageUrl", &Environment::signInPageUrl),
        number("logTapCount", &Environment::logTapCount),
        text("urlScheme", &Environment::urlScheme),
        text("webSiteHost", &Environment::webSiteHost),
        text("downloadHost", &Environment::downloadHost),
        text("supportEmail", &Environment::supportEmail),
        text("legalNotice", &Environment::legalNotice),
        text("smartRouterName", &Environment::smartRouterName),
        number("logoTapIntervalMs", &Environment::logoTapIntervalMs),
        text("aesKey", &Environment::aesKey),
        text("aesIv", &Environment::aesIv),
        text("extraCaCertificate", &Environment::extraCaCertificate),
        number("wsAckOfflineCode", &Environment::wsAckOfflineCode),
        number("wsOfflineCode", &Environment::wsOfflineCode),
        number("wsAckCode", &Environment::wsAckCode),
    };
    return table;
}

}  // namespace

Environment Environment::load(const QString& path, QString* note) {
    Environment defaults;
    QFile file(path);
    if (!file.exists()) {
        *note = QStringLiteral("environment.json not found, using build defaults");
        return defaults;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        *note = QStringLiteral("environment.json unreadable, using build defaults: ") +
                file.errorString();
        return defaults;
    }
    // A syntax error gives a discarded value, which is not an object, so the check below covers it
    // together with arrays and plain values.
    const Json json = Json::parse(file.readAll().toStdString(), nullptr, false);
    if (!json.is_object()) {
        *note = QStringLiteral("environment.json malformed, using build defaults");
        return defaults;
    }
    Environment env;
    for (const auto& item : json.items()) {
        // Named copies, not structured bindings: some compilers cannot capture those.
        const std::string& key = item.key();
        const Json& value = item.value();
        const auto& table = overrides();
        auto it = std::find_if(table.begin(), table.end(),
                               [&key](const Override& o) { return key == o.key; });
        if (it == table.end()) {
            continue;  // keys of newer builds are ignored
        }
        // With {"appName":"X","logTapCount":"9"} the name is already in env when the number is
        // refused; returning defaults drops both.
        if (!it->apply(env, value)) {
            *note = QStringLiteral("environment.json malformed (") + QString::fromStdString(key) +
                    QStringLiteral("), using build defaults");
            return defaults;
        }
    }
    // Sizes are counted in UTF-8 bytes, not characters: 15 ASCII letters and one "é" make 17 bytes
    // and are refused. The check waits until the loop is done, so the key and IV may come in any
    // order, or one of them may keep its default.
    if (env.aesKey.toUtf8().size() != 16 || env.aesIv.toUtf8().size() != 16) {
        *note = QStringLiteral(
            "environment.json malformed (AES key or IV not 16 bytes), using "
            "build defaults");
        return defaults;
    }
    // Success leaves an empty note, so text from an earlier use of the string does not survive.
    note->clear();
    return env;
}
