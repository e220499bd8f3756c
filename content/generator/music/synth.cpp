/*
 * Builds one sounding note per call: makeVoice picks a voice class for the instrument and
 * constructs it from the Note and a seed. Every voice derives from TimedVoice, whose render loop
 * calls the derived class's sample once per frame, adds the result into the caller's left and
 * right blocks, and reports whether the note has more to play. Each voice fixes its length in
 * samples at construction, from a constant, from the note's length or from its Adsr. Its envelopes
 * are exponentials stepped by per-sample multipliers, and its oscillator phases and filters
 * advance only inside sample. Noise voices are seeded from the seed argument, with offsets for the
 * right channel.
 */
#include "generator/music/synth.h"

#include <cmath>

#include "generator/music/dsp.h"

namespace music {
namespace {

// Adding 0.5 before the cast rounds a non-negative duration to the nearest whole sample.
long samplesOf(double seconds) { return static_cast<long>(seconds * kSampleRate + 0.5); }

// Base of the voices: counts samples, stops at `length_`. The derived voice's `sample` is
// called directly (not virtually), so the compiler can inline it into the block loop.
template <class Derived>
class TimedVoice : public Voice {
public:
    explicit TimedVoice(long length) : length_(length) {}
    // Output is added to l and r, never assigned, so the caller must clear the blocks and may mix
    // any number of voices into them. Only min(n, samples left) frames are written, so a note
    // ending mid-block leaves the rest of that block untouched.
    bool render(float* l, float* r, int n) override {
        Derived& self = *static_cast<Derived*>(this);
        const long stop = std::min<long>(n, length_ - pos_);
        for (long i = 0; i < stop; ++i) {
            float sl = 0.0f, sr = 0.0f;
            self.sample(sl, sr);
            // Every voice fades out over its last few milliseconds: a tail cut short never clicks.
            if (pos_ >= length_ - kFade) {
                // Linear ramp over the last kFade = 256 samples: 256/256 = 1 at the ramp's first
                // sample and 1/256 at the last. It multiplies whatever the voice's own envelope
                // produced.
                const float g = static_cast<float>(length_ - pos_) * (1.0f / kFade);
                sl *= g;
                sr *= g;
            }
            l[i] += sl;
            r[i] += sr;
            ++pos_;
        }
        // False means the note has finished, and the caller can drop the voice; a voice whose
        // length is 0 returns false on its first call without calling sample.
        return pos_ < length_;
    }

protected:
    static constexpr long kFade = 256;
    float seconds() const { return static_cast<float>(pos_) * kInvRate; }
    long pos_ = 0;
    long length_;
};

// Constant-power pan with √2 scaling, so the centre gives unity on both sides. Pan −1 gives gl =
// √2 and gr = 0, pan 0 gives cos(π/4)·√2 = 1 on each, and gl² + gr² is always 2. Values beyond ±1
// are clamped.
void panGains(float pan, float& gl, float& gr) {
    const float p = std::clamp(pan, -1.0f, 1.0f);
    gl = std::cos((p + 1.0f) * 0.25f * kPi) * 1.41421356f;
    gr = std::sin((p + 1.0f) * 0.25f * kPi) * 1.41421356f;
}

// [SECTION] Drums

class KickVoice : public TimedVoice<KickVoice> {
public:
    // Fixed 0.9 s length, with the body's decay time stretched by n.a: n.a = 0.5 gives 0.3 s. Each
    // multiplier exp(−1/(τ·rate)), applied once per sample, makes the envelope fall to 1/e after τ
    // seconds.
    KickVoice(const Note& n, uint32_t seed)
        : TimedVoice<KickVoice>(samplesOf(0.9)), noise_(seed), vel_(n.velocity),
          base_(midiToHz(n.pitch)), decay_(0.20f * (1.0f + n.a)) {
        click_.set(3000.0f, 0.7f);
        ampMul_ = std::exp(-1.0f / (decay_ * kSampleRate));
        pitchMul_ = std::exp(-1.0f / (0.035f * kSampleRate));
        fastMul_ = std::exp(-1.0f / (0.004f * kSampleRate));
    }
    void sample(float& l, float& r) {
        // The pitch starts 650 Hz above the note and falls back to it: the 500 Hz part fades in 4
        // ms and the 150 Hz part in 35 ms.
        const float f = base_ + 150.0f * pitchEnv_ + 500.0f * fastEnv_;
        phase_ += f * kInvRate;
        // A single subtraction wraps the phase only while the frequency stays below the sample
        // rate.
        if (phase_ >= 1.0f) phase_ -= 1.0f;
        const float attack = pos_ < 40 ? static_cast<float>(pos_) / 40.0f : 1.0f;
        float body = softClip(1.8f * fastSin(phase_)) * amp_ * attack;
        const float click = click_.hp(noise_.next()) * fastEnv_ * 0.35f;
        const float v = (body + click) * vel_;
        l = v;
        r = v;
        amp_ *= ampMul_;
        pitchEnv_ *= pitchMul_;
        fastEnv_ *= fastMul_;
        // Over the last 400 samples the body also loses 1.5% per sample, on top of the base
        // class's fade.
        if (pos_ > length_ - 400) amp_ *= 0.985f;
    }

private:
    Noise noise_;
    Svf click_;
    float vel_, base_, decay_;
    float phase_ = 0.0f, amp_ = 1.0f, pitchEnv_ = 1.0f, fastEnv_ = 1.0f;
    float ampMul_, pitchMul_, fastMul_;
};

class SnareVoice : public TimedVoice<SnareVoice> {
public:
    // Length and noise decay both grow with n.a. The right noise source is seeded seed + 7, so the
    // two channels' noise differs.
    SnareVoice(const Note& n, uint32_t seed)
        : TimedVoice<SnareVoice>(samplesOf(0.7 * (1.0 + n.a))), nl_(seed), nr_(seed + 7), vel_(n.velocity) {
        hpL_.set(1200.0f, 0.7f);
        hpR_.set(1300.0f, 0.7f);
        body_.set(190.0f);
        body2_.set(330.0f, 1.0f);
        toneMul_ = std::exp(-1.0f / (0.045f * kSampleRate));
        noiseMul_ = std::exp(-1.0f / (0.14f * (1.0f + n.a) * kSampleRate));
    }
    void sample(float& l, float& r) {
        // The rotors are renormalised before their next() in the same frame, once every 256
        // samples.
        if ((pos_ & 255) == 0) { body_.renormalise(); body2_.renormalise(); }
        const float tone = (body_.next() + 0.6f * body2_.next()) * tone_ * 0.8f;
        const float a = pos_ < 30 ? static_cast<float>(pos_) / 30.0f : 1.0f;
        const float nl = hpL_.hp(nl_.next()) * noiseEnv_;
        const float nr = hpR_.hp(nr_.next()) * noiseEnv_;
        l = (tone + nl * 0.9f) * vel_ * a;
        r = (tone + nr * 0.9f) * vel_ * a;
        tone_ *= toneMul_;
        noiseEnv_ *= noiseMul_;
    }

private:
    Noise nl_, nr_;
    Svf hpL_, hpR_;
    SineRotor body_, body2_;
    float vel_, tone_ = 1.0f, noiseEnv_ = 1.0f, toneMul_, noiseMul_;
};

class ClapVoice : public TimedVoice<ClapVoice> {
public:
    ClapVoice(const Note& n, uint32_t seed)
        : TimedVoice<ClapVoice>(samplesOf(0.5)), nl_(seed), nr_(seed + 3), vel_(n.velocity) {
        bpL_.set(1100.0f, 1.6f);
        bpR_.set(1250.0f, 1.6f);
        tailMul_ = std::exp(-1.0f / (0.11f * kSampleRate));
    }
    // For the first 30 ms, fmod makes a sawtooth restarting at 0, 10 and 20 ms, and each restart
    // jumps env back to 1 before it falls to exp(−5) ≈ 0.007. After that, tail_ starts at 1 and
    // decays with a 0.11 s time constant.
    void sample(float& l, float& r) {
        const float t = seconds();
        float env;
        if (t < 0.03f) {
            const float burst = std::fmod(t, 0.01f) / 0.01f;  // three quick claps
            env = std::exp(-burst * 5.0f);
        } else {
            env = tail_;
            tail_ *= tailMul_;
        }
        l = bpL_.bp(nl_.next()) * env * vel_ * 2.2f;
        r = bpR_.bp(nr_.next()) * env * vel_ * 2.2f;
    }

private:
    Noise nl_, nr_;
    Svf bpL_, bpR_;
    float vel_, tail_ = 1.0f, tailMul_;
};

class HatVoice : public TimedVoice<HatVoice> {
public:
    // An open hat lasts 0.9 s with a 0.22 s decay, a closed one 0.18 s with 0.032 s. Both are
    // scaled by the variant's length factor, and n.a is used as the pan.
    HatVoice(const Note& n, uint32_t seed, bool open)
        : TimedVoice<HatVoice>(samplesOf(open ? 0.9 : 0.18)), noise_(seed), vel_(n.velocity) {
        hp_.set(7200.0f, 0.9f);
        bp_.set(10500.0f, 2.0f);
        // Round robin: each of four tunings has its own metal, brightness and length, so
        // repeated hits never ring the same.
        const int variant = static_cast<int>(std::lround(n.pitch)) & 3;
        static const float bases[4] = {205.0f, 214.0f, 198.0f, 221.0f};
        static const float lengths[4] = {1.0f, 0.86f, 1.12f, 0.94f};
        static const float tops[4] = {10500.0f, 11400.0f, 9800.0f, 10900.0f};
        bp_.set(tops[variant], 2.0f);
        decMul_ = std::exp(-1.0f / ((open ? 0.22f : 0.032f) * lengths[variant] * kSampleRate));
        panGains(n.a, gl_, gr_);
        // Six detuned squares give the metal; the noise gives the air.
        static const float ratios[6] = {2.0f, 3.0f, 4.16f, 5.43f, 6.79f, 8.21f};
        // Per-sample phase steps of the six squares: variant 0's top partial runs at 205 × 8.21 ≈
        // 1683 Hz.
        for (int i = 0; i < 6; ++i) dt_[i] = bases[variant] * ratios[i] * kInvRate;
    }
    void sample(float& l, float& r) {
        float metal = 0.0f;
        for (int i = 0; i < 6; ++i) {
            ph_[i] += dt_[i];
            if (ph_[i] >= 1.0f) ph_[i] -= 1.0f;
            // The sum of six ±1 squares lies between −6 and 6. The 0.09 and 0.1 factors below keep
            // it near the noise's level.
            metal += ph_[i] < 0.5f ? 1.0f : -1.0f;
        }
        const float a = pos_ < 20 ? static_cast<float>(pos_) / 20.0f : 1.0f;
        const float v = (hp_.hp(noise_.next() * 0.8f + metal * 0.09f) + 0.5f * bp_.bp(metal * 0.1f)) * env_ * vel_ * a;
        l = v * gl_;
        r = v * gr_;
        env_ *= decMul_;
    }

private:
    Noise noise_;
    Svf hp_, bp_;
    float vel_, env_ = 1.0f, decMul_, gl_, gr_;
    // Staggered start phases, so the squares do not all switch together on the first samples.
    float ph_[6] = {0.0f, 0.13f, 0.37f, 0.61f, 0.29f, 0.83f};
    float dt_[6];
};

class CrashVoice : public TimedVoice<CrashVoice> {
public:
    // The partials follow the note's pitch: pitch 60 gives a base of 330 Hz and pitch 72 gives 660
    // Hz. The right noise is seeded seed + 11.
    CrashVoice(const Note& n, uint32_t seed)
        : TimedVoice<CrashVoice>(samplesOf(4.5)), nl_(seed), nr_(seed + 11), vel_(n.velocity) {
        hpL_.set(3800.0f, 0.7f);
        hpR_.set(4100.0f, 0.7f);
        bpL_.set(7800.0f, 1.5f);
        bpR_.set(8600.0f, 1.5f);
        metalHp_.set(1400.0f, 0.7f);
        body_.set(650.0f, 0.9f);
        decMul_ = std::exp(-1.0f / (1.25f * kSampleRate));
        hitMul_ = std::exp(-1.0f / (0.06f * kSampleRate));
        ringMul_ = std::exp(-1.0f / (0.55f * kSampleRate));
        // Inharmonic partials of a struck plate, each ring-modulated by its neighbour: the
        // clang that makes a cymbal sound like metal rather than hiss.
        static const float ratios[kPartials] = {1.0f, 1.483f, 1.932f, 2.546f, 2.987f, 3.612f, 4.217f, 5.106f};
        const float base = 330.0f * std::exp2((n.pitch - 60.0f) / 12.0f);
        for (int i = 0; i < kPartials; ++i) dt_[i] = base * ratios[i] * kInvRate;
    }
    void sample(float& l, float& r) {
        // A blend of a 1.25 s decay and a 60 ms hit, so the attack stands out above the long wash.
        const float env = env_ * 0.55f + hit_ * 0.45f;
        const float a = pos_ < 24 ? static_cast<float>(pos_) / 24.0f : 1.0f;
        float sq[kPartials];
        for (int i = 0; i < kPartials; ++i) {
            ph_[i] += dt_[i];
            if (ph_[i] >= 1.0f) ph_[i] -= 1.0f;
            sq[i] = ph_[i] < 0.5f ? 1.0f : -1.0f;
        }
        float clang = 0.0f;
        // Multiplying neighbouring ±1 squares, pairs (0,1), (2,3), (4,5) and (6,7), gives ±1
        // products carrying their sum and difference frequencies. The clang lies in −4..4, and the
        // ×0.25 below brings it to −1..1; stepping by two relies on kPartials being even.
        for (int i = 0; i < kPartials; i += 2) clang += sq[i] * sq[i + 1];
        const float metal = metalHp_.hp(clang * 0.25f) * (ring_ * 0.7f + hit_ * 0.6f);
        const float xl = nl_.next(), xr = nr_.next();
        const float thump = body_.bp(xl + xr) * hit_ * 0.5f;
        l = ((hpL_.hp(xl) + 0.8f * bpL_.bp(xl)) * env + metal + thump) * vel_ * a;
        r = ((hpR_.hp(xr) + 0.8f * bpR_.bp(xr)) * env + metal + thump) * vel_ * a;
        env_ *= decMul_;
        hit_ *= hitMul_;
        ring_ *= ringMul_;
        // Over the last 2000 samples the wash and the ring also lose 0.2% per sample, ahead of the
        // base fade.
        if (pos_ > length_ - 2000) { env_ *= 0.998f; ring_ *= 0.998f; }
    }

private:
    static constexpr int kPartials = 8;
    Noise nl_, nr_;
    Svf hpL_, hpR_, bpL_, bpR_, metalHp_, body_;
    float vel_, env_ = 1.0f, hit_ = 1.0f, ring_ = 1.0f, decMul_, hitMul_, ringMul_;
    float dt_[kPartials];
    float ph_[kPartials] = {0.0f, 0.21f, 0.47f, 0.13f, 0.71f, 0.39f, 0.88f, 0.55f};
};

class TomVoice : public TimedVoice<TomVoice> {
public:
    // The pitch starts 70% above the note and settles with a 60 ms time constant; n.a is the pan.
    TomVoice(const Note& n, uint32_t seed)
        : TimedVoice<TomVoice>(samplesOf(0.7)), noise_(seed), vel_(n.velocity), base_(midiToHz(n.pitch)) {
        lp_.set(1800.0f, 0.7f);
        ampMul_ = std::exp(-1.0f / (0.22f * kSampleRate));
        pitchMul_ = std::exp(-1.0f / (0.06f * kSampleRate));
        panGains(n.a, gl_, gr_);
    }
    void sample(float& l, float& r) {
        phase_ += base_ * (1.0f + 0.7f * pitchEnv_) * kInvRate;
        if (phase_ >= 1.0f) phase_ -= 1.0f;
        const float a = pos_ < 30 ? static_cast<float>(pos_) / 30.0f : 1.0f;
        const float v = (fastSin(phase_) * amp_ + lp_.lp(noise_.next()) * pitchEnv_ * 0.3f) * vel_ * a;
        l = v * gl_;
        r = v * gr_;
        amp_ *= ampMul_;
        pitchEnv_ *= pitchMul_;
    }

private:
    Noise noise_;
    Svf lp_;
    float vel_, base_, phase_ = 0.0f, amp_ = 1.0f, pitchEnv_ = 1.0f, ampMul_, pitchMul_, gl_, gr_;
};

// [SECTION] Tonal voices

class BassVoice : public TimedVoice<BassVoice> {
public:
    // The base starts with length 0, and the body then takes the length from env_. That works
    // because env_ is built in the initialiser list before the body runs. A non-positive n.a falls
    // back to a 400 Hz cutoff, and n.b scales the filter envelope.
    BassVoice(const Note& n, uint32_t)
        : TimedVoice<BassVoice>(0), env_(0.004f, 0.25f, 0.75f, 0.06f, samplesOf(n.length)), vel_(n.velocity),
          hz_(midiToHz(n.pitch)), cutoff_(n.a > 0 ? n.a : 400.0f), envAmount_(n.b) {
        length_ = env_.length();
        fenvMul_ = std::exp(-1.0f / (0.10f * kSampleRate));
        sub_.set(hz_);
    }
    void sample(float& l, float& r) {
        // The filter is retuned every 16 samples rather than every sample. With envAmount 2 the
        // cutoff starts at 3× and falls back to cutoff_ with a 0.1 s time constant.
        if ((pos_ & 15) == 0) {
            filter_.set(cutoff_ * (1.0f + envAmount_ * fenv_), 1.3f);
            if ((pos_ & 255) == 0) sub_.renormalise();
        }
        const float dt = hz_ * kInvRate;
        // Two saws detuned by ±0.35% beat slowly against each other; the sine rotor adds the
        // fundamental underneath.
        const float saw = 0.5f * (a_.saw(dt * 1.0035f) + b_.saw(dt * 0.9965f));
        const float v = (filter_.lp(saw) * 0.8f + sub_.next() * 0.7f);
        const float out = softClip(v * 1.3f) * env_.next() * vel_;
        l = out;
        r = out;
        fenv_ *= fenvMul_;
    }

private:
    Adsr env_;
    Osc a_, b_;
    SineRotor sub_;
    Svf filter_;
    float vel_, hz_, cutoff_, envAmount_, fenv_ = 1.0f, fenvMul_;
};

class PadVoice : public TimedVoice<PadVoice> {
public:
    // The attack comes from n.attack (0.9 s when not positive). The cutoff runs from n.a to n.b,
    // with defaults of 1200 Hz and from_. to_ can read from_ because from_ is declared first.
    // ratio_ is ln(to/from) per sample, so from 1200 to 2400 Hz the cutoff reaches about 1697 Hz
    // halfway and 2400 Hz at the end. Oscillator start phases come from the seed.
    PadVoice(const Note& n, uint32_t seed)
        : TimedVoice<PadVoice>(0), env_(n.attack > 0 ? n.attack : 0.9f, 1.5f, 0.85f, 1.6f, samplesOf(n.length)), vel_(n.velocity),
          hz_(midiToHz(n.pitch)), from_(n.a > 0 ? n.a : 1200.0f), to_(n.b > 0 ? n.b : from_) {
        length_ = env_.length();
        const float spread = 1.0f / static_cast<float>(length_);
        ratio_ = std::log(to_ / from_) * spread;
        Noise rnd(seed);
        for (Osc& o : osc_) o.phase = 0.5f + 0.5f * rnd.next();
    }
    void sample(float& l, float& r) {
        if ((pos_ & 31) == 0) {
            // Exponential sweep, recomputed every 32 samples; pos_ = 0 gives exactly from_.
            const float c = from_ * std::exp(ratio_ * static_cast<float>(pos_));
            fl_.set(c, 0.8f);
            fr_.set(c * 1.04f, 0.8f);
        }
        const float dt = hz_ * kInvRate;
        const float s0 = osc_[0].saw(dt * 0.9942f);
        const float s1 = osc_[1].saw(dt);
        const float s2 = osc_[2].saw(dt * 1.0058f);
        const float s3 = osc_[3].saw(dt * 0.5f * 1.0021f);  // an octave below, for body
        const float e = env_.next() * vel_ * 0.3f;
        const float dl = fl_.lp(s0 + 0.7f * s1 + 0.3f * s3);
        const float dr = fr_.lp(s2 + 0.7f * s1 + 0.3f * s3);
        // Subtracting the 140 Hz one-pole's output from its own input leaves the complement of
        // what the one-pole passes.
        l = (dl - lowL_.process(dl)) * e;
        r = (dr - lowR_.process(dr)) * e;
    }

private:
    Adsr env_;
    Osc osc_[4];
    Svf fl_, fr_;
    OnePole lowL_ = lowCut(), lowR_ = lowCut();
    // A static helper, so the two members can be default-initialised already tuned.
    static OnePole lowCut() { OnePole p; p.setHz(140.0f); return p; }
    float vel_, hz_, from_, to_, ratio_;
};

// A vowel pad: sawtooth voices through three formant band passes, with a slow vibrato.
class ChoirVoice : public TimedVoice<ChoirVoice> {
public:
    // Left and right use separate saws and slightly different formant sets, 650/1080/2650 Hz
    // against 700/1150/2800 Hz. n.a sets how strong the top formant is.
    ChoirVoice(const Note& n, uint32_t seed)
        : TimedVoice<ChoirVoice>(0), env_(n.attack > 0 ? n.attack : 0.7f, 1.0f, 0.9f, 1.4f, samplesOf(n.length)), vel_(n.velocity),
          hz_(midiToHz(n.pitch)), bright_(n.a) {
        length_ = env_.length();
        f1_.set(650.0f, 4.0f);
        f2_.set(1080.0f, 5.0f);
        f3_.set(2650.0f, 6.0f);
        g1_.set(700.0f, 4.0f);
        g2_.set(1150.0f, 5.0f);
        g3_.set(2800.0f, 6.0f);
        Noise rnd(seed);
        lfoPhase_ = 0.5f + 0.5f * rnd.next();
    }
    void sample(float& l, float& r) {
        lfoPhase_ += 4.7f * kInvRate;
        if (lfoPhase_ >= 1.0f) lfoPhase_ -= 1.0f;
        // Vibrato of ±0.4% at 4.7 Hz. The min(1, seconds) factor grows its depth from zero over
        // the first second.
        const float vib = 1.0f + 0.004f * fastSin(lfoPhase_) * std::min(1.0f, seconds());
        const float dt = hz_ * kInvRate * vib;
        const float a = o1_.saw(dt * 0.996f), b = o2_.saw(dt * 1.004f);
        const float e = env_.next() * vel_ * 0.9f;
        // Each band pass peaks at its Q; the weights bring the formants back to unity.
        const float w3 = (0.2f + 0.4f * bright_) / 6.0f;
        l = (f1_.bp(a) * 0.25f + 0.14f * f2_.bp(a) + w3 * f3_.bp(a)) * e * 2.0f;
        r = (g1_.bp(b) * 0.25f + 0.14f * g2_.bp(b) + w3 * g3_.bp(b)) * e * 2.0f;
    }

private:
    Adsr env_;
    Osc o1_, o2_;
    Svf f1_, f2_, f3_, g1_, g2_, g3_;
    float vel_, hz_, bright_, lfoPhase_;
};

class LeadVoice : public TimedVoice<LeadVoice> {
public:
    LeadVoice(const Note& n, uint32_t)
        : TimedVoice<LeadVoice>(0), env_(0.008f, 0.35f, 0.7f, 0.22f, samplesOf(n.length)), vel_(n.velocity),
          hz_(midiToHz(n.pitch)), cutoff_(n.a > 0 ? n.a : 3000.0f), vibrato_(n.b > 0 ? n.b : 0.18f) {
        // A positive n.attack replaces the default 8 ms attack, and the envelope is rebuilt before
        // length_ is read from it.
        if (n.attack > 0) env_ = Adsr(n.attack, 0.35f, 0.7f, 0.22f, samplesOf(n.length));
        length_ = env_.length();
        fenvMul_ = std::exp(-1.0f / (0.18f * kSampleRate));
        presenceL_.set(2900.0f, 1.4f);
        presenceR_.set(3100.0f, 1.4f);
    }
    void sample(float& l, float& r) {
        const float t = seconds();
        if ((pos_ & 15) == 0) {
            // Vibrato in semitones (0.18 by default). Its depth is zero until 0.18 s and reaches
            // full depth about 0.51 s in. The cutoff starts at 2.5× and decays with a 0.18 s time
            // constant.
            const float depth = vibrato_ * std::clamp((t - 0.18f) * 3.0f, 0.0f, 1.0f);
            bend_ = std::exp2(depth / 12.0f * std::sin(kTwoPi * 5.6f * t));
            fl_.set(cutoff_ * (1.0f + 1.5f * fenv_), 1.1f);
            fr_.set(cutoff_ * (1.0f + 1.5f * fenv_) * 1.05f, 1.1f);
        }
        const float dt = hz_ * kInvRate * bend_;
        // A 35% pulse an octave below the note, shared by both channels. Only the saws differ
        // between left and right.
        const float pulse = 0.5f * c_.square(dt * 0.5f, 0.35f);
        const float a = a_.saw(dt * 1.003f) + pulse;
        const float b = b_.saw(dt * 0.997f) + pulse;
        const float e = env_.next() * vel_ * 0.35f;
        // A band around 3 kHz taken from the raw oscillators, over the filtered body: the
        // lead's presence, so it speaks over the pads.
        l = (fl_.lp(a) + 0.55f * presenceL_.bp(a)) * e;
        r = (fr_.lp(b) + 0.55f * presenceR_.bp(b)) * e;
        fenv_ *= fenvMul_;
    }

private:
    Adsr env_;
    Osc a_, b_, c_;
    Svf fl_, fr_, presenceL_, presenceR_;
    float vel_, hz_, cutoff_, vibrato_, bend_ = 1.0f, fenv_ = 1.0f, fenvMul_;
};

class PluckVoice : public TimedVoice<PluckVoice> {
public:
    PluckVoice(const Note& n, uint32_t)
        : TimedVoice<PluckVoice>(0), vel_(n.velocity), hz_(midiToHz(n.pitch)), cutoff_(n.a > 0 ? n.a : 1500.0f) {
        // The decay is 1.5 × the held length, clamped to 0.12–0.7 s, and the voice lasts five
        // decay times. A 0.2 s note gives a 0.3 s decay and 1.5 s of sound, ending near exp(−5) ≈
        // 0.007. n.b is the pan.
        const float hold = static_cast<float>(n.length);
        decay_ = std::clamp(hold * 1.5f, 0.12f, 0.7f);
        length_ = samplesOf(decay_ * 5.0f);
        ampMul_ = std::exp(-1.0f / (decay_ * kSampleRate));
        fenvMul_ = std::exp(-1.0f / (0.07f * kSampleRate));
        panGains(n.b, gl_, gr_);
    }
    void sample(float& l, float& r) {
        // The cutoff opens to 7× and closes with a 70 ms time constant, retuned every 16 samples.
        if ((pos_ & 15) == 0) filter_.set(cutoff_ * (1.0f + 6.0f * fenv_), 2.0f);
        const float dt = hz_ * kInvRate;
        const float a = pos_ < 60 ? static_cast<float>(pos_) / 60.0f : 1.0f;
        const float v = filter_.lp(o_.saw(dt) + 0.5f * p_.square(dt * 1.002f, 0.25f)) * amp_ * vel_ * 0.45f * a;
        l = v * gl_;
        r = v * gr_;
        amp_ *= ampMul_;
        fenv_ *= fenvMul_;
    }

private:
    Osc o_, p_;
    Svf filter_;
    float vel_, hz_, cutoff_, decay_, amp_ = 1.0f, ampMul_, fenv_ = 1.0f, fenvMul_, gl_, gr_;
};

// Two-operator FM: glassy bells for the bright and the scanning sections.
class BellVoice : public TimedVoice<BellVoice> {
public:
    // n.a is the decay time (1.2 s by default) and n.b is the modulator-to-carrier ratio (3.5 by
    // default). Stopping after 3.5 decay times leaves exp(−3.5) ≈ 0.03 of the level, about −30 dB.
    // The modulation index decays over 0.3 of the decay time, so the tone dulls faster than it
    // fades.
    BellVoice(const Note& n, uint32_t seed)
        : TimedVoice<BellVoice>(0), vel_(n.velocity), hz_(midiToHz(n.pitch)), ratio_(n.b > 0 ? n.b : 3.5f) {
        const float decay = n.a > 0 ? n.a : 1.2f;
        length_ = samplesOf(decay * 3.5f);
        fadeFrom_ = length_ - length_ / 5;
        ampMul_ = std::exp(-1.0f / (decay * kSampleRate));
        indexMul_ = std::exp(-1.0f / (decay * 0.3f * kSampleRate));
        Noise rnd(seed);
        panGains(0.6f * rnd.next(), gl_, gr_);
    }
    void sample(float& l, float& r) {
        mod_ += hz_ * ratio_ * kInvRate;
        if (mod_ >= 1.0f) mod_ -= 1.0f;
        car_ += hz_ * kInvRate;
        if (car_ >= 1.0f) car_ -= 1.0f;
        const float a = pos_ < 40 ? static_cast<float>(pos_) / 40.0f : 1.0f;
        // The last fifth fades out, so cutting the tail at -30 dB makes no click.
        const float fade = pos_ > fadeFrom_ ? static_cast<float>(length_ - pos_) / static_cast<float>(length_ - fadeFrom_) : 1.0f;
        // The carrier's phase is offset by 0.35·index times the modulator's sine; as the index
        // decays, the tone approaches a plain sine.
        const float v = fastSin(car_ + 0.35f * index_ * fastSin(mod_)) * amp_ * vel_ * 0.35f * a * fade;
        l = v * gl_;
        r = v * gr_;
        amp_ *= ampMul_;
        index_ *= indexMul_;
    }

private:
    float vel_, hz_, ratio_, car_ = 0.0f, mod_ = 0.0f, amp_ = 1.0f, index_ = 1.0f, ampMul_, indexMul_, gl_, gr_;
    long fadeFrom_;
};

// [SECTION] Effects as notes: builds and impacts

class RiserVoice : public TimedVoice<RiserVoice> {
public:
    RiserVoice(const Note& n, uint32_t seed)
        : TimedVoice<RiserVoice>(samplesOf(n.length)), nl_(seed), nr_(seed + 5), vel_(n.velocity), hz_(midiToHz(n.pitch)) {}
    void sample(float& l, float& r) {
        // sample runs only while pos_ < length_, so this division never sees a zero length.
        const float x = static_cast<float>(pos_) / static_cast<float>(length_);
        if ((pos_ & 31) == 0) {
            // The band's centre climbs from 250 Hz to 10 kHz (250·40^x), and is about 1581 Hz
            // halfway. Meanwhile the tone rises two octaves and the level grows as x².
            const float c = 250.0f * std::pow(40.0f, x);
            bl_.set(c, 2.5f);
            br_.set(c * 1.1f, 2.5f);
        }
        const float amp = x * x * vel_;
        const float tail = length_ - pos_ < 220 ? static_cast<float>(length_ - pos_) / 220.0f : 1.0f;
        const float dt = hz_ * std::exp2(2.0f * x) * kInvRate;
        const float tone = 0.06f * (o_.saw(dt) + p_.saw(dt * 1.01f));
        l = (bl_.bp(nl_.next()) * 1.4f + tone) * amp * tail;
        r = (br_.bp(nr_.next()) * 1.4f + tone) * amp * tail;
    }

private:
    Noise nl_, nr_;
    Svf bl_, br_;
    Osc o_, p_;
    float vel_, hz_;
};

class SwellVoice : public TimedVoice<SwellVoice> {
public:
    SwellVoice(const Note& n, uint32_t seed)
        : TimedVoice<SwellVoice>(samplesOf(n.length)), nl_(seed), nr_(seed + 9), vel_(n.velocity) {
        hl_.set(3500.0f, 0.7f);
        hr_.set(3800.0f, 0.7f);
    }
    void sample(float& l, float& r) {
        const float x = static_cast<float>(pos_) / static_cast<float>(length_);
        // A cubic rise: halfway through, the level is 0.125 of velocity. The last 150 samples ramp
        // to zero.
        const float amp = std::pow(x, 3.0f) * vel_;
        const float tail = length_ - pos_ < 150 ? static_cast<float>(length_ - pos_) / 150.0f : 1.0f;
        l = hl_.hp(nl_.next()) * amp * tail;
        r = hr_.hp(nr_.next()) * amp * tail;
    }

private:
    Noise nl_, nr_;
    Svf hl_, hr_;
    float vel_;
};

// The opposite of the riser: a noise band that falls from high to low and dies away, with a
// falling tone under it; it leads into a quieter scene.
class DownlifterVoice : public TimedVoice<DownlifterVoice> {
public:
    DownlifterVoice(const Note& n, uint32_t seed)
        : TimedVoice<DownlifterVoice>(samplesOf(n.length)), nl_(seed), nr_(seed + 5), vel_(n.velocity),
          hz_(midiToHz(n.pitch)) {}
    void sample(float& l, float& r) {
        const float x = static_cast<float>(pos_) / static_cast<float>(length_);
        if ((pos_ & 31) == 0) {
            // The band falls from 9 kHz to 300 Hz (9000/30) and the tone falls two octaves. The
            // level falls as (1 − x)² after a 400-sample attack.
            const float c = 9000.0f * std::pow(1.0f / 30.0f, x);
            bl_.set(c, 1.8f);
            br_.set(c * 0.92f, 1.8f);
        }
        const float attack = pos_ < 400 ? static_cast<float>(pos_) / 400.0f : 1.0f;
        const float amp = (1.0f - x) * (1.0f - x) * vel_ * attack;
        const float dt = hz_ * std::exp2(-2.0f * x) * kInvRate;
        const float tone = 0.10f * (o_.saw(dt) + p_.saw(dt * 0.99f));
        l = (bl_.bp(nl_.next()) * 1.2f + tone) * amp;
        r = (br_.bp(nr_.next()) * 1.2f + tone) * amp;
    }

private:
    Noise nl_, nr_;
    Svf bl_, br_;
    Osc o_, p_;
    float vel_, hz_;
};

class BoomVoice : public TimedVoice<BoomVoice> {
public:
    BoomVoice(const Note& n, uint32_t seed)
        : TimedVoice<BoomVoice>(samplesOf(3.5)), noise_(seed), vel_(n.velocity) {
        lp_.set(500.0f, 0.8f);
        ampMul_ = std::exp(-1.0f / (0.9f * kSampleRate));
        pitchMul_ = std::exp(-1.0f / (0.25f * kSampleRate));
        hitMul_ = std::exp(-1.0f / (0.08f * kSampleRate));
    }
    void sample(float& l, float& r) {
        // The pitch drops from 102 Hz to 32 Hz with a 0.25 s time constant. The lowpassed noise
        // hit fades in 80 ms, and the body in 0.9 s.
        phase_ += (32.0f + 70.0f * pitchEnv_) * kInvRate;
        if (phase_ >= 1.0f) phase_ -= 1.0f;
        const float a = pos_ < 60 ? static_cast<float>(pos_) / 60.0f : 1.0f;
        const float v = (softClip(1.5f * fastSin(phase_)) * amp_ + lp_.lp(noise_.next()) * hit_ * 0.8f) * vel_ * a;
        l = v;
        r = v;
        amp_ *= ampMul_;
        pitchEnv_ *= pitchMul_;
        hit_ *= hitMul_;
        // Over the last 2000 samples the body also loses 0.3% per sample, ahead of the base fade.
        if (pos_ > length_ - 2000) amp_ *= 0.997f;
    }

private:
    Noise noise_;
    Svf lp_;
    float vel_, phase_ = 0.0f, amp_ = 1.0f, pitchEnv_ = 1.0f, hit_ = 1.0f, ampMul_, pitchMul_, hitMul_;
};

// A dark, breathing low drone: detuned saws under a slowly moving low pass, with a sine below.
class DroneVoice : public TimedVoice<DroneVoice> {
public:
    // The attack defaults to 2.5 s and the cutoff to 300 Hz. The seed is unused: every drone
    // starts with the same phases.
    DroneVoice(const Note& n, uint32_t)
        : TimedVoice<DroneVoice>(0), env_(n.attack > 0 ? n.attack : 2.5f, 1.0f, 1.0f, 3.0f, samplesOf(n.length)), vel_(n.velocity),
          hz_(midiToHz(n.pitch)), cutoff_(n.a > 0 ? n.a : 300.0f) {
        length_ = env_.length();
        sub_.set(hz_);
    }
    void sample(float& l, float& r) {
        if ((pos_ & 31) == 0) {
            // An LFO with a period of about 11 s moves the two filters in opposite directions,
            // left up to ±45% and right ±35% against it, so the image slowly shifts.
            const float lfo = std::sin(kTwoPi * 0.09f * seconds());
            fl_.set(cutoff_ * (1.0f + 0.45f * lfo), 1.6f);
            fr_.set(cutoff_ * (1.0f - 0.35f * lfo), 1.6f);
            if ((pos_ & 255) == 0) sub_.renormalise();
        }
        const float dt = hz_ * kInvRate;
        const float e = env_.next() * vel_;
        const float sub = sub_.next() * 0.5f;
        // Each side mixes a saw with one about an octave up (×2.003 or ×1.997) at half level; the
        // sub sine is added equally to both.
        l = (fl_.lp(a_.saw(dt * 1.004f) + b_.saw(dt * 2.003f) * 0.5f) * 0.5f + sub) * e;
        r = (fr_.lp(c_.saw(dt * 0.996f) + d_.saw(dt * 1.997f) * 0.5f) * 0.5f + sub) * e;
    }

private:
    Adsr env_;
    Osc a_, b_, c_, d_;
    SineRotor sub_;
    Svf fl_, fr_;
    float vel_, hz_, cutoff_;
};

}  // namespace

// Open and closed hats share one class, chosen by the flag. Bass, Lead and Pluck ignore the seed.
// An instrument value outside the listed cases returns nullptr.
std::unique_ptr<Voice> makeVoice(Instrument instrument, const Note& note, uint32_t seed) {
    switch (instrument) {
        case Instrument::Kick: return std::make_unique<KickVoice>(note, seed);
        case Instrument::Snare: return std::make_unique<SnareVoice>(note, seed);
        case Instrument::Clap: return std::make_unique<ClapVoice>(note, seed);
        case Instrument::HatClosed: return std::make_unique<HatVoice>(note, seed, false);
        case Instrument::HatOpen: return std::make_unique<HatVoice>(note, seed, true);
        case Instrument::Crash: return std::make_unique<CrashVoice>(note, seed);
        case Instrument::Tom: return std::make_unique<TomVoice>(note, seed);
        case Instrument::Bass: return std::make_unique<BassVoice>(note, seed);
        case Instrument::Pad: return std::make_unique<PadVoice>(note, seed);
        case Instrument::Choir: return std::make_unique<ChoirVoice>(note, seed);
        case Instrument::Lead: return std::make_unique<LeadVoice>(note, seed);
        case Instrument::Pluck: return std::make_unique<PluckVoice>(note, seed);
        case Instrument::Bell: return std::make_unique<BellVoice>(note, seed);
        case Instrument::Riser: return std::make_unique<RiserVoice>(note, seed);
        case Instrument::Swell: return std::make_unique<SwellVoice>(note, seed);
        case Instrument::Downlifter: return std::make_unique<DownlifterVoice>(note, seed);
        case Instrument::Boom: return std::make_unique<BoomVoice>(note, seed);
        case Instrument::Drone: return std::make_unique<DroneVoice>(note, seed);
    }
    return nullptr;
}

}  // namespace music
