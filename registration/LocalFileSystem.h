#pragma once

#include "core/protocol/Text.h"

#include <string_view>

namespace Korvane::Pallox::Registration {

// The file call of the registration commands whose sound form is the platform's own: windows/ holds the
// Windows one, LocalFileSystemStandard.cpp the standard library's for the other builds.
class LocalFileSystem {
public:
    // Puts the bytes in the file's place in one step: they go into a staging file beside the target, created
    // under a name no other run holds, which then replaces the target. Parallel writers and an interrupted
    // run leave the old file or one writer's file whole, never a mix; any failure removes the staging file.
    // A failure is a Core::Protocol::IOException "não foi possível escrever <path>: <reason>".
    static void ReplaceContent(Core::Protocol::TextView filePath, std::string_view bytes);
};

} // namespace Korvane::Pallox::Registration
