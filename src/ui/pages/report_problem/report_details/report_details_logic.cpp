/*
 * Loads a ticket's conversation into the observable state, sends replies and closes the ticket.
 * Each load() rebuilds the whole message list: the user's opening entry comes from the ticket
 * record and the rest from the service, while a help topic is answered from local data without a
 * request. A reply that arrived triggers another load, and closing leaves the screen on success.
 * The controller may be destroyed during any request, so the coroutines check a guarded pointer
 * before they use it again.
 */
#include "ui/pages/report_problem/report_details/report_details_logic.h"

#include "base/detached_task.h"
#include "global/global_state.h"
#include "i18n/messages.h"
#include "network/api/work_ticket_api.h"
#include "support/unread_ticket_flag.h"
#include "ui/components/dialog_utils.h"
#include "ui/components/loading_request.h"
#include "ui/components/network_picture_cache.h"
#include "ui/components/toast_utils.h"
#include "ui/pages/report_problem/help_topics.h"
#include "ui/pages/report_problem/work_ticket_argument.h"
#include "ui/router/navigator.h"

#include <QPointer>
#include <QUuid>

// The id is part of the defaulted comparison, so the same entry loaded twice gives two unequal
// messages.
ReportMessage ReportMessage::make(bool fromStaff, qint64 createdMs, Kind kind, QString content) {
    return {QUuid::createUuid().toString(QUuid::WithoutBraces), fromStaff, createdMs, kind,
            std::move(content)};
}

namespace {

// A text (when not empty) and then each picture, as one author's entry.
void appendEntry(std::vector<ReportMessage>& messages, bool fromStaff, qint64 createdMs,
                 const QString& text, const std::vector<QString>& pictures) {
    // All parts share one author and time: a text with two pictures becomes three messages with no
    // gap between them, which the page shows as one group.
    if (!text.isEmpty()) {
        messages.push_back(
            ReportMessage::make(fromStaff, createdMs, ReportMessage::Kind::text, text));
    }
    for (const QString& picture : pictures) {
        messages.push_back(
            ReportMessage::make(fromStaff, createdMs, ReportMessage::Kind::picture, picture));
    }
}

}  // namespace

ReportDetailsLogic::ReportDetailsLogic() {
    // Single shot, so each start adds at most one prompt.
    promptTimer_.setSingleShot(true);
    promptTimer_.setInterval(kPromptDelayMs);
    connect(&promptTimer_, &QTimer::timeout, this, &ReportDetailsLogic::addPrompt);
}

void ReportDetailsLogic::onInit() {
    // Without a ticket in the arguments a default record stands in, so the other methods need no
    // null check.
    ticket_ = WorkTicketArgument::from(arguments()).value_or(WorkTicketListResponseData());
    // Decided once from the record the screen was opened with; load() reads this flag but does not
    // change it.
    state.closed.set(ticket_.orderStatus == TicketStatus::closed);
}

void ReportDetailsLogic::onReady() {
    // A picture that could not be loaded last time is tried again.
    NetworkPictureCache::instance().forgetFailures();
    startDetached(load(), QStringLiteral("problem report conversation"));
}

void ReportDetailsLogic::onClose() {
    // Keeps a pending prompt from being added after the screen has closed.
    promptTimer_.stop();
}

std::vector<ReportMessage> ReportDetailsLogic::ownEntry() const {
    std::vector<ReportMessage> messages;
    appendEntry(messages, false, ticket_.createTimestamp, ticket_.feedbackContent, ticket_.images);
    return messages;
}

QCoro::Task<void> ReportDetailsLogic::load() {
    if (isHelpTopic()) {
        std::vector<ReportMessage> messages;
        const auto pictures = HelpTopics::pictureUrls(*ticket_.helpTopic);
        // Question and pictures carry the same fixed time, so a single date line heads them both.
        appendEntry(messages, false, HelpTopics::kMessageTime, ticket_.feedbackContent, {});
        appendEntry(messages, true, HelpTopics::kMessageTime, QString(),
                    std::vector<QString>(pictures.begin(), pictures.end()));
        state.messages.set(std::move(messages));
        co_return;
    }
    QPointer<ReportDetailsLogic> self(this);
    auto request = WorkTicketApi::instance().queryDesc(ticket_.orderId);
    auto loading = underLoading(std::move(request));
    const ApiResult<WorkTicketDetailsResponseEntity> answer = co_await loading;
    if (!self) {
        co_return;
    }
    // Built before the answer is examined, so a failed request still leaves the user's own entry
    // on screen.
    std::vector<ReportMessage> messages = ownEntry();
    bool staffAnswered = false;
    if (answer) {
        for (const WorkTicketDetailsResponseData& entry :
             answer->data.value_or(std::vector<WorkTicketDetailsResponseData>())) {
            // Type "0" marks an entry of the support desk; any other value counts as the user's.
            // Entries keep the order in which they were received.
            const bool fromStaff = entry.type == QLatin1String("0");
            staffAnswered = staffAnswered || fromStaff;
            appendEntry(messages, fromStaff, entry.createTimestamp, entry.replyContent,
                        entry.images);
        }
    } else {
        ToastUtils::show(answer.failure().message);
    }
    state.messages.set(std::move(messages));
    // The new list has dropped any earlier prompt, so the wait starts afresh: a reload that ends 4
    // seconds into the wait puts the prompt 10 seconds after that reload, not 6. If the reload
    // failed, no prompt follows.
    promptTimer_.stop();
    if (!state.closed() && staffAnswered) {
        promptTimer_.start();
    }
    // Reading the conversation marks its answers as read at the service.
    if (GlobalState::instance().isSignIn()) {
        auto unread = UnreadTicketFlag::refresh();
        co_await unread;
    }
}

void ReportDetailsLogic::addPrompt() {
    std::vector<ReportMessage> messages = state.messages();
    // Stamped with the present time, so a date line appears above the prompt when the last message
    // is more than 15 minutes old.
    messages.push_back(ReportMessage::make(true, QDateTime::currentMSecsSinceEpoch(),
                                           ReportMessage::Kind::finish));
    state.messages.set(std::move(messages));
}

QCoro::Task<bool> ReportDetailsLogic::reply(QString text, QStringList pictures) {
    // Pictures alone are enough here; only a blank text without pictures is refused.
    if (text.trimmed().isEmpty() && pictures.isEmpty()) {
        co_return false;
    }
    QPointer<ReportDetailsLogic> self(this);
    auto request = WorkTicketApi::instance().reply(text, ticket_.orderId, pictures);
    auto loading = underLoading(std::move(request));
    const ApiResult<BaseResponseEntity> answer = co_await loading;
    if (!answer) {
        ToastUtils::show(answer.failure().message);
        co_return false;
    }
    if (self) {
        auto reloading = load();
        co_await reloading;
    }
    // Stays true even if the reload failed, because the reply itself has arrived; load() reports
    // its own failure.
    co_return true;
}

// Static, with the pointer passed by value: the coroutine holds its own copy and can start even
// when the controller no longer exists.
QCoro::Task<void> ReportDetailsLogic::closeIfOpen(QPointer<ReportDetailsLogic> logic) {
    if (logic) {
        auto closing = logic->closeTicket();
        co_await closing;
    }
}

void ReportDetailsLogic::confirmClose() {
    QPointer<ReportDetailsLogic> self(this);
    // The answer runs after the dialog is gone, and the screen may be gone by then too.
    DialogUtils::showConfirmDialog(
        immediate({}), [self] { return closeIfOpen(self); }, QString(),
        translate("closeProblemConfirm"));
}

QCoro::Task<void> ReportDetailsLogic::closeTicket() {
    QPointer<ReportDetailsLogic> self(this);
    auto request = WorkTicketApi::instance().close(ticket_.orderId);
    auto loading = underLoading(std::move(request));
    const ApiResult<BaseResponseEntity> answer = co_await loading;
    if (!answer) {
        ToastUtils::show(answer.failure().message);
        co_return;
    }
    ToastUtils::show(translate("submitSuccess"));
    // The message above appears in either case, but going back without this screen's controller
    // would leave some other screen.
    if (self && Navigator::current()) {
        Navigator::current()->back();
    }
}
