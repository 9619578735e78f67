/*
 * Checks the text look-up service end to end, through real table files in temporary assets folders
 * rather than fakes. The tables, the assets root and LC_ALL must be in place before Instance is
 * first called, because creating the service is what lists the tables and chooses the starting
 * language. After that the tests go through look-ups, switches and scene changes, comparing the
 * returned text, the raised event and the captured log. The assets root is process-wide state, so
 * the fixture puts it back at the end.
 */
#include "engine/localization/LanguageService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/resource/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"
#include "tests/support/EngineTest.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDirectory.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A headless engine whose assets folder is a fresh temp folder with the given text tables.
class LanguageServiceTest : public EngineTest {
  protected:
    // Members are built before the body runs, so dir_ already exists here and oldRoot_ has saved
    // the root that UseAssets then replaces.
    LanguageServiceTest() : oldRoot_(Resources::assetsRoot()) { UseAssets(dir_.path()); }
    ~LanguageServiceTest() override { Resources::SetAssetsRoot(oldRoot_); }

    // The language folder is created too, since an output stream does not create missing folders
    // and WriteTable would write nothing.
    void UseAssets(const fs::path& root) {
        Resources::SetAssetsRoot(root.string());
        fs::create_directories(root / LanguageService::kFolder);
    }
    // Binary mode keeps the bytes exact on each platform, which the size limit test needs. The
    // temporary stream closes at the end of the statement, so the file is complete before the
    // service reads it. An existing table is replaced.
    static void WriteTable(const fs::path& root, const std::string& file,
                           const std::string& contents) {
        std::ofstream(root / LanguageService::kFolder / file, std::ios::binary) << contents;
    }
    void WriteTable(const std::string& file, const std::string& contents) {
        WriteTable(dir_.path(), file, contents);
    }
    // 'only.en' is left out of the Russian table on purpose: it is the key that goes missing after
    // a switch.
    void WriteEnglishAndRussian() {
        WriteTable("en.lang", "greeting = Hello\nonly.en = here\n");
        WriteTable("ru.lang", "greeting = Привет\n");
    }
    // Destroy the service at once, so the next Instance makes a new one.
    static void DropService() {
        // HasInstance is asked first because Instance would create a service just to destroy it.
        if (LanguageService::HasInstance())
            Object::DestroyImmediate(&LanguageService::Instance()->gameObject());
    }

    TempDirectory dir_;
    // Pins the user's language to English, so results do not depend on the machine that runs the
    // tests.
    ScopedEnv locale_{"LC_ALL", "en_US.UTF-8"};

  private:
    std::string oldRoot_;
};

TEST_F(LanguageServiceTest, FirstStartFollowsTheUserLanguageThenTheDefault) {
    struct Case {
        const char* locale;
        std::vector<std::string> tables;
        std::string expected;
    };
    // A region is matched with a hyphen, so pt_BR finds pt-BR. German without a German table falls
    // back to en, and "C" names no language and does the same.
    const Case cases[] = {
        {"ru_RU.UTF-8", {"en", "ru"}, "ru"},
        {"en_GB.UTF-8", {"en", "ru"}, "en"},
        {"de_DE.UTF-8", {"en", "ru"}, "en"},
        {"C", {"en", "ru"}, "en"},
        {"pt_BR.UTF-8", {"de", "pt-BR"}, "pt-BR"},
        {"fr_FR.UTF-8", {"ru", "de"}, "de"},  // no default table: the first by code
    };
    for (const Case& c : cases) {
        // A fresh folder for each case keeps the tables of the previous case out of the list.
        TempDirectory root;
        UseAssets(root.path());
        // Each table's text is its own code, so the look-up below proves which file was really
        // loaded.
        for (const std::string& code : c.tables)
            WriteTable(root.path(), code + ".lang", "name = " + code);
        WriteTable(root.path(), "notes.txt", "not a table");
        ScopedEnv locale("LC_ALL", c.locale);

        LanguageService* service = LanguageService::Instance();
        EXPECT_EQ(service->currentCulture(), c.expected) << c.locale;
        EXPECT_EQ(service->LookupText("name"), c.expected) << c.locale;
        std::vector<std::string> sorted = c.tables;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(service->availableCultures(), sorted) << c.locale;
        // Without this the next pass would get the same service back, still holding this case's
        // culture and tables.
        DropService();
        EXPECT_FALSE(LanguageService::HasInstance());
    }
}

TEST_F(LanguageServiceTest, SwitchingRaisesTheEventOnceAndChangesLookUps) {
    WriteEnglishAndRussian();
    LanguageService* service = LanguageService::Instance();
    int changes = 0;
    std::string seen;
    // The handler looks the text up through the service, so the new table must already be in use
    // when the event is raised.
    service->languageChanged().Add([&] {
        ++changes;
        seen = LanguageService::Instance()->LookupText("greeting");
    });
    EXPECT_EQ(service->LookupText("greeting"), "Hello");

    EXPECT_TRUE(service->SwitchLanguage("ru"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(seen, "Привет") << "handlers see the new language";
    EXPECT_EQ(service->currentCulture(), "ru");
    EXPECT_EQ(service->LookupText("greeting"), "Привет");

    // True means that the requested language is in use, not that something changed.
    EXPECT_TRUE(service->SwitchLanguage("ru"));
    EXPECT_EQ(changes, 1) << "the current language again changes nothing";
    EXPECT_TRUE(service->SwitchLanguage("en"));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(service->LookupText("greeting"), "Hello");
}

TEST_F(LanguageServiceTest, UnknownCultureIsRefusedAndTheLanguageStays) {
    WriteEnglishAndRussian();
    LanguageService* service = LanguageService::Instance();
    // Russian is not the starting language, so a refusal that fell back to the start would show up
    // as 'en'.
    ASSERT_TRUE(service->SwitchLanguage("ru"));
    int changes = 0;
    service->languageChanged().Add([&] { ++changes; });
    // Codes must match an available culture exactly: wrong case, path parts, a file name, an
    // over-long code and bytes that are not UTF-8 are refused like an unknown code.
    const std::string codes[] = {
        "xx", "", "RU", "../ru", "ru.lang", "lang/ru", std::string(5000, 'r'), "\xFF\xFE"};
    for (const std::string& code : codes) {
        LogCapture log;
        EXPECT_FALSE(service->SwitchLanguage(code)) << code.substr(0, 20);
        // An assertion that stops the test, because front() below needs at least one entry.
        ASSERT_EQ(log.Count(LogType::Error, "no text table for the culture"), 1)
            << code.substr(0, 20);
        const std::string message = log.Entries().front().message;
        EXPECT_NE(message.find("available: en, ru"), std::string::npos) << message;
        EXPECT_NE(message.find("the language stays 'ru'"), std::string::npos) << message;
        EXPECT_LT(message.size(), 300u) << "a long code is cut short in the message";
        EXPECT_EQ(service->currentCulture(), "ru");
        EXPECT_EQ(service->LookupText("greeting"), "Привет");
    }
    EXPECT_EQ(changes, 0);

    // A table that became unusable after the service started is refused the same way.
    WriteTable("en.lang", std::string(TextTable::kMaxFileBytes + 1, '\n'));
    // The table is now one byte over the limit. 'en' is still a known culture, so this refusal
    // comes from reading the file again at the switch, and the old table must stay in use until
    // the new one has loaded.
    LogCapture log;
    EXPECT_FALSE(service->SwitchLanguage("en"));
    EXPECT_EQ(log.Count(LogType::Error, "larger than"), 1);
    EXPECT_EQ(service->currentCulture(), "ru");
    EXPECT_EQ(service->LookupText("greeting"), "Привет");
    EXPECT_EQ(changes, 0);
}

TEST_F(LanguageServiceTest, MissingKeyGivesEmptyTextAndWarnsOncePerKeyAndLanguage) {
    WriteEnglishAndRussian();
    LanguageService* service = LanguageService::Instance();
    LogCapture log;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(service->LookupText("absent"), "");
        EXPECT_EQ(service->LookupText("only.en"), "here");
    }
    EXPECT_EQ(service->LookupText(""), "");
    // One warning for 'absent', despite three look-ups, and one for the empty key; 'only.en'
    // exists in English and gives none.
    EXPECT_EQ(log.Count(LogType::Warning), 2);
    EXPECT_EQ(log.Count(LogType::Warning, "no text for the key 'absent' in the culture 'en'"), 1);

    ASSERT_TRUE(service->SwitchLanguage("ru"));
    log.Clear();
    EXPECT_EQ(service->LookupText("only.en"), "");
    EXPECT_EQ(service->LookupText("only.en"), "");
    EXPECT_EQ(log.Count(LogType::Warning, "'only.en' in the culture 'ru'"), 1);

    // Keys made from data must not grow the memory of reported keys without end.
    log.Clear();
    // With a limit of N, 'only.en' already holds one place in Russian, so N - 1 of these N + 50
    // keys are warned about. The other 51 share a single closing message.
    const int keys = static_cast<int>(LanguageService::kMaxReportedMissingKeys) + 50;
    for (int i = 0; i < keys; ++i)
        service->LookupText("made.up." + std::to_string(i));
    EXPECT_EQ(log.Count(LogType::Warning, "no text for the key"),
              static_cast<int>(LanguageService::kMaxReportedMissingKeys) - 1);
    EXPECT_EQ(log.Count(LogType::Warning, "no more are reported"), 1);
}

TEST_F(LanguageServiceTest, OneServiceThatGoesWithItsSceneUnlessKept) {
    WriteEnglishAndRussian();
    SceneManager::RegisterScene("LanguageServiceNext", [](Scene) {});
    LanguageService* first = LanguageService::Instance();
    EXPECT_EQ(LanguageService::Instance(), first);
    EXPECT_TRUE(LanguageService::HasInstance());
    ASSERT_TRUE(first->SwitchLanguage("ru"));

    SceneManager::LoadSceneAsync("LanguageServiceNext", LoadSceneMode::Single);
    // The load is asynchronous and needs frames to finish. Afterwards 'first' points to a
    // destroyed service and must not be used.
    StepFrames(3);
    EXPECT_FALSE(LanguageService::HasInstance()) << "not kept: unloaded with its scene";

    LanguageService* kept = LanguageService::Instance();
    EXPECT_EQ(kept->currentCulture(), "en") << "a new service starts in the user's language";
    ASSERT_TRUE(kept->SwitchLanguage("ru"));
    kept->KeepAcrossScenes();
    // Identity is compared through a handle, since the raw pointer would dangle if the scene
    // change had destroyed the service.
    const Handle<LanguageService> handle(kept);
    SceneManager::LoadSceneAsync("LanguageServiceNext", LoadSceneMode::Single);
    StepFrames(3);
    // Must come before the next Instance call, which would create a new service and hide the loss
    // of the old one.
    ASSERT_TRUE(LanguageService::HasInstance());
    EXPECT_EQ(LanguageService::Instance(), handle.Get());
    EXPECT_EQ(LanguageService::Instance()->currentCulture(), "ru");
    SceneManager::UnregisterScene("LanguageServiceNext");
}

TEST_F(LanguageServiceTest, AFailingHandlerIsLoggedAndTheSwitchStands) {
    WriteEnglishAndRussian();
    LanguageService* service = LanguageService::Instance();
    service->languageChanged().Add([] { throw std::runtime_error("label broke"); });
    LogCapture log;
    // The exception stops at the service: it is logged, and the caller still gets true because the
    // new language is already in use.
    EXPECT_TRUE(service->SwitchLanguage("ru"));
    EXPECT_EQ(log.Count(LogType::Exception, "label broke"), 1);
    EXPECT_EQ(service->currentCulture(), "ru");
}

TEST_F(LanguageServiceTest, DamagedTablesAreReportedAndAnEmptyFolderGivesEmptyTexts) {
    WriteTable("en.lang", "a = 1\nbroken\n");
    WriteTable("x y.lang", "a = 2");
    {
        LogCapture log;
        LanguageService* service = LanguageService::Instance();
        // A bad line costs only itself; the good line before it can still be looked up.
        EXPECT_EQ(service->LookupText("a"), "1");
        EXPECT_EQ(log.Count(LogType::Warning, "en.lang, line 2: no '='"), 1);
        EXPECT_EQ(log.Count(LogType::Warning, "'x y.lang' is not named by a culture code"), 1);
        EXPECT_EQ(service->availableCultures(), std::vector<std::string>{"en"});
        // Forces the next Instance call to list the tables again, this time under the empty root.
        DropService();
    }
    TempDirectory empty;
    UseAssets(empty.path());
    LogCapture log;
    LanguageService* service = LanguageService::Instance();
    // The folder exists but is empty. The service is still created, with an empty culture, so
    // callers get empty texts instead of an exception.
    EXPECT_EQ(log.Count(LogType::Error, "no text tables"), 1);
    EXPECT_EQ(service->currentCulture(), "");
    EXPECT_EQ(service->LookupText("a"), "");
    EXPECT_FALSE(service->SwitchLanguage("en"));
}

TEST_F(LanguageServiceTest, ShippedTablesHoldTheSameKeysAndReadCleanly) {
    // Sets the root directly, because UseAssets would also create folders, here inside the source
    // tree.
    Resources::SetAssetsRoot(BLOCKTIME_SOURCE_DIR "/assets");
    LogCapture log;
    const std::vector<std::string> cultures = LanguageService::Instance()->availableCultures();
    EXPECT_EQ(cultures, (std::vector<std::string>{"en", "ru"}));
    std::vector<std::string> englishKeys;
    for (const std::string& culture : cultures) {
        std::string error;
        std::vector<std::string> problems;
        const auto table = TextTable::Load(BLOCKTIME_SOURCE_DIR "/assets/lang/" + culture + ".lang",
                                           error, problems);
        ASSERT_TRUE(table.has_value()) << error;
        // The message is built only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(problems.empty()) << culture << ": " << problems.front();
        // Cultures are listed in sorted order, so the English table comes first and becomes the
        // reference for the others.
        if (englishKeys.empty()) englishKeys = table->Keys();
        EXPECT_EQ(table->Keys(), englishKeys) << culture;
        for (const std::string& key : table->Keys())
            EXPECT_FALSE(table->Find(key)->empty()) << culture << " " << key;
    }
    // Two empty tables would agree with each other and pass the loop, so the reference must hold
    // something.
    EXPECT_FALSE(englishKeys.empty());
    EXPECT_TRUE(log.Entries().empty());
}

// Uses no fixture, so no engine is running. HasInstance can still be asked, while Instance throws
// instead of creating a service.
TEST(LanguageServiceWithoutEngineTest, InstanceNeedsARunningEngine) {
    EXPECT_FALSE(LanguageService::HasInstance());
    EXPECT_THROW(LanguageService::Instance(), InvalidOperationException);
}

}  // namespace
}  // namespace engine
