/*
 * Holds the numbering that ties the names in a level document to the fields they fill. A name
 * becomes an element number through FindElement, and that number then selects the value form, the
 * index names of an array or the size rule of a layer. The level reader switches on the same
 * numbers, so the table and these functions must change together.
 */
#include "game/data/LevelDocumentFormat.h"

#include <string>
#include <unordered_map>

namespace game {

// The position in this list is the element number, so inserting or moving a name renumbers what
// follows. The launcher names are not in order of their digits: launcherA6 is 41 and launcherA3 is
// 42.
const std::array<std::string_view, LevelDocumentFormat::kElementCount>
    LevelDocumentFormat::kElements = {
        "width",
        "height",
        "shuffleSequence",
        "hideMarkers",
        "paletteBackdrop",
        "blockGravity",
        "kind",
        "specialStage",
        "entryShop",
        "entrySide",
        "exitSide",
        "sequenceStartSpeed",
        "sequenceEndSpeed",
        "blockStyle",
        "playerLightRadius",
        "ambientIntensity",
        "ambientColor",
        "lampIntensity",
        "lampRadius",
        "decorStyle",
        "layer20",
        "layer21",
        "layer22",
        "layer23",
        "layer24",
        "layer25",
        "layer26",
        "layer27",
        "layer28",
        "layer29",
        "layer30",
        "previousStages",
        "previousExits",
        "nextStages",
        "nextEntries",
        "sealedSlots",
        "secondDoorStyles",
        "bossLevel",
        "inheritedValue",
        "launcherA1",
        "launcherA2",
        "launcherA6",
        "launcherA3",
        "launcherB1",
        "launcherB2",
        "launcherB3",
        "launcherB6",
        "launcherOption",
        "launcherA4",
        "launcherA5",
        "launcherA7",
        "launcherB4",
        "launcherB5",
        "launcherB7",
        "itemChance",
        "color1",
        "color2",
        "color3",
        "color4",
        "color5",
        "color6",
        "color7",
        "tuning1",
        "tuning2",
        "tuning3",
        "tuning4",
        "tuning5",
        "tuning6",
        "tuning7",
        "tuning8",
        "tuning9",
        "tuning10",
        "tuning11",
        "phaseCount",
        "tuningFlagA",
        "tuningFlagB",
        "tuningCount",
        "tuningText",
        "tuningVariant",
        "mazeColumns",
        "mazeRows",
        "mazeRoomWidth",
        "mazeRoomHeight",
        "mazeEntrySide",
        "mazeExitSide",
        "mazeEntryPosition",
        "mazeExitPosition",
        "mazeOpeningSize",
        "mazeMainPathCount",
        "mazeBranchCount",
        "mazeTimeBonusCount",
        "mazeCoinChance",
        "mazeTimeLimit",
        "extra1",
        "extra2",
        "extra3",
        "extra4",
};

// The match is exact, letter case included.
std::int32_t LevelDocumentFormat::FindElement(std::string_view name) {
    // Built once on the first call. Its keys view string literals, so they stay valid for the
    // whole run.
    static const std::unordered_map<std::string_view, std::int32_t> table = [] {
        std::unordered_map<std::string_view, std::int32_t> built;
        for (std::int32_t i = 0; i < kElementCount; ++i)
            built.emplace(kElements[static_cast<std::size_t>(i)], i);
        return built;
    }();
    const auto found = table.find(name);
    return found == table.end() ? -1 : found->second;
}

// Elements 33, 35 and 36 take the default; the result refers to a static array and may be kept.
const std::array<std::string_view, 4>& LevelDocumentFormat::ArrayNames(std::int32_t element) {
    switch (element) {
        case 31:
            return kPreviousStageNames;
        case 32:
            return kPreviousExitNames;
        case 34:
            return kNextEntryNames;
        default:
            return kSlotNames;
    }
}

// For a level width of 10, {3, 0} gives 10 columns, {3, 2} gives 2 + 30 / 3 = 12 and {2, 0} gives
// 30 / 2 = 15. The division drops any remainder.
LevelDocumentFormat::LayerSize LevelDocumentFormat::LayerSizeOf(std::int32_t element) {
    switch (element) {
        case 21:
            return {3, 2};
        case 22:
        case 23:
        case 27:
        case 30:
            return {2, 0};
        default:
            return {3, 0};
    }
}

// The reader branches on the cell, color and array forms; for single values it picks the type in
// its own switch, so a changed form here must be matched there.
LevelDocumentFormat::Form LevelDocumentFormat::FormOf(std::int32_t element) {
    if (element >= kFirstLayer && element <= kLastLayer) return Form::Cell;
    if ((element >= 55 && element <= 61) || element == 16) return Form::Color;
    switch (element) {
        case 5:
        case 11:
        case 12:
        case 40:
        case 42:
        case 44:
        case 45:
            // These are parsed as whole numbers and only then converted to float.
            return Form::IntAsFloat;
        case 2:
        case 3:
        case 4:
        case 7:
        case 8:
        case 47:
        case 74:
        case 75:
            return Form::Bool;
        case 14:
        case 15:
        case 17:
        case 18:
        case 39:
        case 41:
        case 43:
        case 46:
            return Form::Float;
        case 37:
        case 77:
            return Form::Text;
        case 31:
        case 33:
            return Form::TextArray;
        case 32:
        case 34:
            return Form::IntArray;
        case 35:
        case 36:
            return Form::BoolArray;
        default:
            break;
    }
    if ((element >= 48 && element <= 53) || (element >= 62 && element <= 72)) return Form::Float;
    // Any number not named above is an integer, so a new element of another form needs its own
    // entry here.
    return Form::Int;
}

}  // namespace game
