// Binary node format against nlohmann/json's MessagePack, writing and reading the same save
// tree of about 1,000 values: four profile slots with per-level records, plus settings.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "framework/storage/JsonArray.h"
#include "framework/storage/JsonBinarySerializer.h"
#include "framework/storage/JsonObject.h"
#include "framework/storage/JsonValue.h"

namespace {

using orvo::JsonObject;

// Compares the cost of encoding and decoding one save tree in two binary formats. MakeSaveTree
// builds the tree, SaveTree keeps a single copy for the whole run, and ToNlohmann converts it so
// that MessagePack handles the same values. The node format is measured both through whole strings
// and through streams. Tree building and conversion happen outside the timed loops, and the write
// benchmarks report the encoded size next to the time.
int CountValues(const orvo::JsonNode& node) {
    if (const auto* object = node.AsObject()) {
        int count = 0;
        for (const auto& [key, child] : *object) {
            // A null child counts as one value. Containers add only what they hold, so an empty
            // one adds nothing.
            count += child ? CountValues(*child) : 1;
        }
        return count;
    }
    if (const auto* array = node.AsArray()) {
        int count = 0;
        for (const auto& child : *array) {
            count += child ? CountValues(*child) : 1;
        }
        return count;
    }
    return 1;
}

// Mixes booleans, strings, floating-point numbers and integers of several widths, so that many
// value types are exercised. The count is 5 settings, 20 bindings and, for each of 4 slots, 7
// fields, 45 levels of 5 values and 12 skins: 25 + 4 * 244 = 1001.
std::shared_ptr<JsonObject> MakeSaveTree() {
    auto root = std::make_shared<JsonObject>();
    JsonObject* r = root.get();
    JsonObject::SetInt(r, "version", 3);
    JsonObject::SetBool(r, "music_on", true);
    JsonObject::SetBool(r, "sound_on", false);
    JsonObject::SetInt(r, "current_profile", 1);
    JsonObject::SetString(r, "language", "en");
    for (int slot = 0; slot < 4; ++slot) {
        const std::string profile = "profiles." + std::to_string(slot) + ".";
        JsonObject::SetString(r, profile + "name", "Player " + std::to_string(slot + 1));
        JsonObject::SetLong(r, profile + "created", 638500000000000000LL + slot * 864000000000LL);
        JsonObject::SetLong(r, profile + "last_played", 638510000000000000LL + slot);
        JsonObject::SetInt(r, profile + "total_stars", 120 + slot);
        // Above 2147483647 for every slot, so the value needs the unsigned 32-bit type.
        JsonObject::SetUInt(r, profile + "coins", 4000000000u - static_cast<unsigned>(slot));
        JsonObject::SetULong(r, profile + "play_ticks", 9000000000000ULL * (slot + 1));
        JsonObject::SetDouble(r, profile + "distance", 123456.789 * (slot + 1));
        for (int level = 0; level < 45; ++level) {
            char name[32];
            // Splits 45 levels into three worlds of 15: level 31 becomes world2_level01. The
            // trailing dot lets the field names below be appended as the last part of the path.
            std::snprintf(name, sizeof name, "levels.world%d_level%02d.", level / 15, level % 15);
            const std::string key = profile + name;
            JsonObject::SetInt(r, key + "stars", level % 4);
            JsonObject::SetFloat(r, key + "best_time", 12.5f + static_cast<float>(level));
            JsonObject::SetBool(r, key + "completed", level % 5 != 0);
            JsonObject::SetInt(r, key + "attempts", level * 3 + slot);
            JsonObject::SetInt(r, key + "rewinds", level % 7);
        }
        auto unlocked = std::make_shared<orvo::JsonArray>();
        for (int i = 0; i < 12; ++i) {
            unlocked->Add(
                std::make_shared<orvo::JsonValue>("io.blocktime.skin_" + std::to_string(i)));
        }
        // The path's parent is the slot's own object, which takes the array under the last key.
        JsonObject::ResolvePath(r, profile + "skins", true).parent->Set("skins", unlocked);
    }
    for (int i = 0; i < 20; ++i) {
        JsonObject::SetInt(r, "bindings.action_" + std::to_string(i), 273 + i);
    }
    return root;
}

// Walks the tree depth first and keeps its shape, with null nodes becoming JSON null. Each number
// goes through the getter of its own type, so signed, unsigned and floating-point values stay
// apart in the result.
nlohmann::json ToNlohmann(const orvo::JsonNode* node) {
    if (!node) return nullptr;
    if (const auto* object = node->AsObject()) {
        // Made explicitly as an object, since a default json value is null and an empty object
        // would then be encoded as null. The array below needs the same.
        nlohmann::json result = nlohmann::json::object();
        for (const auto& [key, child] : *object) {
            result[key] = ToNlohmann(child.get());
        }
        return result;
    }
    if (const auto* array = node->AsArray()) {
        nlohmann::json result = nlohmann::json::array();
        for (const auto& child : *array) {
            result.push_back(ToNlohmann(child.get()));
        }
        return result;
    }
    // The cast relies on the two checks above: a node that is neither an object nor an array is
    // taken to be a value.
    const auto& value = static_cast<const orvo::JsonValue&>(*node);
    switch (value.TypeCode()) {
        case orvo::ValueTypeCode::Boolean:
            return value.ToBool();
        case orvo::ValueTypeCode::Int32:
            return value.ToInt();
        case orvo::ValueTypeCode::UInt32:
            return value.ToUInt();
        case orvo::ValueTypeCode::Int64:
            return value.ToLong();
        case orvo::ValueTypeCode::UInt64:
            return value.ToULong();
        case orvo::ValueTypeCode::Single:
            return value.ToFloat();
        case orvo::ValueTypeCode::Double:
            return value.ToDouble();
        // Every other type is written as text, and a value without text becomes an empty string.
        default:
            return value.ToString().value_or("");
    }
}

const std::shared_ptr<JsonObject>& SaveTree() {
    // Built on the first call, then shared by the benchmarks, which only read it. Each of them
    // calls this before its loop, so the building is not timed.
    static const std::shared_ptr<JsonObject> tree = MakeSaveTree();
    return tree;
}

void BM_BinaryNodesWrite(benchmark::State& state) {
    const auto& tree = SaveTree();
    std::size_t bytes = 0;
    for (auto _ : state) {
        // The string is created and freed in each pass, so its allocations are part of the
        // measured time, as are those of the vector in the MessagePack counterpart.
        std::string out = orvo::JsonBinarySerializer::ToBytes(tree.get());
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["values"] = CountValues(*tree);
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_BinaryNodesWrite)->Unit(benchmark::kMicrosecond);

void BM_BinaryNodesWriteStream(benchmark::State& state) {
    const auto& tree = SaveTree();
    orvo::JsonBinarySerializer serializer;
    for (auto _ : state) {
        // A new stream for each pass, or the output would grow from one to the next. The
        // serializer itself is reused.
        std::ostringstream out;
        serializer.Serialize(out, tree.get());
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_BinaryNodesWriteStream)->Unit(benchmark::kMicrosecond);

void BM_MessagePackWrite(benchmark::State& state) {
    // Converted once before the loop, so only the encoding is timed.
    const nlohmann::json tree = ToNlohmann(SaveTree().get());
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::vector<std::uint8_t> out = nlohmann::json::to_msgpack(tree);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_MessagePackWrite)->Unit(benchmark::kMicrosecond);

void BM_BinaryNodesRead(benchmark::State& state) {
    const std::string bytes = orvo::JsonBinarySerializer::ToBytes(SaveTree().get());
    for (auto _ : state) {
        // The tree is released at the end of each pass, so the time covers freeing the nodes as
        // well as decoding them. The other read benchmarks work the same way.
        orvo::JsonNodePtr tree = orvo::JsonBinarySerializer::FromBytes(bytes);
        benchmark::DoNotOptimize(tree.get());
    }
}
BENCHMARK(BM_BinaryNodesRead)->Unit(benchmark::kMicrosecond);

void BM_BinaryNodesReadStream(benchmark::State& state) {
    const std::string bytes = orvo::JsonBinarySerializer::ToBytes(SaveTree().get());
    orvo::JsonBinarySerializer serializer;
    for (auto _ : state) {
        // Each pass needs a stream that starts at the first byte. Constructing it copies the
        // bytes, and that copy is timed too.
        std::istringstream in(bytes);
        orvo::JsonNodePtr tree = serializer.Deserialize(in);
        benchmark::DoNotOptimize(tree.get());
    }
}
BENCHMARK(BM_BinaryNodesReadStream)->Unit(benchmark::kMicrosecond);

void BM_MessagePackRead(benchmark::State& state) {
    // The input comes from the same tree, encoded by the library that will read it back.
    const std::vector<std::uint8_t> bytes =
        nlohmann::json::to_msgpack(ToNlohmann(SaveTree().get()));
    for (auto _ : state) {
        nlohmann::json tree = nlohmann::json::from_msgpack(bytes);
        benchmark::DoNotOptimize(&tree);
    }
}
BENCHMARK(BM_MessagePackRead)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
