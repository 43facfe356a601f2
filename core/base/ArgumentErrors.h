#pragma once

#include "core/base/PlatformCall.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace Korvane::Pallox::Core::Base {

// A caller handed an unusable argument; ParamName names the parameter.
class ArgumentException : public std::invalid_argument {
public:
    ArgumentException(const std::string& message, std::string paramName)
        : std::invalid_argument(message), paramName_(std::move(paramName)) {}
    [[nodiscard]] const std::string& ParamName() const noexcept { return paramName_; }

private:
    std::string paramName_;
};

// A required argument was missing (a null pointer or an absent value).
class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(const std::string& paramName)
        : ArgumentException("Value cannot be null. (Parameter '" + paramName + "')", paramName) {}
};

// An operation stopped because its stop token was triggered (or for a reason of its own).
class OperationCanceledException : public std::runtime_error {
public:
    OperationCanceledException() : std::runtime_error("The operation was canceled.") {}
    explicit OperationCanceledException(const std::string& message) : std::runtime_error(message) {}
};

// An operation reached an object that has already been disposed.
class ObjectDisposedException : public std::logic_error {
public:
    explicit ObjectDisposedException(const std::string& objectName)
        : std::logic_error("Cannot access a disposed object. Object name: '" + objectName + "'."),
          objectName_(objectName) {}
    [[nodiscard]] const std::string& ObjectName() const noexcept { return objectName_; }

private:
    std::string objectName_;
};

// A stream could not be read, written or flushed; with the platform call that failed, when one did.
class IOException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    IOException(const std::string& message, PlatformCall call) : std::runtime_error(message), call_(std::move(call)) {}

    [[nodiscard]] const std::optional<PlatformCall>& Call() const noexcept { return call_; }

private:
    std::optional<PlatformCall> call_;
};

} // namespace Korvane::Pallox::Core::Base
