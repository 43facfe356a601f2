#include "core/base/PalloxException.h"

#include <gtest/gtest.h>

namespace Korvane::Pallox::Core::Base {
namespace {

TEST(PalloxException, KeepsCodeMessageAndInnerError) {
    const auto inner = std::make_exception_ptr(std::runtime_error("key refused"));
    const PalloxException error(ErrorCodes::SigningFailed, "Signing failed: key refused", inner);
    EXPECT_EQ(error.Code(), "ERR_SIGNING_FAILED");
    EXPECT_EQ(error.Message(), "Signing failed: key refused");
    EXPECT_STREQ(error.what(), "Signing failed: key refused");
    EXPECT_EQ(error.Inner(), inner);
}

TEST(PalloxException, StoresAnyCodeAsGivenWithoutInnerError) {
    const PalloxException error("ERR_SOMETHING_ELSE", "");
    EXPECT_EQ(error.Code(), "ERR_SOMETHING_ELSE");
    EXPECT_EQ(error.Message(), "");
    EXPECT_EQ(error.Inner(), nullptr);
}

TEST(PalloxException, InvalidArgumentFactoryReturnsTheErrorToRaise) {
    const PalloxException error = PalloxException::InvalidArgument("Missing 'command'.");
    EXPECT_EQ(error.Code(), "ERR_INVALID_ARGUMENT");
    EXPECT_EQ(error.Message(), "Missing 'command'.");
    EXPECT_EQ(error.Inner(), nullptr);
}

} // namespace
} // namespace Korvane::Pallox::Core::Base
