/*
 * Builds the requests for problem reports: listing, unread state, details, creation, reply and
 * closing. Queries are GETs with optional query parameters; creation and reply send a multipart
 * form for the files with the texts as query parameters, while closing posts a small JSON object.
 * Each method only assembles its request and returns the recordOf task, so failures reach the
 * caller unshown.
 */
#include "network/api/work_ticket_api.h"

#include "global/session.h"

namespace {

// Every picture gets the same part name, so two pictures make two "zeltoImage" parts in list
// order. An empty list leaves the form as it was.
void addPictures(MultipartForm& form, const QStringList& pictures) {
    for (const QString& picture : pictures) {
        form.files.append({QStringLiteral("zeltoImage"), picture});
    }
}

}  // namespace

WorkTicketApi& WorkTicketApi::instance() {
    static WorkTicketApi api;
    return api;
}

QCoro::Task<ApiResult<WorkTicketListResponseEntity>> WorkTicketApi::queryList() {
    return recordOf<WorkTicketListResponseEntity>(
        NetClient::get(url(QStringLiteral("/list/query")), {.options = withToken()}));
}

QCoro::Task<ApiResult<WorkTicketUnreadResponseEntity>> WorkTicketApi::queryUnread() {
    return recordOf<WorkTicketUnreadResponseEntity>(
        NetClient::get(url(QStringLiteral("/unread/query")), {.options = withToken()}));
}

QCoro::Task<ApiResult<WorkTicketDetailsResponseEntity>> WorkTicketApi::queryDesc(qint64 orderId) {
    NetGetArgs args{.options = withToken()};
    // queryParameters must hold a set before the arrow below can append to it. An orderId of 42
    // then goes out as the text "42".
    args.queryParameters = QueryParameters();
    args.queryParameters->append({QStringLiteral("orderId"), QString::number(orderId)});
    return recordOf<WorkTicketDetailsResponseEntity>(
        NetClient::get(url(QStringLiteral("/desc/query")), std::move(args)));
}

QCoro::Task<ApiResult<BaseResponseEntity>> WorkTicketApi::create(QString content, QString email,
                                                                 QString zipFile,
                                                                 QStringList pictures) {
    MultipartForm form;
    // The form takes paths only, so the archive and the pictures must still exist when the request
    // is built from it.
    form.files.append({QStringLiteral("zeltoZip"), zipFile});
    addPictures(form, pictures);
    // 600000 ms is ten minutes, given here in place of the default because the attachments travel
    // with this request.
    NetPostArgs args{.data = form, .options = withToken(), .timeout = attachmentTimeoutMs};
    args.queryParameters = QueryParameters();
    args.queryParameters->append({QStringLiteral("content"), content});
    args.queryParameters->append({QStringLiteral("email"), email});
    return recordOf<BaseResponseEntity>(
        NetClient::post(url(QStringLiteral("/create")), std::move(args)));
}

QCoro::Task<ApiResult<BaseResponseEntity>> WorkTicketApi::reply(QString content, qint64 orderId,
                                                                QStringList pictures) {
    MultipartForm form;
    addPictures(form, pictures);
    // A reply without pictures still goes out as a form, only with no files in it.
    NetPostArgs args{.data = form, .options = withToken(), .timeout = attachmentTimeoutMs};
    args.queryParameters = QueryParameters();
    args.queryParameters->append({QStringLiteral("content"), content});
    args.queryParameters->append({QStringLiteral("orderId"), QString::number(orderId)});
    return recordOf<BaseResponseEntity>(
        NetClient::post(url(QStringLiteral("/reply")), std::move(args)));
}

QCoro::Task<ApiResult<BaseResponseEntity>> WorkTicketApi::close(qint64 orderId) {
    // Without a signed-in user, or with one that has no email, an empty string stands in, so
    // closing does not depend on either.
    const auto& user = Session::user().value();
    Json request = Json::object();
    request["orderId"] = orderId;
    request["userEmail"] = toJsonText(user ? user->email.value_or(QString()) : QString());
    return recordOf<BaseResponseEntity>(
        NetClient::post(url(QStringLiteral("/close")),
                        {.data = QString::fromStdString(request.dump()), .options = withToken()}));
}
