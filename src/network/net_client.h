#pragma once

#include "network/http_client.h"
#include "network/net_response.h"

#include <functional>
#include <optional>

// Named arguments of NetClient::get and NetClient::post.
struct NetGetArgs {
    std::optional<QueryParameters> queryParameters = std::nullopt;
    std::optional<RequestOptions> options = std::nullopt;
    // Refresh the public-IP record when the request fails; the refresh itself passes false.
    bool needGetIpInfo = true;
};
struct NetPostArgs {
    RequestBody data = std::monostate();
    std::optional<RequestOptions> options = std::nullopt;
    std::optional<QueryParameters> queryParameters = std::nullopt;
    // Milliseconds for connecting, sending and receiving; the default time-out when absent.
    std::optional<int> timeout = std::nullopt;
};

// What the pipeline asks of the layers above it, installed at start-up (app/); each is skipped
// while it is not installed.
struct NetClientHooks {
    // Refreshes the stored public-IP record after a failed request. The refresh is itself a
    // request made with `needGetIpInfo` false, so that it never starts another.
    std::function<QCoro::Task<void>()> refreshIpInfo;
};

// The one pipeline of every API request. Adds the per-request headers and time-outs, writes the
// request and its outcome to the operation log (enciphered), and turns every failure into a
// NetResponse whose msg is ready for a toast. Nothing is thrown to the caller.
class NetClient {
public:
    using GetArgs = NetGetArgs;
    using PostArgs = NetPostArgs;

    static NetClientHooks& hooks();

    static QCoro::Task<NetResponse> get(QString url, GetArgs args = {});
    static QCoro::Task<NetResponse> post(QString url, PostArgs args = {});
    static QCoro::Task<NetResponse> deleteRequest(QString url, QString body,
                                                  std::optional<RequestOptions> options = {});

    // Reacts to the service's codes that end the session; other codes are left to the caller.
    static void _handleSpecialErrorCode(const QString& code);

private:
    static QCoro::Task<NetResponse> _sendRequest(QByteArray method, QString url,
                                                 std::optional<QueryParameters> queryParameters,
                                                 RequestBody data,
                                                 std::optional<RequestOptions> options,
                                                 std::optional<int> timeout, bool needGetIpInfo);
    static NetResponse _handleResponse(const HttpResponse& response, const QString& url);
    static NetResponse _handleException(const HttpFailure& failure, const QString& url,
                                        const QString& requestParameters);
    // A failure that is not the HTTP client's (for example an unreadable attachment).
    static NetResponse _handleOtherException(const QString& failureText, const QString& url,
                                             const QString& requestParameters);
};
