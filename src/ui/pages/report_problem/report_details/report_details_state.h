#pragma once

#include "base/observable.h"

#include <QObject>
#include <QString>
#include <vector>

// One message of a ticket's conversation: a text, a picture address, or the staff's question
// whether the problem is solved.
struct ReportMessage {
    enum class Kind { text, picture, finish };

    QString id;
    bool fromStaff = false;
    qint64 createdMs = 0;
    Kind kind = Kind::text;
    QString content;

    // A new message with a fresh random id.
    static ReportMessage make(bool fromStaff, qint64 createdMs, Kind kind, QString content = {});
    friend bool operator==(const ReportMessage&, const ReportMessage&) = default;
};

// The conversation screen's state: the messages, oldest first, and whether the ticket is closed.
class ReportDetailsState : public QObject {
    Q_OBJECT
public:
    Observable<std::vector<ReportMessage>> messages;
    Observable<bool> closed{false};
};
