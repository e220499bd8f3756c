/*
 * Measures a 16-bit interleaved stereo PCM soundtrack at 44.1 kHz. Loudness comes from libebur128
 * meters, one created per call. Band levels are taken from the mid channel through state-variable
 * filters, and onset strength from aubio's spectral flux. measureSoundtrack takes the loudness
 * figures up to the show's end, computes the onset curve once, and ranks the onset at each cut
 * against the rest of the piece. printFigures writes those figures as two text lines.
 */
#include "generator/music/measure.h"

#include <aubio/aubio.h>
#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "generator/music/dsp.h"

namespace music {

namespace {

using Meter = std::unique_ptr<ebur128_state, void (*)(ebur128_state*)>;

Meter meter(int mode) {
    // The deleter passes the pointer's address because ebur128_destroy takes a pointer to the
    // state pointer; a null state from init becomes an exception.
    Meter m(ebur128_init(2, 44100, mode), [](ebur128_state* p) { ebur128_destroy(&p); });
    if (!m) throw std::runtime_error("music: cannot start the loudness meter");
    return m;
}

size_t frameAt(const Pcm& pcm, double t) {
    // Rounds to the nearest frame and clamps into [0, frames]: t = 1.0 gives 44100, and t = -2
    // gives 0.
    return std::min(pcm.frames(), static_cast<size_t>(std::max(0.0, t) * 44100.0 + 0.5));
}

void feed(ebur128_state* st, const Pcm& pcm, size_t a, size_t b) {
    // Frame a starts at sample 2a because channels are interleaved; an empty or reversed range
    // feeds nothing.
    if (b > a) ebur128_add_frames_short(st, pcm.samples.data() + 2 * a, b - a);
}

}  // namespace

LoudnessFigures measureLoudness(const Pcm& pcm, double until) {
    Meter m = meter(EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_TRUE_PEAK | EBUR128_MODE_M);
    const size_t end = frameAt(pcm, until);
    LoudnessFigures f;
    // Feeding exactly up to `until` before reading the momentary value makes it describe the 400
    // ms just before it. The rest is fed afterwards, so the integrated loudness, range and true
    // peak cover the whole file.
    feed(m.get(), pcm, 0, end);
    ebur128_loudness_momentary(m.get(), &f.lastMomentary);
    feed(m.get(), pcm, end, pcm.frames());
    ebur128_loudness_global(m.get(), &f.integrated);
    ebur128_loudness_range(m.get(), &f.range);
    double peak = 0.0;
    for (unsigned c = 0; c < 2; ++c) {
        double p = 0.0;
        ebur128_true_peak(m.get(), c, &p);
        peak = std::max(peak, p);
    }
    // The 1e-10 floor keeps log10 finite on silence, giving -200 dBTP.
    f.truePeak = 20.0 * std::log10(std::max(peak, 1e-10));
    return f;
}

double loudnessOf(const Pcm& pcm, double from, double to) {
    Meter m = meter(EBUR128_MODE_I);
    feed(m.get(), pcm, frameAt(pcm, from), frameAt(pcm, to));
    double lufs = -HUGE_VAL;
    ebur128_loudness_global(m.get(), &lufs);
    return lufs;
}

double loudestShortTerm(const Pcm& pcm, double from, double to) {
    Meter m = meter(EBUR128_MODE_S);
    double loudest = -HUGE_VAL;
    const size_t step = 4410;  // every 100 ms
    for (size_t a = frameAt(pcm, from), b = frameAt(pcm, to); a < b; a += step) {
        feed(m.get(), pcm, a, std::min(b, a + step));
        double s = -HUGE_VAL;
        // The first three seconds are a partial window: count them only once it is full.
        if (static_cast<double>(a) / 44100.0 >= from + 3.0 && ebur128_loudness_shortterm(m.get(), &s) == EBUR128_SUCCESS)
            loudest = std::max(loudest, s);
    }
    return loudest;
}

std::vector<double> bandLevels(const Pcm& pcm, double from, double to) {
    const float edges[4] = {120.0f, 500.0f, 2000.0f, 6000.0f};
    Svf split[4];
    for (int k = 0; k < 4; ++k) split[k].set(edges[k], 0.707f);
    std::vector<double> sum(5, 0.0);
    // The filters start 50 ms before `from` so their state settles; those frames drive the filters
    // but are skipped by the `i < a` test and not summed.
    const size_t settle = frameAt(pcm, from - 0.05), a = frameAt(pcm, from), b = frameAt(pcm, to);
    for (size_t i = settle; i < b; ++i) {
        const float x = 0.5f * (pcm.samples[2 * i] + pcm.samples[2 * i + 1]) / 32768.0f;
        float lows[4];
        for (int k = 0; k < 4; ++k) lows[k] = split[k].lp(x);
        if (i < a) continue;
        // Each band is the difference of neighbouring lowpasses, and the top band is the input
        // minus the 6000 Hz lowpass.
        const float band[5] = {lows[0], lows[1] - lows[0], lows[2] - lows[1], lows[3] - lows[2], x - lows[3]};
        for (int k = 0; k < 5; ++k) sum[static_cast<size_t>(k)] += static_cast<double>(band[k]) * band[k];
    }
    // Mean square per frame. max(1, b - a) avoids dividing by zero on an empty range, and the
    // 1e-12 floor gives -120 dB there.
    for (double& v : sum) v = 10.0 * std::log10(std::max(v / static_cast<double>(std::max<size_t>(1, b - a)), 1e-12));
    return sum;
}

Onsets onsetStrength(const Pcm& pcm, double until) {
    constexpr uint_t kWindow = 1024, kHop = 256;
    std::unique_ptr<aubio_onset_t, void (*)(aubio_onset_t*)> onset(
        new_aubio_onset("specflux", kWindow, kHop, 44100), del_aubio_onset);
    if (!onset) throw std::runtime_error("music: cannot start the onset detector");
    aubio_onset_set_awhitening(onset.get(), 0);
    aubio_onset_set_compression(onset.get(), 10.0f);  // log magnitudes
    std::unique_ptr<fvec_t, void (*)(fvec_t*)> in(new_fvec(kHop), del_fvec), out(new_fvec(1), del_fvec);
    Onsets o;
    o.hop = static_cast<double>(kHop) / 44100.0;
    // The value's time is the window centre: (256 - 512) / 44100 ≈ -5.8 ms for value 0.
    o.offset = (static_cast<double>(kHop) - kWindow / 2.0) / 44100.0;
    const size_t end = frameAt(pcm, until);
    // Only full hops are analysed; a trailing partial hop is dropped.
    for (size_t a = 0; a + kHop <= end; a += kHop) {
        for (uint_t i = 0; i < kHop; ++i)
            in->data[i] = 0.5f * (pcm.samples[2 * (a + i)] + pcm.samples[2 * (a + i) + 1]) / 32768.0f;
        aubio_onset_do(onset.get(), in.get(), out.get());
        o.strength.push_back(aubio_onset_get_descriptor(onset.get()));
    }
    return o;
}

double onsetPercentile(const Onsets& o, double t, const std::vector<double>& avoid, double within) {
    // With the default 0.06 s and a hop of 256/44100 ≈ 5.8 ms, this is lround(10.3) = 10 values on
    // each side.
    const long reach = std::lround(within / o.hop);
    auto strongestNear = [&](long k) {
        float m = 0.0f;
        for (long j = std::max(0L, k - reach); j <= k + reach && j < static_cast<long>(o.strength.size()); ++j)
            m = std::max(m, o.strength[static_cast<size_t>(j)]);
        return m;
    };
    const float at = strongestNear(std::lround((t - o.offset) / o.hop));
    size_t below = 0, count = 0;
    for (size_t k = 0; k < o.strength.size(); ++k) {
        const double tk = o.timeOf(k);
        // The first half second is left out of the comparison, as is any value within half a
        // second of an avoided time.
        bool skip = tk < 0.5;
        for (double c : avoid) skip = skip || std::fabs(tk - c) < 0.5;
        if (skip) continue;
        ++count;
        // Only strictly weaker moments count, so ties do not raise the percentile.
        if (strongestNear(static_cast<long>(k)) < at) ++below;
    }
    return count == 0 ? 0.0 : 100.0 * static_cast<double>(below) / static_cast<double>(count);
}

SoundtrackFigures measureSoundtrack(const Pcm& pcm, const std::vector<double>& cuts, double showEnd) {
    SoundtrackFigures f;
    f.loudness = measureLoudness(pcm, showEnd);
    const Onsets o = onsetStrength(pcm, showEnd);
    // Passing all cuts as `avoid` ranks each cut against the moments away from every cut.
    for (double c : cuts) f.cutPercentiles.push_back(onsetPercentile(o, c, cuts));
    return f;
}

void printFigures(std::FILE* to, const std::string& label, const SoundtrackFigures& f,
                  const std::vector<std::string>& cutNames) {
    char last[32];
    if (f.loudness.lastMomentary < -70.0) std::snprintf(last, sizeof last, "silent (< -70)");
    else std::snprintf(last, sizeof last, "%.1f", f.loudness.lastMomentary);
    std::fprintf(to,
                 "%s: integrated %.1f LUFS, true peak %.2f dBTP, loudness range %.1f LU; "
                 "the show's last 0.4 s at %s LUFS momentary\n",
                 label.c_str(), f.loudness.integrated, f.loudness.truePeak, f.loudness.range, last);
    std::fprintf(to, "%s: onset at the cuts (percentile):", label.c_str());
    // Starting at 100 makes a list with no cuts report 100.
    double lowest = 100.0;
    for (size_t i = 0; i < f.cutPercentiles.size(); ++i) {
        std::fprintf(to, " %s %.1f", i < cutNames.size() ? cutNames[i].c_str() : "?", f.cutPercentiles[i]);
        lowest = std::min(lowest, f.cutPercentiles[i]);
    }
    std::fprintf(to, "; lowest %.1f\n", lowest);
}

}  // namespace music
