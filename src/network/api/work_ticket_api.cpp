#include "network/api/work_ticket_api.h"

#include "account/user_utils.h"
#include "global/global_state.h"
#include "model/work_ticket_records.h"

namespace {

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

QCoro::Task<NetResponse> WorkTicketApi::queryList() {
    return NetClient::get(url(QStringLiteral("/list/query")), {.options = withToken()});
}

QCoro::Task<NetResponse> WorkTicketApi::queryUnread() {
    auto request = NetClient::get(url(QStringLiteral("/unread/query")), {.options = withToken()});
    NetResponse response = co_await request;
    bool unread = false;
    if (response.isSuccess()) {
        const auto data =
            WorkTicketUnreadResponseEntity::fromJson(response.data.value_or(Json())).data;
        unread = data && data->flag.value_or(false);
    }
    GlobalState::instance().hasUnreadTicket.set(unread);
    co_return response;
}

QCoro::Task<NetResponse> WorkTicketApi::queryDesc(qint64 orderId) {
    NetGetArgs args{.options = withToken()};
    args.queryParameters = QueryParameters();
    args.queryParameters->append({QStringLiteral("orderId"), QString::number(orderId)});
    return NetClient::get(url(QStringLiteral("/desc/query")), std::move(args));
}

QCoro::Task<NetResponse> WorkTicketApi::create(QString content, QString email, QString zipFile,
                                               QStringList pictures) {
    MultipartForm form;
    form.files.append({QStringLiteral("zeltoZip"), zipFile});
    addPictures(form, pictures);
    NetPostArgs args{.data = form, .options = withToken(), .timeout = attachmentTimeoutMs};
    args.queryParameters = QueryParameters();
    args.queryParameters->append({QStringLiteral("content"), content});
    args.queryParameters->append({QStringLiteral("email"), email});
    return NetClient::post(url(QStringLiteral("/create")), std::move(args));
}

QCoro::Task<NetResponse> WorkTicketApi::reply(QString content, qint64 orderId,
                                              QStringList pictures) {
    MultipartForm form;
    addPictures(form, pictures);
    NetPostArgs args{.data = form, .options = withToken(), .timeout = attachmentTimeoutMs};
    args.queryParameters = QueryParameters();
    args.queryParameters->append({QStringLiteral("content"), content});
    args.queryParameters->append({QStringLiteral("orderId"), QString::number(orderId)});
    return NetClient::post(url(QStringLiteral("/reply")), std::move(args));
}

QCoro::Task<NetResponse> WorkTicketApi::close(qint64 orderId) {
    const auto& user = UserUtils::userModule().value();
    Json request = Json::object();
    request["orderId"] = orderId;
    request["userEmail"] = toJsonText(user ? user->email.value_or(QString()) : QString());
    return NetClient::post(
        url(QStringLiteral("/close")),
        {.data = QString::fromStdString(request.dump()), .options = withToken()});
}
