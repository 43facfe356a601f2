/*
 * Writes the session's record: messages, headings and notes go to stdout and diagnostics to
 * stderr, each through WriteLine. Messages first pass through Shortened, which copies the JSON
 * with its long strings cut, and are then printed on a single line.
 */
#include "tests/e2e/Transcript.h"

#include <cstdio>
#include <mutex>

namespace Korvane::Pallox::Tests::Session {
namespace {

// A string of 48 bytes is printed whole; one of 60 becomes its first 24 bytes followed by "...(60
// chars)".
constexpr std::size_t LongString = 48;
constexpr std::size_t KeptStart = 24;

std::mutex& OutputLock() {
    static std::mutex lock;
    return lock;
}

// One lock serves both streams, since the session, the user's thread and the port's reader all
// write. Flushing each line keeps it even if the process ends abruptly.
void WriteLine(std::FILE* stream, const std::string& line) {
    const std::scoped_lock lock(OutputLock());
    std::fputs((line + "\n").c_str(), stream);
    std::fflush(stream);
}

std::string Compact(const nlohmann::ordered_json& message) {
    // No indentation keeps the message on one line, and non-ASCII characters are written as
    // escapes.
    return Transcript::Shortened(message).dump(-1, ' ', true);
}

} // namespace

void Transcript::Request(const nlohmann::ordered_json& message) {
    WriteLine(stdout, "browser -> host: " + Compact(message));
}

void Transcript::Answer(const nlohmann::ordered_json& message) {
    WriteLine(stdout, "host -> browser: " + Compact(message));
}

void Transcript::Heading(const std::string& title) {
    WriteLine(stdout, "\n" + title);
}

void Transcript::Note(const std::string& line) {
    WriteLine(stdout, "  " + line);
}

// Recurses through arrays and objects, keeping names and order; numbers, booleans and null come
// back unchanged.
nlohmann::ordered_json Transcript::Shortened(const nlohmann::ordered_json& message) {
    if (message.is_string()) {
        const auto& text = message.get_ref<const std::string&>();
        if (text.size() > LongString) {
            return text.substr(0, KeptStart) + "...(" + std::to_string(text.size()) + " chars)";
        }
        return message;
    }
    if (message.is_array()) {
        nlohmann::ordered_json shortened = nlohmann::ordered_json::array();
        for (const auto& element : message) {
            shortened.push_back(Shortened(element));
        }
        return shortened;
    }
    if (message.is_object()) {
        nlohmann::ordered_json shortened = nlohmann::ordered_json::object();
        for (const auto& [name, value] : message.items()) {
            shortened[name] = Shortened(value);
        }
        return shortened;
    }
    return message;
}

void Diagnostic(const std::string& line) {
    WriteLine(stderr, "korvane-pallox: " + line);
}

} // namespace Korvane::Pallox::Tests::Session
