// Reads any bytes (plain or gzip) as a level document. A document that loads is written back by
// the writer, unless the writer refuses it, and must read back to the same records.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/util/Exceptions.h"
#include "fuzz/FuzzTree.h"
#include "game/data/LevelReader.h"
#include "tools/levels/LevelValidator.h"
#include "tools/levels/LevelWriter.h"

using orvo::fuzz::FuzzTree;

namespace {

// Runs the input through the validator and the reader, then writes the loaded state and reads that
// text into a second state. DocumentOf gathers the six parts the writer takes, in the order
// LevelDocument expects them, and SameRecords compares the two states. A refusal by the reader or
// the writer ends the run early, but once a text is written, both reader and validator have to
// accept it.
game::LevelDocument DocumentOf(const game::LevelState& state) {
    return {state.definition, state.tuning,       state.palette,
            state.extra,      state.mazeSettings, state.layers};
}

// Only the members listed here are compared, so a new record must be added by hand to take part.
// Equality is exact, also for playerLightRadius, so the written text must keep its full value.
bool SameRecords(const game::LevelState& a, const game::LevelState& b) {
    const auto& x = a.definition;
    const auto& y = b.definition;
    return x.width == y.width && x.height == y.height && x.kind == y.kind &&
           x.blockStyle == y.blockStyle && x.openingSlots == y.openingSlots &&
           x.launcherPresetA == y.launcherPresetA && x.launcherPresetB == y.launcherPresetB &&
           x.bossLevelName == y.bossLevelName && x.playerLightRadius == y.playerLightRadius &&
           a.tuning.tuningText == b.tuning.tuningText && a.extra == b.extra &&
           a.layers.layer20 == b.layers.layer20 && a.layers.layer22 == b.layers.layer22 &&
           a.layers.layer30 == b.layers.layer30 &&
           a.mazeSettings.columns == b.mazeSettings.columns &&
           a.mazeSettings.rows == b.mazeSettings.rows;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzTree::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Any verdict is fine for arbitrary bytes, so the result is dropped. Running before the
    // reader, the validator also sees documents that the reader refuses.
    static_cast<void>(game::LevelValidator::Check(bytes, "fuzz"));
    game::LevelState state;
    const auto result = game::LevelReader::ReadLevelConfig(state, bytes, "fuzz");
    if (!result.ok) {
        if (result.error.find("fuzz") == std::string::npos)
            FuzzTree::Fail("a refused document is not named");
        return 0;
    }
    // Both ends are allowed: 1 and 512 pass, 0 and 513 fail.
    if (state.definition.width < 1 || state.definition.width > 512 || state.definition.height < 1 ||
        state.definition.height > 512)
        FuzzTree::Fail("a loaded level is outside the size bound");
    std::string written;
    try {
        written = game::LevelWriter::Write(DocumentOf(state));
    } catch (const engine::ArgumentException&) {
        return 0;  // the reader kept something the writer cannot say the intended way
    }
    // In a fresh state, a record missing from the written text shows its default instead of the
    // value of the first load.
    game::LevelState again;
    const auto reread = game::LevelReader::ReadLevelConfig(again, written, "fuzz-written");
    if (!reread.ok) FuzzTree::Fail("a written document does not read back");
    if (!SameRecords(state, again)) FuzzTree::Fail("a written document reads back otherwise");
    if (!game::LevelValidator::Check(written, "fuzz-written").empty())
        FuzzTree::Fail("the validator rejects a written document");
    return 0;
}
