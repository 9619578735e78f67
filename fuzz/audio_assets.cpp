// Reads any bytes as an asset file of the audio and animation layers; the first byte chooses
// which: 0 a mixer, 1 a curve, 2 a sound file decoded by libsndfile. A reader may refuse the
// bytes only in the way it promises (a FormatException naming the line, a null clip); what it
// accepts must hold its bounds.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/anim/AnimationCurve.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/util/Exceptions.h"
#include "fuzz/FuzzFolder.h"
#include "fuzz/FuzzTree.h"

using orvo::fuzz::FuzzFolder;
using orvo::fuzz::FuzzTree;

namespace {

// Splits one byte off the input as a selector and hands the remainder to one of three checks. The
// mixer and curve checks parse in memory and take a FormatException as a normal end of the run,
// while any other exception escapes. The sound check first puts the bytes into a file, because the
// clip is loaded by path. What a check accepts is then held against its limits, and a broken one
// is reported through FuzzTree::Fail.
void ReadMixer(std::string_view text) {
    std::shared_ptr<engine::AudioMixer> mixer;
    try {
        mixer = engine::AudioMixer::Parse("fuzz", text);
    } catch (const engine::FormatException&) {
        return;
    }
    if (mixer->groupCount() < 1 || mixer->groupCount() > 256)
        FuzzTree::Fail("a mixer with " + std::to_string(mixer->groupCount()) + " groups");
    for (int group = 0; group < mixer->groupCount(); ++group) {
        const float level = mixer->GroupLevel(group);
        // Negating the whole range test makes a NaN level fail too, since both comparisons are
        // false for it; testing for below or above would let it pass.
        if (!(level >= engine::AudioMixer::kMinDecibels &&
              level <= engine::AudioMixer::kMaxDecibels))
            FuzzTree::Fail("a group level outside -80..+20 dB");
        // A parent needs a smaller index than its child, so group 0 passes only with a negative
        // parent.
        if (mixer->GroupParent(group) >= group) FuzzTree::Fail("a group before its parent");
    }
}

void ReadCurve(std::string_view text) {
    engine::AnimationCurve curve;
    try {
        curve = engine::AnimationCurve::Parse(text, "fuzz");
    } catch (const engine::FormatException&) {
        return;
    }
    if (curve.keys().size() > engine::AnimationCurve::kMaxKeys) FuzzTree::Fail("too many keys");
    // Equal times pass, only a step backwards fails; with no key or one key the loop does not run.
    for (std::size_t i = 1; i < curve.keys().size(); ++i) {
        if (curve.keys()[i].time < curve.keys()[i - 1].time) FuzzTree::Fail("keys out of order");
    }
    for (const float time : {-1e6f, -1.0f, 0.0f, 0.5f, 1.0f, 1e6f})
        static_cast<void>(curve.Evaluate(time));
}

void ReadSound(std::string_view bytes) {
    const std::filesystem::path file = FuzzFolder::Path() / "sound.wav";
    FuzzFolder::Write(file, bytes);
    const auto clip = engine::AudioClip::LoadFile(file.string(), "fuzz");
    if (clip == nullptr) return;
    if (clip->channels() != 1 && clip->channels() != 2) FuzzTree::Fail("a clip of odd channels");
    // With two channels, 7 values would leave 7 % 2 = 1, half a frame.
    if (clip->data().size() % static_cast<std::size_t>(clip->channels()) != 0)
        FuzzTree::Fail("a clip of partial frames");
    if (!std::isfinite(clip->length())) FuzzTree::Fail("a clip of no length");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzTree::SilenceLog();
    FuzzFolder::Path();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Without a selector byte, size - 1 would wrap to a huge length.
    if (size < 1) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 3) {
        case 0:
            ReadMixer(rest);
            break;
        case 1:
            ReadCurve(rest);
            break;
        default:
            ReadSound(rest);
    }
    return 0;
}
