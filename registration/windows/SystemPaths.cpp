#include "registration/windows/SystemPaths.h"

#include "platform/win32/Shell32Methods.h"
#include "platform/win32/UniqueHandles.h"
#include "platform/win32/WideText.h"

#include <knownfolders.h>
#include <shlobj.h>

namespace Korvane::Pallox::Registration {

namespace {

using Core::Base::Text;
using Core::Base::TextView;

Text KnownFolder(REFKNOWNFOLDERID folder) {
    Platform::Win32::UniqueCoTaskMemory<wchar_t> path;
    // The buffer is freed whether or not the call succeeded.
    const HRESULT result =
        Platform::Win32::Shell32Methods::SHGetKnownFolderPath(folder, KF_FLAG_DEFAULT, nullptr, path.put());
    if (FAILED(result) || !path) {
        return {};
    }
    return Text(reinterpret_cast<const char16_t*>(path.get()));
}

} // namespace

std::optional<Text> SystemPaths::RunningExecutable() {
    Text path(MAX_PATH, u'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, reinterpret_cast<wchar_t*>(path.data()), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return std::nullopt;
        }
        // A path that fills the buffer may have been cut short.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        // The buffer doubles from MAX_PATH, 260, through 520 and so on to 33280, the first size to
        // reach this bound; a path that fills even that is given up.
        if (path.size() >= 32768) {
            return std::nullopt;
        }
        path.resize(path.size() * 2);
    }
}

std::optional<Text> SystemPaths::Absolute(TextView path) {
    const Text relative(path);
    const wchar_t* wide = Platform::Win32::AsWide(relative);
    const DWORD needed = GetFullPathNameW(wide, 0, nullptr, nullptr);
    if (needed == 0) {
        return std::nullopt;
    }
    Text absolute(needed, u'\0');
    const DWORD length = GetFullPathNameW(wide, needed, reinterpret_cast<wchar_t*>(absolute.data()), nullptr);
    if (length == 0 || length >= needed) {
        return std::nullopt;
    }
    absolute.resize(length);
    return absolute;
}

Text SystemPaths::ProfileFolder() {
    return KnownFolder(FOLDERID_Profile);
}

Text SystemPaths::LocalAppDataFolder() {
    return KnownFolder(FOLDERID_LocalAppData);
}

} // namespace Korvane::Pallox::Registration
