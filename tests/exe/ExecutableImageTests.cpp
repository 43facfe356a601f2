/*
 * Checks the built executable as a file, without running it. One test reads the raw bytes and
 * walks the PE headers to the import directory; the other asks the Windows version and resource
 * functions about the same path. The path comes from the environment, and both tests stop at their
 * first assertion when nothing can be read from it.
 */
#include "BuildConfig.h"
#include "core/base/Text.h"
#include "platform/win32/UniqueHandles.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The executable under test, as CTest passes it.
std::wstring ExecutablePath() {
    const wchar_t* path = _wgetenv(L"KORVANE_PALLOX_EXE");
    return path != nullptr ? path : L"";
}

std::vector<unsigned char> ReadImage() {
    std::ifstream file(ExecutablePath().c_str(), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Copies instead of casting, so the offset need not be aligned. A read that would pass the end
// gives a zeroed T, which the import walk takes as the end of its table.
template <typename T> T At(const std::vector<unsigned char>& image, std::size_t offset) {
    T value{};
    if (offset + sizeof(T) <= image.size()) {
        std::memcpy(&value, image.data() + offset, sizeof(T));
    }
    return value;
}

// The names of the DLLs the image imports, read from its import directory.
std::vector<std::string> ImportedLibraries(const std::vector<unsigned char>& image) {
    const auto headers = static_cast<std::size_t>(At<IMAGE_DOS_HEADER>(image, 0).e_lfanew);
    const auto nt = At<IMAGE_NT_HEADERS64>(image, headers);
    // The section table follows the optional header, whose size the file header gives. With
    // headers at 128 and an optional header of 240 bytes, it starts at 128 + 24 + 240 = 392.
    const std::size_t sections =
        headers + offsetof(IMAGE_NT_HEADERS64, OptionalHeader) + nt.FileHeader.SizeOfOptionalHeader;
    // Turns an address in the loaded image into an offset in the file. A section loaded at 0x5000
    // and stored at 0x3000 puts 0x5120 at 0x3120. An address outside the stored bytes of the
    // sections gives the image size, where At reads only zeros.
    const auto fileOffset = [&](DWORD rva) -> std::size_t {
        for (WORD index = 0; index < nt.FileHeader.NumberOfSections; ++index) {
            const auto section = At<IMAGE_SECTION_HEADER>(image, sections + index * sizeof(IMAGE_SECTION_HEADER));
            if (rva >= section.VirtualAddress && rva < section.VirtualAddress + section.SizeOfRawData) {
                return rva - section.VirtualAddress + section.PointerToRawData;
            }
        }
        return image.size();
    };
    std::vector<std::string> names;
    std::size_t entry = fileOffset(nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress);
    // The table has no count: a descriptor with a zero Name ends it.
    for (auto import = At<IMAGE_IMPORT_DESCRIPTOR>(image, entry); import.Name != 0;
         import = At<IMAGE_IMPORT_DESCRIPTOR>(image, entry += sizeof(IMAGE_IMPORT_DESCRIPTOR))) {
        std::string name(reinterpret_cast<const char*>(image.data() + fileOffset(import.Name)));
        // Import names may be spelled in either case, and the test compares them exactly.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        names.push_back(name);
    }
    return names;
}

std::wstring VersionString(const std::vector<unsigned char>& info, const wchar_t* name) {
    void* value = nullptr;
    UINT length = 0;
    const std::wstring path = std::wstring(L"\\StringFileInfo\\000004B0\\") + name;
    if (VerQueryValueW(info.data(), path.c_str(), &value, &length) == FALSE || length == 0) {
        return L"";
    }
    // The value points into info, so it is copied into the returned string.
    return static_cast<const wchar_t*>(value);
}

TEST(ExecutableImage, IsAStatic64BitConsoleProgram) {
    const auto image = ReadImage();
    ASSERT_FALSE(image.empty());
    const auto nt = At<IMAGE_NT_HEADERS64>(image, static_cast<std::size_t>(At<IMAGE_DOS_HEADER>(image, 0).e_lfanew));
    EXPECT_EQ(nt.FileHeader.Machine, IMAGE_FILE_MACHINE_AMD64);
    EXPECT_EQ(nt.OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_CUI);
    const auto imports = ImportedLibraries(image);
    // Every other library is loaded when a command first needs it, so the first frame is written with
    // these two alone.
    EXPECT_EQ(imports, (std::vector<std::string>{"kernel32.dll", "msvcrt.dll"}));
    // The exact list above already rules these out; the loop adds the offending name to the
    // failure.
    for (const std::string& name : imports) {
        // The C++ runtime is linked in: nothing beyond what Windows itself provides.
        EXPECT_EQ(name.find("libstdc++"), std::string::npos) << name;
        EXPECT_EQ(name.find("libgcc"), std::string::npos) << name;
        EXPECT_EQ(name.find("libwinpthread"), std::string::npos) << name;
    }
}

TEST(ExecutableImage, CarriesTheInformationalVersionTheManifestAndTheBrandIcon) {
    const std::wstring path = ExecutablePath();
    DWORD ignored = 0;
    // The size is 0 when the file or its version resource cannot be found, so the assertion below
    // covers both.
    std::vector<unsigned char> info(GetFileVersionInfoSizeW(path.c_str(), &ignored));
    ASSERT_FALSE(info.empty());
    ASSERT_NE(GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(info.size()), info.data()), FALSE);
    const std::string informational = Korvane::Pallox::BuildConfig::InformationalVersion;
    EXPECT_EQ(VersionString(info, L"ProductVersion"), std::wstring(informational.begin(), informational.end()));
    EXPECT_EQ(VersionString(info, L"FileVersion"), L"1.0.0");
    EXPECT_EQ(VersionString(info, L"OriginalFilename"), L"korvane-pallox.exe");

    // Mapped as data only: none of the program's code runs and its imports are not loaded.
    const Korvane::Pallox::Platform::Win32::UniqueModule module(
        LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    ASSERT_NE(module.get(), nullptr);
    EXPECT_NE(FindResourceW(module.get(), MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)), nullptr);
    EXPECT_NE(FindResourceW(module.get(), L"KORVANE.ICO", MAKEINTRESOURCEW(10)), nullptr);
}

} // namespace
