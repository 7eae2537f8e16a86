#pragma once

#include <optional>
#include <string>
#include <utility>

namespace ludo::backend {

// Why a backend call failed. httpStatus 0 means no answer came (no network, time-out,
// not logged in); otherwise it is the server's status with its error code.
struct BackendError {
    int httpStatus = 0;
    std::string code;
    std::string message;
};

// The outcome of one backend call: a value or an error.
template <typename T>
class BackendResult {
public:
    BackendResult(T value) : value_(std::move(value)) {}
    BackendResult(BackendError error) : error_(std::move(error)) {}

    bool ok() const { return value_.has_value(); }
    const T& value() const { return *value_; }
    const BackendError& error() const { return error_; }

private:
    std::optional<T> value_;
    BackendError error_;
};

}  // namespace ludo::backend
