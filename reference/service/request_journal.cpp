/*
 * Keeps a bounded, numbered log of requests and events as JSON objects. record() stores a request
 * with a null status and returns its number, with which answer() later completes the same entry.
 * Requests and events draw from one counter, so their numbers give the order of both.
 */
#include "request_journal.h"

#include "multipart.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QStringDecoder>

namespace {

// Tries the forms from the most to the least specific: multipart, empty, JSON, UTF-8 text. An
// empty body and one that isn't valid UTF-8 both give null; "bodySize" in the entry tells them
// apart.
Json describeBody(const HttpRequestData& request) {
    const QByteArray contentType = request.header("content-type");
    if (const auto parts = parseMultipart(contentType, request.body)) {
        Json list = Json::array();
        for (const FormPart& part : *parts) {
            list.push_back({
                {"name", toStd(part.name)},
                {"fileName", part.fileName ? Json(toStd(*part.fileName)) : Json()},
                {"contentType", part.contentType.toStdString()},
                {"size", part.data.size()},
                {"md5", QCryptographicHash::hash(part.data, QCryptographicHash::Md5)
                            .toHex()
                            .toStdString()},
            });
        }
        return {{"parts", list}};
    }
    if (request.body.isEmpty()) {
        return {{"body", nullptr}};
    }
    // The last argument turns parse exceptions off; bad input gives a discarded value instead.
    Json parsed = Json::parse(request.body.constBegin(), request.body.constEnd(), nullptr, false);
    if (!parsed.is_discarded()) {
        return {{"body", parsed}};
    }
    // The decoder reports invalid bytes, which QString::fromUtf8() would silently replace.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(request.body);
    if (decoder.hasError()) {
        return {{"body", nullptr}};
    }
    return {{"body", toStd(text)}};
}

}  // namespace

qint64 RequestJournal::record(const HttpRequestData& request) {
    Json query = Json::object();
    for (const auto& [name, value] : request.query.queryItems(QUrl::FullyDecoded)) {
        // A name that occurs twice in the query keeps its last value.
        query[toStd(name)] = toStd(value);
    }
    Json headers = Json::object();
    for (const auto& [name, value] : request.headers) {
        headers[name.toStdString()] = QString::fromUtf8(value).toStdString();
    }
    Json entry = {
        {"seq", nextSeq_},
        {"time", QDateTime::currentMSecsSinceEpoch()},
        {"host", toStd(request.host)},
        {"method", request.method.toStdString()},
        {"path", toStd(request.path)},
        {"query", query},
        {"headers", headers},
        {"bodySize", request.body.size()},
    };
    entry.update(describeBody(request));
    entry["status"] = nullptr;
    entries_.push_back(std::move(entry));
    if (entries_.size() > limit_) {
        entries_.pop_front();
    }
    // The counter moves only after the entry is stored, so the number returned is the one in
    // "seq".
    return nextSeq_++;
}

qint64 RequestJournal::recordEvent(const QString& host, const QString& kind, const Json& details) {
    Json entry = {
        {"seq", nextSeq_},
        {"time", QDateTime::currentMSecsSinceEpoch()},
        {"host", toStd(host)},
        {"event", toStd(kind)},
    };
    // Members of `details` replace those of the same name above. "seq" has to stay a number, since
    // find() and entries() read it as one.
    entry.update(details);
    entries_.push_back(std::move(entry));
    if (entries_.size() > limit_) {
        entries_.pop_front();
    }
    return nextSeq_++;
}

void RequestJournal::answer(qint64 seq, const HttpReply& reply) {
    // The entry may be gone through the limit or clear(); its answer is then ignored.
    Json* entry = find(seq);
    if (!entry) {
        return;
    }
    if (reply.drop) {
        (*entry)["status"] = nullptr;
        (*entry)["dropped"] = true;
        return;
    }
    (*entry)["status"] = reply.status;
    if (reply.contentType.startsWith("application/json")) {
        Json body = Json::parse(reply.body.constBegin(), reply.body.constEnd(), nullptr, false);
        if (body.is_object() && body.contains("code")) {
            (*entry)["code"] = body["code"];
        }
    }
}

void RequestJournal::clear() {
    // The numbering goes on, so a reader's last `sinceSeq` stays usable.
    entries_.clear();
}

Json RequestJournal::entries(qint64 sinceSeq) const {
    Json list = Json::array();
    for (const Json& entry : entries_) {
        if (entry["seq"].get<qint64>() > sinceSeq) {
            list.push_back(entry);
        }
    }
    return list;
}

// Searches from the newest entry back. The pointer holds only while the entry stays in the deque.
Json* RequestJournal::find(qint64 seq) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if ((*it)["seq"].get<qint64>() == seq) {
            return &*it;
        }
    }
    return nullptr;
}
