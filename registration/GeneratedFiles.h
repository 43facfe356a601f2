#pragma once

#include "core/base/Text.h"

// The file work of the registration commands. Every failure is a Core::Base::IOException naming the
// path and the system's reason.
namespace Korvane::Pallox::Registration::GeneratedFiles {

// Creates the folder and any missing parents; an existing folder is fine. A bare drive or a
// drive-relative folder is the drive's current folder.
void CreateFolder(Core::Base::TextView folder);
void CreateParentFolder(Core::Base::TextView filePath);

// Writes the text as UTF-8 without byte-order mark, replacing any existing file in one step (see
// LocalFileSystem::ReplaceContent): a failed or a parallel write leaves one whole text.
void Write(Core::Base::TextView filePath, Core::Base::TextView text);

// A file that does not exist is no error; a folder at the path is not the file and stays.
void DeleteIfPresent(Core::Base::TextView filePath);

} // namespace Korvane::Pallox::Registration::GeneratedFiles
