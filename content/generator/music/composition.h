#pragma once
// The soundtrack's composition, laid on the show's timeline: one section per scene, all near
// one tempo. Each section is whole 4/4 bars plus, where the scene's length asks for it, one
// short bar of one to three beats just before the cut, so every scene change falls on a
// downbeat without the tempo jumping.
#include <string>
#include <vector>

#include "generator/music/score.h"
#include "generator/music/timeline.h"

namespace music {

struct Section {
    std::string scene;
    double start;    // seconds
    double length;   // seconds
    int bars;        // whole 4/4 bars
    int extraBeats;  // the short bar closing the section: 0 (none) … 3 beats
    double beat;     // seconds
    double bar() const { return 4.0 * beat; }
    double bpm() const { return 60.0 / beat; }
    double at(double barPosition) const { return start + barPosition * bar(); }
    double end() const { return start + length; }
    int beats() const { return 4 * bars + extraBeats; }
};

// The tempo range the piece keeps to, and the largest step allowed from one section to the next.
constexpr double kMinBpm = 112.0;
constexpr double kMaxBpm = 128.0;
constexpr double kMaxTempoStep = 2.0;

// One beat length for the whole piece, each scene a whole number of beats near it.
std::vector<Section> sectionsOf(const std::vector<SceneSpan>& timeline);

// How the music goes into a cut: a riser into a louder scene, a downlifter into a quieter one.
enum class Build { Riser, Downlifter };

// The cue sheet: every scene change of the show, where it falls (from the timeline, nothing
// else) and how the music goes into it. The composition, the mix and the measures all read it.
struct Cue {
    double time;         // seconds: where the new scene starts
    std::string scene;   // the scene that starts
    Build build;         // how the section before leads into it
    double gap;          // seconds of near silence just before the cut
};
std::vector<Cue> cueSheet(const std::vector<Section>& sections);
const char* buildName(Build b);

// The tracks written on every cut's downbeat: the crash, the kick, the clap, the snare and the
// impact under them.
const std::vector<std::string>& hitTracks();

// Seconds the file runs on after the show's end. The piece has resolved and died away before
// the end; the tail is silent.
constexpr double kTailSeconds = 12.0;

Score compose(const std::vector<SceneSpan>& timeline);

}  // namespace music
