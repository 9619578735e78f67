/*
 * Checks that sound files and raw samples turn into clips, or are refused with an error. The
 * fixture registers the loaders and points the shared assets root at a temporary folder,
 * WriteSound fills that folder, and the tests then load by resource name or by full path.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/resource/Resources.h"
#include "engine/util/Debug.h"
#include "tests/support/AudioEngineTest.h"

namespace engine {
namespace {

// Clips loaded through Resources from a temporary assets folder.
class AudioClipTest : public EngineTest {
  protected:
    AudioClipTest() {
        AudioClip::RegisterLoaders();
        Resources::SetAssetsRoot(folder_.path().string());
    }
    // The assets root outlives the fixture, so it is set back for later tests. This body runs
    // before folder_ is destroyed, so the root stops pointing there first.
    ~AudioClipTest() override { Resources::SetAssetsRoot(BLOCKTIME_SOURCE_DIR "/assets"); }

    std::string WriteSound(const std::string& file, int format, int channels, int rate,
                           int frames) {
        const std::string path = (folder_.path() / file).string();
        SF_INFO info{};
        info.samplerate = rate;
        info.channels = channels;
        info.format = format;
        SNDFILE* out = sf_open(path.c_str(), SFM_WRITE, &info);
        if (out == nullptr) throw std::runtime_error(sf_strerror(nullptr));
        // Samples are interleaved, so the buffer holds frames times channels floats while the
        // write call counts frames: 100 frames of 6 channels are 600 floats.
        std::vector<float> samples(static_cast<std::size_t>(frames * channels), 0.25f);
        sf_writef_float(out, samples.data(), frames);
        sf_close(out);
        return path;
    }

    TempDirectory folder_{"blocktime-clips"};
};

TEST_F(AudioClipTest, WavAndOggFilesLoadAsClips) {
    struct Case {
        const char* file;
        int format;
        int channels;
        int rate;
    };
    for (const Case& c : {Case{"mono.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050},
                          Case{"stereo.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 44100}}) {
        SCOPED_TRACE(c.file);
        // Half the rate in frames lasts 0.5 s whatever the rate: 11025 frames at 22050 Hz, 22050
        // at 44100 Hz.
        WriteSound(c.file, c.format, c.channels, c.rate, c.rate / 2);
        // Resource names carry no extension: "mono.wav" is asked for as "mono".
        const std::string path = std::string(c.file).substr(0, std::string(c.file).find('.'));
        const auto clip = Resources::Load<AudioClip>(path);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), path);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), c.rate);
        EXPECT_NEAR(clip->length(), 0.5f, 0.001f);
    }
}

TEST_F(AudioClipTest, MissingOrDamagedFilesLogAnErrorNamingThemAndGiveNull) {
    std::ofstream(folder_.path() / "damaged.wav") << "RIFF....WAVEfmt garbage";
    // This file is well formed; six channels are what gets it refused.
    WriteSound("surround.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 6, 44100, 100);
    for (const char* file : {"damaged.wav", "absent.wav", "surround.wav"}) {
        SCOPED_TRACE(file);
        LogCapture log;
        const std::string path = (folder_.path() / file).string();
        EXPECT_EQ(AudioClip::LoadFile(path, "clip"), nullptr);
        EXPECT_TRUE(log.Contains(LogType::Error, path));
    }
    LogCapture log;
    EXPECT_EQ(Resources::Load<AudioClip>("damaged"), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "damaged.wav"));
}

TEST_F(AudioClipTest, CreateRefusesWhatCannotPlay) {
    const std::vector<float> three(3, 0.0f);
    // Three samples leave half a frame over in stereo. With 3 channels they make one whole frame,
    // so there the channel count itself is refused.
    EXPECT_THROW(AudioClip::Create("odd", 2, 44100, three), ArgumentException);
    EXPECT_THROW(AudioClip::Create("wide", 3, 44100, three), ArgumentException);
    EXPECT_THROW(AudioClip::Create("slow", 1, 10, three), ArgumentException);
    const std::vector<float> loud = {2.0f, -2.0f, NAN};
    const auto clip = AudioClip::Create("clipped", 1, 44100, loud);
    // Samples are clamped to -1..1 and scaled by 32767, so -2 gives -32767 and not -32768; NaN
    // becomes silence.
    EXPECT_EQ(clip->data(), (std::vector<std::int16_t>{32767, -32767, 0}));
}

}  // namespace
}  // namespace engine
