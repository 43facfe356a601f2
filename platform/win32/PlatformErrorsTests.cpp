#include "core/base/ArgumentErrors.h"
#include "core/certificates/CryptographicException.h"
#include "core/prompts/PromptUnavailableException.h"
#include "platform/win32/PlatformErrors.h"
#include "platform/win32/SystemErrorMessage.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace Korvane::Pallox::Platform::Win32 {
namespace {

using Core::Certificates::CryptographicException;

CryptographicException Raised(const std::function<void()>& check) {
    try {
        check();
    } catch (const CryptographicException& raised) {
        return raised;
    }
    return {0, "(nothing raised)"};
}

TEST(CryptographicErrors, CarryTheSystemMessageWithoutItsLineBreak) {
    const CryptographicException known = Raised([] { ThrowIfFailed(HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED), "Call"); });
    EXPECT_EQ(static_cast<std::uint32_t>(known.HResult()), 0x80070005U);
    ASSERT_FALSE(known.Message().empty());
    EXPECT_NE(known.Message().back(), '\n');
    EXPECT_NE(known.Message().back(), '\r');

    const auto unknown = static_cast<HRESULT>(0xA0FF1234U);
    EXPECT_EQ(Raised([&] { ThrowIfFailed(unknown, "Call"); }).Message(), "Unknown error (0xa0ff1234)");
}

// Each kind of code reaches the caller as an HRESULT with the system's message, and the call that failed
// comes with it.
TEST(CryptographicErrors, EveryKindOfCodeBecomesItsHResultWithTheFailedCall) {
    struct Case {
        const char* Name;
        std::function<void()> Check;
        std::uint32_t HResult;
        std::uint32_t Code;
    };
    const Case cases[] = {
        {"SECURITY_STATUS", [] { ThrowIfFailed(NTE_BAD_KEYSET, "NCryptOpenKey"); }, 0x80090016U, 0x80090016U},
        {"NTSTATUS", [] { ThrowIfNtFailed(static_cast<LONG>(0xC000000DL), "BCryptHash"); }, 0xD000000DU, 0xC000000DU},
        {"Win32",
         [] {
             SetLastError(ERROR_FILE_NOT_FOUND);
             ThrowLastErrorIf(true, "CertOpenStore");
         },
         0x80070002U, 2U},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const CryptographicException raised = Raised(c.Check);
        EXPECT_EQ(static_cast<std::uint32_t>(raised.HResult()), c.HResult);
        EXPECT_EQ(raised.Message(), SystemErrorMessage(static_cast<HRESULT>(c.HResult)));
        ASSERT_TRUE(raised.Call().has_value());
        EXPECT_EQ(raised.Call()->Code, c.Code);
        EXPECT_NE(std::string(raised.Call()->File).find("PlatformErrorsTests.cpp"), std::string::npos);
        EXPECT_GT(raised.Call()->Line, 0U);
    }
    EXPECT_NO_THROW(ThrowIfFailed(S_OK, "Call"));
    EXPECT_NO_THROW(ThrowIfNtFailed(0, "Call"));
    EXPECT_NO_THROW(ThrowLastErrorIf(false, "Call"));
}

// The reports whose exception type and text are those of a prompt or a stream, not of cryptography.
TEST(PlatformErrors, PromptAndStreamFailuresKeepTheirOwnTypeAndText) {
    try {
        ThrowIfFailed<PromptFailure>(E_INVALIDARG, "TaskDialogIndirect");
        ADD_FAILURE() << "nothing raised";
    } catch (const Core::Prompts::PromptUnavailableException& raised) {
        EXPECT_STREQ(raised.what(), "TaskDialogIndirect failed (0x80070057).");
        ASSERT_TRUE(raised.Call().has_value());
        EXPECT_EQ(raised.Call()->Name, "TaskDialogIndirect");
    }
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    try {
        ThrowLastErrorIf<PromptFailure>(true, "DialogBoxIndirectParamW");
        ADD_FAILURE() << "nothing raised";
    } catch (const Core::Prompts::PromptUnavailableException& raised) {
        EXPECT_STREQ(raised.what(), "DialogBoxIndirectParamW failed (8).");
    }
    const std::pair<std::function<void()>, const char*> streams[] = {
        {[] { ThrowLastErrorIf<InputFailure>(true, "ReadFile"); }, "Reading the input failed (Windows error 5)."},
        {[] { ThrowLastErrorIf<OutputFailure>(true, "WriteFile"); }, "Writing the output failed (Windows error 5)."},
    };
    for (const auto& [check, text] : streams) {
        SetLastError(ERROR_ACCESS_DENIED);
        try {
            check();
            ADD_FAILURE() << "nothing raised";
        } catch (const Core::Base::IOException& raised) {
            EXPECT_STREQ(raised.what(), text);
            ASSERT_TRUE(raised.Call().has_value());
            EXPECT_EQ(raised.Call()->Code, 5U);
        }
    }
}

// The PKCS#12 primitives' report, and a report that carries what its text needs besides the failure.
TEST(PlatformErrors, StatusAndContextReportsKeepTheirText) {
    try {
        ThrowIfNtFailed<StatusFailure>(static_cast<LONG>(0xC000000DL), "BCryptDecrypt");
        ADD_FAILURE() << "nothing raised";
    } catch (const std::runtime_error& raised) {
        EXPECT_STREQ(raised.what(), "BCryptDecrypt failed with status 0xC000000D.");
    }
    struct KeyFailure {
        std::string Key;
        [[noreturn]] void Raise(const PlatformFailure& failure) const {
            throw std::runtime_error(failure.Call.Name + " " + Key + " " + std::to_string(failure.Call.Code));
        }
    };
    try {
        ThrowIfWin32Error(ERROR_ACCESS_DENIED, "RegDeleteKeyW", KeyFailure{"Software\\Test"});
        ADD_FAILURE() << "nothing raised";
    } catch (const std::runtime_error& raised) {
        EXPECT_STREQ(raised.what(), "RegDeleteKeyW Software\\Test 5");
    }
    EXPECT_NO_THROW(ThrowIfWin32Error(ERROR_SUCCESS, "RegCreateKeyExW", KeyFailure{"Software"}));
}

} // namespace
} // namespace Korvane::Pallox::Platform::Win32
