/*
 * Exercises the desktop side of the plugin's services, largely through the functions it exports to
 * the game. The fixture swaps in scripted message boxes and a temporary folder, so no window opens
 * and files land where a test can read them. Boxes, notification schedule and language are
 * process-wide, so TearDown puts them back, while handlers and sinks that capture a test's locals
 * are removed by that test. Captured log output serves as evidence where a call reports trouble
 * there and not in a return value.
 */
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "engine/util/Debug.h"
#include "native/MessageBoxes.h"
#include "native/NotificationSchedule.h"
#include "native/OrvoHaptics.h"
#include "native/OrvoLocalization.h"
#include "native/OrvoMessages.h"
#include "native/OrvoPlugin.h"
#include "native/StringsFile.h"
#include "tests/native/NativeFixture.h"
#include "tests/support/TempDirectory.h"

namespace native {
namespace {

// Message boxes that press the button the test names and remember what they showed.
class ScriptedBoxes : public MessageBoxes {
  public:
    int Show(const std::string& title, const std::string& message,
             const std::vector<Button>& buttons) override {
        // A cancel button gets a star, as in T|M|OK,Cancel*, so that one string comparison covers
        // title, text, button order and role.
        std::string shown = title + "|" + message + "|";
        for (const auto& button : buttons)
            shown += button.title + (button.isCancel ? "*" : "") + ",";
        shows.push_back(shown);
        return press;
    }
    int press = 0;
    std::vector<std::string> shows;
};

// Global because the alert takes a plain function pointer, which can't capture the fixture. SetUp
// empties it so that answers don't leak between tests.
std::vector<int> alertAnswers;
void OnAlert(int result) {
    alertAnswers.push_back(result);
}

class DesktopServicesTest : public testing::NativeFixture {
  protected:
    void SetUp() override {
        NativeFixture::SetUp();
        boxes = std::make_shared<ScriptedBoxes>();
        MessageBoxes::Use(boxes);
        alertAnswers.clear();
    }
    void TearDown() override {
        MessageBoxes::Use(nullptr);
        NotificationSchedule::UseForTesting(nullptr);
        OrvoLocalization::ResetLanguage();
        NativeFixture::TearDown();
    }
    std::shared_ptr<ScriptedBoxes> boxes;
    engine::TempDirectory temp{"blocktime-native"};
};

TEST_F(DesktopServicesTest, AlertsShowTheirButtonSetAndAnswerAfterTheCall) {
    struct Case {
        int buttons;
        int press;
        const char* shown;  // empty: nothing shown
        int answer;
    };
    // The answer follows the button's meaning, not its position: index 1 gives 3 for Cancel in the
    // second case but 2 for No in the third. An answer of 0 means no choice, either because no box
    // could be shown or because the button set is unknown.
    const Case cases[] = {
        {0, 0, "T|M|OK,", 1},
        {1, 1, "T|M|OK,Cancel*,", 3},
        {2, 1, "T|M|Yes,No,", 2},
        {3, 1, "T|M|Yes,No,Cancel*,", 2},
        {3, 2, "T|M|Yes,No,Cancel*,", 3},
        {3, -1, "T|M|Yes,No,Cancel*,", 0},  // no box could be shown
        {7, 0, "", 0},
        {-1, 0, "", 0},
    };
    for (const Case& c : cases) {
        boxes->shows.clear();
        alertAnswers.clear();
        boxes->press = c.press;
        engine::LogCapture log;
        OrvoAlertDialog_Show("T", "M", c.buttons, &OnAlert);
        EXPECT_TRUE(alertAnswers.empty());  // never inside the call
        Drain();
        EXPECT_EQ(alertAnswers, std::vector<int>{c.answer}) << c.buttons;
        const bool shown = *c.shown != '\0';
        EXPECT_EQ(boxes->shows,
                  shown ? std::vector<std::string>{c.shown} : std::vector<std::string>{});
        EXPECT_EQ(log.Count(engine::LogType::Error, "Invalid value of AlertDialogButtons"),
                  shown ? 0 : 1);
    }
}

TEST_F(DesktopServicesTest, SharingWritesFilesThatDecode) {
    engine::Application::SetPersistentDataPath(temp.path().string());
    // A 1x1 PNG.
    const unsigned char png[] = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
        0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
        0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78,
        0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0, 0x1F, 0x00, 0x05, 0x00, 0x01, 0xFF, 0x89, 0x99,
        0x3D, 0x1D, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    OrvoShareDialog_Show("Level 3 in 41 s!", png, sizeof png);
    const unsigned char junk[] = {1, 2, 3};
    OrvoLog::Foundation().SetLevel(2);
    engine::LogCapture log;
    // With neither text nor a decodable image there is a warning and no file. The two files
    // counted below both come from the first call.
    OrvoShareDialog_Show(nullptr, junk, sizeof junk);  // bytes that are no image
    EXPECT_EQ(log.Count(engine::LogType::Warning, "Nothing to share"), 1);
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(temp.path() / "shared")) {
        files.push_back(entry.path());
    }
    // Directory order is unspecified, so the paths are sorted; the checks rely on the picture
    // sorting before the text.
    std::sort(files.begin(), files.end());
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].extension(), ".png");
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(files[0].c_str(), &w, &h, &n, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 1);
    stbi_image_free(pixels);
    std::ifstream text(files[1]);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(text)), {}), "Level 3 in 41 s!");
    engine::Application::Reset();
}

TEST_F(DesktopServicesTest, NotificationsLastAcrossARestartUntilDueOrCancelled) {
    const std::string path = (temp.path() / "notifications.txt").string();
    std::uint64_t now = 1'000'000;
    // The clock reads now by reference, so raising now later moves time for a schedule that is
    // already installed.
    auto clock = [&now] { return now; };
    NotificationSchedule::UseForTesting(std::make_unique<NotificationSchedule>(path, clock));
    OrvoLocalNotifications_Schedule("daily", "Come back", nullptr, -1, now + 60);
    // The same name again adds a second entry and doesn't replace the first. The tab in the text
    // has to survive the file, where tabs separate the fields.
    OrvoLocalNotifications_Schedule("daily", "Second\twith a tab", nullptr, -1, now + 120);
    OrvoLocalNotifications_Schedule("weekly", "A week", nullptr, 3, now + 600);
    OrvoLocalNotifications_Schedule(nullptr, "No name", nullptr, -1, now + 30);
    EXPECT_EQ(OrvoLocalNotifications_Count(), 4);

    // The game restarts: a new schedule reads the same file.
    NotificationSchedule::UseForTesting(std::make_unique<NotificationSchedule>(path, clock));
    EXPECT_EQ(OrvoLocalNotifications_Count(), 4);
    now += 40;  // the unnamed one comes due
    engine::LogCapture log;
    OrvoLog::Foundation().SetLevel(4);
    // Entries are due at +30, +60, +120 and +600, and the clock stands at +40, which leaves three.
    // Cancelling daily then takes the two at +60 and +120, so the weekly one remains.
    EXPECT_EQ(OrvoLocalNotifications_Count(), 3);
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "Notification: No name"));
    OrvoLocalNotifications_Cancel("daily");  // both with that name
    EXPECT_EQ(OrvoLocalNotifications_Count(), 1);
    OrvoLocalNotifications_Cancel(nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error, "Passed identifier is empty or null"), 1);
    OrvoLocalNotifications_CancelAll();
    EXPECT_EQ(OrvoLocalNotifications_Count(), 0);
    OrvoLocalNotifications_CancelAll();  // nothing scheduled: nothing happens
}

TEST_F(DesktopServicesTest, ADamagedScheduleIsNotUsedAndNothingCrashes) {
    // In order: nothing at all, a header without a line end, four fields where five are needed, a
    // time that is no number, an unknown escape, and a name without its leading equals sign.
    const std::vector<std::string> damaged = {
        "",
        "blocktime-notifications 1",
        "blocktime-notifications 1\n5\t-1\t=a\tb\n",
        "blocktime-notifications 1\nx\t-1\t=a\tb\tc\n",
        "blocktime-notifications 1\n5\t-1\t=a\t\\q\tc\n",
        "blocktime-notifications 1\n5\t-1\tid\tb\tc\n",
    };
    for (const auto& text : damaged)
        EXPECT_FALSE(NotificationSchedule::Parse(text, nullptr)) << text;
    // Tab and line break are the format's own separators, so name and body come back intact only
    // if writing escapes them and reading undoes it.
    NotificationSchedule::Entry entry{42, std::string("a\tb"), "line\none", "", 2};
    const auto text = NotificationSchedule::Write({entry, {7, std::nullopt, "x", "y", -1}});
    ASSERT_TRUE(text);
    const auto back = NotificationSchedule::Parse(*text, nullptr);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 2u);
    EXPECT_EQ((*back)[0].identifier, "a\tb");
    EXPECT_EQ((*back)[0].body, "line\none");
    EXPECT_EQ((*back)[1].identifier, std::nullopt);
    // What the reader would refuse is refused when written.
    EXPECT_FALSE(NotificationSchedule::Write({{1, std::string("\xC3"), "", "", -1}}));
}

TEST_F(DesktopServicesTest, HapticsRumblePlayerZerosPadAndNothingWithoutOne) {
    std::vector<std::string> rumbles;
    const int handler = engine::Input::SetRumbleHandler([&](float low, float high, float seconds) {
        rumbles.push_back(std::to_string(low) + "/" + std::to_string(high) + "/" +
                          std::to_string(seconds));
        return true;
    });
    struct Case {
        void (*call)(int);
        int value;
        const HapticPattern* pattern;
    };
    // A null pattern marks a value that has no rumble: 3 and 5 must leave the handler uncalled.
    const Case cases[] = {
        {HapticImpact, 0, ImpactPattern(0)},
        {HapticImpact, 1, ImpactPattern(1)},
        {HapticImpact, 2, ImpactPattern(2)},
        {HapticImpact, 3, nullptr},
        {HapticNotification, 0, NotificationPattern(0)},
        {HapticNotification, 1, NotificationPattern(1)},
        {HapticNotification, 2, NotificationPattern(2)},
        {HapticNotification, 5, nullptr},
    };
    for (const Case& c : cases) {
        rumbles.clear();
        c.call(c.value);
        // Asserted, not just expected, because rumbles[0] is read below and doesn't exist in an
        // empty list.
        ASSERT_EQ(rumbles.size(), c.pattern != nullptr ? 1u : 0u) << c.value;
        if (c.pattern != nullptr) {
            EXPECT_EQ(rumbles[0], std::to_string(c.pattern->lowFrequency) + "/" +
                                      std::to_string(c.pattern->highFrequency) + "/" +
                                      std::to_string(c.pattern->seconds));
        }
    }
    // Heavier impacts rumble harder and longer.
    EXPECT_LT(ImpactPattern(0)->highFrequency, ImpactPattern(2)->highFrequency);
    EXPECT_LT(ImpactPattern(0)->seconds, ImpactPattern(2)->seconds);
    rumbles.clear();
    HapticSelection();
    HapticVibrate();
    EXPECT_EQ(rumbles.size(), 2u);
    // Removed here for two reasons: the handler captures locals of this test, and the calls below
    // need to find no pad.
    engine::Input::RemoveRumbleHandler(handler);
    // Without a pad every call is a quiet no-op.
    engine::LogCapture log;
    HapticImpact(2);
    HapticVibrate();
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(DesktopServicesTest, StringTablesParseStrictly) {
    std::string error;
    // The text opens with a UTF-8 byte order mark and uses both comment styles. The escapes D83D
    // and DE00 form one surrogate pair: 0x3D * 0x400 + 0x200 + 0x10000 = 0x1F600, which is F0 9F
    // 98 80 in UTF-8.
    const auto table = StringsFile::Parse(
        "\xEF\xBB\xBF/* titles */\n\"OK\" = \"OK\";\n// a line\n\"Quote\" = \"say "
        "\\\"hi\\\"\\n\";\n"
        "\"Snow\" = \"\\u2744 \\uD83D\\uDE00\";",
        &error);
    ASSERT_TRUE(table) << error;
    EXPECT_EQ(table->at("Quote"), "say \"hi\"\n");
    EXPECT_EQ(table->at("Snow"), "\xE2\x9D\x84 \xF0\x9F\x98\x80");
    // In order: no semicolon, no equals sign, an unclosed string, an unclosed comment, an unknown
    // escape, half a surrogate pair, an incomplete UTF-8 sequence, and words without quotes.
    const char* bad[] = {"\"a\" = \"b\"",    "\"a\" \"b\";",         "\"a\" = \"b;",      "/* open",
                         "\"a\" = \"\\x\";", "\"a\" = \"\\uD800\";", "\"\xC3\" = \"b\";", "a = b;"};
    for (const char* text : bad)
        EXPECT_FALSE(StringsFile::Parse(text, &error)) << text;
    EXPECT_NE(error.find("line 1"), std::string::npos);
}

TEST_F(DesktopServicesTest, LanguagesResolveToTheBestFolder) {
    const auto bundle = temp.path() / "Plugin.bundle";
    for (const char* folder : {"Base.lproj", "en.lproj", "pt_BR.lproj", "ru.lproj"}) {
        // Each table translates OK to the name of its own folder, so a lookup reveals which folder
        // was chosen.
        std::filesystem::create_directories(bundle / folder);
        std::ofstream(bundle / folder / "Localizable.strings")
            << "\"OK\" = \"" << folder << "\";\n";
    }
    // The link leads to a real table, so following it would answer ru.lproj for de; the case below
    // expects Base.lproj.
    std::filesystem::create_symlink(bundle / "ru.lproj", bundle / "de.lproj");  // not followed
    struct Case {
        const char* current;
        std::vector<std::string> preferred;
        const char* folder;
    };
    // A language with a region falls back to the plain one, en_US to en, but pt doesn't widen to
    // pt_BR. Preferred languages come next, as fr with ru shows, and Base is last. Names with path
    // parts are not used as folders.
    const Case cases[] = {
        {"en_US", {}, "en.lproj"},          {"pt_BR", {}, "pt_BR.lproj"},
        {"pt", {}, "Base.lproj"},           {"fr", {"ru"}, "ru.lproj"},
        {"de", {}, "Base.lproj"},           {"../en", {}, "Base.lproj"},
        {"en/../../x", {"en"}, "en.lproj"}, {"Base", {}, "Base.lproj"},
    };
    for (const Case& c : cases) {
        // The language is process-wide, so what the case before left behind is cleared first.
        OrvoLocalization::ResetLanguage();
        OrvoLocalization::SetPreferredLanguagesForTesting(c.preferred);
        OrvoLocalization::SetCurrentLanguage(c.current);
        OrvoLocalization localization(bundle.string());
        EXPECT_EQ(localization.LocalizedString("OK"), c.folder) << c.current;
        EXPECT_EQ(localization.LocalizedString("Missing"), "Missing");
    }
    // A change of language reloads every localization; the same language changes nothing.
    OrvoLocalization::ResetLanguage();
    OrvoLocalization::SetPreferredLanguagesForTesting(std::vector<std::string>{});
    OrvoLocalization::SetCurrentLanguage("en");
    OrvoLocalization localization(bundle.string());
    // The object was built while en was current and must still switch its answers to ru.
    OrvoLocalization::SetCurrentLanguage("ru");
    EXPECT_EQ(localization.LocalizedString("OK"), "ru.lproj");
    // Locale names from the environment become folder names only when they are language codes.
    EXPECT_EQ(OrvoLocalization::NormalizeLanguage("ru_RU.UTF-8"), "ru_RU");
    EXPECT_EQ(OrvoLocalization::NormalizeLanguage("pt-BR"), "pt_BR");
    EXPECT_EQ(OrvoLocalization::NormalizeLanguage("EN"), "en");
    // These are locale names that are no language code, path parts, codes too short or too long,
    // and an empty region. A rejected name gives no value instead of a default.
    for (const char* rejected : {"C", "POSIX", "", "../en", "en_US/..", "e", "english", "en_"}) {
        EXPECT_EQ(OrvoLocalization::NormalizeLanguage(rejected), std::nullopt) << rejected;
    }
}

TEST_F(DesktopServicesTest, MessageSendersKeepTheirObjectName) {
    OrvoMessageSender sender;
    std::vector<std::string> sent;
    OrvoMessages::SetSink([&](const std::string& object, const std::string& method,
                              const std::optional<std::string>& text) {
        sent.push_back(object + "." + method + "(" + text.value_or("") + ")");
    });
    EXPECT_FALSE(OrvoMessages::SendFrom(&sender, "OnDone", "x"));
    OrvoMessageSender_SetName(&sender, "Root");
    char* name = OrvoMessageSender_GetName(&sender);
    EXPECT_STREQ(name, "Root");
    // The caller owns the returned name and releases it with std::free.
    std::free(name);
    EXPECT_TRUE(OrvoMessages::SendFrom(&sender, "OnDone", "x"));
    EXPECT_FALSE(OrvoMessages::SendTo("Root", std::nullopt, "x"));
    EXPECT_FALSE(OrvoMessages::SendTo("", "OnDone", "x"));
    // One of the four attempts arrives: an unnamed sender, a missing method and an empty object
    // name are refused before the sink is called.
    EXPECT_EQ(sent, std::vector<std::string>{"Root.OnDone(x)"});
    OrvoMessageSender_SetName(&sender, nullptr);
    EXPECT_EQ(OrvoMessageSender_GetName(&sender), nullptr);
    engine::LogCapture log;
    OrvoMessageSender_SetName(nullptr, "x");
    EXPECT_EQ(OrvoMessageSender_GetName(nullptr), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error, "UnityMessageSender is null"), 2);
    // The sink captures the local list, so it is replaced before that list goes out of scope.
    OrvoMessages::SetSink({});
}

}  // namespace
}  // namespace native
