#pragma once

#include <stdexcept>
#include <string>

namespace Korvane::Pallox::App {

// The program entry plugged no handler in for this command.
class CommandUnavailableException : public std::runtime_error {
public:
    explicit CommandUnavailableException(const std::string& command)
        : std::runtime_error("o comando " + command + " não está disponível neste executável") {}
};

} // namespace Korvane::Pallox::App
