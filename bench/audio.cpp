// 64 sources playing at once with pitch and gain changed every frame: the audio layer (setters,
// the driver's per-frame sync of levels, listener and finished sounds) against the same OpenAL
// calls made bare. With and without mixing the frame's sound.
#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/testing/HeadlessRuntime.h"

namespace {

using namespace engine;

// Measures what the audio layer adds to plain OpenAL when the pitch and gain of 64 looping sources
// change every frame. BareOpenAl and Layer each set up the same tone in their constructors, before
// timing starts, and take their values from Wobble with the same arguments, so both sides set
// equal levels. Two benchmarks time only the parameter changes, and the other two also produce a
// sixtieth of a second of sound. One item is one frame of all the sources.
constexpr int kSources = 64;
constexpr int kRate = 44100;
constexpr double kFrame = 1.0 / 60.0;
// 44100 / 60 is exactly 735, so the integer division loses nothing and a mixed frame lasts as long
// as kFrame.
constexpr int kFrameSamples = kRate / 60;

// One second at 440 Hz holds a whole number of cycles, so the end meets the start when the sound
// loops. The 0.2 amplitude leaves headroom for many sources mixed together.
std::vector<float> Tone() {
    std::vector<float> samples(kRate);
    for (int i = 0; i < kRate; ++i)
        samples[static_cast<std::size_t>(i)] = 0.2f * std::sin(6.2831853f * 440.0f * i / kRate);
    return samples;
}

// Stays within 0.75 and 1.25, so pitch is always positive, and it differs from frame to frame, so
// the setters keep getting new values.
float Wobble(int frame, int source) {
    return 1.0f + 0.25f * std::sin(0.1f * static_cast<float>(frame + source));
}

// The baseline: a loopback device, 64 looping sources on one buffer, the two setters a frame.
struct BareOpenAl {
    ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
    ALCcontext* context = nullptr;
    ALuint buffer = 0;
    std::vector<ALuint> sources = std::vector<ALuint>(kSources);
    // Two floats, left and right, for each of the 735 sample frames: 1470 in all, matching the
    // stereo float format the context asks for.
    std::vector<float> mix = std::vector<float>(2 * kFrameSamples);

    BareOpenAl() {
        // A loopback device has no output format of its own, so channels and sample type must be
        // given here. The zero ends the list.
        const ALCint attributes[] = {
            ALC_FREQUENCY,  kRate, ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
            ALC_FLOAT_SOFT, 0};
        context = alcCreateContext(device, attributes);
        alcMakeContextCurrent(context);
        std::vector<short> pcm(kRate);
        const std::vector<float> tone = Tone();
        for (int i = 0; i < kRate; ++i)
            pcm[static_cast<std::size_t>(i)] = static_cast<short>(tone[i] * 32767.0f);
        alGenBuffers(1, &buffer);
        // The size is in bytes, two for each 16-bit sample. OpenAL copies the data, so pcm may go
        // when the constructor ends.
        alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), kRate * 2, kRate);
        alGenSources(kSources, sources.data());
        for (ALuint source : sources) {
            alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
            alSourcei(source, AL_LOOPING, AL_TRUE);
            // The default maximum gain is 1, which would clamp the upper half of Wobble's range.
            alSourcef(source, AL_MAX_GAIN, 4.0f);
            alSourcePlay(source);
        }
    }
    // The order matters: a buffer cannot be deleted while a source uses it, both deletions need
    // the current context, and the context must go before its device.
    ~BareOpenAl() {
        alDeleteSources(kSources, sources.data());
        alDeleteBuffers(1, &buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        alcCloseDevice(device);
    }
    void Frame(int frame, bool mixSound) {
        for (int i = 0; i < kSources; ++i) {
            alSourcef(sources[static_cast<std::size_t>(i)], AL_PITCH, Wobble(frame, i));
            alSourcef(sources[static_cast<std::size_t>(i)], AL_GAIN, Wobble(frame, i + 7));
        }
        // A loopback device renders only when asked, so without this call a frame costs just the
        // setters. The count is in sample frames, not floats.
        if (mixSound) alcRenderSamplesSOFT(device, mix.data(), kFrameSamples);
    }
};

// The layer: 64 sources routed through a mixer group, stepped by a headless runtime whose
// audio driver mixes each frame on the null output.
struct Layer {
    // Declared first, so it exists before the constructor creates game objects and outlives the
    // plain pointers kept in sources.
    HeadlessRuntime engine{kFrame};  // mixes on the null output
    std::shared_ptr<AudioMixer> mixer =
        AudioMixer::Parse("bench", "group Master\ngroup Sfx Master\n");
    std::vector<AudioSource*> sources;

    Layer() {
        const auto clip = AudioClip::Create("tone", 1, kRate, Tone());
        for (int i = 0; i < kSources; ++i) {
            AudioSource* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
            source->SetClip(clip);
            source->SetLoop(true);
            source->SetOutputAudioMixerGroup(mixer->FindMatchingGroups("Sfx")[0]);
            source->Play();
            sources.push_back(source);
        }
    }
    void Set(int frame) {
        for (int i = 0; i < kSources; ++i) {
            sources[static_cast<std::size_t>(i)]->SetPitch(Wobble(frame, i));
            sources[static_cast<std::size_t>(i)]->SetVolume(Wobble(frame, i + 7));
        }
    }
};

void BM_BareOpenAlCalls(benchmark::State& state) {
    BareOpenAl bare;
    int frame = 0;
    for (auto _ : state)
        bare.Frame(++frame, false);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareOpenAlCalls);

void BM_LayerCalls(benchmark::State& state) {
    Layer layer;
    int frame = 0;
    for (auto _ : state) {
        layer.Set(++frame);
        for (AudioSource* source : layer.sources)
            source->Sync(kFrame, nullptr);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LayerCalls);

void BM_BareOpenAlFrameMixed(benchmark::State& state) {
    BareOpenAl bare;
    int frame = 0;
    for (auto _ : state)
        bare.Frame(++frame, true);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareOpenAlFrameMixed);

void BM_LayerFrameMixed(benchmark::State& state) {
    Layer layer;
    int frame = 0;
    for (auto _ : state) {
        layer.Set(++frame);
        layer.engine.StepFrames(1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LayerFrameMixed);

}  // namespace

BENCHMARK_MAIN();
