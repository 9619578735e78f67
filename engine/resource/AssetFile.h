#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace engine {

// Reads the files that asset loaders turn into assets.
class AssetFile {
  public:
    // Return the file's contents; a file that cannot be read or holds more than maxBytes logs
    // an error naming it and gives nothing.
    static std::optional<std::string> ReadText(const std::string& filePath, std::size_t maxBytes);
};

}  // namespace engine
