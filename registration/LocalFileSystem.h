#pragma once

#include "core/base/Text.h"

#include <optional>
#include <string_view>

namespace Korvane::Pallox::Registration {

// The file calls of the registration commands whose sound form is the platform's own: windows/ holds the
// Windows forms, LocalFileSystemStandard.cpp the standard library's for the other builds.
class LocalFileSystem {
public:
    // The path made full against the current folder as the system resolves it, so that on Windows a bare
    // drive ("C:") or a drive-relative path ("C:out") names that drive's current folder; none when the
    // system refuses the path (an empty one).
    [[nodiscard]] static std::optional<Core::Base::Text> FullPath(Core::Base::TextView path);

    // Puts the bytes in the file's place in one step: they go into a staging file beside the target, created
    // under a name no other run holds, which then replaces the target. Parallel writers and an interrupted
    // run leave the old file or one writer's file whole, never a mix; any failure removes the staging file.
    // A failure is a Core::Base::IOException "não foi possível escrever <path>: <reason>".
    static void ReplaceContent(Core::Base::TextView filePath, std::string_view bytes);
};

} // namespace Korvane::Pallox::Registration
