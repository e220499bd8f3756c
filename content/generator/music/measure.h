#pragma once
// Measures of a rendered or decoded soundtrack, as a listener's tools take them: loudness and
// true peak after EBU R128 / ITU-R BS.1770 (libebur128), and onset strength (aubio's spectral
// flux on log magnitudes).
#include <cstdio>
#include <string>
#include <vector>

#include "generator/music/mixer.h"

namespace music {

struct LoudnessFigures {
    double integrated = 0.0;     // LUFS, the whole file
    double truePeak = 0.0;       // dBTP, the whole file
    double range = 0.0;          // LU (loudness range)
    double lastMomentary = 0.0;  // LUFS, momentary (400 ms) just before `until`
};
LoudnessFigures measureLoudness(const Pcm& pcm, double until);

// Integrated (gated) loudness of [from, to) in LUFS; -inf for silence.
double loudnessOf(const Pcm& pcm, double from, double to);
// The largest short-term (3 s) loudness reached within [from, to), in LUFS.
double loudestShortTerm(const Pcm& pcm, double from, double to);

// Levels (dB, mean square of the mid channel) over [from, to) in five bands split at 120, 500,
// 2000 and 6000 Hz.
std::vector<double> bandLevels(const Pcm& pcm, double from, double to);

// Onset strength, one value per hop over [0, until).
struct Onsets {
    double hop = 0.0;     // seconds between values
    double offset = 0.0;  // the time of value 0 (the analysis window's centre)
    std::vector<float> strength;
    double timeOf(size_t k) const { return offset + hop * static_cast<double>(k); }
};
Onsets onsetStrength(const Pcm& pcm, double until);

// How the strongest onset within `within` seconds of `t` ranks against the same measure at
// every other moment of the piece (those within half a second of any of `avoid` left out):
// 0 … 100.
double onsetPercentile(const Onsets& o, double t, const std::vector<double>& avoid, double within = 0.06);

struct SoundtrackFigures {
    LoudnessFigures loudness;
    std::vector<double> cutPercentiles;  // per cut
};
SoundtrackFigures measureSoundtrack(const Pcm& pcm, const std::vector<double>& cuts, double showEnd);
void printFigures(std::FILE* to, const std::string& label, const SoundtrackFigures& f,
                  const std::vector<std::string>& cutNames);

}  // namespace music
