// Writing a file whole or not at all, and only over a regular file: the text goes to a
// fresh file beside the one named and is renamed over it once it is on disk. A link, a
// FIFO, a device or a directory at the name is never written through nor replaced.
#pragma once

#include <string>
#include <string_view>

namespace glimra {

// Why `path` could not be replaced ("is a symbolic link", "not a regular file", the
// folder's errno), or "" when it is absent or a regular file in a folder that may be
// written: to ask before a long making of the text rather than after.
std::string replaceProblem(const std::string& path);

// Writes `text` to a file beside `path` created afresh (never an existing name, never
// through a link), flushes it to disk and renames it to `path`, asking replaceProblem
// just before. "" when done; otherwise why not, with nothing at `path` changed and the
// fresh file removed.
std::string replaceFile(const std::string& path, std::string_view text);

}  // namespace glimra
