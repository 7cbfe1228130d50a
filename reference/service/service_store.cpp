/*
 * Holds the service's state as one JSON document and handles its passwords and tokens. Loading
 * parses the fixture, merges the overrides, normalises the result and keeps it twice: fixture_ as
 * the point to return to and doc_ as the live copy. A later patch runs through the same
 * normalisation, so after either one the sections have the right type and the accounts hold hashes
 * instead of passwords. setHosts() and setOverrides() have to come before load(), and load()
 * before anything reads the document.
 */
#include "service_store.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <QFile>

namespace {

constexpr int pbkdf2Iterations = 20000;

void replaceHosts(Json& value, const std::string& apiHost, const std::string& downloadHost) {
    if (value.is_string()) {
        std::string text = value.get<std::string>();
        for (const auto& [placeholder, host] :
             {std::pair<std::string, std::string>{"{apiHost}", apiHost},
              {"{downloadHost}", downloadHost}}) {
            // The search resumes after the inserted host, so a host that itself contained the
            // placeholder could not make this loop endless.
            for (std::size_t at = text.find(placeholder); at != std::string::npos;
                 at = text.find(placeholder, at + host.size())) {
                text.replace(at, placeholder.size(), host);
            }
        }
        value = text;
    } else if (value.is_structured()) {
        for (Json& element : value) {
            replaceHosts(element, apiHost, downloadHost);
        }
    }
}

QByteArray derive(const QByteArray& password, const QByteArray& salt, int iterations) {
    QByteArray out(32, Qt::Uninitialized);
    PKCS5_PBKDF2_HMAC(password.constData(), static_cast<int>(password.size()),
                      reinterpret_cast<const unsigned char*>(salt.constData()),
                      static_cast<int>(salt.size()), iterations, EVP_sha256(), 32,
                      reinterpret_cast<unsigned char*>(out.data()));
    return out;
}

}  // namespace

void ServiceStore::setHosts(const QString& apiHost, const QString& downloadHost) {
    apiHost_ = apiHost;
    downloadHost_ = downloadHost;
}

bool ServiceStore::load(const QString& fixturePath, QString* error) {
    QFile file(fixturePath);
    if (!file.open(QIODevice::ReadOnly)) {
        *error =
            QStringLiteral("cannot read the fixture %1: %2").arg(fixturePath, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    Json parsed = Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (!parsed.is_object()) {
        *error = QStringLiteral("the fixture %1 is not a JSON object").arg(fixturePath);
        return false;
    }
    // Merged before normalising, so placeholders and passwords in the overrides are treated like
    // the fixture's own.
    parsed.merge_patch(overrides_);
    normalise(parsed);
    fixture_ = std::move(parsed);
    reset();
    return true;
}

void ServiceStore::reset() {
    doc_ = fixture_;
}

bool ServiceStore::patch(const Json& mergePatch, QString* error) {
    if (!mergePatch.is_object()) {
        *error = QStringLiteral("a state change is a JSON object (a merge patch)");
        return false;
    }
    // Works on a copy, so doc_ changes in one step, after the merge and the normalising are done.
    Json changed = doc_;
    changed.merge_patch(mergePatch);
    normalise(changed);
    doc_ = std::move(changed);
    return true;
}

void ServiceStore::normalise(Json& state) const {
    replaceHosts(state, apiHost_.toStdString(), downloadHost_.toStdString());
    // A missing section reads as null here and is created empty, as is one that a patch removed
    // with null or set to another type.
    for (const char* key : {"settings", "accounts", "devices", "sessions", "baseTokens",
                            "favorites", "companies", "groups", "configs", "rules", "versions",
                            "tickets", "counters", "locations", "shared", "websocket"}) {
        if (!state[key].is_object()) {
            state[key] = Json::object();
        }
    }
    for (const char* key : {"emailCodes", "signIns", "feedback", "diagLogs", "blockedCountries"}) {
        if (!state[key].is_array()) {
            state[key] = Json::array();
        }
    }
    for (auto& [email, account] : state["accounts"].items()) {
        if (!account.is_object()) {
            account = Json::object();
        }
        // A plain password is only an input: it becomes passwordHash and is then erased. A text
        // such as "abc" gives a hash, while "" or a number gives a null hash, which marks an
        // account without a password.
        if (const auto it = account.find("password"); it != account.end()) {
            if (it->is_string() && !it->get<std::string>().empty()) {
                account["passwordHash"] =
                    hashPassword(QString::fromStdString(it->get<std::string>())).toStdString();
            } else {
                account["passwordHash"] = nullptr;
            }
            account.erase("password");
        }
        // Recomputed from the hash on each pass, so a value patched in for pwdIsNull does not
        // last.
        account["pwdIsNull"] = !account.value("passwordHash", Json()).is_string();
    }
}

qint64 ServiceStore::setting(const char* key, qint64 fallback) const {
    const Json& value = doc_["settings"].value(key, Json());
    return value.is_number_integer() ? value.get<qint64>() : fallback;
}

qint64 ServiceStore::nextNumber(const char* name, qint64 first) {
    Json& counter = doc_["counters"][name];
    // With `first` 100 and no counter yet, the calls return 100, 101, 102. The counter lives in
    // doc_, so reset() takes it back to the fixture's value.
    const qint64 next = counter.is_number_integer() ? counter.get<qint64>() + 1 : first;
    counter = next;
    return next;
}

QString ServiceStore::hashPassword(const QString& password) {
    QByteArray salt(16, Qt::Uninitialized);
    RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), static_cast<int>(salt.size()));
    const QByteArray hash = derive(password.toUtf8(), salt, pbkdf2Iterations);
    // Four fields split by '$': the scheme, the iterations, the salt as 32 hex digits and the hash
    // as 64. verifyPassword() takes the iterations from this text, so hashes made with another
    // count still verify.
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(pbkdf2Iterations)
        .arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(hash.toHex()));
}

bool ServiceStore::verifyPassword(const Json& storedHash, const QString& password) {
    if (!storedHash.is_string()) {
        return false;
    }
    const QStringList parts = QString::fromStdString(storedHash.get<std::string>()).split('$');
    if (parts.size() != 4 || parts[0] != QLatin1String("pbkdf2-sha256")) {
        return false;
    }
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromHex(parts[3].toLatin1());
    // The comparison below reads 32 bytes from both buffers, so a hash of another length must be
    // refused first.
    if (!ok || iterations <= 0 || expected.size() != 32) {
        return false;
    }
    const QByteArray actual = derive(password.toUtf8(), salt, iterations);
    return CRYPTO_memcmp(actual.constData(), expected.constData(), 32) == 0;
}

QString ServiceStore::newToken() {
    QByteArray bytes(24, Qt::Uninitialized);
    RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    // 24 bytes make exactly 32 Base64 characters, and the URL alphabet lets the token stand in a
    // query unescaped.
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}
