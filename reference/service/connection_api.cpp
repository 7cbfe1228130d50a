/*
 * Answers a client's requests for what it needs before and during a connection, reading from the
 * store's shared JSON document. Every handler except ipInfo first authorises the session, and the
 * uuid or e-mail found there selects the user's own data. Favourites are kept per uuid:
 * addFavorite and removeFavorite change them in place, and locations marks its records from them.
 * Configurations and rules are both chosen through forCountry, while version takes its archive
 * details from the download host, which makes the archive if needed.
 */
#include "connection_api.h"

#include "answer_records.h"
#include "request_fields.h"
#include "service_cipher.h"
#include "shared_settings.h"

#include <set>

namespace {

const QString base = QStringLiteral("/brimsel/api");

// Trimming and upper-casing make " de" find the table entry "DE". The tables must therefore use
// upper-case country keys, apart from "default".
QString countryOf(const HttpRequestData& request) {
    return request.queryValue(QStringLiteral("country")).trimmed().toUpper();
}

}  // namespace

void ConnectionApi::addRoutes(Router& router) {
    // This route stands outside the common base path, and its handler asks for no session.
    router.add("GET", QStringLiteral("/getIpInfo"),
               [this](const HttpRequestData& r) { return ipInfo(r); });
    router.add("GET", base + "/clientUser/regionalRestrict/check",
               [this](const HttpRequestData& r) { return regionCheck(r); });
    router.add("GET", base + "/dropOffPoint/getV2",
               [this](const HttpRequestData& r) { return locations(r); });
    router.add("GET", base + "/clientUser/collections",
               [this](const HttpRequestData& r) { return favorites(r); });
    router.add("POST", base + "/clientUser/collection",
               [this](const HttpRequestData& r) { return addFavorite(r); });
    router.add("DELETE", base + "/clientUser/collection",
               [this](const HttpRequestData& r) { return removeFavorite(r); });
    router.add("GET", base + "/pickUpPoint/config",
               [this](const HttpRequestData& r) { return config(r); });
    router.add("GET", base + "/groupRule/get",
               [this](const HttpRequestData& r) { return rules(r); });
    router.add("GET", base + "/client/version/query",
               [this](const HttpRequestData& r) { return version(r); });
}

QByteArray ConnectionApi::locationKey(const QString& uuid) const {
    // The digits are used as text and not decoded, so the 16 characters give a key of 16 bytes.
    // Because the uuid is part of the digest, each user's answer needs its own key.
    return ServiceCipher::md5Hex(SharedSettings::cipherKeys(store_).key + uuid.toUtf8())
        .left(16)
        .toUtf8();
}

HttpReply ConnectionApi::ipInfo(const HttpRequestData&) {
    // The record itself, without the envelope.
    return HttpReply::json(200, AnswerRecords::ipInfo(store_.doc()["ipInfo"]));
}

HttpReply ConnectionApi::regionCheck(const HttpRequestData& request) {
    // Either names the session or returns the error answer from this handler at once. The session
    // is not used further here; the call is needed for the check alone.
    TAKE_OR_ANSWER(session, accounts_.authorize(request));
    const Json country = store_.doc()["ipInfo"].value("country_code", Json(""));
    for (const Json& blocked : store_.doc()["blockedCountries"]) {
        // The values are compared exactly, so the blocked entries must be written in the same
        // letter case as the record's "country_code". An empty list blocks nobody.
        if (blocked == country) {
            return Envelope::error(403, "ERR_COUNTRY_BLACKLIST",
                                   QStringLiteral("Nuvro is not available in your region"));
        }
    }
    return Envelope::ok(true);
}

HttpReply ConnectionApi::locations(const HttpRequestData& request) {
    TAKE_OR_ANSWER(session, accounts_.authorize(request));
    const QString platform = request.queryValue(QStringLiteral("platform"));
    // Gathers the user's favourites as joined keys, so that each location below needs one lookup.
    // Node "n1", area "Germany" and city "Berlin" give "n1_Germany_Berlin".
    std::set<std::string> favourite;
    for (const Json& f :
         store_.doc()["favorites"].value(session.uuid.toStdString(), Json::array())) {
        favourite.insert(f.value("znode_code", "") + "_" + f.value("area", "") + "_" +
                         f.value("city", ""));
    }
    Json plain = Json::object();
    // All three lists are created even when the state has none of them, so the decrypted answer
    // has the same shape for every user and platform.
    for (const char* list : {"beginArray", "array", "endArray"}) {
        Json& out = plain[list] = Json::array();
        for (const Json& location : store_.doc()["locations"].value(list, Json::array())) {
            // An empty platform lets every location object through. With a platform given, a
            // location whose "plat" is missing or is not the same text is left out.
            if (!location.is_object() ||
                (!platform.isEmpty() && textMember(location, "plat") != platform)) {
                continue;
            }
            // Must join its parts in the same order as the favourite keys above. A favourite's
            // "area" is matched against the location's "country", so both have to hold the same
            // text for the mark to appear.
            const std::string key = location.value("ZNodeCode", "") + "_" +
                                    location.value("country", "") + "_" +
                                    location.value("city", "");
            out.push_back(AnswerRecords::location(location, favourite.count(key) > 0));
        }
    }
    // The whole object is written as JSON text first and then encrypted as one piece. The key is
    // the user's own, while the initialisation vector comes from the shared settings; Base64 lets
    // the binary result travel inside a JSON string.
    const QByteArray cipher =
        ServiceCipher::encrypt(QByteArray::fromStdString(plain.dump()), locationKey(session.uuid),
                               SharedSettings::cipherKeys(store_).iv);
    return Envelope::ok(Json{{"ciphertext", cipher.toBase64().toStdString()}});
}

HttpReply ConnectionApi::favorites(const HttpRequestData& request) {
    TAKE_OR_ANSWER(session, accounts_.authorize(request));
    Json list = Json::array();
    for (const Json& f :
         store_.doc()["favorites"].value(session.uuid.toStdString(), Json::array())) {
        // The stored favourite holds no owner, as the list is already filed under the uuid, so the
        // owner is added from the session.
        list.push_back({{"user_uuid", toStd(session.uuid)},
                        {"znode_code", f.value("znode_code", "")},
                        {"area", f.value("area", "")},
                        {"city", f.value("city", "")}});
    }
    return Envelope::ok(list, true);
}

HttpReply ConnectionApi::addFavorite(const HttpRequestData& request) {
    TAKE_OR_ANSWER(session, accounts_.authorize(request));
    TAKE_OR_ANSWER(body, RequestFields::object(request));
    TAKE_OR_ANSWER(znode, RequestFields::text(body, "znode_code"));
    // All three lists are searched without regard to platform, so a location that the client's
    // platform filter hides can still be made a favourite.
    bool known = false;
    for (const char* list : {"beginArray", "array", "endArray"}) {
        for (const Json& location : store_.doc()["locations"].value(list, Json::array())) {
            known = known || textMember(location, "ZNodeCode") == znode;
        }
    }
    if (!known) {
        return Envelope::error(404, "ERR_LOCATION_NOT_EXIST",
                               QStringLiteral("No location has the node code %1").arg(znode));
    }
    // A reference into the shared document, so the push below changes the state directly. For a
    // user's first favourite the lookup creates a null entry, which is then turned into an array.
    Json& mine = store_.doc()["favorites"][session.uuid.toStdString()];
    if (!mine.is_array()) {
        mine = Json::array();
    }
    for (const Json& f : mine) {
        // Only the node code decides what counts as a duplicate. Adding "n1" again with another
        // city succeeds but keeps the area and city stored the first time.
        if (textMember(f, "znode_code") == znode) {
            return Envelope::ok();  // already a favourite
        }
    }
    // An area or city that is missing or not a string is stored as empty text, which keeps the
    // later reads of these members as strings valid.
    mine.push_back({{"znode_code", toStd(znode)},
                    {"area", body.value("area", Json("")).is_string() ? body["area"] : Json("")},
                    {"city", body.value("city", Json("")).is_string() ? body["city"] : Json("")}});
    return Envelope::ok();
}

HttpReply ConnectionApi::removeFavorite(const HttpRequestData& request) {
    TAKE_OR_ANSWER(session, accounts_.authorize(request));
    TAKE_OR_ANSWER(body, RequestFields::object(request));
    TAKE_OR_ANSWER(znode, RequestFields::text(body, "znode_code"));
    Json& mine = store_.doc()["favorites"][session.uuid.toStdString()];
    if (mine.is_array()) {
        for (auto it = mine.begin(); it != mine.end();) {
            // Erasing returns the iterator to the next element, so the loop must not advance again
            // in that case. It runs to the end and removes every entry with this node code, not
            // just the first.
            it = textMember(*it, "znode_code") == znode ? mine.erase(it) : it + 1;
        }
    }
    // Removing a code that is not in the list also succeeds, so a client may repeat the request. A
    // user without favourites may be left with a null entry, which the loops over favourites read
    // as empty.
    return Envelope::ok();
}

const Json* ConnectionApi::forCountry(const char* table, const QString& country) const {
    const Json& entries = store_.doc()[table];
    // The country comes first and "default" second. An entry that is not an object is passed over,
    // so "DE" set to null falls back to "default"; with neither usable the result is null, which
    // callers must check.
    for (const std::string& key : {country.toStdString(), std::string("default")}) {
        if (const auto it = entries.find(key); it != entries.end() && it->is_object()) {
            // Points into the store's document and not at a copy, so it must be used before
            // anything changes that table.
            return &*it;
        }
    }
    return nullptr;
}

HttpReply ConnectionApi::config(const HttpRequestData& request) {
    TAKE_OR_ANSWER(session, accounts_.authorize(request));
    const Json* found = forCountry("configs", countryOf(request));
    if (!found) {
        return Envelope::error(404, "ERR_CONFIG_NOT_EXIST",
                               QStringLiteral("No configuration for %1").arg(countryOf(request)));
    }
    // The record is built as a new object, so the stored configuration keeps its additional
    // members.
    return Envelope::ok(AnswerRecords::connectionConfig(*found), true);
}

HttpReply ConnectionApi::rules(const HttpRequestData& request) {
    TAKE_OR_ANSWER(session, accounts_.authorize(request));
    const Json* found = forCountry("rules", countryOf(request));
    if (!found) {
        return Envelope::error(404, "ERR_RULE_NOT_EXIST",
                               QStringLiteral("No rules for %1").arg(countryOf(request)));
    }
    const Json& account = *accounts_.account(session.email);
    // Company entries are filed under the number as text: a companyID of 12 looks up "12". An
    // account without one looks up "-1", and when no such entry exists the company rules are an
    // empty list.
    const std::string company = std::to_string(account.value("companyID", qint64(-1)));
    // The value call returns a temporary, which this reference keeps alive until the function
    // ends.
    const Json& companyEntry = store_.doc()["companies"].value(company, Json::object());
    // Company rules and group come from the user's account, while the default rules, version and
    // kill switch come from the country entry. Each has a fallback, so a sparse entry still gives
    // all five members.
    return Envelope::ok(Json{{"companyRule", companyEntry.value("companyRule", Json::array())},
                             {"defaultRule", found->value("defaultRule", Json::array())},
                             {"groupID", account.value("groupID", Json())},
                             {"version", found->value("version", Json())},
                             {"killSwitch", found->value("killSwitch", false)}});
}

HttpReply ConnectionApi::version(const HttpRequestData& request) {
    TAKE_OR_ANSWER(session, accounts_.authorize(request));
    const QString type = request.queryValue(QStringLiteral("type"));
    Json list = Json::array();
    for (const Json& record : store_.doc()["versions"].value(type.toStdString(), Json::array())) {
        if (!record.is_object()) {
            continue;
        }
        QString versionName = textMember(record, "versionName").value_or(QString());
        // A record of the client tree built beside the service offers that tree under its own
        // version name; without a tree it keeps its name and a made-up archive.
        std::optional<DownloadHost::Archive> archive;
        if (record.value("archive", "") == "tree") {
            archive = downloads_.updateTreeArchive();
            if (archive) {
                versionName = downloads_.updateVersionName();
            }
        }
        // Reached for ordinary records and also when no update tree is set. The payload defaults
        // to 1 << 20 bytes, which is 1,048,576 or 1 MiB.
        if (!archive) {
            archive = downloads_.archive(type, versionName,
                                         record.value("archiveBytes", qint64(1 << 20)));
        }
        // A checksum, size or URL written in the record wins over the archive's own, so the state
        // can announce values that differ from the file served. The archive fills in only those
        // that the record lacks.
        list.push_back({
            {"apkMd5", record.value("apkMd5", Json(toStd(archive->md5)))},
            {"apkSize", record.value("apkSize", Json(archive->size))},
            {"createdAt", record.value("createdAt", "")},
            {"downloadURL", record.value("downloadURL", Json(toStd(archive->url)))},
            {"id", record.value("id", 0)},
            {"minVersionCode", record.value("minVersionCode", "")},
            {"modifyContent", record.value("modifyContent", "")},
            {"type", toStd(type)},
            {"updateStatus", record.value("updateStatus", 0)},
            {"updatedAt", record.value("updatedAt", "")},
            {"versionCode", record.value("versionCode", 0)},
            {"versionName", toStd(versionName)},
        });
    }
    return Envelope::ok(list);
}
