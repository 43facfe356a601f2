#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace Korvane::Pallox::Tests::Session {

// The session's record on standard output (members in wire order): one line per request, answer and step verdict.
// Several threads write to it (the user acts while the browser waits), so each line is written whole.
class Transcript {
public:
    static void Request(const nlohmann::ordered_json& message);
    static void Answer(const nlohmann::ordered_json& message);
    // A blank line, then the title of the next step.
    static void Heading(const std::string& title);
    // A line of the session's own: what the user did, what was checked.
    static void Note(const std::string& line);
    // The same JSON with every long string (certificates, signatures) cut to its start and its length.
    [[nodiscard]] static nlohmann::ordered_json Shortened(const nlohmann::ordered_json& message);
};

// One line on standard error behind the "korvane-pallox: " prefix.
void Diagnostic(const std::string& line);

} // namespace Korvane::Pallox::Tests::Session
