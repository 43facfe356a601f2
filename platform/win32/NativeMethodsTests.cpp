/*
 * Checks lazy binding in two ways: against a fake loader that counts its work and fails on demand,
 * and against real system libraries. The fixture tests share the global fake state, which is reset
 * before each of them, and bind ReportLastError, whose result shows which last error the bound
 * function saw. The other tests use the default loader and cover real calls, error text and the
 * search path.
 */
#include "platform/win32/BoundFunction.h"
#include "platform/win32/NativeMethods.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Korvane::Pallox::Platform::Win32 {
namespace {

// A loader whose loads and lookups can be made to fail and which disturbs the last error as real
// probing may do.
struct FakeModules {
    int Loads = 0;
    int Lookups = 0;
    // Each failed load takes one off, so 1 makes the first load fail and the second succeed.
    int LoadFailuresLeft = 0;
    int LookupFailuresLeft = 0;
};
// Global because ModuleLoader holds plain function pointers, which can carry no state of their
// own.
FakeModules fake;

DWORD WINAPI ReportLastError() {
    return GetLastError();
}

HMODULE FakeLoad(const wchar_t* /*fileName*/) {
    ++fake.Loads;
    // Set even on success, so that a last error not restored by Resolve would show up in the
    // tests.
    SetLastError(ERROR_MOD_NOT_FOUND);
    if (fake.LoadFailuresLeft > 0) {
        --fake.LoadFailuresLeft;
        return nullptr;
    }
    // The handle of the test program itself: it is not null, which is all Resolve checks, and
    // FakeLookup ignores it.
    return GetModuleHandleW(nullptr);
}

FARPROC FakeLookup(HMODULE /*module*/, const char* /*name*/) {
    ++fake.Lookups;
    SetLastError(ERROR_PROC_NOT_FOUND);
    if (fake.LookupFailuresLeft > 0) {
        --fake.LookupFailuresLeft;
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&ReportLastError));
}

constexpr ModuleLoader FakeLoader{&FakeLoad, &FakeLookup};

class BindingRules : public ::testing::Test {
protected:
    void SetUp() override { fake = FakeModules{}; }

    NativeLibrary library_{L"fake.dll", FakeLoader};
    BoundFunction<decltype(&ReportLastError)> report_{library_, "ReportLastError"};
};

// The load and the lookup both overwrite 4321, and Resolve puts it back before ReportLastError
// runs. The second call uses the stored address, so 77 arrives and the lookup count stays at 1.
TEST_F(BindingRules, FirstCallSeesTheCallersLastErrorDespiteTheLookup) {
    SetLastError(4321);
    EXPECT_EQ(report_(), 4321U);
    EXPECT_EQ(GetLastError(), 4321U);
    EXPECT_TRUE(report_.IsBound());
    SetLastError(77);
    EXPECT_EQ(report_(), 77U);
    EXPECT_EQ(fake.Lookups, 1);
}

TEST_F(BindingRules, FailedLookupIsNotRememberedAndTheNextCallTriesAgain) {
    fake.LookupFailuresLeft = 1;
    EXPECT_THROW(report_(), NativeLoadException);
    EXPECT_FALSE(report_.IsBound());
    SetLastError(5);
    EXPECT_EQ(report_(), 5U);
    EXPECT_EQ(fake.Lookups, 2);
    // The module from the first attempt was kept; only the lookup is repeated.
    EXPECT_EQ(fake.Loads, 1);
}

TEST_F(BindingRules, FailedLoadIsRetriedAtTheNextCall) {
    fake.LoadFailuresLeft = 1;
    EXPECT_THROW(report_(), NativeLoadException);
    SetLastError(6);
    EXPECT_EQ(report_(), 6U);
    EXPECT_EQ(fake.Loads, 2);
}

TEST_F(BindingRules, FunctionsOfOneLibraryShareOneLoad) {
    BoundFunction<decltype(&ReportLastError)> other{library_, "Other"};
    (void)report_();
    (void)other();
    EXPECT_EQ(fake.Loads, 1);
    EXPECT_EQ(fake.Lookups, 2);
}

TEST(NativeMethods, BindsRealFunctionsAndKeepsTheirOwnLastError) {
    RECT rect{};
    // Cleared first, so that the error read below comes from GetWindowRect and not from earlier
    // code.
    SetLastError(0);
    EXPECT_EQ(NativeMethods::GetWindowRect(reinterpret_cast<HWND>(0x7FFF0), &rect), FALSE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_TRUE(NativeMethods::GetWindowRect.IsBound());
    EXPECT_GT(NativeMethods::GetDpiForSystem(), 0U);
    EXPECT_NE(NativeMethods::GetStockObject(WHITE_BRUSH), nullptr);
}

TEST(NativeMethods, MissingExportOrLibraryIsALoadError) {
    NativeLibrary user32{L"user32.dll"};
    BoundFunction<decltype(&ReportLastError)> missing{user32, "KorvaneNoSuchExport"};
    EXPECT_THAT([&] { (void)missing(); },
                ::testing::ThrowsMessage<NativeLoadException>(::testing::HasSubstr("'KorvaneNoSuchExport'")));

    NativeLibrary absent{L"korvane-no-such-library.dll"};
    BoundFunction<decltype(&ReportLastError)> unreachable{absent, "Anything"};
    EXPECT_THAT([&] { (void)unreachable(); },
                ::testing::ThrowsMessage<NativeLoadException>(::testing::HasSubstr("korvane-no-such-library.dll")));
    EXPECT_FALSE(unreachable.IsBound());
}

TEST(NativeMethods, LoadsFromTheSystemFolderAloneNeverFromBesideTheProgram) {
    NativeLibrary besideTheProgram{L"korvane-search-probe.dll"};
    BoundFunction<decltype(&ReportLastError)> probe{besideTheProgram, "KorvaneSearchProbe"};
    EXPECT_THROW((void)probe(), NativeLoadException);

    // The default search order does find it there, so only the search kept it out.
    const HMODULE found = LoadLibraryW(L"korvane-search-probe.dll");
    // Stops the test when the default search cannot find the probe DLL, since the exception above
    // would then prove nothing.
    ASSERT_NE(found, nullptr);
    EXPECT_NE(GetProcAddress(found, "KorvaneSearchProbe"), nullptr);
    FreeLibrary(found);
}

} // namespace
} // namespace Korvane::Pallox::Platform::Win32
