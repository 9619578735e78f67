#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace game {

// The names a level document is written with, shared by the reader, the writer and the
// validator. assets/levels/README.md lists them for authors.
struct LevelDocumentFormat {
    static constexpr std::int32_t kElementCount = 97;
    static constexpr std::int32_t kFirstLayer = 20;
    static constexpr std::int32_t kLastLayer = 30;
    // Largest width or height a document may give; a bigger one is damaged or hostile.
    static constexpr std::int32_t kMaxLevelSize = 512;

    // Element names by element number.
    static const std::array<std::string_view, kElementCount> kElements;
    // Return the element number of the name, or -1.
    static std::int32_t FindElement(std::string_view name);

    static constexpr std::string_view kValueAttribute = "value";
    static constexpr std::array<std::string_view, 3> kColorAttributes = {"r", "g", "b"};
    // Index names of the four-entry arrays: elements 33, 35 and 36 share the first set.
    static constexpr std::array<std::string_view, 4> kSlotNames = {"slot0", "slot1", "slot2",
                                                                   "slot3"};
    static constexpr std::array<std::string_view, 4> kPreviousStageNames = {"prev0", "prev1",
                                                                            "prev2", "prev3"};
    static constexpr std::array<std::string_view, 4> kPreviousExitNames = {
        "prevExit0", "prevExit1", "prevExit2", "prevExit3"};
    static constexpr std::array<std::string_view, 4> kNextEntryNames = {"nextEntry0", "nextEntry1",
                                                                        "nextEntry2", "nextEntry3"};
    // Return the index names of array element 31..36.
    static const std::array<std::string_view, 4>& ArrayNames(std::int32_t element);

    static constexpr std::string_view kPositionElement = "pos";
    static constexpr std::string_view kValueElement = "cell";
    // Attribute names of a LevelCell's value element, by field position.
    static constexpr std::array<std::string_view, 13> kLevelCellAttributes = {
        "type",    "param",   "push", "breakable", "variant", "item",    "object",
        "configA", "configB", "team", "present",   "group",   "altStyle"};
    static constexpr std::array<std::string_view, 3> kTileVariantAttributes = {"variant", "set",
                                                                               "chosen"};
    // A DecorCell shares its names with LevelCell (kind, flag) and TileVariant (variant, present).
    static constexpr std::array<std::string_view, 4> kDecorCellAttributes = {"type", "variant",
                                                                             "chosen", "altStyle"};

    // Divisor and offset of a layer's size rule: size = offset + (level size * 3) / divisor.
    struct LayerSize {
        std::int32_t divisor;
        std::int32_t offset;
    };
    static LayerSize LayerSizeOf(std::int32_t element);

    // The element's value form, as the reader takes it.
    enum class Form {
        Int,
        IntAsFloat,
        Float,
        Bool,
        Text,
        Color,
        Cell,
        TextArray,
        IntArray,
        BoolArray
    };
    static Form FormOf(std::int32_t element);
};

}  // namespace game
