/*
 * Covers a settings asset that is loaded from one resource path and then kept in a static
 * instance, and the typed accessors that cast that instance. A test registers a factory for the
 * class it wants and then asks for the instance; the order matters, because an instance already
 * kept hides a later registration. Both the instance and the registration outlive a single test,
 * so the fixture clears them. The last two tests build settings objects directly and need no
 * registration.
 */
#include "framework/core/SettingsAsset.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/resource/Resources.h"
#include "engine/util/DateTime.h"
#include "engine/util/Exceptions.h"
#include "framework/core/FrameworkSettings.h"
#include "framework/core/PlatformSettings.h"
#include "tests/support/EngineTest.h"

namespace orvo {
namespace {

// Derives straight from the base, so it loads as a settings asset but fails the casts in both
// typed accessors.
class UnrelatedSettings : public SettingsAsset {};

const std::string kPath(SettingsAsset::ResourcePath);

class SettingsAssetTest : public engine::EngineTest {
  public:
    SettingsAssetTest() { SettingsAsset::ClearCachedInstance(); }
    ~SettingsAssetTest() override {
        engine::Resources::Unregister(kPath);
        SettingsAsset::ClearCachedInstance();
    }

    // Register a factory of T at the settings path; count how often it runs.
    template <class T>
    void RegisterSettings() {
        // The factory captures the fixture, so it must not stay registered after the fixture is
        // gone; the destructor unregisters the path.
        engine::Resources::Register(kPath, [this] {
            ++loads;
            return std::make_shared<T>();
        });
    }

    int loads = 0;
};

TEST_F(SettingsAssetTest, TheAssetIsLoadedOnceAndKept) {
    RegisterSettings<PlatformSettings>();
    SettingsAsset& first = SettingsAsset::Instance();
    // With the resource cache empty, another load would run the factory again. The same address
    // and a count of 1 therefore show that SettingsAsset itself holds on to the asset.
    engine::Resources::ClearCache();
    EXPECT_EQ(&SettingsAsset::Instance(), &first);
    EXPECT_EQ(loads, 1);
}

TEST_F(SettingsAssetTest, AMissingAssetRaisesNamingThePathUntilItCanBeLoaded) {
    engine::Resources::Unregister(kPath);
    // The second attempt shows that a failed load is not remembered as a result: it raises again,
    // and after the registration below the asset loads without clearing anything.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            SettingsAsset::Instance();
            ADD_FAILURE() << "no exception";
        } catch (const engine::EngineException& e) {
            EXPECT_NE(std::string(e.what()).find(kPath), std::string::npos) << e.what();
        }
    }
    RegisterSettings<PlatformSettings>();
    EXPECT_NO_THROW(SettingsAsset::Instance());
}

TEST_F(SettingsAssetTest, TypedAccessorsCheckTheAssetsClass) {
    struct Case {
        const char* name;
        // A pointer to one instantiation of RegisterSettings lets each row of the table choose the
        // asset's class.
        void (SettingsAssetTest::*registerAsset)();
        bool currentWorks;
        bool platformWorks;
    };
    const Case cases[] = {
        {"platform settings", &SettingsAssetTest::RegisterSettings<PlatformSettings>, true, true},
        {"framework settings", &SettingsAssetTest::RegisterSettings<FrameworkSettings>, true,
         false},
        {"unrelated settings", &SettingsAssetTest::RegisterSettings<UnrelatedSettings>, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both caches have to be emptied between rows. Otherwise the instance kept here, or the
        // object kept by Resources under the same path, could still be of the previous row's
        // class.
        SettingsAsset::ClearCachedInstance();
        engine::Resources::ClearCache();
        (this->*c.registerAsset)();
        if (c.currentWorks) {
            // Platform settings pass both accessors, since they are framework settings too; plain
            // framework settings pass only this one.
            EXPECT_EQ(&FrameworkSettings::Current(), &SettingsAsset::Instance());
        } else {
            EXPECT_THROW(FrameworkSettings::Current(), engine::InvalidCastException);
        }
        if (c.platformWorks) {
            EXPECT_EQ(&FrameworkSettings::PlatformSettings(), &SettingsAsset::Instance());
        } else {
            EXPECT_THROW(FrameworkSettings::PlatformSettings(), engine::InvalidCastException);
        }
    }
}

TEST_F(SettingsAssetTest, FreshSettingsHaveTheirDefaults) {
    PlatformSettings settings;
    EXPECT_FALSE(settings.GameServicesOptions().supportGameCenterGroups);
    EXPECT_FALSE(settings.GameServicesOptions().IsSupported());
    EXPECT_TRUE(settings.handleMemoryWarnings);
    EXPECT_TRUE(settings.defaultFullScreen);
    EXPECT_TRUE(settings.resizableWindow);
    EXPECT_EQ(settings.defaultScreenWidth, 1080);
    EXPECT_EQ(settings.defaultScreenHeight, 1920);
    EXPECT_TRUE(settings.appId.empty());
}

TEST_F(SettingsAssetTest, TheIdIsTheNameOrAGeneratedGuid) {
    FrameworkSettings settings;
    const std::string generated = settings.Id();
    // A GUID in text form has 32 hex digits and 4 dashes, 36 characters in all. The first dash is
    // at index 8, and index 14 opens the third group with the version digit, 4 for a random GUID.
    ASSERT_EQ(generated.size(), 36u);
    EXPECT_EQ(generated[8], '-');
    EXPECT_EQ(generated[14], '4');
    // The generated id stays with its object, while another unnamed object gets a different one.
    EXPECT_EQ(settings.Id(), generated);
    EXPECT_NE(FrameworkSettings().Id(), generated);
    // A name wins even over an id that was already generated.
    settings.SetName("Desktop");
    EXPECT_EQ(settings.Id(), "Desktop");

    EXPECT_EQ(settings.CreationTicks(), 0);
    const std::int64_t before = engine::DateTime::UtcNow().Ticks();
    settings.Stamp();
    // The stamp must lie between two clock readings. Both bounds are inclusive because the clock
    // may not advance between the calls.
    EXPECT_GE(settings.CreationTicks(), before);
    EXPECT_LE(settings.CreationTicks(), engine::DateTime::UtcNow().Ticks());
}

}  // namespace
}  // namespace orvo
