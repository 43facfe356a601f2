#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

namespace Korvane::Pallox::Core::Host {

// Where diagnostic lines go. Two sinks are equal when they call the same function, or when one is a copy of
// the other; a sink made from any other callable equals only its own copies. The empty sink drops lines.
class DiagnosticSink {
public:
    using Function = void (*)(const std::string& line);

    DiagnosticSink() = default;
    // Implicit, so that a function or a lambda is a sink wherever one is expected.
    DiagnosticSink(Function function) noexcept : function_(function) {}
    // A lambda without captures is the function it converts to.
    template <class Callable>
    requires(!std::same_as<std::remove_cvref_t<Callable>, DiagnosticSink> && !std::same_as<Callable, Function> &&
             std::invocable<const Callable&, const std::string&>) DiagnosticSink(Callable callable) {
        if constexpr (std::convertible_to<Callable, Function>) {
            function_ = callable;
        } else {
            callable_ = std::make_shared<const std::function<void(const std::string&)>>(std::move(callable));
        }
    }

    void operator()(const std::string& line) const;
    explicit operator bool() const noexcept { return function_ != nullptr || callable_ != nullptr; }

    friend bool operator==(const DiagnosticSink&, const DiagnosticSink&) = default;

private:
    Function function_ = nullptr;
    // Shared, so that copies of the sink compare equal by the object they share.
    std::shared_ptr<const std::function<void(const std::string&)>> callable_;
};

} // namespace Korvane::Pallox::Core::Host
