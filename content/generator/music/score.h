#pragma once
// A score: tracks of notes, each played by one instrument, with its place in the mix.
#include <string>
#include <vector>

#include "generator/music/synth.h"

namespace music {

struct Track {
    std::string name;
    Instrument instrument;
    float gain = 1.0f;        // linear
    float pan = 0.0f;         // -1 left … +1 right
    float delaySend = 0.0f;   // into the ping-pong delay
    float reverbSend = 0.0f;  // into the hall
    float duck = 0.0f;        // how deep the kick pushes the track down (0 … 1)
    std::vector<Note> notes;
};

// A tempo change: from `time` on, a beat lasts `beat` seconds (the delay follows it).
struct TempoMark {
    double time;
    double beat;
};

// A stop before a cut: over [from, to) the whole mix, effects included, drops out, so the hit
// on `to` stands against near silence.
struct Gap {
    double from;
    double to;
};

// A filter sweep on the whole mix over [from, to), its cutoff moving from `fromHz` to `toHz`.
// Into a louder scene a high pass rises, so the build thins out towards the stop; into a
// quieter one a low pass closes. Either way the full-range hit after it lands harder.
struct Sweep {
    double from;
    double to;
    float fromHz;
    float toHz;
    bool highPass;
};

// The master: the mix is brought to `targetLufs` (integrated, measured on the render itself)
// under a limiter whose ceiling is `ceilingDbtp` on the true (oversampled) peak. From
// `fadeFrom` the master fades, and from `silentFrom` on it is silent.
struct Master {
    float targetLufs = -14.0f;
    float ceilingDbtp = -2.0f;  // below the file's -1 dBTP: MP3 encoding lifts the peaks
    double fadeFrom = 1e30;
    double silentFrom = 1e30;
};

struct Score {
    std::vector<Track> tracks;
    std::vector<TempoMark> tempo;
    std::vector<Gap> gaps;
    std::vector<Sweep> sweeps;
    std::vector<double> cuts;  // the sidechain lets the kick on these downbeats through unducked
    int sidechain = -1;        // the track whose notes duck the others (the kick)
    double length = 0.0;       // seconds rendered
    Master master;
};

}  // namespace music
