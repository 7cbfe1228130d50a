#pragma once

#include "http_message.h"

#include <deque>

// Every request the service received, in order, for tests to read through the control API.
// Multipart bodies are recorded as their parts (name, file name, size, MD5), other bodies as
// JSON when they parse and as text otherwise. The oldest entries go once the limit is reached.
class RequestJournal {
public:
    explicit RequestJournal(std::size_t limit = 5000) : limit_(limit) {}

    // Records `request` and gives the number of its entry.
    qint64 record(const HttpRequestData& request);
    // Adds a WebSocket event (opened, message, closed) as an entry of its own.
    qint64 recordEvent(const QString& host, const QString& kind, const Json& details);
    // Fills in the answer of entry `seq`.
    void answer(qint64 seq, const HttpReply& reply);
    void clear();
    // The entries after `sinceSeq`, oldest first.
    Json entries(qint64 sinceSeq = 0) const;
    qint64 lastSeq() const { return nextSeq_ - 1; }

private:
    Json* find(qint64 seq);

    std::size_t limit_;
    std::deque<Json> entries_;
    qint64 nextSeq_ = 1;
};
