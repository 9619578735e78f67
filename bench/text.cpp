// A text label of 200 characters laid out into glyph quads, against a bare loop that writes the
// same quads from a prepared table (no decoding, look-ups, kerning or requests).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"
#include "engine/util/Utf8.h"

namespace {

const std::string kText =
    "Time runs backwards when you hold the button: every block, shot and spark rewinds to "
    "where it was.\nCollect all coins of a stage before the clock hits zero, then race the exit "
    "door. Good luck 123! Go!!";

std::shared_ptr<engine::Font> LoadFont() {
    return engine::Font::FromFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "DejaVuSans");
}

void BM_TextLayout200(benchmark::State& state) {
    // The font, layout and mesh are made once and reused, so loading the font is not timed.
    const auto font = LoadFont();
    engine::TextLayout layout;
    engine::TextMeshData mesh;
    engine::TextLayoutSettings settings;
    settings.size = 24;
    settings.alignment = engine::TextAlignment::Center;
    for (auto _ : state) {
        benchmark::DoNotOptimize(layout.Build(*font, kText, settings, mesh));
        benchmark::ClobberMemory();
    }
    state.counters["chars"] = static_cast<double>(engine::Utf8::Length(kText));
    // Taken from the mesh of the last iteration; comparing it with the counter of the bare loop
    // shows whether both wrote the same number of quads.
    state.counters["quads"] = mesh.quadCount();
}
BENCHMARK(BM_TextLayout200);

void BM_BareQuadWrite200(benchmark::State& state) {
    const auto font = LoadFont();
    // The glyphs are requested at size 24 before they are looked up, and the look-up passes the
    // same size.
    font->RequestCharactersInTexture(kText, 24);
    std::vector<engine::CharacterInfo> table;
    // Going byte by byte works because the text is plain ASCII. Spaces and line breaks are left
    // out, and so are their advances: the quads end up on one line without gaps, which does not
    // change the number of writes.
    for (char c : kText) {
        engine::CharacterInfo info;
        if (c != ' ' && c != '\n' &&
            font->GetCharacterInfo(static_cast<unsigned char>(c), info, 24))
            table.push_back(info);
    }
    engine::TextMeshData mesh;
    for (auto _ : state) {
        // Without this the mesh would grow with each iteration.
        mesh.Clear();
        float x = 0.0f;
        for (const engine::CharacterInfo& info : table) {
            // Index of the quad's first corner, read before the insert. The second quad has v = 4
            // and gets the triangles 4, 5, 6 and 4, 6, 7.
            const auto v = static_cast<std::uint32_t>(mesh.vertices.size());
            const float l = x + static_cast<float>(info.minX);
            const float r = x + static_cast<float>(info.maxX);
            const float t = static_cast<float>(info.maxY);
            const float b = static_cast<float>(info.minY);
            // Corners go top left, top right, bottom right, bottom left; the uv values below must
            // keep that order.
            mesh.vertices.insert(mesh.vertices.end(),
                                 {{l, t, 0.0f}, {r, t, 0.0f}, {r, b, 0.0f}, {l, b, 0.0f}});
            mesh.uv.insert(mesh.uv.end(), {info.uvTopLeft, info.uvTopRight, info.uvBottomRight,
                                           info.uvBottomLeft});
            mesh.colors.insert(mesh.colors.end(), 4, engine::Color::white);
            mesh.indices.insert(mesh.indices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
            x += static_cast<float>(info.advance);
        }
        benchmark::DoNotOptimize(mesh.vertices.data());
        benchmark::ClobberMemory();
    }
    state.counters["quads"] = mesh.quadCount();
}
BENCHMARK(BM_BareQuadWrite200);

}  // namespace

BENCHMARK_MAIN();
