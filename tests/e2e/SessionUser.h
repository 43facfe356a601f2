#pragma once

#include <functional>
#include <future>
#include <string>
#include <vector>

namespace Korvane::Pallox::Tests::Session {

// One thing the user does to a prompt, found by its exact title; false when the prompt never showed.
using Gesture = std::function<bool()>;

// The file picker: types the path into the file-name box and presses Open.
[[nodiscard]] Gesture PickFile(const std::wstring& path);
// The password dialog: types the password and presses its open button.
[[nodiscard]] Gesture TypePassword(const std::wstring& password);
// The signing confirmation: the sign link, or the cancel link.
[[nodiscard]] Gesture PressSign();
[[nodiscard]] Gesture PressCancel();

// Plays the gestures in order on a thread of its own while the browser waits for the answer.
class SessionUser {
public:
    explicit SessionUser(std::vector<Gesture> gestures);

    // Waits for the last gesture; true when every prompt showed and was answered.
    [[nodiscard]] bool Finished();

private:
    std::future<bool> done_;
};

} // namespace Korvane::Pallox::Tests::Session
