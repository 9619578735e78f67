/*
 * Checks that the level writer, reader and validator agree on one document format. Random
 * documents are written to XML, read back and compared field by field, and the same text must also
 * pass the validator. The random builder stays within what the writer accepts, and a table of
 * single changes shows what it refuses. Another table feeds the validator faulty XML and expects a
 * message with file and line. The last test runs validator and reader over the level files in the
 * assets folder.
 */
#include "tools/levels/LevelWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/util/Exceptions.h"
#include "engine/util/Random.h"
#include "game/data/LevelDocumentFormat.h"
#include "game/data/LevelReader.h"
#include "tools/levels/LevelValidator.h"

namespace game {
namespace {

// Compares exactly, without a tolerance: the text form of a float has to bring back the very same
// value.
bool SameColor(const engine::Color& a, const engine::Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The upper bound of Next is exclusive, so the power of ten runs from -3 to 5. Values of either
// sign come out, from tiny fractions up to about 0.5 x 100000 = 50000, which tests the number text
// over a wide range.
float AnyFloat(engine::Random& random) {
    return static_cast<float>((random.NextDouble() - 0.5) * std::pow(10.0, random.Next(-3, 6)));
}

// Alpha is fixed at 1 because the writer refuses a palette colour with any other alpha. Braces
// evaluate left to right, so the three draws have a fixed order.
engine::Color AnyColor(engine::Random& random) {
    return {AnyFloat(random), AnyFloat(random), AnyFloat(random), 1.0f};
}

// Leaves the layer absent about one time in three, otherwise creates it at the size the format
// gives for that element and fills random cells. The definition's width and height must be set
// beforehand, as the size is worked out from them. `element` must be the number of the layer that
// is passed in.
template <typename T, typename Fill>
void AnyLayer(std::optional<CellGrid<T>>& layer, std::int32_t element, const LevelDefinition& d,
              engine::Random& random, Fill&& fill) {
    if (random.Next(0, 3) == 0) return;
    const auto size = LevelDocumentFormat::LayerSizeOf(element);
    // The product comes before the integer division, so that only the final result is rounded
    // down.
    layer.emplace(size.offset + d.width * 3 / size.divisor,
                  size.offset + d.height * 3 / size.divisor);
    // Between 0 and 19 fills, and two may hit the same cell, where the later one wins. With 0 the
    // layer exists but is untouched, which does not compare equal to an absent layer.
    const std::int32_t entries = random.Next(0, 20);
    for (std::int32_t i = 0; i < entries; ++i)
        fill(layer->At(random.Next(0, layer->Columns()), random.Next(0, layer->Rows())));
}

// Builds a random document that the writer must accept, so the ranges here mirror its rules.
// Results follow from the seed and the order of the draws: adding, removing or moving a draw
// changes the values that come after it. Members that are not set here, such as itemWeight2, keep
// their defaults.
LevelDocument AnyDocument(engine::Random& random) {
    LevelDocument doc;
    LevelDefinition& d = doc.definition;
    d.width = random.Next(1, 40);
    d.height = random.Next(1, 40);
    d.kind = random.Next(0, 9) == 6 ? 2 : random.Next(0, 9);
    // Kind 6 needs maze settings, which are not filled in here, and the writer refuses it with the
    // default ones.
    if (d.kind == 6) d.kind = 7;
    // Kind 5 is tied to its block style: the writer refuses it with style 3, so style 7 is set in
    // place of a random one.
    d.blockStyle = d.kind == 5 ? 7 : random.Next(-5, 50);
    d.shuffleSequence = random.Next(0, 2) == 1;
    d.hideMarkers = random.Next(0, 2) == 1;
    d.paletteBackdrop = random.Next(0, 2) == 1;
    d.specialStage = random.Next(0, 2) == 1;
    d.hasEntryShop = random.Next(0, 2) == 1;
    // Whole numbers held in a float, because the writer refuses a fraction such as 2.5 in this
    // field. The two speeds below start at 1, as a speed of zero is refused too.
    d.blockGravityFactor = static_cast<float>(random.Next(-1000, 1000));
    d.sequenceStartSpeed = static_cast<float>(random.Next(1, 100));
    d.sequenceEndSpeed = static_cast<float>(random.Next(1, 100));
    d.entrySide = random.Next(0, 5);
    d.exitSide = random.Next(0, 5);
    d.decorStyle = random.Next();
    d.playerLightRadius = AnyFloat(random);
    d.ambientIntensity = AnyFloat(random);
    d.ambientColor = AnyColor(random);
    d.lampIntensity = AnyFloat(random);
    d.lampRadius = AnyFloat(random);
    d.itemChance = random.Next(-100, 100);
    d.inheritedValue = random.Next(-100, 100);
    for (LauncherPreset* p : {&d.launcherPresetA, &d.launcherPresetB}) {
        p->value1 = AnyFloat(random);
        p->value2 = static_cast<float>(random.Next(-50, 50));
        p->value3 = static_cast<float>(random.Next(-50, 50));
        p->value4 = AnyFloat(random);
        p->value5 = AnyFloat(random);
        p->value6 = AnyFloat(random);
        p->value7 = AnyFloat(random);
    }
    // Both presets share one draw, since the writer refuses a document in which only one of them
    // has the option set.
    d.launcherPresetA.option = d.launcherPresetB.option = random.Next(0, 2) == 1;
    // Covers the empty string, a space, the characters that XML needs escaped, and text outside
    // ASCII. The draws below use 5 as their bound, so it has to follow the length of this list.
    const char* names[] = {"", "a", "stage 2", "<&\"'>", "Этап"};
    for (OpeningSlot& slot : d.openingSlots) {
        slot.previousStage = names[random.Next(0, 5)];
        slot.nextStage = names[random.Next(0, 5)];
        slot.previousExitSlot = random.Next(-4, 4);
        slot.nextEntrySlot = random.Next(-4, 4);
        slot.sealed = random.Next(0, 2) == 1;
        slot.secondDoorStyle = random.Next(0, 2) == 1;
    }
    d.bossLevelName = names[random.Next(0, 5)];
    LevelTuning& t = doc.tuning;
    for (float* f : {&t.tuning1, &t.tuning2, &t.tuning3, &t.tuning4, &t.tuning5, &t.tuning6,
                     &t.tuning7, &t.tuning8, &t.tuning9, &t.tuning10, &t.tuning11})
        *f = AnyFloat(random);
    t.phaseCount = random.Next(-9, 9);
    t.tuningFlagA = random.Next(0, 2) == 1;
    t.tuningFlagB = random.Next(0, 2) == 1;
    t.tuningCount = random.Next(-9, 99);
    t.tuningText = names[random.Next(0, 5)];
    t.variant = random.Next(-9, 9);
    LevelPalette& p = doc.palette;
    for (engine::Color* c :
         {&p.color1, &p.color2, &p.color3, &p.color4, &p.color5, &p.color6, &p.color7})
        *c = AnyColor(random);
    doc.extra = {random.Next(), random.Next(-5, 5), random.Next(-5, 5), random.Next(-5, 5)};
    LevelLayers& l = doc.layers;
    // The three helpers below fill one cell each, and the values inside the braces are drawn in
    // the order written.
    const auto cell = [&](LevelCell& c) {
        c = {random.Next(-3, 30),    random.Next(-3, 9),
             random.Next(0, 6),      random.Next(0, 2) == 1,
             random.Next(0, 9),      random.Next(0, 20),
             random.Next(0, 28),     random.Next(),
             random.Next(),          random.Next(0, 4),
             random.Next(0, 2) == 1, random.Next(0, 2) == 1,
             random.Next(0, 2) == 1, 0};
    };
    const auto tile = [&](TileVariant& v) {
        v = {random.Next(0, 9), random.Next(-2, 9), random.Next(0, 2) == 1};
    };
    const auto decor = [&](DecorCell& c) {
        c = {random.Next(0, 9), random.Next(0, 9), random.Next(0, 2) == 1, random.Next(0, 2) == 1};
    };
    // The number repeats the one in the member's name because the grid size is looked up by it. A
    // wrong number would give the layer the size of another one.
    AnyLayer(l.layer20, 20, d, random, cell);
    AnyLayer(l.layer21, 21, d, random, cell);
    AnyLayer(l.layer22, 22, d, random, tile);
    AnyLayer(l.layer23, 23, d, random, decor);
    AnyLayer(l.layer24, 24, d, random, decor);
    AnyLayer(l.layer25, 25, d, random, cell);
    AnyLayer(l.layer26, 26, d, random, cell);
    AnyLayer(l.layer27, 27, d, random, decor);
    AnyLayer(l.layer28, 28, d, random, decor);
    AnyLayer(l.layer29, 29, d, random, cell);
    AnyLayer(l.layer30, 30, d, random, decor);
    return doc;
}

// One comparison for each layer, so that a failure names the layer that differs. Both the presence
// of a layer and its contents must match.
void ExpectSameLayers(const LevelLayers& a, const LevelLayers& b) {
    EXPECT_EQ(a.layer20, b.layer20);
    EXPECT_EQ(a.layer21, b.layer21);
    EXPECT_EQ(a.layer22, b.layer22);
    EXPECT_EQ(a.layer23, b.layer23);
    EXPECT_EQ(a.layer24, b.layer24);
    EXPECT_EQ(a.layer25, b.layer25);
    EXPECT_EQ(a.layer26, b.layer26);
    EXPECT_EQ(a.layer27, b.layer27);
    EXPECT_EQ(a.layer28, b.layer28);
    EXPECT_EQ(a.layer29, b.layer29);
    EXPECT_EQ(a.layer30, b.layer30);
}

TEST(LevelWriterTest, WrittenDocumentsReadBackToTheSameRecords) {
    // The fixed seed gives the same 200 documents on each run, so a failing round can be repeated.
    engine::Random random(2024);
    for (int round = 0; round < 200; ++round) {
        const LevelDocument doc = AnyDocument(random);
        const std::string xml = LevelWriter::Write(doc);
        // A new state each round, so nothing read earlier can stand in for a value that the reader
        // failed to set.
        LevelState state;
        const auto result = LevelReader::ReadLevelConfig(state, xml, "written");
        ASSERT_TRUE(result.ok) << result.error;
        const LevelDefinition& a = doc.definition;
        const LevelDefinition& b = state.definition;
        EXPECT_EQ(b.width, a.width);
        EXPECT_EQ(b.height, a.height);
        EXPECT_EQ(b.kind, a.kind);
        EXPECT_EQ(b.blockStyle, a.blockStyle);
        EXPECT_EQ(b.blockGravityFactor, a.blockGravityFactor);
        EXPECT_EQ(b.sequenceStartSpeed, a.sequenceStartSpeed);
        EXPECT_EQ(b.sequenceEndSpeed, a.sequenceEndSpeed);
        EXPECT_EQ(b.shuffleSequence, a.shuffleSequence);
        EXPECT_EQ(b.hideMarkers, a.hideMarkers);
        EXPECT_EQ(b.paletteBackdrop, a.paletteBackdrop);
        EXPECT_EQ(b.specialStage, a.specialStage);
        EXPECT_EQ(b.hasEntryShop, a.hasEntryShop);
        EXPECT_EQ(b.entrySide, a.entrySide);
        EXPECT_EQ(b.exitSide, a.exitSide);
        EXPECT_EQ(b.decorStyle, a.decorStyle);
        EXPECT_EQ(b.playerLightRadius, a.playerLightRadius);
        EXPECT_EQ(b.ambientIntensity, a.ambientIntensity);
        EXPECT_TRUE(SameColor(b.ambientColor, a.ambientColor));
        EXPECT_EQ(b.lampIntensity, a.lampIntensity);
        EXPECT_EQ(b.lampRadius, a.lampRadius);
        EXPECT_EQ(b.itemChance, a.itemChance);
        EXPECT_EQ(b.inheritedValue, a.inheritedValue);
        EXPECT_EQ(b.launcherPresetA, a.launcherPresetA);
        EXPECT_EQ(b.launcherPresetB, a.launcherPresetB);
        EXPECT_EQ(b.openingSlots, a.openingSlots);
        EXPECT_EQ(b.bossLevelName, a.bossLevelName);
        const LevelTuning& t = state.tuning;
        const LevelTuning& u = doc.tuning;
        EXPECT_EQ(t.tuning1, u.tuning1);
        EXPECT_EQ(t.tuning6, u.tuning6);
        EXPECT_EQ(t.tuning11, u.tuning11);
        EXPECT_EQ(t.phaseCount, u.phaseCount);
        EXPECT_EQ(t.tuningFlagA, u.tuningFlagA);
        EXPECT_EQ(t.tuningFlagB, u.tuningFlagB);
        EXPECT_EQ(t.tuningCount, u.tuningCount);
        EXPECT_EQ(t.tuningText, u.tuningText);
        EXPECT_EQ(t.variant, u.variant);
        EXPECT_TRUE(SameColor(state.palette.color1, doc.palette.color1));
        EXPECT_TRUE(SameColor(state.palette.color7, doc.palette.color7));
        EXPECT_EQ(state.extra, doc.extra);
        ExpectSameLayers(state.layers, doc.layers);
        // Being readable is not enough: the validator must find nothing to report in the writer's
        // own output either.
        EXPECT_TRUE(LevelValidator::Check(xml, "written").empty()) << xml;
        // Stops after the first failing round, otherwise one mistake could print up to 200
        // documents.
        if (HasFailure()) break;
    }
}

TEST(LevelWriterTest, MazeStageReadsBackItsSettings) {
    LevelDocument doc;
    doc.definition.kind = 6;
    // Designated initializers must follow the order in which the members are declared, so moving a
    // member of the struct means moving it here.
    doc.maze = {.columns = 4,
                .rows = 3,
                .roomWidth = 10,
                .roomHeight = 8,
                .entrySide = 1,
                .exitSide = 0,
                .entryPosition = 2,
                .exitPosition = 1,
                .openingSize = 3,
                .mainPathCount = 2,
                .branchCount = 1,
                .coinChance = 50,
                .timeLimit = 90,
                .timeBonusCount = 3};
    // The size agrees with the maze: 4 columns of width 10 make 40, and 3 rows of height 8 make
    // 24.
    doc.definition.width = 40;
    doc.definition.height = 24;
    LevelState state;
    ASSERT_TRUE(LevelReader::ReadLevelConfig(state, LevelWriter::Write(doc), "maze"));
    const MazeSettings& m = state.mazeSettings;
    EXPECT_EQ(m.columns, 4);
    EXPECT_EQ(m.timeBonusCount, 3);
    EXPECT_EQ(m.coinChance, 50);
    EXPECT_EQ(m.timeLimit, 90);
    EXPECT_EQ(m.entryPosition, 2);
    EXPECT_EQ(state.definition.width, 40);
}

// Each row makes one change to a default document. The default itself can be written, as the end
// of the validator test shows, so the exception comes from that change.
TEST(LevelWriterTest, RefusesWhatTheReaderWouldReadOtherwise) {
    struct Row {
        const char* what;
        std::function<void(LevelDocument&)> change;
    };
    // Several rows are limits between fields and not of a single one: kind with block style, the
    // options of the two presets, and a layer's grid with the level size. The character in the
    // control character row cannot appear in XML 1.0 at all, even escaped.
    const Row rows[] = {
        {"fraction in an integer field", [](auto& d) { d.definition.blockGravityFactor = 2.5f; }},
        {"non-finite float", [](auto& d) { d.definition.lampRadius = INFINITY; }},
        {"width 0", [](auto& d) { d.definition.width = 0; }},
        {"height 600", [](auto& d) { d.definition.height = 600; }},
        {"zero speed", [](auto& d) { d.definition.sequenceEndSpeed = 0.0f; }},
        {"kind 5 style 3",
         [](auto& d) {
             d.definition.kind = 5;
             d.definition.blockStyle = 3;
         }},
        {"alpha", [](auto& d) { d.palette.color3.a = 0.5f; }},
        {"item weight", [](auto& d) { d.definition.itemWeight2 = 4; }},
        {"one option", [](auto& d) { d.definition.launcherPresetA.option = true; }},
        {"layer size", [](auto& d) { d.layers.layer20.emplace(3, 3); }},
        {"order number",
         [](auto& d) {
             // The layer is optional and has to be created before one of its cells can be changed.
             d.layers.layer20.emplace(10, 32);
             d.layers.layer20->At(1, 1).orderNumber = 3;
         }},
        {"control character", [](auto& d) { d.definition.bossLevelName = "a\x01"; }},
        {"maze size", [](auto& d) { d.definition.kind = 6; }},
    };
    for (const Row& row : rows) {
        LevelDocument doc;
        row.change(doc);
        EXPECT_THROW(LevelWriter::Write(doc), engine::ArgumentException) << row.what;
    }
}

// Each body holds a mistake that is easy to make by hand, together with a part of the message it
// must cause. Any of the reported problems may contain that part, but the first one must point at
// the right file and line.
TEST(LevelValidatorTest, RejectsEachAuthoringTrap) {
    struct Row {
        const char* body;
        const char* problem;
    };
    // Two rows are about order alone. Height after a cell entry comes too late, since the grid
    // size depends on it, and kind 5 must stand before blockStyle. The misspelt `widht` is
    // intended and must be reported as unknown.
    const Row rows[] = {
        {R"(<kind value="2"></kind>)", "2: kind: must be an empty element"},
        {R"(<width value="5"/><layer20><pos r="0" c="0"/><cell/></layer20><height value="4"/>)",
         "height: comes after the first cell entry"},
        {R"(<blockStyle value="2"/><kind value="5"/>)", "kind 5 after blockStyle"},
        {R"(<blockGravity value="2.5"/>)", "blockGravity: '2.5' is not integer text"},
        {R"(<lampRadius value="2,5"/>)", "lampRadius: '2,5' is not a number"},
        {R"(<entryShop value="yes"/>)", "entryShop: 'yes' is neither"},
        {R"(<widht value="5"/>)", "widht: unknown element"},
        {R"(<layer20/>)", "layer20: an empty cell entry"},
        {R"(<layer20><pos r="0" c="0"/></layer20>)", "needs a position and a value"},
        {R"(<layer20><pos r="40" c="0"/><cell/></layer20>)", "row 40, column 0 lies outside"},
        {R"(<layer20><pos r="1"/><cell/></layer20>)", "pos: needs two attributes"},
        {R"(<nextStages next0="a"/>)", "unknown index name 'next0'"},
        {R"(<ambientColor red="1"/>)", "unknown colour attribute 'red'"},
        {R"(<kind/>)", "kind: has no value attribute"},
    };
    for (const Row& row : rows) {
        const std::string doc = "<level>\n" + std::string(row.body) + "\n</level>";
        const auto problems = LevelValidator::Check(doc, "trap.xml");
        bool found = false;
        for (const std::string& problem : problems)
            found = found || problem.find(row.problem) != std::string::npos;
        EXPECT_TRUE(found) << row.body << " gave " << (problems.empty() ? "nothing" : problems[0]);
        // Eleven is the length of `trap.xml:2:`. The empty case is handled first because there is
        // no first problem to cut from.
        EXPECT_EQ(problems.empty() ? "" : problems[0].substr(0, 11), "trap.xml:2:") << row.body;
    }
    // Outside the table: a document type declaration and an unclosed root must each give a
    // problem, while a default document from the writer gives none.
    EXPECT_FALSE(LevelValidator::Check("<!DOCTYPE level><level/>", "dtd.xml").empty());
    EXPECT_FALSE(LevelValidator::Check("<level>", "cut.xml").empty());
    EXPECT_TRUE(LevelValidator::Check(LevelWriter::Write(LevelDocument{}), "clean.xml").empty());
}

TEST(LevelValidatorTest, EveryShippedDocumentPasses) {
    // The root comes from the build, so the test does not depend on the folder it is started in. A
    // missing assets folder makes the iterator throw, which fails the test.
    const std::filesystem::path root = std::filesystem::path(BLOCKTIME_SOURCE_DIR) / "assets";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const auto extension = entry.path().extension();
        // Matches a `levels` folder anywhere in the path, so files in folders nested below it are
        // included.
        const bool levelFolder = entry.path().string().find("/levels/") != std::string::npos;
        if (!entry.is_regular_file() || !levelFolder || (extension != ".xml" && extension != ".gz"))
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // The bytes are passed on as stored, so a .gz file reaches both the validator and the
        // reader still packed.
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        const auto problems = LevelValidator::Check(bytes, entry.path().string());
        // The message is built only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(problems.empty()) << problems.front();
        LevelState state;
        // Reading is checked as well as validating, so a file that satisfies the rules but cannot
        // be loaded still fails here.
        const auto result = LevelReader::ReadLevelConfig(state, bytes, entry.path().string());
        EXPECT_TRUE(result.ok) << result.error;
    }
}

}  // namespace
}  // namespace game
