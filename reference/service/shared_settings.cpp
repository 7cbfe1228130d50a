/*
 * Reads the settings shared with the client out of the store and turns a client's environment file
 * into a merge patch for them. cipherKeys() and urlScheme() look into the live document at each
 * call, so a patched value counts from the next call on. fromClientEnvironment() touches no store;
 * its result has the shape that ServiceStore::setOverrides() takes.
 */
#include "shared_settings.h"

#include <QFile>

namespace SharedSettings {

namespace {

QByteArray sharedText(const ServiceStore& store, const char* key) {
    // A missing section or member gives empty bytes instead of an error.
    return textMember(store.doc().value("shared", Json::object()), key)
        .value_or(QString())
        .toUtf8();
}

}  // namespace

CipherKeys cipherKeys(const ServiceStore& store) {
    return {sharedText(store, "aesKey"), sharedText(store, "aesIv")};
}

QString urlScheme(const ServiceStore& store) {
    return QString::fromUtf8(sharedText(store, "urlScheme"));
}

std::optional<Json> fromClientEnvironment(const QString& path, QString* note) {
    QFile file(path);
    if (!file.exists()) {
        return std::nullopt;  // a client without one runs on its build's values, as the fixture
    }
    if (!file.open(QIODevice::ReadOnly)) {
        *note = QStringLiteral("%1 cannot be read; the fixture's shared settings stay").arg(path);
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    const Json environment = Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (!environment.is_object()) {
        *note =
            QStringLiteral("%1 is not a JSON object; the fixture's shared settings stay").arg(path);
        return std::nullopt;
    }
    // Member of environment.json, section of the fixture, member there, whether it is text.
    struct Shared {
        const char* member;
        const char* section;
        const char* key;
        bool text;
    };
    static constexpr Shared sharedMembers[] = {
        {"aesKey", "shared", "aesKey", true},
        {"aesIv", "shared", "aesIv", true},
        {"urlScheme", "shared", "urlScheme", true},
        {"wsAckOfflineCode", "websocket", "ackOfflineCode", false},
        {"wsOfflineCode", "websocket", "offlineCode", false},
        {"wsAckCode", "websocket", "ackCode", false},
    };
    // For example {"aesKey": "k", "wsAckCode": 7} becomes {"shared": {"aesKey": "k"}, "websocket":
    // {"ackCode": 7}}. A file with none of the members gives an empty patch, which changes
    // nothing.
    Json patch = Json::object();
    for (const Shared& shared : sharedMembers) {
        const auto it = environment.find(shared.member);
        if (it == environment.end()) {
            continue;
        }
        // A null fails here too, as does a code written as 7.0. One bad member drops the whole
        // patch, even the members already copied.
        if (shared.text ? !it->is_string() : !it->is_number_integer()) {
            // The client keeps its defaults as a whole in this case, so the service does too.
            *note = QStringLiteral(
                        "%1: \"%2\" has the wrong type; the fixture's shared settings "
                        "stay")
                        .arg(path, QLatin1String(shared.member));
            return std::nullopt;
        }
        patch[shared.section][shared.key] = *it;
    }
    return patch;
}

}  // namespace SharedSettings
