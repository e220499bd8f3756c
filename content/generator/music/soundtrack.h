#pragma once
// The show's soundtrack, end to end: the timeline from the scene clocks, the composition on it,
// the render, and the measures used by the preview, the report and the tests.
#include <string>
#include <vector>

#include "generator/music/composition.h"
#include "generator/music/measure.h"
#include "generator/music/mixer.h"

namespace music {

struct Soundtrack {
    std::vector<Section> sections;
    std::vector<Cue> cues;
    double showEnd = 0.0;  // seconds: the last scene ends here
    Pcm pcm;
};

Soundtrack renderSoundtrack(RenderStats* stats = nullptr, Score* score = nullptr);

// The loudest the encoded file may reach between its samples, in dBTP.
constexpr double kMaxTruePeakDb = -1.0;

// Encodes the piece to `path` and measures the file as a listener gets it. If the encoder's
// ringing lifted the true peak over kMaxTruePeakDb, takes the excess off the samples (in
// `s.pcm`) and encodes again. Throws std::runtime_error if it cannot get under it.
SoundtrackFigures encodeSoundtrack(Soundtrack& s, const std::string& path);
std::vector<double> cutTimes(const std::vector<Cue>& cues);

// Levels over [from, to) seconds, in dBFS (full scale = 0 dB for a 16-bit sample).
double rmsDb(const Pcm& pcm, double from, double to);
double peakDb(const Pcm& pcm);

// A short name for a scene, for labels: "Part_ParticleShadowBoat" -> "Boat".
std::string shortName(const std::string& scene);

// The waveform and a spectrogram of the whole piece, the scene changes marked, as a PNG.
void writeSoundtrackPicture(const Pcm& pcm, const std::vector<Section>& sections, double showEnd,
                            const std::string& pngPath);

}  // namespace music
