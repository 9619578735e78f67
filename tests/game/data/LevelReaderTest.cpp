/*
 * Feeds level documents, plain and gzip-compressed, to the level reader and checks the state that
 * comes out. Most tests go through Read, which wraps a fragment into a whole document and reads it
 * into a fresh state, so a field the fragment leaves alone shows its default. Elements take effect
 * in document order, which decides layer sizes, one block style rule and the outcome of repeated
 * elements. The refusal test calls the reader directly, because it needs a state that already
 * holds an earlier level. The locale test changes the whole process and undoes that through a
 * scope object.
 */
#include "game/data/LevelReader.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <clocale>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>

#include "engine/util/Debug.h"
#include "game/data/GameUtils.h"
#include "game/data/LevelDocumentFormat.h"
#include "support/ScopedEnv.h"
#include "support/TempDirectory.h"

namespace game {
namespace {

std::string Doc(const std::string& body) {
    return "<?xml version=\"1.0\"?>\n<level>\n" + body + "\n</level>\n";
}

// Compresses the text in one deflate call, into a buffer large enough for the worst case, and then
// cuts the buffer to the bytes written. The results of the zlib calls are not looked at, so a
// failure would show only in the reader's answer.
std::string Gzip(const std::string& text) {
    z_stream stream{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own
    // format.
    deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, text.size()) + 64, '\0');
    // zlib declares its input pointer without const, though deflate only reads from it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    // The length has to be taken from the stream before deflateEnd, and without the cut the unused
    // zero bytes would follow the gzip data.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Uses EXPECT because ASSERT cannot return from a function with a result. After a failed read the
// caller still gets a state, and its own checks run on that.
LevelState Read(const std::string& body) {
    LevelState state;
    const auto result = LevelReader::ReadLevelConfig(state, Doc(body), "test");
    EXPECT_TRUE(result.ok) << result.error;
    return state;
}

// Each row reads one fragment into a fresh state. A check can therefore also look at neighbouring
// fields and see that they kept their defaults.
TEST(LevelReaderTest, EveryElementSetsItsField) {
    using Check = std::function<bool(const LevelState&)>;
    struct Row {
        const char* body;
        Check check;
    };
    const Row rows[] = {
        {R"(<width value="7"/>)", [](auto& s) { return s.definition.width == 7; }},
        {R"(<height value="9"/>)", [](auto& s) { return s.definition.height == 9; }},
        {R"(<shuffleSequence value="TRUE"/>)",
         [](auto& s) { return s.definition.shuffleSequence; }},
        {R"(<hideMarkers value="true"/>)", [](auto& s) { return s.definition.hideMarkers; }},
        {R"(<paletteBackdrop value="True"/>)",
         [](auto& s) { return s.definition.paletteBackdrop; }},
        {R"(<blockGravity value="42"/>)",
         [](auto& s) { return s.definition.blockGravityFactor == 42.0f; }},
        {R"(<kind value="2"/>)", [](auto& s) { return s.definition.kind == 2; }},
        {R"(<specialStage value="true"/>)", [](auto& s) { return s.definition.specialStage; }},
        {R"(<entryShop value="false"/>)", [](auto& s) { return !s.definition.hasEntryShop; }},
        {R"(<entrySide value="3"/>)", [](auto& s) { return s.definition.entrySide == 3; }},
        {R"(<exitSide value="2"/>)", [](auto& s) { return s.definition.exitSide == 2; }},
        {R"(<sequenceStartSpeed value="4"/>)",
         [](auto& s) { return s.definition.sequenceStartSpeed == 4.0f; }},
        {R"(<sequenceEndSpeed value="30"/>)",
         [](auto& s) { return s.definition.sequenceEndSpeed == 30.0f; }},
        {R"(<blockStyle value="3"/>)", [](auto& s) { return s.definition.blockStyle == 3; }},
        {R"(<playerLightRadius value="250.5"/>)",
         [](auto& s) { return s.definition.playerLightRadius == 250.5f; }},
        {R"(<ambientIntensity value="0.75"/>)",
         [](auto& s) { return s.definition.ambientIntensity == 0.75f; }},
        {R"(<ambientColor r="0.5" b="0.25"/>)",
         [](auto& s) {
             const auto c = s.definition.ambientColor;  // a missing channel reads 1
             return c.r == 0.5f && c.g == 1.0f && c.b == 0.25f && c.a == 1.0f;
         }},
        {R"(<lampIntensity value="2.5"/>)",
         [](auto& s) { return s.definition.lampIntensity == 2.5f; }},
        {R"(<lampRadius value="120"/>)", [](auto& s) { return s.definition.lampRadius == 120.0f; }},
        {R"(<decorStyle value="4"/>)", [](auto& s) { return s.definition.decorStyle == 4; }},
        {R"(<previousStages prev0="a" prev3="d" slot1="x"/>)",
         [](auto& s) {
             // The number in the attribute name picks the slot, so prev3 fills slot 3 and the gap
             // at slot 1 stays empty. The attribute slot1 belongs to another element and has no
             // effect here.
             const auto& o = s.definition.openingSlots;
             return o[0].previousStage == "a" && o[1].previousStage.empty() &&
                    o[3].previousStage == "d";
         }},
        {R"(<previousExits prevExit1="2" prevExit2="3"/>)",
         [](auto& s) {
             // A slot whose attribute is missing keeps exit slot 0.
             const auto& o = s.definition.openingSlots;
             return o[0].previousExitSlot == 0 && o[1].previousExitSlot == 2 &&
                    o[2].previousExitSlot == 3;
         }},
        {R"(<nextStages slot0="s2" slot2="s9"/>)",
         [](auto& s) {
             const auto& o = s.definition.openingSlots;
             return o[0].nextStage == "s2" && o[2].nextStage == "s9" && o[1].nextStage.empty();
         }},
        {R"(<nextEntries nextEntry3="1"/>)",
         [](auto& s) { return s.definition.openingSlots[3].nextEntrySlot == 1; }},
        {R"(<sealedSlots slot1="true"/>)",
         [](auto& s) {
             return s.definition.openingSlots[1].sealed && !s.definition.openingSlots[0].sealed;
         }},
        {R"(<secondDoorStyles slot2="true"/>)",
         [](auto& s) { return s.definition.openingSlots[2].secondDoorStyle; }},
        {R"(<bossLevel value="boss3"/>)",
         [](auto& s) { return s.definition.bossLevelName == "boss3"; }},
        {R"(<inheritedValue value="8"/>)",
         [](auto& s) { return s.definition.inheritedValue == 8; }},
        {R"(<launcherA1 value="2.5"/><launcherA2 value="3"/><launcherA3 value="4"/><launcherA4 value="0.5"/><launcherA5 value="0.25"/><launcherA6 value="6.5"/><launcherA7 value="7.5"/>)",
         [](auto& s) {
             // Preset A starts with mode 1 and preset B with mode 2, and no element sets the mode.
             // The last comparison shows that the values for A leave B as it started; the next row
             // checks the reverse.
             const auto& a = s.definition.launcherPresetA;
             return a.mode == 1 && a.value1 == 2.5f && a.value2 == 3.0f && a.value3 == 4.0f &&
                    a.value4 == 0.5f && a.value5 == 0.25f && a.value6 == 6.5f && a.value7 == 7.5f &&
                    s.definition.launcherPresetB == LauncherPreset{.mode = 2};
         }},
        {R"(<launcherB1 value="2.5"/><launcherB2 value="3"/><launcherB3 value="4"/><launcherB4 value="0.5"/><launcherB5 value="0.25"/><launcherB6 value="6.5"/><launcherB7 value="7.5"/>)",
         [](auto& s) {
             const auto& b = s.definition.launcherPresetB;
             return b.mode == 2 && b.value1 == 2.5f && b.value2 == 3.0f && b.value3 == 4.0f &&
                    b.value4 == 0.5f && b.value5 == 0.25f && b.value6 == 6.5f && b.value7 == 7.5f &&
                    s.definition.launcherPresetA == LauncherPreset{};
         }},
        {R"(<launcherOption value="true"/>)",
         [](auto& s) {
             // One element sets the option in both presets.
             return s.definition.launcherPresetA.option && s.definition.launcherPresetB.option;
         }},
        {R"(<itemChance value="35"/>)", [](auto& s) { return s.definition.itemChance == 35; }},
        {R"(<color1 r="0"/><color4 g="0.5"/><color7 r="0.1" g="0.2" b="0.3"/>)",
         [](auto& s) {
             // Two kinds of default meet here: a channel missing from a colour that is present
             // reads 1, while a colour with no element at all keeps its palette value, as color2
             // does with 0.741.
             const auto& p = s.palette;
             return p.color1.r == 0.0f && p.color1.g == 1.0f && p.color4.g == 0.5f &&
                    p.color4.r == 1.0f && p.color7.b == 0.3f && p.color2.r == 0.741f;
         }},
        {R"(<color2/><color3/><color5/><color6/>)",
         [](auto& s) {
             // An element without attributes still counts as present, so all its channels become 1
             // and the palette value is lost.
             const auto& p = s.palette;
             return p.color2.r == 1.0f && p.color3.g == 1.0f && p.color5.b == 1.0f &&
                    p.color6.r == 1.0f;
         }},
        {R"(<tuning1 value="0.5"/><tuning6 value="6"/><tuning11 value="11.5"/>)",
         [](auto& s) {
             // tuning2 has no element in this row and keeps its default of 5.
             return s.tuning.tuning1 == 0.5f && s.tuning.tuning6 == 6.0f &&
                    s.tuning.tuning11 == 11.5f && s.tuning.tuning2 == 5.0f;
         }},
        {R"(<tuning2 value="2"/><tuning3 value="3"/><tuning4 value="4"/><tuning5 value="5"/><tuning7 value="7"/><tuning8 value="8"/><tuning9 value="9"/><tuning10 value="10"/>)",
         [](auto& s) {
             const auto& t = s.tuning;
             return t.tuning2 == 2 && t.tuning3 == 3 && t.tuning4 == 4 && t.tuning5 == 5 &&
                    t.tuning7 == 7 && t.tuning8 == 8 && t.tuning9 == 9 && t.tuning10 == 10;
         }},
        {R"(<phaseCount value="5"/><tuningFlagA value="true"/><tuningFlagB value="true"/><tuningCount value="9"/><tuningText value="go"/><tuningVariant value="2"/>)",
         [](auto& s) {
             const auto& t = s.tuning;
             return t.phaseCount == 5 && t.tuningFlagA && t.tuningFlagB && t.tuningCount == 9 &&
                    t.tuningText == "go" && t.variant == 2;
         }},
        {R"(<extra1 value="1"/><extra2 value="2"/><extra3 value="3"/><extra4 value="4"/>)",
         [](auto& s) {
             return s.extra == LevelExtra{1, 2, 3, 4};
         }},
        // Maze settings are taken over only by a maze stage.
        {R"(<mazeRows value="3"/><mazeColumns value="4"/>)",
         [](auto& s) {
             // Without kind 6 the 3 rows are ignored, the settings keep their default of 5 and the
             // level keeps its own width of 10.
             return s.maze == nullptr && s.mazeSettings.rows == 5 && s.definition.width == 10;
         }},
        {R"(<kind value="6"/><mazeColumns value="4"/><mazeRows value="3"/><mazeRoomWidth value="10"/><mazeRoomHeight value="8"/>
            <mazeEntrySide value="0"/><mazeExitSide value="1"/><mazeEntryPosition value="2"/><mazeExitPosition value="1"/>
            <mazeOpeningSize value="3"/><mazeMainPathCount value="2"/><mazeBranchCount value="1"/><mazeTimeBonusCount value="6"/>
            <mazeCoinChance value="40"/><mazeTimeLimit value="90"/>)",
         [](auto& s) {
             // The level size comes from the maze: 4 columns of 10 make 40 wide and 3 rows of 8
             // make 24 high. Entry side 0 with position 2 starts in column 0, row 2.
             const MazeSettings& m = s.mazeSettings;
             return s.maze != nullptr && m.columns == 4 && m.rows == 3 && m.roomWidth == 10 &&
                    m.roomHeight == 8 && m.entrySide == 0 && m.exitSide == 1 &&
                    m.entryPosition == 2 && m.exitPosition == 1 && m.openingSize == 3 &&
                    m.mainPathCount == 2 && m.branchCount == 1 && m.timeBonusCount == 6 &&
                    m.coinChance == 40 && m.timeLimit == 90 && s.definition.width == 40 &&
                    s.definition.height == 24 && s.maze->GetStartCell() == s.maze->GetCell(0, 2);
         }},
    };
    for (const Row& row : rows)
        EXPECT_TRUE(row.check(Read(row.body))) << row.body;

    // Every name is distinct and every element is found by its name.
    std::set<std::string_view> names(LevelDocumentFormat::kElements.begin(),
                                     LevelDocumentFormat::kElements.end());
    // A name listed twice would make the set smaller than 97, and the lookup below could then
    // return only one of its two indexes.
    EXPECT_EQ(names.size(), 97u);
    for (std::int32_t i = 0; i < 97; ++i)
        EXPECT_EQ(LevelDocumentFormat::FindElement(LevelDocumentFormat::kElements[i]), i);
}

TEST(LevelReaderTest, KeepsTheDocumentQuirks) {
    // Content and an end tag: the end tag is a second occurrence without a value.
    EXPECT_EQ(Read(R"(<kind value="7"> </kind>)").definition.kind, 0);
    // The red channel goes back to 1 because the end tag is read as the same element once more,
    // this time without attributes.
    EXPECT_EQ(Read(R"(<ambientColor r="0"></ambientColor>)").definition.ambientColor.r, 1.0f);
    // Unparsable values read 0 or false, not the default; the last occurrence wins.
    EXPECT_EQ(Read(R"(<inheritedValue value="five"/>)").definition.inheritedValue, 0);
    EXPECT_EQ(Read(R"(<playerLightRadius value="x"/>)").definition.playerLightRadius, 0.0f);
    EXPECT_FALSE(Read(R"(<entryShop value="yes"/>)").definition.hasEntryShop);
    EXPECT_EQ(Read(R"(<width value="4"/><width value="6"/>)").definition.width, 6);
    // Integer elements read integer text only.
    EXPECT_EQ(Read(R"(<blockGravity value="2.5"/>)").definition.blockGravityFactor, 0.0f);
    // Block style 7 in a static level, only when the kind came first.
    EXPECT_EQ(Read(R"(<kind value="5"/><blockStyle value="2"/>)").definition.blockStyle, 7);
    // The rule is applied when the block style is read; a kind that arrives later does not go back
    // and change it.
    EXPECT_EQ(Read(R"(<blockStyle value="2"/><kind value="5"/>)").definition.blockStyle, 2);
    // A layer is sized from the width read before its first entry.
    const LevelState late = Read(
        R"(<width value="4"/><height value="4"/><layer20><pos r="0" c="0"/><cell/></layer20><width value="8"/>)");
    EXPECT_EQ(late.definition.width, 8);
    // The later width changes the level but not the layer, which keeps the 4 columns it was made
    // with.
    EXPECT_EQ(late.layers.layer20->Columns(), 4);
}

// Positions are given as row and column but stored by column first, so r=1, c=4 is read back with
// At(4, 1). The sizes differ by layer: for a level of 5 by 7, layer20 is 5 by 7, layer21 is 7 by
// 9, and layer22 is 7 by 10.
TEST(LevelReaderTest, SizesLayersAndStoresAtColumnRow) {
    const LevelState state = Read(R"(<width value="5"/><height value="7"/>
        <layer21><pos r="8" c="6"/><cell type="3" group="true"/></layer21>
        <layer22><cell variant="2" set="1" chosen="true"/><pos a="9" b="6"/></layer22>
        <layer20><pos r="1" c="4"/><cell type="1" param="2" push="3" breakable="true" variant="4" item="5" object="6"
            configA="7" configB="8" team="9" present="true" group="true" altStyle="true" other="5"/></layer20>
        <layer23><pos r="2" c="3"/><cell type="4" variant="5" chosen="true" altStyle="true"/></layer23>)");
    const LevelLayers& layers = state.layers;
    EXPECT_EQ(layers.layer20->Columns(), 5);
    EXPECT_EQ(layers.layer20->Rows(), 7);
    EXPECT_EQ(layers.layer21->Columns(), 7);
    EXPECT_EQ(layers.layer21->Rows(), 9);
    EXPECT_EQ(layers.layer22->Columns(), 7);
    EXPECT_EQ(layers.layer22->Rows(), 10);
    EXPECT_EQ(layers.layer23->Rows(), 10);
    // A layer is made by its first entry, so one that does not occur in the document has no grid
    // at all.
    EXPECT_FALSE(layers.layer24.has_value());
    // Column 6, row 8 is the last cell of a grid of 7 by 9, so this also proves the larger size.
    EXPECT_EQ(layers.layer21->At(6, 8), (LevelCell{.blockType = 3, .groupFlag = true}));
    // In this layer a is the row and b the column, and the position may follow the cell it belongs
    // to.
    EXPECT_EQ(layers.layer22->At(6, 9), (TileVariant{2, 1, true}));
    // The last value is 0 although the document has other="5", so that attribute is not stored.
    EXPECT_EQ(layers.layer20->At(4, 1),
              (LevelCell{1, 2, 3, true, 4, 5, 6, 7, 8, 9, true, true, true, 0}));
    // The mirrored place is still empty, which rules out swapped coordinates.
    EXPECT_EQ(layers.layer20->At(1, 4), LevelCell{});
    EXPECT_EQ(layers.layer23->At(3, 2), (DecorCell{4, 5, true, true}));
    // With 5 columns the index 5 is one too far. The cast marks the unused result as intended.
    EXPECT_THROW(static_cast<void>(layers.layer20->At(5, 0)), engine::IndexOutOfRangeException);
}

TEST(LevelReaderTest, DropsCellsOutsideTheirLayer) {
    // Has to exist before the read, or the warning would be written before anything listens.
    engine::LogCapture log;
    const LevelState state = Read(R"(<width value="3"/><height value="3"/>
        <layer20><pos r="3" c="0"/><cell type="1"/></layer20>
        <layer20><pos r="-1" c="2"/><cell type="1"/></layer20>
        <layer20><pos r="0" c="9999999"/><cell type="1"/></layer20>
        <layer20><pos r="2" c="2"/><cell type="4"/></layer20>)");
    // Comes after the three bad cells in the document, so dropping a cell does not end the reading
    // of its layer.
    EXPECT_EQ(state.layers.layer20->At(2, 2).blockType, 4);
    // The drops are counted and reported together: one warning for three cells, not one for each.
    EXPECT_EQ(log.Count(engine::LogType::Warning, "3 cells outside their layer dropped"), 1);
}

TEST(LevelReaderTest, RefusesBadDocumentsAndKeepsTheState) {
    // 20 MiB of spaces shrink to a small gzip body, so it is the inflated size and not the input
    // size that has to be refused.
    std::string bomb = Gzip(Doc(std::string(20u * 1024 * 1024, ' ')));
    const std::string plain = Doc(R"(<width value="6"/>)");
    std::string truncated = Gzip(plain);
    truncated.resize(truncated.size() / 2);
    std::string damaged = Gzip(plain);
    // Byte 12 lies behind the 10-byte gzip header. The input is still recognised as gzip, and the
    // damage is met only while inflating.
    damaged[12] = static_cast<char>(damaged[12] ^ 0x5A);
    struct Row {
        std::string bytes;
        // A part of the expected message, enough to show which check refused the document. For
        // damaged data it stops at "gzip is", as the exact wording is left open.
        const char* error;
    };
    // The third width row shows that the size is checked when a layer needs it: the later width of
    // 5 does not help. A maze is checked by its derived size as well, so 50 columns of 12 are
    // refused as width 600. The entry position 5 is one past the end, since a maze has 5 columns
    // and 5 rows by default and positions start at 0.
    const Row rows[] = {
        {Doc(R"(<width value="0"/>)"), "width 0 and height 32"},
        {Doc(R"(<height value="-3"/>)"), "height -3"},
        {Doc(R"(<width value="513"/>)"), "width 513"},
        {Doc(R"(<width value="0"/><layer20><pos r="0" c="0"/><cell/></layer20><width value="5"/>)"),
         "width 0"},
        {truncated, "gzip is truncated"},
        {damaged, "gzip is"},
        {bomb, "inflates beyond"},
        {"<?xml version=\"1.0\"?><!DOCTYPE level [<!ENTITY w \"5\">]><level><width "
         "value=\"&w;\"/></level>",
         "DTD is not allowed"},
        {"<level><width value=\"5\"></level>", "malformed XML"},
        {Doc(R"(<kind value="6"/><mazeColumns value="1"/><mazeRows value="1"/>)"),
         "no border room"},
        {Doc(R"(<kind value="6"/><mazeColumns value="0"/>)"), "maze columns"},
        {Doc(R"(<kind value="6"/><mazeRows value="0"/>)"), "maze columns"},
        {Doc(R"(<kind value="6"/><mazeRoomWidth value="0"/>)"), "maze columns"},
        {Doc(R"(<kind value="6"/><mazeRoomHeight value="-1"/>)"), "maze columns"},
        {Doc(R"(<kind value="6"/><mazeOpeningSize value="0"/>)"), "maze columns"},
        {Doc(R"(<kind value="6"/><mazeColumns value="50"/><mazeRoomWidth value="12"/>)"),
         "width 600"},
        {Doc(R"(<kind value="6"/><mazeEntryPosition value="5"/>)"), "entry position 5"},
    };
    for (const Row& row : rows) {
        LevelState state;
        // Puts a width of 9 into the state, which no row contains, so anything left behind by the
        // refused document would show.
        ASSERT_TRUE(LevelReader::ReadLevelConfig(state, Doc(R"(<width value="9"/>)"), "before"));
        const auto result = LevelReader::ReadLevelConfig(state, row.bytes, "stage7");
        EXPECT_FALSE(result.ok) << row.error;
        // The name given by the caller has to be in the message, so that a failure can be traced
        // to its document.
        EXPECT_NE(result.error.find("stage7"), std::string::npos) << result.error;
        EXPECT_NE(result.error.find(row.error), std::string::npos) << result.error;
        EXPECT_EQ(state.definition.width, 9) << row.error;
    }
}

TEST(LevelReaderTest, GzipDocumentReadsAsThePlainOne) {
    const std::string plain = Doc(R"(<width value="6"/><height value="4"/><kind value="2"/>
        <layer20><pos r="3" c="5"/><cell type="9"/></layer20><nextStages slot0="b"/>)");
    LevelState fromPlain;
    LevelState fromGzip;
    ASSERT_TRUE(LevelReader::ReadLevelConfig(fromPlain, plain, "plain"));
    // The caller does not say that the data is compressed; the reader finds out from the bytes.
    ASSERT_TRUE(LevelReader::ReadLevelConfig(fromGzip, Gzip(plain), "gzip"));
    EXPECT_EQ(fromGzip.definition.width, 6);
    EXPECT_EQ(fromGzip.layers.layer20, fromPlain.layers.layer20);
    EXPECT_EQ(fromGzip.definition.openingSlots, fromPlain.definition.openingSlots);
    // Reading only the next stage name accepts gzip too, and takes the name from slot 0.
    EXPECT_EQ(LevelReader::ReadNextStageName(Gzip(plain), "gzip"), "b");
    // The two leading bytes are enough to be taken for gzip. A single byte is too short and has to
    // give false without reading further.
    EXPECT_TRUE(LevelReader::IsGzipBytes("\x1F\x8B"));
    EXPECT_FALSE(LevelReader::IsGzipBytes("\x1F"));
}

// Zero and negative speeds are replaced by 1 at the start and 10 at the end. Each replacement logs
// its own warning, hence the count of 2.
TEST(LevelReaderTest, SequenceSpeedsAtOrBelowZeroTakeTheirDefaults) {
    engine::LogCapture log;
    const LevelState state =
        Read(R"(<sequenceStartSpeed value="0"/><sequenceEndSpeed value="-4"/>)");
    EXPECT_EQ(state.definition.sequenceStartSpeed, 1.0f);
    EXPECT_EQ(state.definition.sequenceEndSpeed, 10.0f);
    EXPECT_EQ(log.Count(engine::LogType::Warning, "sequence"), 2);
}

// Generates a locale into a temporary folder for the process; fails when that cannot be done.
class LocaleScope {
  public:
    explicit LocaleScope(const std::string& name) : folder_("blocktime-locale") {
        // The part before the dot names the locale source: de_DE for de_DE.UTF-8. A name without a
        // dot is used whole.
        const std::string base = name.substr(0, name.find('.'));
        const std::string command = "localedef -i " + base + " -f UTF-8 " +
                                    folder_.path().string() + "/" + name + " >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        path_ = folder_.path().string();
        // LOCPATH must be set before setlocale, which looks there for the locale just generated.
        env_.emplace("LOCPATH", path_.c_str());
        // A null result means that the locale could not be loaded and the old one is still active.
        // The constructor can only note this, so the test has to ask ok() before relying on the
        // locale.
        const char* set = std::setlocale(LC_ALL, name.c_str());
        EXPECT_NE(set, nullptr) << name;
        ok_ = set != nullptr;
    }
    // Runs before the members are destroyed, so the process has left the generated locale by the
    // time its folder object goes. It returns to "C", not to whatever was set before.
    ~LocaleScope() { std::setlocale(LC_ALL, "C"); }
    bool ok() const { return ok_; }

  private:
    // Members are destroyed in reverse order: first the environment entry, then the path text it
    // was made from, and the folder last.
    engine::TempDirectory folder_;
    std::string path_;
    // Optional because the variable is set only in the constructor body, once the locale has been
    // generated.
    std::optional<engine::ScopedEnv> env_;
    bool ok_ = false;
};

TEST(LevelReaderTest, ReadsTheSameUnderDecimalCommaLocales) {
    // Covers numbers with a decimal point, a boolean in capitals, an integer, and a value with a
    // comma, which is where locale-dependent parsing would differ.
    const std::string body = R"(<playerLightRadius value="250.75"/><ambientColor r="0.5"/>
        <entryShop value="TRUE"/><width value="12"/><tuning3 value="1,5"/>)";
    for (const char* name : {"de_DE.UTF-8", "ru_RU.UTF-8"}) {
        // Has to live until the end of the loop body, since the read below must happen while the
        // locale is active.
        LocaleScope locale(name);
        ASSERT_TRUE(locale.ok()) << name;
        // Proves that the decimal comma is really in force. Without it the checks below would pass
        // under "C" and show nothing.
        ASSERT_EQ(std::localeconv()->decimal_point[0], ',') << name;
        const LevelState state = Read(body);
        // A parser that followed the locale would stop at the point and give 250, and 0 for the
        // colour below.
        EXPECT_EQ(state.definition.playerLightRadius, 250.75f) << name;
        EXPECT_EQ(state.definition.ambientColor.r, 0.5f) << name;
        EXPECT_TRUE(state.definition.hasEntryShop) << name;
        EXPECT_EQ(state.definition.width, 12) << name;
        // Group separators, never a decimal comma.
        EXPECT_EQ(state.tuning.tuning3, 15.0f) << name;
    }
}

}  // namespace
}  // namespace game
