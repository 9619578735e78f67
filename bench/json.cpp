// JSON text reader against RapidJSON's DOM parse and nlohmann/json, on 64 KiB, 1 MiB and 16 MiB
// of answers shaped like the native plugin's: envelopes with "rc", "request_id" and "data"
// arrays of achievement and score records. Each iteration reads a tree and tears it down.
#include <benchmark/benchmark.h>

#include <rapidjson/document.h>
#include <cstdint>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "framework/storage/JsonNode.h"
#include "framework/storage/JsonSerializer.h"

namespace {

// Records differ only through the remainders of i, so any size of text repeats the same mix of
// values. For i = 123 the level is 123 % 120 = 003, percent_complete is 23.5 and completed is
// true, since 123 divides by 3.
std::string Achievement(int i) {
    char text[512];
    std::snprintf(text, sizeof text,
                  "{\"identifier\":\"io.blocktime.achievement.level_%03d\","
                  "\"percent_complete\":%d.5,\"completed\":%s,\"hidden\":false,"
                  "\"last_reported_date\":%lld,\"title\":\"Speed runner %d\","
                  "\"description\":\"Finish level %d in under 30 seconds.\"}",
                  i % 120, i % 100, i % 3 == 0 ? "true" : "false", 1718000000LL + i * 37, i, i);
    return text;
}

std::string Score(int i) {
    char text[512];
    std::snprintf(text, sizeof text,
                  "{\"player_id\":\"G:%010d\",\"alias\":\"Player \\u00e9%d\",\"rank\":%d,"
                  "\"value\":%lld,\"formatted_value\":\"%d,%03d\",\"context\":0,"
                  "\"date\":%lld,\"leaderboard\":\"io.blocktime.leaderboard.world_%d\"}",
                  1234567 + i * 7919, i, i + 1, 5000000000LL - i * 1231, 1000 + i % 900, i % 1000,
                  1718000000123LL + i, i % 8);
    return text;
}

// A JSON array of answers, compact as the plugin writes them, of at least minBytes.
std::string MakeAnswers(std::size_t minBytes) {
    std::string text = "[";
    // The size is tested only between answers, so the last one is always complete and the text may
    // run past minBytes by part of an answer.
    for (int request = 0; text.size() < minBytes; ++request) {
        if (request > 0) text += ",";
        // Requests 9, 19, 29 and so on are failures without a data array. The comma is already
        // written by then, and continue still advances request.
        if (request % 10 == 9) {
            text += "{\"rc\":3,\"request_id\":" + std::to_string(request) +
                    ",\"error_code\":17,\"error_message\":\"The operation could not be "
                    "completed.\"}";
            continue;
        }
        text += "{\"rc\":0,\"request_id\":" + std::to_string(request) + ",\"data\":[";
        for (int record = 0; record < 20; ++record) {
            if (record > 0) text += ",";
            // Ids run on across requests, 20 to each: request 3, record 5 is 65. The ids of failed
            // requests are left out.
            const int id = request * 20 + record;
            text += request % 2 == 0 ? Achievement(id) : Score(id);
        }
        text += "]}";
    }
    return text + "]";
}

// The answers of at least the state's argument in bytes, made once per size.
const std::string& Answers(const benchmark::State& state) {
    static std::map<std::int64_t, std::string> texts;
    // A new size gets an empty string here, which the next line takes as not yet built. References
    // into a std::map survive later insertions, so the returned text stays valid when another size
    // is added.
    std::string& text = texts[state.range(0)];
    if (text.empty()) text = MakeAnswers(static_cast<std::size_t>(state.range(0)));
    return text;
}

void Sizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(64 << 10)->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMillisecond);
}

void BM_OrvoJsonParse(benchmark::State& state) {
    const std::string& text = Answers(state);
    for (auto _ : state) {
        // The tree lives inside the loop body, so freeing it is timed along with the parse.
        orvo::JsonNodePtr tree = orvo::JsonNode::Parse(text);
        if (!tree || tree->Count() == 0) state.SkipWithError("the answers did not read");
        benchmark::DoNotOptimize(tree.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_OrvoJsonParse)->Apply(Sizes);

void BM_RapidJsonDomParse(benchmark::State& state) {
    const std::string& text = Answers(state);
    for (auto _ : state) {
        // A new document each time means its allocator also starts empty and is released within
        // the timing.
        rapidjson::Document document;
        document.Parse(text.data(), text.size());
        if (document.HasParseError()) state.SkipWithError("RapidJSON parse error");
        benchmark::DoNotOptimize(&document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RapidJsonDomParse)->Apply(Sizes);

void BM_NlohmannJsonParse(benchmark::State& state) {
    const std::string& text = Answers(state);
    for (auto _ : state) {
        // By default parse throws on malformed text, so there is no error state to test here.
        nlohmann::json document = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(&document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_NlohmannJsonParse)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
