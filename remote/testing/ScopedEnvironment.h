#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace Korvane::Pallox::Remote::Testing {

// Sets (or, with none, removes) one environment variable for a test and restores the earlier state after
// it. SSL_CERT_FILE is set on the machines the tests run on, so every test that builds a client sets it
// or removes it explicitly.
class ScopedEnvironmentVariable {
public:
    ScopedEnvironmentVariable(std::string name, const std::optional<std::string>& value) : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str())) {
            old_ = old;
        }
        Set(value);
    }
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable(ScopedEnvironmentVariable&&) = delete;
    ScopedEnvironmentVariable& operator=(ScopedEnvironmentVariable&&) = delete;
    ~ScopedEnvironmentVariable() { Set(old_); }

private:
    void Set(const std::optional<std::string>& value) const {
#ifdef _WIN32
        // The client reads the wide environment; the CRT's call keeps it and the process's in step, and an
        // empty value removes. The tests' names and paths are ASCII.
        const std::wstring name(name_.begin(), name_.end());
        const std::wstring wide = value ? std::wstring(value->begin(), value->end()) : std::wstring();
        _wputenv_s(name.c_str(), wide.c_str());
#else
        if (value) {
            setenv(name_.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
#endif
    }

    std::string name_;
    std::optional<std::string> old_;
};

} // namespace Korvane::Pallox::Remote::Testing
