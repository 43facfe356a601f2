/*
 * Runs WindowChrome against real top-level windows and reads the results back through Win32:
 * extended style, icons, position and owner. TestWindow creates the windows and destroys them at
 * the end of the scope, while the log lines are checked by capturing standard error. The tests
 * therefore need a desktop session. Whether the foreground is granted depends on that session, so
 * a test either accepts both outcomes or forces a refusal with a destroyed window.
 */
#include "platform/windows/BrandIcons.h"
#include "platform/windows/WindowChrome.h"
#include "platform/windows/WindowStateLine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Korvane::Pallox::Platform::Windows {
namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

constexpr wchar_t WindowClass[] = L"KorvaneChromeTestWindow";

// A plain top-level window that closes with its owner scope.
class TestWindow {
public:
    TestWindow(RECT rect, DWORD exStyle, HWND owner = nullptr) {
        // A function-local static registers the class once per process; a second registration
        // under the same name would fail.
        static const ATOM registered = [] {
            WNDCLASSEXW windowClass{};
            windowClass.cbSize = sizeof(windowClass);
            windowClass.lpfnWndProc = DefWindowProcW;
            windowClass.hInstance = GetModuleHandleW(nullptr);
            windowClass.lpszClassName = WindowClass;
            return RegisterClassExW(&windowClass);
        }();
        EXPECT_NE(registered, 0);
        // Created without WS_VISIBLE, so a window stays hidden unless the test shows it.
        hwnd_ = CreateWindowExW(exStyle, WindowClass, L"korvane test", WS_OVERLAPPEDWINDOW, rect.left, rect.top,
                                rect.right - rect.left, rect.bottom - rect.top, owner, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
        EXPECT_NE(hwnd_, nullptr);
    }
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;
    ~TestWindow() { Destroy(); }

    [[nodiscard]] HWND Handle() const { return hwnd_; }
    [[nodiscard]] RECT Rect() const {
        RECT rect{};
        GetWindowRect(hwnd_, &rect);
        return rect;
    }
    // Clearing the handle makes a second call harmless: a test may destroy the window early and
    // the destructor then does nothing.
    void Destroy() {
        if (hwnd_ != nullptr) {
            DestroyWindow(hwnd_);
            hwnd_ = nullptr;
        }
    }

private:
    HWND hwnd_ = nullptr;
};

RECT WorkAreaOf(HWND hwnd) {
    // GetMonitorInfoW needs cbSize filled in before the call.
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &info);
    return info.rcWork;
}

TEST(WindowChrome, GivesTheWindowItsTaskbarButtonIconsAndPlaceOverTheOwner) {
    const TestWindow owner(RECT{100, 100, 700, 500}, 0);
    // Starts as a tool window, so the test sees that bit being cleared and not merely absent.
    const TestWindow window(RECT{0, 0, 300, 200}, WS_EX_TOOLWINDOW);
    const BrandIcons icons = BrandIcons::Load(96);

    WindowChrome::ApplyWindowChrome(window.Handle(), owner.Handle(), icons.Small(), icons.Large());

    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(window.Handle(), GWL_EXSTYLE));
    EXPECT_EQ(exStyle & WS_EX_APPWINDOW, static_cast<DWORD>(WS_EX_APPWINDOW));
    EXPECT_EQ(exStyle & (WS_EX_TOOLWINDOW | WS_EX_TOPMOST), 0U);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(window.Handle(), WM_GETICON, ICON_SMALL, 0)), icons.Small());
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(window.Handle(), WM_GETICON, ICON_BIG, 0)), icons.Large());
    // 100 + (600 - 300) / 2 across, and 100 + (400 - 200) / 2 = 200 down.
    EXPECT_EQ(window.Rect().left, 250);
    EXPECT_EQ(window.Rect().top, 200);
    // The window passed as owner served only for placement and must not have become the real
    // owner.
    EXPECT_EQ(GetWindow(window.Handle(), GW_OWNER), nullptr);
}

TEST(WindowChrome, NullIconsAreNotSet) {
    const TestWindow window(RECT{0, 0, 300, 200}, 0);
    WindowChrome::ApplyWindowChrome(window.Handle(), nullptr, nullptr, nullptr);
    // WM_GETICON answers 0 as long as no icon has been set on the window.
    EXPECT_EQ(SendMessageW(window.Handle(), WM_GETICON, ICON_SMALL, 0), 0);
    EXPECT_EQ(SendMessageW(window.Handle(), WM_GETICON, ICON_BIG, 0), 0);
}

TEST(CenterOnOwner, KeepsTheWindowInsideTheOwnersWorkArea) {
    // Only there to find the work area, from which the owner's rectangle is then derived.
    const TestWindow probe(RECT{10, 10, 110, 110}, 0);
    const RECT work = WorkAreaOf(probe.Handle());
    // An owner hanging over the bottom-right corner of the work area.
    const TestWindow owner(RECT{work.right - 100, work.bottom - 100, work.right + 300, work.bottom + 200}, 0);
    const TestWindow window(RECT{0, 0, 300, 200}, 0);

    WindowChrome::CenterOnOwner(window.Handle(), owner.Handle());

    // Centring alone would give right - 100 + (400 - 300) / 2 = right - 50, which leaves too
    // little room, so the window is pulled back by its full width. Vertically, bottom - 50 becomes
    // bottom - 200 in the same way.
    EXPECT_EQ(window.Rect().left, work.right - 300);
    EXPECT_EQ(window.Rect().top, work.bottom - 200);
    // Placement moves the window but must not resize it.
    EXPECT_EQ(window.Rect().right - window.Rect().left, 300);
}

TEST(CenterOnOwner, WithoutALiveOwnerTheWindowStaysWhereItIs) {
    TestWindow gone(RECT{100, 100, 700, 500}, 0);
    // Saved before Destroy(), which clears the member; the stale value is what the test needs.
    const HWND goneHandle = gone.Handle();
    gone.Destroy();
    const TestWindow window(RECT{40, 30, 340, 230}, 0);
    // The two values take different paths: null is caught at once, the stale handle by IsWindow.
    for (const HWND owner : {static_cast<HWND>(nullptr), goneHandle}) {
        WindowChrome::CenterOnOwner(window.Handle(), owner);
        EXPECT_EQ(window.Rect().left, 40);
        EXPECT_EQ(window.Rect().top, 30);
    }
}

TEST(BringToFront, LogsTheWindowStateWithTheForegroundOutcome) {
    const TestWindow window(RECT{0, 0, 300, 200}, WS_EX_APPWINDOW);
    ShowWindow(window.Handle(), SW_SHOW);
    CaptureStderr();
    const bool granted = WindowChrome::BringToFront(window.Handle(), u"password");
    const std::string logged = GetCapturedStderr();
    const auto exStyle = static_cast<std::uint32_t>(GetWindowLongPtrW(window.Handle(), GWL_EXSTYLE));
    // Built from the returned outcome, so the test holds whether or not the system grants the
    // foreground.
    EXPECT_EQ(logged, WindowStateLine::Format(u"password", 0, exStyle, granted));
    // The line above compares with the formatter's own output; this one fixes the literal wording
    // of the prefix.
    EXPECT_THAT(logged, ::testing::StartsWith("korvane-pallox: janela password: dona=0x0 exstyle=0x"));
}

// A destroyed window cannot take the foreground, so refusal is certain here. Its owner and style
// also read as 0, which lets the whole line be written out as a literal.
TEST(BringToFront, RefusedForegroundFlashesAndSaysSo) {
    TestWindow gone(RECT{0, 0, 300, 200}, 0);
    const HWND goneHandle = gone.Handle();
    gone.Destroy();
    CaptureStderr();
    EXPECT_FALSE(WindowChrome::BringToFront(goneHandle, u"confirmacao"));
    EXPECT_EQ(GetCapturedStderr(),
              "korvane-pallox: janela confirmacao: dona=0x0 exstyle=0x00000000 primeiro-plano=recusado (a piscar)\n");
}

TEST(LogWindowState, ShowsAnOwnerInUpperCaseHex) {
    const TestWindow owner(RECT{0, 0, 300, 200}, 0);
    // Declared after its owner and so destroyed before it; destroying an owner first would take
    // the owned window with it.
    const TestWindow owned(RECT{0, 0, 100, 100}, 0, owner.Handle());
    CaptureStderr();
    WindowChrome::LogWindowState(owned.Handle(), u"a-assinar", true);
    const auto exStyle = static_cast<std::uint32_t>(GetWindowLongPtrW(owned.Handle(), GWL_EXSTYLE));
    // The expected line uses the real owner handle, so this checks that LogWindowState reads owner
    // and style from the window.
    EXPECT_EQ(GetCapturedStderr(),
              WindowStateLine::Format(u"a-assinar", reinterpret_cast<std::uintptr_t>(owner.Handle()), exStyle, true));
}

} // namespace
} // namespace Korvane::Pallox::Platform::Windows
