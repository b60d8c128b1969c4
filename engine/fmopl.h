// Our own YM3812 (OPL2) FM synthesiser: nine two-operator channels, the
// four waveforms, envelopes with key scaling, tremolo, vibrato, feedback and
// the rhythm mode's five percussion voices, rendered at the output rate.
//
// Rendering is a hot path (the audio thread): it allocates nothing.
#pragma once

#include <cstdint>

namespace fmopl {

// Envelope phase of one operator.
enum class EgPhase : uint8_t { Off, Attack, Decay, Sustain, Release };

// One operator (a "slot"): phase generator, envelope and level.
struct Operator {
    uint32_t phase = 0;     // position in the wave, 2^32 a cycle
    uint32_t step = 0;      // phase advance per output sample
    EgPhase eg = EgPhase::Off;
    float att = 511;        // envelope attenuation, 0.1875 dB units (511: silent)
    float attackMul = 1;    // attack: (att + bias) shrinks by this every sample
    float decayAdd = 0;     // decay: units added every sample
    float releaseAdd = 0;   // release: units added every sample
    float sustain = 0;      // sustain level in units
    int baseAtt = 0;        // total level plus key-scale level, units
    int out1 = 0, out2 = 0; // last two outputs (feedback)
    bool keyed = false;     // key held by the channel or the rhythm bits
    // Register fields.
    uint8_t am = 0, vib = 0, egt = 0, ksr = 0, mult = 0;
    uint8_t ksl = 0, tl = 0, ar = 0, dr = 0, sl = 0, rr = 0, wave = 0;
};

struct Channel {
    Operator op[2];         // modulator, carrier
    uint16_t fnum = 0;      // 10-bit F-number
    uint8_t block = 0;      // octave 0..7
    uint8_t fb = 0;         // feedback 0..7
    uint8_t additive = 0;   // connection: 0 FM, 1 both operators heard
    bool key = false;       // key-on bit of register 0xB0+n
};

class Chip {
public:
    Chip(double clock, int rate);

    void reset();
    void write(int reg, int value);
    uint8_t reg(int r) const { return regs[r & 0xFF]; }

    // One mono output sample.
    int16_t sample();
    // `frames` stereo frames into `out` (2 x frames samples, left = right).
    void render(int16_t* out, int frames);

    const Channel& channel(int n) const { return ch[n]; }

private:
    void writeOperator(int reg, int value);
    void updateChannel(int n);     // steps, key scaling and rates of both operators
    void updateRates(Operator& o, const Channel& c);
    void updateStep(Operator& o, const Channel& c);
    void updateLevel(Operator& o, const Channel& c);
    void setKey(Operator& o, bool on);
    void updateKeys(int n);
    void stepEnvelope(Operator& o);
    int level(const Operator& o) const;
    int opOut(Operator& o, int phaseOffset);

    double chipRate;               // clock / 72
    int rate;                      // output samples a second
    Channel ch[9];
    uint8_t regs[256] = {};
    bool waveSelect = false, rhythm = false, nts = false;
    uint8_t rhythmKeys = 0;        // low five bits of 0xBD
    int tremDepth = 0;             // deep tremolo (register 0xBD bit 7)
    bool vibDeep = false;          // deep vibrato (bit 6)
    uint32_t tremPhase = 0, tremStep = 0;
    uint32_t vibPhase = 0, vibStep = 0;
    int tremolo = 0;               // current tremolo attenuation, units
    int32_t vibrato = 0;           // current vibrato step change, 1/65536
    uint32_t noise = 1;            // 23-bit noise register
};

} // namespace fmopl

// The platform interface the sound manager uses: one chip, chip number 0.
// 0 on success.
int YM3812Init(int num, int clock, int rate);
void YM3812Shutdown();
void YM3812Write(int which, int reg, int value);
// Fills `frames` stereo frames (two equal 16-bit samples each).
void YM3812UpdateOne(int which, int16_t* buffer, int frames);
