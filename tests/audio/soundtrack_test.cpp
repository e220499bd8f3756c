/*
 * Tests the Soundtrack player and the platform MP3 decoder against SDL's dummy audio driver, using
 * tone MP3s written into a temporary directory. Each playback test opens a file, checks
 * `handles[0]`, then drives `play` and `positionSeconds` or seeks through `platform::audio`. A mix
 * probe hooks the audio callback so that a seek can land in the middle of a mix. Files that are
 * missing or unreadable, and a driver that does not exist, must leave handle 0 and an infinite
 * position, so the demo clock runs at `kMaxRate`.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "audio/soundtrack.h"
#include "platform/audio_output.h"
#include "platform/mp3_decoder.h"
#include "show/demo_clock.h"
#include "support/mp3_fixture.h"
#include "support/temp_dir.h"

namespace {

namespace audio = platform::audio;
using testsupport::tone;
using testsupport::writeMp3;

// The output is process-wide: one dummy device (it consumes audio in real time) for the suite.
class SoundtrackTest : public ::testing::Test {
protected:
    // The driver variable is overwritten before any test in this fixture opens the output; later
    // changes would not reach a device that is already open.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    testsupport::TempDir dir;
};

TEST(SoundtrackDevices, ListStopsAtFirstFailureAndAt100) {
    struct Case {
        int available;  // the query answers for indices below this
        size_t listed;
    };
    // The cases cover no devices, a few, exactly the cap of 100, and more than the cap.
    const Case cases[] = {{0, 0}, {3, 3}, {100, 100}, {1000, 100}};
    for (const Case& c : cases) {
        int asked = 0;
        const auto names = soundtrack::listDevices([&](int i, std::string& name) {
            ++asked;
            if (i >= c.available) return false;
            name = "device " + std::to_string(i);
            return true;
        });
        EXPECT_EQ(names.size(), c.listed) << c.available;
        // Even when 1000 indices would answer, the query is asked at most 100 times.
        EXPECT_LE(asked, 100) << c.available;
        if (!names.empty()) {
            // Names come back in index order, so the last one is index `listed - 1`.
            EXPECT_EQ(names.back(), "device " + std::to_string(c.listed - 1));
        }
    }
}

TEST_F(SoundtrackTest, BytePositionInSeconds) {
    const std::string path = dir.file("music.mp3");
    ASSERT_TRUE(writeMp3(path, tone(3.0, 44100, 2, 440.0), 2, 44100));
    Soundtrack s;
    s.open(path);
    ASSERT_NE(s.handles[0], 0u);
    EXPECT_EQ(s.sampleRate, 44100.0f);
    EXPECT_EQ(s.positionSeconds(0, 2), 0.0f);  // loaded stopped, at its start
    // Positions are in bytes, four per stereo 16-bit frame: 441000 / (44100 * 4) = 2.5 s.
    ASSERT_TRUE(audio::channelSetPosition(s.handles[0], 441000));
    EXPECT_EQ(s.positionSeconds(0, 2), 2.5f);
}

// Calling `play` on every frame must not send the channel back to its start, so the position never
// decreases.
TEST_F(SoundtrackTest, PlayEveryFrameNeverRestarts) {
    const std::string path = dir.file("music.mp3");
    ASSERT_TRUE(writeMp3(path, tone(3.0, 44100, 2, 440.0), 2, 44100));
    Soundtrack s;
    s.open(path);
    ASSERT_NE(s.handles[0], 0u);
    float previous = -1.0f;
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(400)) {
        s.play(0);
        const float t = s.positionSeconds(0, 2);
        ASSERT_GE(t, previous);
        previous = t;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // About 400 ms of real-time dummy playback should leave the position between 0.15 s and 1 s.
    EXPECT_GT(previous, 0.15f);
    EXPECT_LT(previous, 1.0f);
}

// A seek made while the audio callback is between reading the position and storing its
// advance is kept: the callback's store does not overwrite it, at either playing speed.
std::atomic<uint32_t> probedHandle{0};
// These atomics are shared with `seekOnce`, which runs on the audio thread.
std::atomic<uint64_t> probedSeek{0};
std::atomic<bool> probeSeeked{false};

// The probe is called from the mix callback; it seeks only the probed handle, and only once per
// case.
void seekOnce(uint32_t handle) {
    if (handle == probedHandle.load() && !probeSeeked.load()) {
        audio::channelSetPosition(handle, probedSeek.load());
        probeSeeked.store(true);
    }
}

TEST_F(SoundtrackTest, ASeekDuringTheCallbackWins) {
    const std::string path = dir.file("music.mp3");
    ASSERT_TRUE(writeMp3(path, tone(4.0, 44100, 2, 440.0), 2, 44100));
    // One second is 44100 frames * 2 channels * 2 bytes.
    constexpr uint64_t kSecond = 44100 * 4;
    struct Case {
        float speed;
        double from, to;  // seconds
    };
    // The cases seek forward (0 to 2 s) and backward (3 to 0.5 s), at normal and at half speed.
    const Case cases[] = {{1.0f, 0.0, 2.0}, {1.0f, 3.0, 0.5}, {0.5f, 0.0, 2.0}, {0.5f, 3.0, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << ", from " << c.from << " s to " << c.to << " s");
        Soundtrack s;
        s.open(path);
        const uint32_t h = s.handles[0];
        ASSERT_NE(h, 0u);
        ASSERT_TRUE(audio::channelSetSpeed(h, c.speed));
        ASSERT_TRUE(audio::channelSetPosition(h, static_cast<uint64_t>(c.from * kSecond)));
        probedHandle.store(h);
        probedSeek.store(static_cast<uint64_t>(c.to * kSecond));
        probeSeeked.store(false);
        // The probe is installed before play starts, so the first mix performs the seek.
        audio::setMixProbe(seekOnce);
        ASSERT_TRUE(audio::channelPlay(h, false));
        const auto start = std::chrono::steady_clock::now();
        while (!probeSeeked.load() && std::chrono::steady_clock::now() - start < std::chrono::seconds(2))
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_TRUE(probeSeeked.load());
        // Another 50 ms of playback advances at most about 0.05 s, well inside the 0.5 s window.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        audio::channelPause(h);
        // The probe is removed before the next case opens a new handle.
        audio::setMixProbe(nullptr);
        const uint64_t at = audio::channelPosition(h);
        // If the callback's stale store won, the position would stay near `from`: about 3 s for a
        // seek to 0.5 s, which fails the upper bound.
        EXPECT_GE(at, static_cast<uint64_t>(c.to * kSecond));
        EXPECT_LT(at, static_cast<uint64_t>((c.to + 0.5) * kSecond));
    }
}

// Gapless decoding: the encoder's delay and padding are trimmed, so the decoded music has the
// source's exact length and its onset where the source has it.
TEST_F(SoundtrackTest, DecodeTrimsEncoderDelay) {
    const std::string path = dir.file("onset.mp3");
    const std::vector<int16_t> source = tone(1.0, 44100, 2, 1000.0, 0.25);
    ASSERT_TRUE(writeMp3(path, source, 2, 44100));
    std::vector<int16_t> pcm;
    std::string error;
    ASSERT_TRUE(platform::decodeMp3(path, 44100, pcm, error)) << error;
    EXPECT_EQ(pcm.size(), source.size());
    size_t onset = 0;
    while (onset < pcm.size() && std::abs(pcm[onset]) < 6000) ++onset;
    EXPECT_NEAR(static_cast<double>(onset / 2), 0.25 * 44100, 30.0);
}

TEST_F(SoundtrackTest, OtherFormatsBecome44100Stereo) {
    const std::string path = dir.file("mono22k.mp3");
    ASSERT_TRUE(writeMp3(path, tone(1.0, 22050, 1, 440.0), 1, 22050));
    std::vector<int16_t> pcm;
    std::string error;
    ASSERT_TRUE(platform::decodeMp3(path, 44100, pcm, error)) << error;
    // One second of 22050 Hz mono becomes 44100 stereo frames, which is 88200 samples, within 1%.
    EXPECT_NEAR(static_cast<double>(pcm.size()), 2.0 * 44100, 2.0 * 44100 * 0.01);
    // An even index is the left sample and the next odd index is the right sample of the same
    // frame.
    EXPECT_EQ(pcm[20000], pcm[20001]);  // the mono channel on both sides
}

TEST_F(SoundtrackTest, BadFilesRunSilent) {
    const std::string garbage = dir.file("garbage.mp3");
    {
        std::FILE* f = std::fopen(garbage.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("this is not an mp3 file at all", f);
        std::fclose(f);
    }
    for (const std::string& path : {dir.file("missing.mp3"), garbage}) {
        Soundtrack s;
        s.open(path);
        EXPECT_EQ(s.handles[0], 0u) << path;
        s.play(0);  // does nothing
        // With no handle the position is infinite.
        EXPECT_TRUE(std::isinf(s.positionSeconds(0, 2))) << path;
        // An infinite position makes `lockFactor` return `kMaxRate`.
        EXPECT_EQ(demo_clock::lockFactor(10.0, s.positionSeconds(0, 2)), demo_clock::kMaxRate) << path;
    }
}

// Without an output device (a driver that does not exist) nothing loads and the clock runs
// at 1/0.7. Run in a fresh process: the suite's device is already open.
TEST(SoundtrackNoDevice, ShowRunsSilent) {
    // The threadsafe death-test style re-executes the binary, so the child starts with no device
    // open.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testsupport::TempDir dir;
    const std::string path = dir.file("music.mp3");
    ASSERT_TRUE(writeMp3(path, tone(1.0, 44100, 2, 440.0), 2, 44100));
    // The child exits 0 only when nothing loaded and the clock factor is `kMaxRate`.
    EXPECT_EXIT(
        {
            setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
            Soundtrack s;
            s.open(path);
            s.play(0);
            const float k = demo_clock::lockFactor(0.0, s.positionSeconds(0, 2));
            std::exit(s.handles[0] == 0 && k == demo_clock::kMaxRate ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
