#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/data/LevelState.h"

namespace game {

// Reads level documents (XML, plain or gzip) into a LevelState, forward-only, and derives the
// maze of a maze stage. A document that fails to load leaves the state as it was.
class LevelReader {
  public:
    // Largest inflated size of a gzip document.
    static constexpr std::size_t kMaxInflatedBytes = 16u * 1024 * 1024;

    struct Result {
        bool ok = false;
        std::string error;  // names the document; empty when ok
        explicit operator bool() const { return ok; }
    };

    // Return the resource path of a stage document: argument 0 the level number, 1 the stem.
    static std::string DocumentPath(std::int32_t level, std::string_view stem);
    // Load the document of the stage from the resources and read it; fails when missing.
    static Result ReadLevelFile(LevelState& state, std::int32_t level, std::string_view stem);
    // Read the document's bytes into the state; name appears in messages.
    static Result ReadLevelConfig(LevelState& state, std::string_view bytes,
                                  const std::string& name);
    // Derive the maze from the settings into the state; FormatException when the settings
    // cannot make a maze with an exit room.
    static void FinishLevelConfig(LevelState& state, MazeSettings settings,
                                  const std::string& name);
    // Return the next-stage link (entry 0 of the next-stage array) of a stage document, or the
    // empty text; a document that cannot be read gives the empty text and an error log.
    static std::string ReadNextStageName(std::string_view bytes, const std::string& name);

    // Return whether the bytes start with the gzip signature 1F 8B.
    static bool IsGzipBytes(std::string_view bytes);
    // Return the bytes themselves, or their inflation when they are gzip; FormatException when
    // the gzip is damaged, truncated or inflates beyond kMaxInflatedBytes.
    static std::string InflateIfGzip(std::string_view bytes, const std::string& name);
    // Return the side opposite side 0..3, or fallback for any other value.
    static std::int32_t OppositeSide(std::int32_t side, std::int32_t fallback);

    // Value parsers of the document, culture-invariant; text that does not parse gives 0/false.
    static std::int32_t ParseInt(std::string_view text);
    static float ParseFloat(std::string_view text);
    static bool ParseBool(std::string_view text);
};

}  // namespace game
