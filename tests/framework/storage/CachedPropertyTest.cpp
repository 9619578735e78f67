/*
 * Checks how cached properties read, write and reset values kept in the JSON tree of a settings
 * store. Some tests go through GameSave, whose properties are called without a store; others hand
 * a SettingsStore to the calls. To tell a cached answer from a stored one, tests change the tree
 * behind a property's back or open a second property on the same key, which starts with an empty
 * cache. SetValue and Reset report whether they wrote, and tests compare that result with the
 * dirty flag or the tree.
 */
#include "framework/storage/CachedProperty.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "engine/util/Exceptions.h"
#include "framework/storage/CachedDateTime.h"
#include "framework/storage/CachedSettingProperty.h"
#include "framework/storage/JsonValue.h"
#include "framework/storage/PersistentSettings.h"
#include "tests/support/StorageFixture.h"

namespace orvo {
namespace {

using engine::DateTime;
using engine::DateTimeKind;

// Save data with one property of every type, as the game builds its own.
class GameSave : public PersistentSettings {
  public:
    CachedBoolean flag{"p.flag", false};
    CachedInt32 coins{"p.coins", 0};
    CachedInt64 score{"p.score", 0};
    CachedUInt32 seen{"p.seen", 0};
    CachedUInt64 big{"p.big", 0};
    CachedSingle volume{"p.volume", 1.0f};
    CachedDouble time{"p.time", 0.0};
    CachedString name{"p.name", std::nullopt};
    CachedDateTime played{"p.played", DateTime(2000, 1, 1, 0, 0, 0, DateTimeKind::Utc)};
};

// The type code of the value stored under a key of the "p" object.
ValueTypeCode StoredCode(SettingsStore& store, const std::string& key) {
    // A property key such as "p.coins" is stored as "coins" inside an object "p", so callers pass
    // the short name. A missing object, a missing key and a node that holds no plain value all
    // come back as Empty.
    const JsonObjectPtr p = store.Data()->GetObject("p");
    if (!p) return ValueTypeCode::Empty;
    for (const auto& [k, node] : p->Items()) {
        if (k != key) continue;
        const auto* value = dynamic_cast<const JsonValue*>(node.get());
        return value != nullptr ? value->TypeCode() : ValueTypeCode::Empty;
    }
    return ValueTypeCode::Empty;
}

class CachedPropertyTest : public testing::StorageFixture {
  protected:
    void SetUp() override {
        StorageFixture::SetUp();
        PersistentSettings::ResetCurrent();
    }
    void TearDown() override {
        PersistentSettings::ResetCurrent();
        StorageFixture::TearDown();
    }
};

TEST_F(CachedPropertyTest, EveryTypeReadsBackFromAFreshStoreWithItsExactTypeCode) {
    const DateTime played(2024, 2, 29, 23, 59, 58, DateTimeKind::Utc);
    {
        auto& save = PersistentSettings::GetSettings<GameSave>();
        save.Load();
        EXPECT_TRUE(save.flag.SetValue(true));
        EXPECT_TRUE(save.coins.SetValue(-12));
        EXPECT_TRUE(save.score.SetValue(std::numeric_limits<std::int64_t>::min()));
        // 4,000,000,000 is above the Int32 maximum of 2,147,483,647, the largest UInt64 would be
        // rounded by a trip through double, and 0.1f and 1.0 / 3.0 come back equal only when
        // stored with enough digits.
        EXPECT_TRUE(save.seen.SetValue(4'000'000'000u));
        EXPECT_TRUE(save.big.SetValue(std::numeric_limits<std::uint64_t>::max()));
        EXPECT_TRUE(save.volume.SetValue(0.1f));
        EXPECT_TRUE(save.time.SetValue(1.0 / 3.0));
        EXPECT_TRUE(save.name.SetValue(std::string("Öz")));
        EXPECT_TRUE(save.played.SetValue(played));
        save.Save();
    }
    // The second GetSettings has to build a new object; one that kept its caches would pass the
    // checks below without the file being read.
    PersistentSettings::ResetCurrent();
    auto& save = PersistentSettings::GetSettings<GameSave>();
    save.Load();
    EXPECT_EQ(save.flag.Value(), true);
    EXPECT_EQ(save.coins.Value(), -12);
    EXPECT_EQ(save.score.Value(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(save.seen.Value(), 4'000'000'000u);
    EXPECT_EQ(save.big.Value(), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(save.volume.Value(), 0.1f);
    EXPECT_EQ(save.time.Value(), 1.0 / 3.0);
    EXPECT_EQ(save.name.Value(), "Öz");
    EXPECT_EQ(save.played.Value(DateTimeKind::Utc).Ticks(), played.Ticks());

    // The type of a stored node matters beside its value: a Single kept as a Double could still
    // compare equal. The date expects Int64 because it is stored as ticks.
    const std::pair<const char*, ValueTypeCode> codes[] = {
        {"flag", ValueTypeCode::Boolean}, {"coins", ValueTypeCode::Int32},
        {"score", ValueTypeCode::Int64},  {"seen", ValueTypeCode::UInt32},
        {"big", ValueTypeCode::UInt64},   {"volume", ValueTypeCode::Single},
        {"time", ValueTypeCode::Double},  {"name", ValueTypeCode::String},
        {"played", ValueTypeCode::Int64},
    };
    for (const auto& [key, code] : codes) {
        EXPECT_EQ(StoredCode(save, key), code) << key;
    }
}

TEST_F(CachedPropertyTest, AWriteOfTheCurrentValueWritesNothing) {
    SettingsStore store("s.dat");
    store.Load();
    CachedBooleanProperty flag("f", true);
    EXPECT_TRUE(flag.Value(&store));
    // true is already the default, so nothing is stored for it: the tree stays empty and the store
    // is not dirty.
    EXPECT_FALSE(flag.SetValue(&store, true));
    EXPECT_FALSE(store.IsDirty());
    EXPECT_EQ(store.Data()->Count(), 0);
    EXPECT_TRUE(flag.SetValue(&store, false));
    EXPECT_TRUE(store.IsDirty());
    EXPECT_FALSE(JsonObject::GetBool(store.Data().get(), "f", true));
}

TEST_F(CachedPropertyTest, ACachedValueIgnoresLaterChangesOfTheTree) {
    SettingsStore store("s.dat");
    CachedInt32Property a("k", 0);
    CachedInt32Property b("k", 0);
    // This read fills b's cache with 0. Without it the read after a's write would go to the tree
    // and give 5.
    EXPECT_EQ(b.Value(&store), 0);
    EXPECT_TRUE(a.SetValue(&store, 5));
    EXPECT_EQ(b.Value(&store), 0);
    CachedInt32Property copy = a;  // a copy has its own cache
    JsonObject::SetInt(store.Data().get(), "k", 9);
    EXPECT_EQ(copy.Value(&store), 5);
    // The tree does hold 9, as a new property with an empty cache shows; copy still answers 5 from
    // the cache it took over from a.
    EXPECT_EQ(CachedInt32Property("k", 0).Value(&store), 9);
}

TEST_F(CachedPropertyTest, ANullStringIsNeverCached) {
    SettingsStore store("s.dat");
    CachedStringProperty name("n", std::nullopt);
    // Reading a missing string gives null but leaves the cache empty, which is why the same
    // property finds the text put into the tree below.
    EXPECT_EQ(name.Value(&store), std::nullopt);
    EXPECT_FALSE(name.SetValue(&store, std::nullopt));
    JsonObject::SetString(store.Data().get(), "n", std::string("later"));
    EXPECT_EQ(name.Value(&store), "later");
    EXPECT_TRUE(name.SetValue(&store, std::string("")));  // empty is not null
    EXPECT_TRUE(name.SetValue(&store, std::nullopt));
    // The fallback is "def", so null here means that a null was stored under the key; a removed
    // key would give "def".
    EXPECT_EQ(JsonObject::GetString(store.Data().get(), "n", std::string("def")), std::nullopt);
}

TEST_F(CachedPropertyTest, NaNNeverEqualsSoEveryWriteOfItWrites) {
    SettingsStore store("s.dat");
    CachedSingleProperty value("v", 0.0f);
    EXPECT_TRUE(value.SetValue(&store, NAN));
    // A write is skipped when the new value equals the current one, and NaN compares unequal even
    // to itself, so the repeat counts as a change.
    EXPECT_TRUE(value.SetValue(&store, NAN));
    EXPECT_TRUE(std::isnan(value.Value(&store)));
}

TEST_F(CachedPropertyTest, AnUnconvertibleStoredValueGivesTheDefault) {
    SettingsStore store("s.dat");
    JsonObject::SetString(store.Data().get(), "n", std::string("4x2"));
    // 1LL << 40 is 1,099,511,627,776, too large for Int32. Cutting it to its low 32 bits would
    // give 0, so the default of 8 shows that the value was refused and not truncated.
    JsonObject::SetLong(store.Data().get(), "big", 1LL << 40);
    EXPECT_EQ(CachedInt32Property("n", 7).Value(&store), 7);
    EXPECT_EQ(CachedInt32Property("big", 8).Value(&store), 8);
    EXPECT_EQ(CachedInt64Property("big", 0).Value(&store), 1LL << 40);
}

TEST_F(CachedPropertyTest, ResetWritesTheDefaultOnlyWhenItDiffers) {
    auto& save = PersistentSettings::GetSettings<GameSave>();
    save.Load();
    EXPECT_FALSE(save.coins.Reset());
    EXPECT_FALSE(save.IsDirty());
    save.coins.SetValue(3);
    EXPECT_TRUE(save.coins.Reset());
    EXPECT_EQ(save.coins.Value(), 0);
}

TEST_F(CachedPropertyTest, WithoutAStoreNothingChanges) {
    // This property belongs to no settings object, so it has no store to ask. Reading throws as
    // well as writing: the default of 1 is not handed out in place of a store.
    CachedInt32 coins("c", 1);
    EXPECT_THROW(coins.Value(), engine::NullReferenceException);
    EXPECT_THROW(coins.SetValue(2), engine::NullReferenceException);
    CachedDateTime when("w", DateTime::MinValue);
    EXPECT_THROW(when.Value(DateTimeKind::Utc), engine::NullReferenceException);
    CachedInt32Property value("c", 1);
    EXPECT_THROW(value.Value(nullptr), engine::NullReferenceException);
    CachedDateTimeProperty date("d", DateTime::MinValue);
    EXPECT_THROW(date.SetValue(nullptr, DateTime::MinValue), engine::NullReferenceException);
}

// Local time three hours east of UTC, whatever the machine's zone.
class LocalZone {
  public:
    LocalZone() {
        // The text is copied because setenv may invalidate the pointer that getenv returned. In
        // "XST-3" the POSIX sign counts westwards, so -3 means three hours east: 15:00 local is
        // 12:00 UTC.
        if (const char* tz = std::getenv("TZ")) previous_ = tz;
        ::setenv("TZ", "XST-3", 1);
        ::tzset();
    }
    ~LocalZone() {
        if (previous_) {
            ::setenv("TZ", previous_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

  private:
    std::optional<std::string> previous_;
};

TEST_F(CachedPropertyTest, DateTimesStoreTheUtcInstantAndReadInTheWantedKind) {
    LocalZone zone;
    SettingsStore store("s.dat");
    CachedDateTimeProperty when("w", DateTime(2000, 1, 1, 0, 0, 0, DateTimeKind::Utc));
    const DateTime local(2024, 5, 6, 15, 30, 0, DateTimeKind::Local);
    EXPECT_TRUE(when.SetValue(&store, local));
    EXPECT_EQ(JsonObject::GetLong(store.Data().get(), "w", 0),
              DateTime(2024, 5, 6, 12, 30, 0, DateTimeKind::Utc).Ticks());

    // A new property with another default has to take the instant from the tree, where 15:30 local
    // is stored as 12:30 UTC.
    CachedDateTimeProperty fresh("w", DateTime::MinValue);
    const DateTime asLocal = fresh.Value(&store, DateTimeKind::Local);
    EXPECT_EQ(asLocal.Kind(), DateTimeKind::Local);
    EXPECT_EQ(asLocal.Hour(), 15);
    const DateTime asUtc = fresh.Value(&store, DateTimeKind::Utc);
    EXPECT_EQ(asUtc.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(asUtc.Hour(), 12);
    EXPECT_EQ(fresh.Value(&store, DateTimeKind::Unspecified).Kind(), DateTimeKind::Utc);

    // The same instant in another kind is no change; the same wall clock in UTC is one.
    EXPECT_FALSE(fresh.SetValue(&store, asUtc));
    EXPECT_FALSE(fresh.SetValue(&store, DateTime(2024, 5, 6, 15, 30, 0)));  // unspecified = local
    store.Load();  // clears the dirty flag; the cache stays
    EXPECT_TRUE(fresh.SetValue(&store, DateTime(2024, 5, 6, 15, 30, 0, DateTimeKind::Utc)));
    EXPECT_TRUE(store.IsDirty());
}

TEST_F(CachedPropertyTest, StoredTicksOutOfRangeGiveTheDefault) {
    LocalZone zone;
    // 04:05:06 local is 01:05:06 UTC, so the two reads below show that the default is converted to
    // the wanted kind just as a stored instant is.
    const DateTime fallback(2001, 2, 3, 4, 5, 6, DateTimeKind::Local);
    for (const std::int64_t ticks :
         {std::int64_t{-1}, DateTime::MaxTicks + 1, std::numeric_limits<std::int64_t>::min()}) {
        SCOPED_TRACE(ticks);
        SettingsStore store("s.dat");
        JsonObject::SetLong(store.Data().get(), "w", ticks);
        CachedDateTimeProperty when("w", fallback);
        EXPECT_EQ(when.Value(&store, DateTimeKind::Utc).Ticks(),
                  fallback.ToUniversalTime().Ticks());
        EXPECT_EQ(when.Value(&store, DateTimeKind::Local).Hour(), 4);
    }
}

TEST_F(CachedPropertyTest, UnsetDateTimesReadTheirDefaultAsUtc) {
    LocalZone zone;
    SettingsStore store("s.dat");
    CachedDateTimeProperty when("w", DateTime(2010, 1, 1, 10, 0, 0));  // unspecified: local
    EXPECT_EQ(when.Value(&store, DateTimeKind::Utc).Hour(), 7);
    // 10:00 local is 07:00 UTC, the same instant as the default, so this is no change and the
    // store is not marked dirty.
    EXPECT_FALSE(when.SetValue(&store, DateTime(2010, 1, 1, 7, 0, 0, DateTimeKind::Utc)));
    EXPECT_FALSE(store.IsDirty());
}

}  // namespace
}  // namespace orvo
