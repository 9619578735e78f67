/*
 * Reads a whole file into a string, refusing it by its size before any memory is taken for the
 * contents.
 */
#include "engine/resource/AssetFile.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/util/Debug.h"

namespace engine {

std::optional<std::string> AssetFile::ReadText(const std::string& filePath, std::size_t maxBytes) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(filePath, error);
    // A file of exactly maxBytes is accepted. The error comes first because size means nothing
    // when file_size failed.
    if (error || size > maxBytes) {
        Debug::LogError("Asset file '" + filePath + "' cannot be read" +
                        (error ? " (" + error.message() + ")"
                               : " (larger than " + std::to_string(maxBytes) + " bytes)"));
        return std::nullopt;
    }
    std::string contents(static_cast<std::size_t>(size), '\0');
    std::ifstream in(filePath, std::ios::binary);
    // Fails when the file is now shorter than measured; bytes added since then are not read.
    if (!in.read(contents.data(), static_cast<std::streamsize>(size))) {
        Debug::LogError("Asset file '" + filePath + "' cannot be read");
        return std::nullopt;
    }
    return contents;
}

}  // namespace engine
