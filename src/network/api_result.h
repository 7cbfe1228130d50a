#pragma once

#include "model/json_value.h"
#include "network/net_response.h"

#include <QString>
#include <optional>
#include <stdexcept>
#include <utility>
#include <variant>

// A failed API operation: the service's code and message, or (for a failure of the transfer) no
// code and a composed network-error text. `message` is always ready for a toast.
struct ApiFailure {
    std::optional<QString> code;
    QString message;
    // The decoded error answer, when one arrived.
    std::optional<Json> body;

    static ApiFailure of(const NetResponse& response);
    // The codes on which the pipeline has already ended the session (and, for the region refusal,
    // shown the region dialog): a caller has nothing left to do for them.
    bool endedSession() const;
};

// The same failure, already shown to the user as a toast by the API group that met it.
struct ToastedFailure : ApiFailure {};

// What an API operation gives: its record, or its failure. The failure type says who shows it:
// `ApiResult<T>` leaves it to the caller, `ToastedResult<T>` has shown it already.
template <typename T, typename Failure>
class ApiOutcome {
public:
    // A failure without code or message: only the machinery that waits for a result makes one.
    ApiOutcome() : state_(std::in_place_index<1>) {}
    ApiOutcome(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    ApiOutcome(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // The record; reading it from a failure is a fault of the caller.
    const T& value() const& {
        requireValue();
        return std::get<0>(state_);
    }
    T&& value() && {
        requireValue();
        return std::get<0>(std::move(state_));
    }
    const T& operator*() const& { return value(); }
    const T* operator->() const { return &value(); }
    T valueOr(T fallback) const& { return ok() ? std::get<0>(state_) : std::move(fallback); }

    const Failure& failure() const {
        if (ok()) {
            throw std::logic_error("an API result without a failure");
        }
        return std::get<1>(state_);
    }

private:
    void requireValue() const {
        if (!ok()) {
            throw std::logic_error("an API result without a record");
        }
    }

    std::variant<T, Failure> state_;
};

template <typename T>
using ApiResult = ApiOutcome<T, ApiFailure>;
template <typename T>
using ToastedResult = ApiOutcome<T, ToastedFailure>;

// Shows a failure as a toast and marks it shown; a record passes unchanged.
template <typename T>
ToastedResult<T> toastFailure(ApiResult<T> result);
void toastFailureMessage(const ApiFailure& failure);

template <typename T>
ToastedResult<T> toastFailure(ApiResult<T> result) {
    if (result) {
        return std::move(result).value();
    }
    toastFailureMessage(result.failure());
    return ToastedFailure{result.failure()};
}
