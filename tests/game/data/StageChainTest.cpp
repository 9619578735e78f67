/*
 * Builds small chains of linked stage documents in memory and checks the stage list, progress and
 * titles that GameUtils derives from them, along with its time formatting. GameUtils follows the
 * links from "start" for the current level and keeps the result, so documents must be registered
 * before the first question about a level. The fixture drops the kept chains before and after a
 * test, which stops one test from seeing the stages of another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/localization/LanguageService.h"
#include "engine/resource/Resources.h"
#include "engine/util/Debug.h"
#include "engine/util/Formatter.h"
#include "game/data/GameUtils.h"
#include "game/data/LevelReader.h"
#include "game/data/LevelRecords.h"
#include "game/data/SaveStore.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// Registers stage documents of one level, each linking to the next, and forgets them after.
class StageChainTest : public testing::GameTest {
  protected:
    StageChainTest() { GameUtils::ResetStageChains(); }
    ~StageChainTest() override {
        for (const std::string& path : registered_)
            engine::Resources::Unregister(path);
        GameUtils::ResetStageChains();
    }

    void Stage(std::int32_t level, const std::string& name, const std::string& next) {
        const std::string path = LevelReader::DocumentPath(level, name);
        // Only slot0 is followed. The link in slot1 has no document and must never turn up in a
        // chain.
        engine::Resources::RegisterText(
            path, "<level><nextStages slot0=\"" + next + "\" slot1=\"x\"/></level>");
        registered_.push_back(path);
    }
    void FiveStages(std::int32_t level) {
        // The links are spelled in different ways: a full path with extension, a bare name and a
        // name ending in ".gz". All have to come down to the plain stage name.
        Stage(level, "start", "levels/" + std::to_string(level) + "/two.xml");
        Stage(level, "two", "three");
        Stage(level, "three", "four.gz");
        Stage(level, "four", "End");
        Stage(level, "End", "start");  // the end marker closes the chain whatever it links to
    }
    static std::string Text(const char* key) {
        return engine::LanguageService::Instance()->LookupText(key);
    }

    std::vector<std::string> registered_;
};

TEST_F(StageChainTest, ChainTitleAndProgressOfFiveStages) {
    FiveStages(4);
    SaveStore::SetCurrentLevel(4);
    const std::vector<std::string> expected = {"start", "two", "three", "four", "End"};
    EXPECT_EQ(GameUtils::GetStageChain(), expected);

    LevelDefinition plain;
    struct Row {
        const char* name;
        std::int32_t progress;
        std::string title;
    };
    // Progress is the position from 0 over the last position: "two" gives 1 * 100 / 4 = 25. Titles
    // count from 1, and a name outside the chain gets number 0 and progress 0.
    const Row rows[] = {
        {"start", 0, Text("stage.title.first")},
        {"two", 25, engine::Format(Text("stage.title.number"), 2, 5)},
        {"three", 50, engine::Format(Text("stage.title.number"), 3, 5)},
        {"four", 75, engine::Format(Text("stage.title.number"), 4, 5)},
        {"End", 100, Text("stage.title.last")},
        {"elsewhere", 0, engine::Format(Text("stage.title.number"), 0, 5)},
    };
    for (const Row& row : rows) {
        const StageInfo stage{row.name, &plain};
        EXPECT_EQ(GameUtils::GetStageProgress(stage), row.progress) << row.name;
        EXPECT_EQ(GameUtils::GetStageTitle(stage), row.title) << row.name;
    }
    // Guards the rows above, which would also pass if both sides were empty.
    EXPECT_FALSE(Text("stage.title.number").empty());

    // A special or exit stage shows the last ordinary stage's progress.
    EXPECT_EQ(GameUtils::GetStageProgress({"three", &plain}), 50);
    // The plain query for "three" just before left 50 as the remembered value. By its place in the
    // chain "four" would give 75, so 50 proves that the remembered value is used.
    LevelDefinition special;
    special.specialStage = true;
    EXPECT_EQ(GameUtils::GetStageProgress({"four", &special}), 50);
    EXPECT_EQ(GameUtils::GetStageProgress({"four", &plain, false, true}), 50);

    // Title order: maze first, then first and last stage, boss, special, exit.
    LevelDefinition maze;
    maze.kind = 6;
    EXPECT_EQ(GameUtils::GetStageTitle({"start", &maze}), Text("stage.title.maze"));
    // Each case also carries a mark of lower rank, here the boss flag, so the title shows which
    // one wins.
    EXPECT_EQ(GameUtils::GetStageTitle({"End", &plain, true}), Text("stage.title.last"));
    EXPECT_EQ(GameUtils::GetStageTitle({"two", &special, true}), Text("stage.title.boss"));
    EXPECT_EQ(GameUtils::GetStageTitle({"two", &special, false, true}),
              Text("stage.title.special"));
    EXPECT_EQ(GameUtils::GetStageTitle({"two", &plain, false, true}), Text("stage.title.exit"));

    // Built once: a changed document does not change the chain.
    engine::Resources::RegisterText(LevelReader::DocumentPath(4, "two"), "<level/>");
    // Document "two" no longer has a link. A chain built anew would stop there with 2 entries
    // instead of 5.
    EXPECT_EQ(GameUtils::GetStageChain().size(), 5u);
}

TEST_F(StageChainTest, ChainEndsAtAMissingDocumentALoopOrAnEmptyLink) {
    Stage(2, "start", "a");
    Stage(2, "a", "start");  // never reaches the end marker
    Stage(3, "start", "b");
    Stage(3, "b", "");
    Stage(5, "start", "gone");
    SaveStore::SetCurrentLevel(2);
    // The two stages link to each other, so a limit ends the walk: "start" plus 30 followed links.
    EXPECT_EQ(GameUtils::GetStageChain().size(), 31u);
    SaveStore::SetCurrentLevel(3);
    EXPECT_EQ(GameUtils::GetStageChain(), (std::vector<std::string>{"start", "b"}));
    // Capturing starts before the chain is built, since the error is logged while building. The
    // missing stage still stays in the chain as its last entry.
    engine::LogCapture log;
    SaveStore::SetCurrentLevel(5);
    EXPECT_EQ(GameUtils::GetStageChain(), (std::vector<std::string>{"start", "gone"}));
    EXPECT_EQ(log.Count(engine::LogType::Error, "levels/5/gone"), 1);
}

TEST_F(StageChainTest, EndlessModeUsesLevelOnesChain) {
    FiveStages(1);
    SaveStore::SetCurrentLevel(0);
    ASSERT_EQ(SaveStore::CurrentLevel(), 0);
    EXPECT_EQ(GameUtils::GetStageChain().size(), 5u);
    // Progress depends on the name here, and a null definition is accepted.
    EXPECT_EQ(GameUtils::GetStageProgress({"three", nullptr}), 50);
}

TEST(GameUtilsTimeTextTest, FormatsMinutesHundredthsAndHours) {
    struct Row {
        std::string text, expected;
    };
    // Values are cut off, not rounded: 83.456 s gives 45 hundredths, and the float just below 60
    // stays at 59.99. Division goes toward zero, so -75 becomes -1 minute and -15 seconds, each
    // with its own sign. The flag pads the leading field to two digits.
    const Row rows[] = {
        {GameUtils::FormatMinutesSeconds(125, false), "2:05"},
        {GameUtils::FormatMinutesSeconds(125, true), "02:05"},
        {GameUtils::FormatMinutesSeconds(-75, false), "-1:-15"},
        {GameUtils::FormatTimeHundredths(83.456f, false), "1:23.45"},
        {GameUtils::FormatTimeHundredths(83.456f, true), "01:23.45"},
        {GameUtils::FormatTimeHundredths(std::nextafter(60.0f, 0.0f), false), "0:59.99"},
        {GameUtils::FormatTimeHundredths(std::nanf(""), false), "0:00.00"},
        {GameUtils::FormatHoursMinutesSeconds(3725, false), "1:02:05"},
        {GameUtils::FormatHoursMinutesSeconds(3725, true), "01:02:05"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.text, row.expected);
}

}  // namespace
}  // namespace game
