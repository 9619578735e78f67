#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace native {

// File access for folders that hold outside input: links are never followed, special files
// never opened for reading (so nothing blocks), sizes are bounded, and writes are atomic.
class SafeFile {
  public:
    enum class ReadStatus { Ok, Missing, Refused };
    struct ReadResult {
        ReadStatus status;
        std::string bytes;
        // Why the file was refused, for the log.
        std::string reason;
    };

    // Read a regular file of at most maxBytes; a link, a special file, a larger file or a read
    // error is refused.
    static ReadResult Read(const std::string& path, std::size_t maxBytes);
    // Write bytes to a temporary file beside path, flush it to disk and rename it over path;
    // false (and nothing changed at path) when any step fails or path is a link.
    static bool WriteAtomically(const std::string& path, std::string_view bytes);
    // Create the folder (and its parents) when missing; false when it is not a real folder.
    static bool EnsureFolder(const std::string& path);
    // Return whether path is a folder itself, not a link to one.
    static bool IsFolder(const std::string& path);
    // Return whether path is a regular file itself, not a link to one.
    static bool IsRegularFile(const std::string& path);
    // Remove the file when it is a regular file; false when it exists and is something else.
    static bool Remove(const std::string& path);
};

}  // namespace native
