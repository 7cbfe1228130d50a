#pragma once

#include "http_message.h"

#include <QList>

// A fault that tests ask for through the control API: answer an endpoint with a given status and
// envelope (or a body that is not JSON), after a delay, or drop the connection; or let the
// endpoint answer and add a "New-Token" header.
struct FaultRule {
    int id = 0;
    QByteArray method;  // empty: any method
    QString path;
    int delayMs = 0;
    bool drop = false;
    std::optional<int> status;
    QString code;
    QString msg;
    std::optional<QByteArray> rawBody;
    // Absent: no header. Empty: rotate the caller's session token and send the new one.
    std::optional<QString> newToken;
    int remaining = -1;  // how many more requests it applies to; -1 for all

    // The rule described by `json`, or absent with `error` set.
    static std::optional<FaultRule> fromJson(const Json& json, QString* error);
    Json toJson() const;
    // The failure answer of a rule with a status.
    HttpReply failureReply() const;
};

class FaultRules {
public:
    int add(FaultRule rule);
    void clear() { rules_.clear(); }
    Json toJson() const;
    // The first rule for this request, counted as used; absent when none applies.
    std::optional<FaultRule> take(const QByteArray& method, const QString& path);

private:
    QList<FaultRule> rules_;
    int nextId_ = 1;
};
