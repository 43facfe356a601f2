#pragma once

#include <cstdint>

// The window, dialog and control style bits the in-memory templates use. They are spelled out here so
// the template bytes can be built and checked without the Windows headers.
namespace Korvane::Pallox::Platform::Windows::DialogStyles {

inline constexpr std::uint32_t WsPopup = 0x80000000;
inline constexpr std::uint32_t WsChild = 0x40000000;
inline constexpr std::uint32_t WsVisible = 0x10000000;
inline constexpr std::uint32_t WsCaption = 0x00C00000;
inline constexpr std::uint32_t WsBorder = 0x00800000;
inline constexpr std::uint32_t WsSysMenu = 0x00080000;
inline constexpr std::uint32_t WsGroup = 0x00020000;
inline constexpr std::uint32_t WsTabStop = 0x00010000;

inline constexpr std::uint32_t DsModalFrame = 0x0080;
inline constexpr std::uint32_t DsSetFont = 0x0040;
inline constexpr std::uint32_t DsCenter = 0x0800;

inline constexpr std::uint32_t SsLeft = 0x0000;
inline constexpr std::uint32_t SsOwnerDraw = 0x000D;
inline constexpr std::uint32_t SsNoPrefix = 0x0080;
inline constexpr std::uint32_t SsEndEllipsis = 0x4000;

inline constexpr std::uint32_t EsPassword = 0x0020;
inline constexpr std::uint32_t EsAutoHScroll = 0x0080;

inline constexpr std::uint32_t BsPushButton = 0x0000;
inline constexpr std::uint32_t BsDefPushButton = 0x0001;

} // namespace Korvane::Pallox::Platform::Windows::DialogStyles
