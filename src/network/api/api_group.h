#pragma once

#include "model/base_response_entity.h"
#include "network/api_result.h"
#include "network/net_client.h"

// What every API group shares: its prefix (the API base followed by the group path), the session
// header, and the one way its operations hand back an answer.
//
// The failure policy, the same in every group: an operation gives the response record of its
// endpoint (`BaseResponseEntity` when the answer carries nothing else), or where the group reads
// the payload for its callers, that payload. A 2xx answer is a record even when its envelope
// carries an error code (the caller reads the envelope). Every failure is an `ApiFailure` with the
// service's code and message. `ApiResult<T>` leaves the failure to the caller (the screen toasts
// its message unless its behaviour says otherwise); `ToastedResult<T>` has toasted it already.
// The pipeline has ended the session for the codes in `SessionCodes` before any caller sees
// them. A group changes no application state: screens and controllers do.
class ApiGroup {
public:
    const QString prefix;

protected:
    explicit ApiGroup(const QString& groupPath);

    QString url(const QString& path) const { return prefix + path; }
    // The endpoint's address with a query whose values are encoded.
    QString url(const QString& path, const QueryParameters& query) const;
    // Options carrying "x-token": the given token, else the current session token.
    static RequestOptions withToken(const std::optional<QString>& token = std::nullopt);
    // The JSON text of a request record.
    template <typename R>
    static QString body(const R& record) {
        return record.toString();
    }

    // The answer of `request` read as the record `Entity`, or its failure.
    template <typename Entity>
    static QCoro::Task<ApiResult<Entity>> recordOf(QCoro::Task<NetResponse> request) {
        const NetResponse response = co_await request;
        co_return read<Entity>(response);
    }
    template <typename Entity>
    static ApiResult<Entity> read(const NetResponse& response) {
        if (!response.isSuccess()) {
            return ApiFailure::of(response);
        }
        return Entity::fromJson(response.data.value_or(Json()));
    }

    // The "data" of a record; a record without it is a failure with `networkDataIsNull`.
    template <typename Entity>
    static auto payloadOf(const ApiResult<Entity>& result)
        -> ApiResult<typename decltype(Entity::data)::value_type> {
        if (!result) {
            return result.failure();
        }
        if (!result->data) {
            return missingData();
        }
        return *result->data;
    }
    static ApiFailure missingData();
};
