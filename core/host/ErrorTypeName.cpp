/*
 * Maps a captured exception to a fixed short name by rethrowing it and letting the first matching
 * handler answer. The order of the handlers is therefore part of the logic: a base class placed
 * above its derived class would hide it. A type without a handler of its own gets the name of its
 * nearest listed base, or the fallback name.
 */
#include "core/host/ErrorTypeName.h"

#include "core/prompts/PromptUnavailableException.h"
#include "core/protocol/ArgumentErrors.h"
#include "core/protocol/JsonFormatException.h"
#include "core/protocol/PalloxException.h"
#include "core/protocol/Text.h"
#include "core/signing/CryptographicException.h"

#include <filesystem>
#include <functional>
#include <new>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <variant>

namespace Korvane::Pallox::Core::Host {

std::string ErrorTypeName(const std::exception_ptr& failure) {
    // Derived classes before their bases, so each failure gets its most exact name.
    try {
        // Needs a non-null pointer, since rethrowing an empty exception_ptr is undefined
        // behaviour.
        std::rethrow_exception(failure);
    } catch (const Protocol::PalloxException&) {
        return "PalloxException";
    } catch (const Protocol::ArgumentNullException&) {
        return "ArgumentNullException";
    } catch (const Protocol::ArgumentException&) {
        return "ArgumentException";
    } catch (const Protocol::OperationCanceledException&) {
        return "OperationCanceledException";
    } catch (const Protocol::IOException&) {
        return "IOException";
    } catch (const Protocol::JsonFormatException&) {
        return "JsonFormatException";
    } catch (const Protocol::InvalidUtf8Exception&) {
        return "InvalidUtf8Exception";
    } catch (const Signing::CryptographicException&) {
        return "CryptographicException";
    } catch (const Prompts::PromptUnavailableException&) {
        return "PromptUnavailableException";
    } catch (const std::filesystem::filesystem_error&) {
        // Must stay above system_error, its base, which in turn must stay above runtime_error.
        return "filesystem_error";
    } catch (const std::system_error&) {
        return "system_error";
    } catch (const std::invalid_argument&) {
        return "invalid_argument";
    } catch (const std::out_of_range&) {
        return "out_of_range";
    } catch (const std::length_error&) {
        return "length_error";
    } catch (const std::logic_error&) {
        // Reached by logic errors not named above, for example std::domain_error.
        return "logic_error";
    } catch (const std::overflow_error&) {
        return "overflow_error";
    } catch (const std::range_error&) {
        return "range_error";
    } catch (const std::runtime_error&) {
        // Also takes the runtime errors without a handler here: std::underflow_error is reported
        // as "runtime_error".
        return "runtime_error";
    } catch (const std::bad_alloc&) {
        // Covers std::bad_array_new_length too, which derives from bad_alloc.
        return "bad_alloc";
    } catch (const std::bad_optional_access&) {
        return "bad_optional_access";
    } catch (const std::bad_variant_access&) {
        return "bad_variant_access";
    } catch (const std::bad_function_call&) {
        return "bad_function_call";
    } catch (...) {
        // Thrown values that are not classes end here, as do standard exceptions without a listed
        // base, such as std::bad_cast.
        return "exception";
    }
}

} // namespace Korvane::Pallox::Core::Host
