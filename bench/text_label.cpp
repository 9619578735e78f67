// A text label of 500 characters: one layout and mesh rebuild, against the engine's own text
// layout of the same text into quads; a frame of a label whose text did not change; a frame of
// a fading label.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/testing/HeadlessRuntime.h"
#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"
#include "framework/ui/TextLabel.h"

namespace {

std::string Text500(char last) {
    const std::string sentence =
        "Time runs backwards when you hold the button: every block rewinds. Level 10 km! ";
    std::string text;
    while (text.size() < 499)
        text += sentence;
    text.resize(499);
    text += last;
    return text;
}

std::shared_ptr<engine::Font> LoadFont() {
    return engine::Font::FromFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "DejaVuSans");
}

orvo::TextLabel* MakeLabel(const std::shared_ptr<engine::Font>& font) {
    auto* label = engine::GameObject::Create("label")->AddComponent<orvo::TextLabel>();
    label->SetFont(font);
    label->SetFontSize(24);
    label->SetMaxWidth(600);
    label->SetText(Text500('a'));
    label->UpdateLabel(true);
    return label;
}

void BM_TextLabelRebuild500(benchmark::State& state) {
    engine::HeadlessRuntime runtime;
    const auto font = LoadFont();
    orvo::TextLabel* label = MakeLabel(font);
    const std::string texts[2] = {Text500('b'), Text500('a')};
    font->RequestCharactersInTexture(texts[0], 24);
    int i = 0;
    for (auto _ : state) {
        label->SetText(texts[i ^= 1]);
        label->UpdateLabel(false);
        benchmark::ClobberMemory();
    }
    state.counters["width"] = label->Size().x;
}
BENCHMARK(BM_TextLabelRebuild500)->Unit(benchmark::kMicrosecond);

void BM_EngineTextLayout500(benchmark::State& state) {
    const auto font = LoadFont();
    const std::string text = Text500('a');
    engine::TextLayout layout;
    engine::TextMeshData mesh;
    engine::TextLayoutSettings settings;
    settings.size = 24;
    settings.alignment = engine::TextAlignment::Center;
    for (auto _ : state) {
        benchmark::DoNotOptimize(layout.Build(*font, text, settings, mesh));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EngineTextLayout500)->Unit(benchmark::kMicrosecond);

// Unchanged text: the frame only keeps the characters in the font texture.
void BM_TextLabelUnchangedFrame500(benchmark::State& state) {
    engine::HeadlessRuntime runtime;
    const auto font = LoadFont();
    orvo::TextLabel* label = MakeLabel(font);
    for (auto _ : state) {
        label->UpdateLabel(true);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TextLabelUnchangedFrame500)->Unit(benchmark::kMicrosecond);

// A fade: each frame a new alpha, written into the label's private material; no mesh rebuild.
void BM_TextLabelFadeFrame500(benchmark::State& state) {
    engine::HeadlessRuntime runtime;
    const auto font = LoadFont();
    orvo::TextLabel* label = MakeLabel(font);
    float alpha = 0.5f;
    for (auto _ : state) {
        alpha = alpha == 0.5f ? 0.25f : 0.5f;
        label->SetColor({0, 0, 0, alpha});
        label->UpdateLabel(true);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TextLabelFadeFrame500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
