#include "core/base/ArgumentErrors.h"
#include "core/base/PalloxException.h"
#include "core/host/FailureDescription.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace Korvane::Pallox::Core::Host {
namespace {

// Lives in an unnamed namespace, so its demangled name carries an "(anonymous namespace)::" part
// that must be dropped, and its own name must win over its base runtime_error.
struct LocalFailure : std::runtime_error {
    LocalFailure() : std::runtime_error("local") {}
};

TEST(FailureDescription, NamesTheThrownObjectsOwnTypeWithoutNamespaces) {
    struct Case {
        std::exception_ptr Failure;
        const char* Name;
        const char* Message;
    };
    const Case cases[] = {
        {std::make_exception_ptr(Base::IOException("pipe broke")), "IOException", "pipe broke"},
        {std::make_exception_ptr(Base::PalloxException::InvalidArgument("bad")), "PalloxException", "bad"},
        {std::make_exception_ptr(Base::ArgumentNullException("input")), "ArgumentNullException",
         "Value cannot be null. (Parameter 'input')"},
        {std::make_exception_ptr(std::out_of_range("range")), "out_of_range", "range"},
        {std::make_exception_ptr(LocalFailure()), "LocalFailure", "local"},
        {std::make_exception_ptr(42), "int", ""},
        {nullptr, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(FailureTypeName(c.Failure), c.Name);
        EXPECT_EQ(FailureMessage(c.Failure), c.Message);
    }
}

// Only the "::" outside the angle brackets counts, so std:: and x:: survive in the first case; a
// name without qualifiers comes back unchanged.
TEST(FailureDescription, KeepsQualifiersInsideTemplateArguments) {
    EXPECT_EQ(UnqualifiedTypeName("a::b::Holder<std::pair<x::Y, int>>"), "Holder<std::pair<x::Y, int>>");
    EXPECT_EQ(UnqualifiedTypeName("(anonymous namespace)::Thing"), "Thing");
    EXPECT_EQ(UnqualifiedTypeName("Plain"), "Plain");
}

} // namespace
} // namespace Korvane::Pallox::Core::Host
