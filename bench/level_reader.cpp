// Reading a 60 x 60 level document with all eleven cell layers full against a bare pass of
// libxml2's xmlTextReader over the same bytes (every node visited, every attribute stepped over).
#include <benchmark/benchmark.h>
#include <libxml/xmlreader.h>

#include <string>

#include "game/data/LevelDocumentFormat.h"
#include "game/data/LevelReader.h"

namespace {

std::string Document() {
    using Format = game::LevelDocumentFormat;
    std::string xml =
        "<?xml version=\"1.0\"?>\n<level>\n<width value=\"60\"/><height value=\"60\"/>"
        "<kind value=\"2\"/>\n";
    // kLastLayer is itself a layer, hence the inclusive bound.
    for (std::int32_t element = Format::kFirstLayer; element <= Format::kLastLayer; ++element) {
        const auto size = Format::LayerSizeOf(element);
        // The product comes first, so this is offset + 180 / divisor in whole numbers. With offset
        // 0, a divisor of 3 gives a side of 60 and a divisor of 2 gives 90, with indices 0 to 89.
        const std::int32_t side = size.offset + 60 * 3 / size.divisor;
        const std::string name(Format::kElements[static_cast<std::size_t>(element)]);
        // Each layer is written as a full square, column by column. The type repeats every 7 rows
        // and the variant every 5 columns: row 9, column 12 gets type 2 and variant 2.
        for (std::int32_t column = 0; column < side; ++column) {
            for (std::int32_t row = 0; row < side; ++row) {
                xml += "<" + name + "><pos r=\"" + std::to_string(row) + "\" c=\"" +
                       std::to_string(column) + "\"/><cell type=\"" + std::to_string(row % 7) +
                       "\" variant=\"" + std::to_string(column % 5) + "\" present=\"true\"/></" +
                       name + ">\n";
            }
        }
    }
    return xml + "</level>\n";
}

const std::string& Bytes() {
    // Built on the first call and shared, so both benchmarks read identical bytes and neither
    // times the building.
    static const std::string bytes = Document();
    return bytes;
}

void LevelReaderRead(benchmark::State& state) {
    const std::string& bytes = Bytes();
    for (auto _ : state) {
        // A fresh level for each read, so its construction and destruction count in the time.
        game::LevelState level;
        const auto result = game::LevelReader::ReadLevelConfig(level, bytes, "bench");
        if (!result.ok) state.SkipWithError(result.error.c_str());
        benchmark::DoNotOptimize(level.layers.layer30->At(89, 89));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(LevelReaderRead)->Unit(benchmark::kMillisecond);

void BareXmlTextReader(benchmark::State& state) {
    const std::string& bytes = Bytes();
    for (auto _ : state) {
        xmlTextReaderPtr reader = xmlReaderForMemory(bytes.data(), static_cast<int>(bytes.size()),
                                                     "bench", nullptr, XML_PARSE_NONET);
        std::size_t seen = 0;
        // Read returns 1 for as long as it has moved to another node.
        while (xmlTextReaderRead(reader) == 1) {
            // Adding the null tests to seen gives the results of these calls a use, so the work
            // can't be dropped as dead.
            seen += xmlTextReaderConstName(reader) != nullptr;
            // Nodes without attributes return something other than 1 here and skip the loop. The
            // next Read carries on from the element, so there is no need to move back to it.
            for (int more = xmlTextReaderMoveToFirstAttribute(reader); more == 1;
                 more = xmlTextReaderMoveToNextAttribute(reader))
                seen += xmlTextReaderConstValue(reader) != nullptr;
        }
        xmlFreeTextReader(reader);
        benchmark::DoNotOptimize(seen);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BareXmlTextReader)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
