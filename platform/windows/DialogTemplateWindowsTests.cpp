/*
 * Hands the serialised templates to Windows and checks that real dialogs come out of them. Each
 * test builds a template, lets CreatedDialog turn its bytes into a modeless dialog, and reads the
 * controls back through the window API as id, class and text. The password test goes on to the
 * window styles and the pixel position of the edit. The templates lack WS_VISIBLE, so the dialogs
 * stay hidden, and the tests need no message loop.
 */
#include "platform/windows/DialogTemplate.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Korvane::Pallox::Platform::Windows {
namespace {

PasswordDialogTexts Texts() {
    return PasswordDialogTexts{u"Certificate password",
                               u"Enter the certificate password",
                               u"File:",
                               u"Password",
                               u"Only used here.",
                               u"Open certificate",
                               u"Cancel"};
}

// FALSE leaves each message to the default dialog handling; for WM_INITDIALOG it also tells
// Windows not to set the focus.
INT_PTR CALLBACK IgnoreMessages(HWND /*hwnd*/, UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/) {
    return FALSE;
}

// A modeless dialog made from template bytes, destroyed with the scope.
class CreatedDialog {
public:
    explicit CreatedDialog(const DialogTemplate& dialog) : bytes_(dialog.ToBytes()) {
        // A failure leaves the handle null, which each test checks first. The template has to
        // start on a four-byte boundary, which the vector's heap storage provides.
        hwnd_ = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(bytes_.data()),
                                           nullptr, &IgnoreMessages, 0);
    }
    CreatedDialog(const CreatedDialog&) = delete;
    CreatedDialog& operator=(const CreatedDialog&) = delete;
    ~CreatedDialog() {
        if (hwnd_ != nullptr) {
            DestroyWindow(hwnd_);
        }
    }
    [[nodiscard]] HWND Handle() const { return hwnd_; }

private:
    std::vector<std::uint8_t> bytes_;
    HWND hwnd_ = nullptr;
};

std::wstring TextOf(HWND hwnd) {
    // The extra unit is room for the terminator that GetWindowTextW writes. Its return value does
    // not count the terminator, so the resize drops it; an empty text uses a buffer of 1 and comes
    // back empty.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring ClassOf(HWND hwnd) {
    wchar_t name[64]{};
    GetClassNameW(hwnd, name, 64);
    return name;
}

// Each control as (id, class, text), in z-order, which is creation order.
std::vector<std::tuple<int, std::wstring, std::wstring>> Controls(HWND dialog) {
    std::vector<std::tuple<int, std::wstring, std::wstring>> controls;
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        controls.emplace_back(GetDlgCtrlID(child), ClassOf(child), TextOf(child));
    }
    return controls;
}

TEST(DialogTemplateOnWindows, PasswordDialogComesUpWithEveryControl) {
    const CreatedDialog dialog(
        DialogTemplate::ForPassword(Texts(), u"contrato.p12", Core::Base::Text(u"Wrong password.")));
    ASSERT_NE(dialog.Handle(), nullptr) << GetLastError();
    EXPECT_EQ(TextOf(dialog.Handle()), L"Korvane Varirovarove \u2014 Certificate password");
    const std::vector<std::tuple<int, std::wstring, std::wstring>> expected{
        {200, L"Static", L""},
        {201, L"Static", L"Enter the certificate password"},
        {202, L"Static", L"File: contrato.p12"},
        {203, L"Static", L"Wrong password."},
        {204, L"Static", L"&Password:"},
        {205, L"Edit", L""},
        {206, L"Static", L"Only used here."},
        {1, L"Button", L"&Open certificate"},
        {2, L"Button", L"Cancel"},
    };
    EXPECT_EQ(Controls(dialog.Handle()), expected);

    HWND edit = GetDlgItem(dialog.Handle(), 205);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(edit, GWL_STYLE));
    // The mask keeps just the bits under test, so other style bits on the control do not matter.
    EXPECT_EQ(style & (ES_PASSWORD | WS_TABSTOP | WS_CHILD), static_cast<DWORD>(ES_PASSWORD | WS_TABSTOP | WS_CHILD));
    const auto dialogStyle = static_cast<DWORD>(GetWindowLongPtrW(dialog.Handle(), GWL_STYLE));
    EXPECT_EQ(dialogStyle & (WS_POPUP | WS_CAPTION | WS_SYSMENU),
              static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_SYSMENU));

    // The edit sits where its dialog units say, converted with the template's own font; Windows scales the
    // position and the size each on its own.
    RECT units{14, 75, 252, 15};
    // Here right and bottom hold a width and a height, not a corner. MapDialogRect scales left and
    // right by the horizontal base unit and top and bottom by the vertical one, so 252 and 15 come
    // out as a size in pixels. Top is 75 because the wrong-password line is present.
    MapDialogRect(dialog.Handle(), &units);
    RECT actual{};
    GetWindowRect(edit, &actual);
    // GetWindowRect answers in screen coordinates; the rectangle is moved, as two points, into the
    // dialog's client area, where units already lies.
    MapWindowPoints(nullptr, dialog.Handle(), reinterpret_cast<POINT*>(&actual), 2);
    EXPECT_EQ(actual.left, units.left);
    EXPECT_EQ(actual.top, units.top);
    EXPECT_EQ(actual.right - actual.left, units.right);
    EXPECT_EQ(actual.bottom - actual.top, units.bottom);
}

TEST(DialogTemplateOnWindows, SigningWindowHasOnlyItsStaticTexts) {
    const CreatedDialog dialog(DialogTemplate::ForSigning(SigningWindowTexts{u"Signing", u"Signing now", u"Body."}));
    ASSERT_NE(dialog.Handle(), nullptr) << GetLastError();
    EXPECT_EQ(TextOf(dialog.Handle()), L"Korvane Varirovarove \u2014 Signing");
    const std::vector<std::tuple<int, std::wstring, std::wstring>> expected{
        {200, L"Static", L""}, {201, L"Static", L"Signing now"}, {207, L"Static", L"Body."}};
    EXPECT_EQ(Controls(dialog.Handle()), expected);
}

} // namespace
} // namespace Korvane::Pallox::Platform::Windows
