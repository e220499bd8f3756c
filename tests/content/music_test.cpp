#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <thread>

#include "generator/music/measure.h"
#include "generator/music/mp3.h"
#include "generator/music/soundtrack.h"
#include "generator/music/timeline.h"
#include "platform/mp3_decoder.h"
#include "show/data_interface.h"
#include "show/part.h"
#include "show/scene_clock.h"
#include "support/temp_dir.h"

namespace {

// [SECTION] The timeline from the scene clocks

struct Row {
    const char* scene;
    double start;
    double length;
};

// The show's timeline as documented for the content; the clocks must reproduce it.
const Row kDocumented[] = {
    {"Part_KinectEffect", 0.0, 27.0},           {"Part_ParticleShadowBoat", 27.0, 65.6},
    {"Part_ParticleShadowForest", 92.6, 32.8},  {"Part_ParticleShadowRainbow", 125.4, 30.1},
    {"Part_ParticleShadow", 155.5, 33.0},       {"Part_Fallers", 188.5, 18.0},
    {"Part_ParticleShadowSkull", 206.4, 16.9},  {"Part_LidarAOStart", 223.3, 32.0},
    {"Part_LidarAO", 255.3, 50.6},              {"Part_DEMOLidarTree", 305.9, 100.5},
};

TEST(MusicTimeline, MatchesTheDocumentedTableAtSteadyFrameRates) {
    for (double fps : {30.0, 60.0, 144.0}) {
        const std::vector<music::SceneSpan> spans = music::computeTimeline(fps);
        ASSERT_EQ(spans.size(), std::size(kDocumented));
        for (size_t i = 0; i < spans.size(); ++i) {
            SCOPED_TRACE(std::string(kDocumented[i].scene) + " at " + std::to_string(fps) + " fps");
            EXPECT_EQ(spans[i].name, kDocumented[i].scene);
            EXPECT_NEAR(spans[i].start, kDocumented[i].start, 0.2);
            EXPECT_NEAR(spans[i].length, kDocumented[i].length, 0.2);
        }
        EXPECT_NEAR(spans.back().end(), 406.4, 0.2);
    }
}

// A scene's rate change moves the timeline: the forest's slow window makes it last longer than
// its clock range at the base rate.
TEST(MusicTimeline, WindowedFactorsApplyOnlyInsideTheirWindow) {
    const music::SceneClock& forest = music::sceneClocks()[2];
    ASSERT_EQ(forest.name, "Part_ParticleShadowForest");
    const double base = (forest.end - forest.start) / (1.03 * 0.935);
    const double slowed = base + 6.0 / (1.03 * 0.935 * 0.75) - 6.0 / (1.03 * 0.935);
    EXPECT_NEAR(music::computeTimeline()[2].length, slowed, 0.05);
}

// The music and the scenes read one table: a scene driven frame by frame through its update
// slot lasts exactly as many frames as its section of the music.
TEST(MusicTimeline, EveryScenePlaysItsSectionOfTheMusic) {
    struct Probe : Part {
        void render(Data_Interface*, int, const float*) override {}
        void update(Data_Interface*) override {}
        void hookA() override {}
        void onTrigger() override {}
        void hookB() override {}
        void load() override {}
        void finishLoad() override {}
    };
    for (double fps : {30.0, 60.0}) {
        const std::vector<music::SceneSpan> spans = music::computeTimeline(fps);
        ASSERT_EQ(spans.size(), static_cast<size_t>(kSceneCount));
        Data_Interface engine;
        engine.frameDelta = static_cast<float>(1.0 / fps);
        for (int i = 0; i < kSceneCount; ++i) {
            const SceneId id = static_cast<SceneId>(i);
            EXPECT_EQ(spans[i].name, sceneClock(id).name);
            Probe scene;
            scene.localTime = sceneClock(id).start;
            long frames = 0;
            while (!scene.done && frames < 100000) {
                updateSceneClock(scene, &engine, id);
                ++frames;
            }
            EXPECT_EQ(frames, std::lround(spans[i].length / static_cast<double>(engine.frameDelta)))
                << spans[i].name << " at " << fps;
        }
    }
}

// Each section is whole beats of its scene, all near one tempo: no lurch at a cut.
TEST(MusicTimeline, SectionsKeepOneTempoAcrossTheCuts) {
    for (double fps : {30.0, 60.0}) {
        const std::vector<music::Section> sections = music::sectionsOf(music::computeTimeline(fps));
        for (size_t i = 0; i < sections.size(); ++i) {
            const music::Section& s = sections[i];
            SCOPED_TRACE(s.scene + " at " + std::to_string(fps) + " fps");
            EXPECT_NEAR(s.beats() * s.beat, s.length, 1e-9);
            EXPECT_GE(s.extraBeats, 0);
            EXPECT_LE(s.extraBeats, 3);
            EXPECT_GE(s.bars, 8);
            EXPECT_GE(s.bpm(), music::kMinBpm);
            EXPECT_LE(s.bpm(), music::kMaxBpm);
            if (i > 0) {
                EXPECT_LE(std::fabs(s.bpm() - sections[i - 1].bpm()), music::kMaxTempoStep);
            }
        }
    }
}

// [SECTION] The cue sheet and the score's cuts

// The cues are the scene clocks' cuts, nothing else, and each build points to where the level
// goes: up into the boat, the rainbow, the fallers and the second scan; down elsewhere.
TEST(MusicCues, CueSheetIsTheTimelinesCuts) {
    using music::Build;
    const Build expected[] = {Build::Riser,      Build::Downlifter, Build::Riser,      Build::Downlifter, Build::Riser,
                              Build::Downlifter, Build::Downlifter, Build::Riser,      Build::Downlifter};
    for (double fps : {30.0, 60.0}) {
        const std::vector<music::SceneSpan> spans = music::computeTimeline(fps);
        const std::vector<music::Cue> cues = music::cueSheet(music::sectionsOf(spans));
        ASSERT_EQ(cues.size(), spans.size() - 1);
        for (size_t i = 0; i < cues.size(); ++i) {
            SCOPED_TRACE(spans[i + 1].name + " at " + std::to_string(fps) + " fps");
            EXPECT_EQ(cues[i].time, spans[i + 1].start);
            EXPECT_EQ(cues[i].scene, spans[i + 1].name);
            EXPECT_EQ(cues[i].build, expected[i]);
            EXPECT_GT(cues[i].gap, 0.1);   // a sixteenth or an eighth
            EXPECT_LT(cues[i].gap, 0.27);
        }
    }
}

const music::Track& trackNamed(const music::Score& score, const std::string& name) {
    for (const music::Track& t : score.tracks)
        if (t.name == name) return t;
    throw std::runtime_error("no track " + name);
}

// On every cut's downbeat the score writes the whole kit and the new harmony at once, the
// builds stop before the gap, the kick there leaves the harmony unducked, and the mix is told
// to stop for the gap.
TEST(MusicCues, EveryCutsDownbeatCarriesTheHit) {
    const std::vector<music::SceneSpan> spans = music::computeTimeline();
    const music::Score score = music::compose(spans);
    const std::vector<music::Cue> cues = music::cueSheet(music::sectionsOf(spans));
    auto near = [](double a, double b) { return std::fabs(a - b) < 0.001; };
    for (const music::Cue& c : cues) {
        SCOPED_TRACE(c.scene);
        for (const std::string& name : music::hitTracks()) {
            int strokes = 0;
            for (const music::Note& n : trackNamed(score, name).notes)
                if (near(n.time, c.time)) {
                    ++strokes;
                    EXPECT_GE(n.velocity, 0.4f) << name;
                }
            EXPECT_EQ(strokes, 1) << name;
        }
        int harmony = 0;
        for (const char* name : {"pad", "choir"})
            for (const music::Note& n : trackNamed(score, name).notes)
                if (near(n.time, c.time)) {
                    ++harmony;
                    EXPECT_GT(n.attack, 0.0f);
                    EXPECT_LE(n.attack, 0.02f) << name;
                }
        EXPECT_GE(harmony, 3) << "the new chord on the downbeat";
        for (const char* name : {"riser", "swell", "downlifter", "snare"})
            for (const music::Note& n : trackNamed(score, name).notes)
                if (n.time < c.time && n.time + (std::string(name) == "snare" ? 0.0 : n.length) > c.time - c.gap + 1e-6)
                    ADD_FAILURE() << name << " at " << n.time << " sounds into the stop before " << c.time;
        bool gap = false;
        for (const music::Gap& g : score.gaps) gap = gap || (near(g.to, c.time) && near(g.from, c.time - c.gap));
        EXPECT_TRUE(gap);
        bool unducked = false;
        for (double t : score.cuts) unducked = unducked || near(t, c.time);
        EXPECT_TRUE(unducked);
    }
}

// [SECTION] The rendered and encoded piece

// One render and one encode serve every check (each test runs in its own process, and a render
// takes seconds): the file as the show reads it, its length, its loudness and peaks, its
// sections, its cuts, its ending, and a second render for determinism.
TEST(Soundtrack, RenderedAndEncodedPieceMeetsItsBrief) {
    testsupport::TempDir dir;
    music::Score score;
    music::Soundtrack piece = music::renderSoundtrack(nullptr, &score);
    const uint64_t firstHash = music::hashPcm(piece.pcm);
    uint64_t secondHash = 0;
    std::thread again([&] { secondHash = music::hashPcm(music::renderSoundtrack().pcm); });
    const std::string path = dir.file("Tessaline.mp3");
    music::encodeSoundtrack(piece, path);
    again.join();
    const music::DecodedMp3 decoded = music::decodeMp3(path);
    const music::Pcm& pcm = decoded.pcm;
    const double seconds = static_cast<double>(pcm.frames()) / 44100.0;
    const std::vector<music::Section>& s = piece.sections;
    std::vector<double> cuts;
    for (const music::Cue& c : piece.cues) cuts.push_back(c.time);

    {
        SCOPED_TRACE("decodes as the show reads it: 44.1 kHz stereo, at least 192 kbit/s");
        EXPECT_EQ(decoded.rate, 44100);
        EXPECT_EQ(decoded.channels, 2);
        EXPECT_GE(decoded.bitrate, 192);
        // The show's own decoder reads it to the same samples.
        std::vector<int16_t> show;
        std::string error;
        EXPECT_TRUE(platform::decodeMp3(path, 44100, show, error)) << error;
        EXPECT_EQ(show, pcm.samples);
    }
    {
        SCOPED_TRACE("lasts beyond the show by more than five seconds");
        EXPECT_GE(seconds, piece.showEnd + 5.0);
        EXPECT_GE(seconds, 6 * 60 + 50.0);
        // The decoder trims the encoder's padding: the file is as long as the render.
        EXPECT_NEAR(seconds, static_cast<double>(piece.pcm.frames()) / 44100.0, 0.05);
    }
    {
        SCOPED_TRACE("mastered like a release: -14 LUFS, the true peak under -1 dBTP, the quiet scenes kept quiet");
        const music::LoudnessFigures render = music::measureLoudness(piece.pcm, piece.showEnd);
        const music::LoudnessFigures file = music::measureLoudness(pcm, piece.showEnd);
        EXPECT_NEAR(render.integrated, -14.0, 0.3);
        EXPECT_NEAR(file.integrated, -14.0, 1.0);
        EXPECT_LE(render.truePeak, score.master.ceilingDbtp + 0.25);  // the limiter's detector is a short filter
        EXPECT_LE(file.truePeak, -1.0);
        EXPECT_GE(file.range, 7.0);
    }
    {
        SCOPED_TRACE("each scene has its own loudness, and nothing in the show is silent before its ending");
        std::vector<double> lufs;
        for (const music::Section& sec : s) lufs.push_back(music::loudnessOf(pcm, sec.start, sec.end()));
        for (size_t i = 0; i < s.size(); ++i) {
            EXPECT_GT(lufs[i], -26.0) << s[i].scene;
            EXPECT_LT(lufs[i], -9.0) << s[i].scene;
            if (i > 0) {
                EXPECT_GE(std::fabs(lufs[i] - lufs[i - 1]), 1.0) << s[i].scene << " against " << s[i - 1].scene;
            }
        }
        for (double t = 0.0; t + 2.0 <= score.master.fadeFrom; t += 2.0) {
            bool stop = false;
            for (double c : cuts) stop = stop || (t < c && c < t + 2.0);
            if (!stop) {
                EXPECT_GT(music::rmsDb(pcm, t, t + 2.0), -45.0) << "silent near " << t << " s";
            }
        }
    }
    {
        SCOPED_TRACE("the finale's climax is the loudest passage of the piece");
        const music::Section& fin = s.back();
        const double from = fin.at(24), to = fin.at(fin.bars - 10);
        const double climax = music::loudestShortTerm(pcm, from, to);
        EXPECT_GT(climax, music::loudestShortTerm(pcm, 0.0, from) + 0.5);
        EXPECT_GT(climax, music::loudestShortTerm(pcm, to, piece.showEnd) + 0.5);
    }
    {
        SCOPED_TRACE("every cut lands on a hit: its onset stands out, and the whole spectrum jumps");
        const music::Onsets onsets = music::onsetStrength(pcm, piece.showEnd);
        for (const music::Cue& c : piece.cues) {
            EXPECT_GE(music::onsetPercentile(onsets, c.time, cuts), 95.0) << c.scene;
            // Every band above the sub is louder in the hit than before the build stops.
            const std::vector<double> before = music::bandLevels(pcm, c.time - c.gap - 0.5, c.time - c.gap);
            const std::vector<double> after = music::bandLevels(pcm, c.time, c.time + 0.25);
            for (size_t k = 1; k < before.size(); ++k) EXPECT_GT(after[k], before[k]) << c.scene << " band " << k;
        }
    }
    {
        SCOPED_TRACE("each build points to where the level goes");
        for (const music::Cue& c : piece.cues) {
            const double before = music::loudnessOf(pcm, c.time - c.gap - 6.0, c.time - c.gap);
            const double after = music::loudnessOf(pcm, c.time, c.time + 6.0);
            if (c.build == music::Build::Riser) {
                EXPECT_GT(after, before + 0.3) << c.scene;
            } else {
                EXPECT_LT(after, before - 0.3) << c.scene;
            }
        }
    }
    {
        SCOPED_TRACE("the piece dies away inside the show: its last 0.4 s and everything after are silent");
        EXPECT_LE(music::measureLoudness(pcm, piece.showEnd).lastMomentary, -35.0);
        music::Pcm after;
        const size_t from = static_cast<size_t>(piece.showEnd * 44100.0);
        after.samples.assign(pcm.samples.begin() + static_cast<long>(2 * from), pcm.samples.end());
        EXPECT_LT(music::peakDb(after), -60.0);
    }
    {
        SCOPED_TRACE("the same commit makes the same PCM");
        EXPECT_EQ(firstHash, secondHash);
    }
}

// [SECTION] Errors name the file

TEST(MusicFiles, FailuresNameTheFile) {
    testsupport::TempDir dir;
    const std::string garbage = dir.file("garbage.mp3");
    std::ofstream(garbage) << "this is not an mp3 at all";
    const std::string missing = dir.file("missing.mp3");
    const std::string unwritable = dir.file("no/such/folder/out.mp3");
    music::Pcm tiny;
    tiny.samples.assign(2 * 4410, 0);

    struct Case {
        const char* what;
        std::string path;
        std::function<void()> run;
    } cases[] = {
        {"missing input", missing, [&] { music::decodeMp3(missing); }},
        {"not an mp3", garbage, [&] { music::decodeMp3(garbage); }},
        {"unwritable output", unwritable, [&] { music::encodeMp3(tiny, unwritable); }},
    };
    for (const Case& c : cases) {
        try {
            c.run();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

}  // namespace
