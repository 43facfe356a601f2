#pragma once

#include <windows.h>

// The private messages the program posts to its own dialogs.
namespace Korvane::Pallox::Platform::Windows::DialogMessages {

// Asks for the foreground once the dialog is up.
inline constexpr UINT BringToFront = WM_APP + 1;
// Re-creates the heading font for the window's current DPI.
inline constexpr UINT RecreateHeadingFont = WM_APP + 2;
// The one way to close the signing window.
inline constexpr UINT CloseSigningWindow = WM_APP + 3;

} // namespace Korvane::Pallox::Platform::Windows::DialogMessages
