/*
 * Runs API requests through one path: get, post and deleteRequest only arrange their arguments and
 * hand them to _sendRequest. That coroutine adds the language header, logs the request, awaits the
 * shared client of DioManager and turns the outcome into a NetResponse. A received answer goes
 * through _handleResponse, an HttpFailure through _handleException and a thrown exception through
 * _handleOtherException. On failure the caller also waits for the optional public-IP refresh and a
 * host lookup before its result is built. Service codes that end the session change the shared
 * sign state on the way.
 */
#include "network/net_client.h"

#include "base/firebase_utils.h"
#include "base/logger_manager.h"
#include "base/redaction.h"
#include "global/global_state.h"
#include "global/session.h"
#include "global/view_hooks.h"
#include "i18n/language.h"
#include "i18n/messages.h"
#include "model/base_response_entity.h"
#include "network/dio_manager.h"
#include "network/host_lookup.h"
#include "network/network_environment.h"
#include "network/session_codes.h"

#include <QDateTime>
#include <QUrlQuery>

namespace {

// The caller of a failed request waits for the lookup too, so this limit keeps the extra delay
// short.
constexpr auto kHostLookupLimit = std::chrono::milliseconds(3000);

QString now() {
    return QString::number(QDateTime::currentMSecsSinceEpoch());
}

// The C locale names no real language, so the fallback locale is sent in its place.
QString acceptLanguage() {
    const QLocale& locale = Language::currentLocale().value();
    return Language::localeText(locale == QLocale::c() ? Messages::fallbackLocale() : locale);
}

// For the analytics event only. Names become object keys, so a repeated name keeps its last value:
// a=1, a=2 is reported as {"a":"2"}, while withQuery sends both. An absent list gives "null", an
// empty one "{}".
QString queryText(const std::optional<QueryParameters>& parameters) {
    if (!parameters) {
        return QStringLiteral("null");
    }
    Json json = Json::object();
    for (const auto& [name, value] : *parameters) {
        json[name.toStdString()] = value.toStdString();
    }
    return QString::fromStdString(json.dump());
}

// Starts from the query already in `url`, so parameters written there are kept and the new ones
// follow them.
QUrl withQuery(const QString& url, const std::optional<QueryParameters>& parameters) {
    QUrl target(url);
    if (parameters && !parameters->isEmpty()) {
        QUrlQuery query(target);
        for (const auto& [name, value] : *parameters) {
            query.addQueryItem(name, value);
        }
        target.setQuery(query);
    }
    return target;
}

// The analytics event of a failed request; dropped on desktop, its parameters computed anyway.
void reportNetworkError(const QString& url, const QString& parameters, const QString& response) {
    FirebaseUtils::setEvent(
        QStringLiteral("network_error"),
        {{QStringLiteral("timestamp"), QDateTime::currentDateTime().toString(Qt::ISODateWithMs)},
         {QStringLiteral("url"), url},
         {QStringLiteral("parameters"), parameters},
         {QStringLiteral("response"), response},
         {QStringLiteral("network_environment"), networkEnvironment()}});
}

QString networkError() {
    return translate("networkError");
}

}  // namespace

// Built on first use, so start-up code can install a hook without depending on static
// initialisation order.
NetClientHooks& NetClient::hooks() {
    static NetClientHooks hooks;
    return hooks;
}

// Not a coroutine itself: _sendRequest takes its parameters by value, so its frame owns them while
// it is suspended. A GET has no body and uses the default time-out.
QCoro::Task<NetResponse> NetClient::get(QString url, GetArgs args) {
    return _sendRequest("get", url, std::move(args.queryParameters), std::monostate(),
                        std::move(args.options), std::nullopt, args.needGetIpInfo);
}

QCoro::Task<NetResponse> NetClient::post(QString url, PostArgs args) {
    return _sendRequest("post", url, std::move(args.queryParameters), std::move(args.data),
                        std::move(args.options), args.timeout, true);
}

QCoro::Task<NetResponse> NetClient::deleteRequest(QString url, QString body,
                                                  std::optional<RequestOptions> options) {
    return _sendRequest("delete", url, std::nullopt, std::move(body), std::move(options),
                        std::nullopt, true);
}

QCoro::Task<NetResponse> NetClient::_sendRequest(QByteArray method, QString url,
                                                 std::optional<QueryParameters> queryParameters,
                                                 RequestBody data,
                                                 std::optional<RequestOptions> options,
                                                 std::optional<int> timeout, bool needGetIpInfo) {
    // The time-outs travel with the request, so a custom value never reaches another one.
    HttpClient& dio = DioManager::instance().dio;
    // The same limit goes into all three fields: a timeout of 5000 allows 5000 ms each for
    // connecting, sending and receiving, not 5000 ms in total.
    const auto limit = timeout ? std::chrono::milliseconds(*timeout) : DioManager::defaultTimeout;
    const HttpTimeouts timeouts{limit, limit, limit};

    if (!options) {
        options = RequestOptions();
    }
    // The two steps guarantee a header list, since it is dereferenced here, in the log block and
    // when the request is built.
    if (!options->headers) {
        options->headers = Headers();
    }
    // Replaces an accept-language given by the caller, whatever its letter case.
    options->headers->set(QStringLiteral("accept-language"), acceptLanguage());

    // Must be built before `data` is moved into the request below, as describeBody reads it. The
    // uri is the one the caller passed, without `queryParameters`.
    const QString requestBlock =
        QStringList{QStringLiteral("*** Request ***"),
                    QStringLiteral("uri: ") + url,
                    QStringLiteral("method: ") + QString::fromLatin1(method),
                    QStringLiteral("requestDate: ") + now(),
                    QStringLiteral("connectTimeout: ") + QString::number(timeouts.connect.count()),
                    QStringLiteral("sendTimeout: ") + QString::number(timeouts.send.count()),
                    QStringLiteral("receiveTimeout: ") + QString::number(timeouts.receive.count()),
                    QStringLiteral("headers: ") + options->headers->toText(),
                    QStringLiteral("data: ") + describeBody(data)}
            .join(QLatin1Char('\n'));
    loggerManager().writeOperationLog(requestBlock, LogLevel::info, true);

    QStringList responseBlock;
    // At most one of the two is set; when neither is, `result` already holds the answer.
    std::optional<HttpFailure> clientFailure;
    std::optional<QString> otherFailure;
    NetResponse result;
    try {
        // Arguments of an awaited call are built first: temporaries inside a co_await
        // expression are not safe with this compiler.
        HttpRequest request{method.toUpper(), withQuery(url, queryParameters), *options->headers,
                            std::move(data), timeouts};
        auto sending = dio.send(std::move(request));
        HttpResult outcome = co_await sending;
        if (auto* response = std::get_if<HttpResponse>(&outcome)) {
            // Reached only for an answer the client counts as a success, so a New-Token header on
            // an error answer is not read. The token is refreshed before the caller sees the
            // result.
            if (const auto newToken = response->header("New-Token")) {
                Session::refreshToken(*newToken);
            }
            result = _handleResponse(*response, url);
            responseBlock << QStringLiteral("*** Response ***") << QStringLiteral("uri: ") + url
                          << QStringLiteral("responseDate: ") + now()
                          << QStringLiteral("statusCode: ") + QString::number(response->statusCode)
                          << QStringLiteral("headers: ") + response->headersText()
                          << QStringLiteral("Response Text:") +
                                 redactedJsonText(QString::fromUtf8(response->body));
        } else {
            clientFailure = std::get<HttpFailure>(std::move(outcome));
        }
    } catch (const std::exception& error) {
        // Lands here for instance when a file of a multipart form cannot be read, which send
        // reports by throwing.
        otherFailure = QString::fromUtf8(error.what());
    }

    // Handled after the try block because C++ does not allow co_await inside a catch handler.
    if (clientFailure || otherFailure) {
        QString failureText = clientFailure ? clientFailure->toText() : *otherFailure;
        if (clientFailure && clientFailure->response) {
            failureText += QStringLiteral(": ") +
                           redactedJsonText(QString::fromUtf8(clientFailure->response->body));
        }
        responseBlock << QStringLiteral("err: ") + failureText;
        // The hook is tested first because calling an empty std::function throws, and this point
        // is outside the try block.
        if (needGetIpInfo && hooks().refreshIpInfo) {
            auto refresh = hooks().refreshIpInfo();
            co_await refresh;
        }
        // The addresses serve the log alone and do not affect the result; an empty list is written
        // as "lookup:[]".
        auto lookup = lookupHost(QUrl(url).host(), kHostLookupLimit);
        const QStringList addresses = co_await lookup;
        responseBlock << QStringLiteral("lookup:[") + addresses.join(QStringLiteral(", ")) +
                             QLatin1Char(']');
        // Runs after the refresh and the lookup, so a sign-out caused by an error code also waits
        // for both.
        result = clientFailure
                     ? _handleException(*clientFailure, url, queryText(queryParameters))
                     : _handleOtherException(*otherFailure, url, queryText(queryParameters));
    }
    // Joined into one entry, so the lines of requests running at the same time do not mix.
    loggerManager().writeOperationLog(responseBlock.join(QLatin1Char('\n')), LogLevel::info, true);
    co_return result;
}

// HttpClient already reports statuses outside 200 to 299 as failures, so the second return is a
// guard. The code "success" is what NetResponse::isSuccess tests; the data stays absent when the
// body was empty.
NetResponse NetClient::_handleResponse(const HttpResponse& response, const QString& url) {
    if (response.statusCode >= 200 && response.statusCode <= 299) {
        return NetResponse{QStringLiteral("success"), QString(), response.data};
    }
    return _handleOtherException(networkError() + QStringLiteral("(handle response error)"), url,
                                 QStringLiteral("null"));
}

// Transport failures give a translated message and no code. A bad response gives the service's
// own: {"code":"ERR_TOKEN_EXPIRED","msg":"x"} returns that code, "x" and the whole body, and signs
// the user out.
NetResponse NetClient::_handleException(const HttpFailure& failure, const QString& url,
                                        const QString& requestParameters) {
    QString text;
    switch (failure.type) {
        case HttpErrorType::connectionTimeout:
        case HttpErrorType::sendTimeout:
        case HttpErrorType::receiveTimeout:
            text = networkError() + QLatin1Char('(') + translate("timeOut") + QLatin1Char(')');
            break;
        case HttpErrorType::badCertificate:
        case HttpErrorType::cancel:
        case HttpErrorType::connectionError:
            // U+FF08 and U+FF09 are the full-width parentheses.
            text = networkError() + QChar(0xFF08) + httpErrorTypeName(failure.type) + QChar(0xFF09);
            break;
        case HttpErrorType::unknown:
            text = networkError();
            break;
        case HttpErrorType::badResponse: {
            const std::optional<Json> body =
                failure.response ? failure.response->data : std::nullopt;
            try {
                if (!body || !body->is_object()) {
                    // Caught by the std::exception handler below, so the text becomes the msg of
                    // the result.
                    throw std::runtime_error("the error answer is not a JSON object");
                }
                const auto envelope = BaseResponseEntity::fromJson(*body);
                // Both fields are read before the session is touched: if either is unset, the
                // handler below returns and the user stays signed in.
                const QString code = envelope.code.get();
                const QString msg = envelope.msg.get();
                _handleSpecialErrorCode(code);
                reportNetworkError(url, requestParameters, envelope.toString());
                return NetResponse{code, msg, body};
            } catch (const UnsetFieldError&) {
                return NetResponse{std::nullopt,
                                   QStringLiteral("the error answer lacks \"code\" or \"msg\""),
                                   std::nullopt};
            } catch (const std::exception& error) {
                return NetResponse{std::nullopt, QString::fromUtf8(error.what()), std::nullopt};
            }
        }
    }
    // Only the transport failures arrive here; every path of a bad response returns inside its
    // case.
    reportNetworkError(url, requestParameters, text);
    return NetResponse{std::nullopt, text, std::nullopt};
}

// Also serves _handleResponse. The translated text comes first and the technical one on a second
// line, and both go into the analytics event.
NetResponse NetClient::_handleOtherException(const QString& failureText, const QString& url,
                                             const QString& requestParameters) {
    const QString text = networkError() + QLatin1Char('\n') + failureText;
    reportNetworkError(url, requestParameters, text);
    return NetResponse{std::nullopt, text, std::nullopt};
}

// isTokenCode does not include the blacklist code, so that needs its own branch; there the
// sign-out is set before the view hook is called. Other codes change nothing.
void NetClient::_handleSpecialErrorCode(const QString& code) {
    if (SessionCodes::isTokenCode(code)) {
        GlobalState::instance().signState.set(SignState::signOut());
    } else if (code == SessionCodes::countryBlacklist) {
        GlobalState::instance().signState.set(SignState::signOut());
        ViewHooks::instance().notAvailableUseView();
    }
}
