#pragma once
// The soundtrack's instruments. A note becomes a voice that renders itself, block by block, into
// its track's stereo buffer until it has died away.
#include <cstdint>
#include <memory>

namespace music {

enum class Instrument {
    Kick,       // pitch: the body's end pitch (the key's); a: decay scale (0 = standard)
    Snare,      // a: tail length scale
    Clap,
    HatClosed,  // a: pan; pitch: which of the metal's tunings (60 … 63, round robin)
    HatOpen,    // a: pan; pitch: as for the closed hat
    Crash,      // a ride of metal partials over noise; pitch: the metal's tuning
    Tom,        // pitch: the drum's pitch
    Bass,       // a: cutoff Hz; b: filter envelope amount
    Pad,        // a: cutoff Hz at the start; b: cutoff Hz at the end
    Choir,      // a: brightness 0..1
    Lead,       // a: cutoff Hz; b: vibrato depth in semitones
    Pluck,      // a: cutoff Hz; b: pan
    Bell,       // a: decay seconds; b: modulator ratio
    Riser,      // noise sweep ending at the note's end; pitch: start pitch of its tone
    Swell,      // reverse cymbal: rises to the note's end
    Downlifter, // a falling noise sweep from the note's start, dying away by its end
    Boom,       // the impact on a cut: a sub drop and a dull hit
    Drone,      // a: cutoff Hz
};

struct Note {
    double time;      // seconds
    double length;    // seconds the key is held
    float pitch;      // MIDI note number
    float velocity;   // 0..1
    float a = 0.0f;   // instrument parameters (see Instrument)
    float b = 0.0f;
    float attack = 0.0f;  // seconds; 0: the instrument's own (pads, choir, lead, drone)
};

class Voice {
public:
    virtual ~Voice() = default;
    // Adds the next n samples into l and r; false once the voice has finished.
    virtual bool render(float* l, float* r, int n) = 0;
};

std::unique_ptr<Voice> makeVoice(Instrument instrument, const Note& note, uint32_t seed);

}  // namespace music
