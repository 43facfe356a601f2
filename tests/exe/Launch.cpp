// Starts a Windows program the way a Windows parent (a browser, a shell) does, with this process's
// standard handles, and writes the program's exit code, as GetExitCodeProcess reports it, to a file.
// Under Wine the Linux exit status of a process can be a SIGKILL that the server sends when the ending
// process is slow to go away, whatever its exit code; a Windows parent never sees that.
// Usage: launch EXIT_CODE_FILE [--without-input] [--without-output] PROGRAM [ARGUMENTS...]
// --without-input and --without-output start the program with a null standard input or output handle.
#include "platform/win32/UniqueHandles.h"

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// One argument as CommandLineToArgvW reads it back.
std::wstring Quoted(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) {
        return argument;
    }
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t character : argument) {
        if (character == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled, and the quote escaped.
        quoted.append(character == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += character;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

HANDLE Inheritable(HANDLE handle) {
    if (handle != nullptr) {
        SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    }
    return handle;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    int index = 2;
    const auto takesFlag = [&](const wchar_t* flag) {
        const bool given = argc > index && std::wstring(argv[index]) == flag;
        index += given ? 1 : 0;
        return given;
    };
    const bool withoutInput = takesFlag(L"--without-input");
    const bool withoutOutput = takesFlag(L"--without-output");
    if (argc <= index) {
        return 2;
    }
    std::wstring commandLine;
    for (int argument = index; argument < argc; ++argument) {
        commandLine += (argument > index ? L" " : L"") + Quoted(argv[argument]);
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = withoutInput ? nullptr : Inheritable(GetStdHandle(STD_INPUT_HANDLE));
    startup.hStdOutput = withoutOutput ? nullptr : Inheritable(GetStdHandle(STD_OUTPUT_HANDLE));
    startup.hStdError = Inheritable(GetStdHandle(STD_ERROR_HANDLE));
    PROCESS_INFORMATION process{};
    if (CreateProcessW(argv[index], commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                       &process) == FALSE) {
        std::fprintf(stderr, "korvane-pallox: launch: CreateProcessW failed (%lu)\n", GetLastError());
        return 99;
    }
    const Korvane::Pallox::Platform::Win32::UniqueKernelHandle thread(process.hThread);
    const Korvane::Pallox::Platform::Win32::UniqueKernelHandle child(process.hProcess);
    WaitForSingleObject(child.get(), INFINITE);
    DWORD exitCode = 0;
    GetExitCodeProcess(child.get(), &exitCode);
    std::ofstream(argv[1]) << exitCode;
    return static_cast<int>(exitCode);
}
