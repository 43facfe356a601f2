/*
 * Describes a captured exception by its dynamic type and its message. The type name comes from the
 * C++ ABI: the exception is rethrown, its type_info read inside the handler, the name demangled
 * and the namespaces cut off. No list of known classes is needed, so a new exception type gets its
 * own name without a change here.
 */
#include "core/host/FailureDescription.h"

#include <cstdlib>
#include <cxxabi.h>
#include <exception>
#include <memory>
#include <typeinfo>

namespace Korvane::Pallox::Core::Host {
namespace {

std::string Demangled(const char* mangledName) {
    int status = 0;
    // The demangler allocates its result with malloc, so it has to be released with free, not
    // delete.
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangledName, nullptr, nullptr, &status),
                                                           &std::free);
    // A name that cannot be demangled is returned in its mangled form.
    return status == 0 && name != nullptr ? std::string(name.get()) : std::string(mangledName);
}

// The type of the exception object itself, whatever it derives from (also for throws of non-class values).
std::string QualifiedTypeName(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (...) {
        // Works only inside a handler, where an exception is being handled; this is why the
        // failure is rethrown first.
        const std::type_info* type = abi::__cxa_current_exception_type();
        return type != nullptr ? Demangled(type->name()) : std::string();
    }
}

} // namespace

// Moves start past each "::" outside angle brackets: for "a::b::Holder<x::Y>" it goes to 3, then
// 6, and the "::" at depth 1 is ignored, leaving "Holder<x::Y>".
std::string UnqualifiedTypeName(const std::string& qualifiedName) {
    std::size_t start = 0;
    int templateDepth = 0;
    for (std::size_t i = 0; i < qualifiedName.size(); ++i) {
        const char c = qualifiedName[i];
        if (c == '<') {
            ++templateDepth;
        } else if (c == '>') {
            --templateDepth;
        } else if (c == ':' && templateDepth == 0 && i + 1 < qualifiedName.size() && qualifiedName[i + 1] == ':') {
            start = i + 2;
            ++i;
        }
    }
    return qualifiedName.substr(start);
}

std::string FailureTypeName(const std::exception_ptr& failure) {
    if (!failure) {
        return {};
    }
    return UnqualifiedTypeName(QualifiedTypeName(failure));
}

} // namespace Korvane::Pallox::Core::Host

namespace Korvane::Pallox::Core::Host {

std::string FailureMessage(const std::exception_ptr& failure) {
    if (!failure) {
        return {};
    }
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& exception) {
        return exception.what();
    } catch (...) {
        return {};
    }
}

} // namespace Korvane::Pallox::Core::Host
