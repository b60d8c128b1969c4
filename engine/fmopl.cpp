// The YM3812 synthesiser. Written from the chip's documented behaviour:
// pitch = F-number x (clock / 72) / 2^(20 - block) x multiple; attenuation
// in 0.1875 dB units (total level 0.75 dB a step, sustain 3 dB a step);
// envelope times from the chip's rate tables; the LFOs at clock/72/13440
// (tremolo) and clock/72/8192 (vibrato).
//
// Hot path: sample() and render() allocate nothing.
#include "engine/fmopl.h"

#include <algorithm>
#include <numbers>
#include <cmath>
#include <memory>

namespace fmopl {
namespace {

constexpr int kWaveLen = 1024;
constexpr int kGainLen = 1024;
constexpr int kSilent = 511;           // envelope floor: 96 dB
constexpr float kAttackBias = 8;       // the attack curve approaches -8 so it ends

// Times from 0 dB to 96 dB (decay) and from 96 dB to 0 dB (attack), in ms,
// for rate 4 (R = 1, no key scaling); each further rate step of 4 halves
// them and the two low rate bits shorten them by 4 / (4 + low bits).
constexpr double kDecayMs = 39280.64;
constexpr double kAttackMs = 2826.24;

// Frequency multiple x 2 for each MULT value.
constexpr int kMultX2[16] = {1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 20, 24, 24, 30, 30};

struct Tables {
    int16_t wave[4][kWaveLen];   // sine, half sine, absolute sine, quarter pulses; +-4096
    int16_t gain[kGainLen];      // attenuation units -> linear gain, 4096 = 0 dB
    uint8_t kslPos[16];          // 1/16 octaves of the top four F-number bits

    Tables()
    {
        for (int i = 0; i < kWaveLen; ++i) {
            double s = std::sin((i + 0.5) * 2 * std::numbers::pi / kWaveLen);
            int v = static_cast<int>(std::lround(s * 4096));
            int quarter = i / (kWaveLen / 4);
            wave[0][i] = static_cast<int16_t>(v);
            wave[1][i] = static_cast<int16_t>(v > 0 ? v : 0);
            wave[2][i] = static_cast<int16_t>(std::abs(v));
            wave[3][i] = static_cast<int16_t>(quarter == 0 || quarter == 2 ? std::abs(v) : 0);
        }
        for (int i = 0; i < kGainLen; ++i)
            gain[i] = static_cast<int16_t>(std::lround(4096 * std::pow(10.0, -i * 0.1875 / 20)));
        for (int i = 0; i < 16; ++i)
            kslPos[i] = static_cast<uint8_t>(std::lround(16 * std::log2(i + 1)));
    }
};

// Built before main; no chip is made during static initialisation.
const Tables tables;

inline const Tables& T() { return tables; }

// Operator index (0..17) of a register offset 0x00..0x15, -1 for the gaps.
int SlotOfOffset(int off)
{
    int group = off >> 3, within = off & 7;
    if (group > 2 || within > 5)
        return -1;
    return (group * 3 + within % 3) * 2 + within / 3;
}

} // namespace

Chip::Chip(double clock, int outRate) : chipRate(clock / 72), rate(outRate > 0 ? outRate : 1) { reset(); }

void Chip::reset()
{
    for (auto& c : ch)
        c = Channel{};
    std::fill(std::begin(regs), std::end(regs), 0);
    waveSelect = rhythm = nts = vibDeep = false;
    rhythmKeys = 0;
    tremDepth = 0;
    tremPhase = vibPhase = 0;
    tremStep = static_cast<uint32_t>(chipRate / 13440 / rate * 4294967296.0);
    vibStep = static_cast<uint32_t>(chipRate / 8192 / rate * 4294967296.0);
    tremolo = 0;
    vibrato = 0;
    noise = 1;
    for (int n = 0; n < 9; ++n)
        updateChannel(n);
}

void Chip::updateStep(Operator& o, const Channel& c)
{
    double cycles = c.fnum * chipRate / std::ldexp(1.0, 20 - c.block) * kMultX2[o.mult] / 2 / rate;
    cycles -= std::floor(cycles);  // above the output rate it aliases, as it would sampled
    o.step = static_cast<uint32_t>(cycles * 4294967296.0);
}

void Chip::updateLevel(Operator& o, const Channel& c)
{
    int ksl = 0;
    if (o.ksl) {
        // Attenuation grows with the note's octave: 16 units (3 dB) an octave
        // above the fourth octave, halved or doubled by the KSL bits.
        int pos = c.block * 16 + T().kslPos[c.fnum >> 6] - 64;
        if (pos > 0)
            ksl = o.ksl == 1 ? pos : o.ksl == 2 ? pos / 2 : pos * 2;
    }
    o.baseAtt = o.tl * 4 + ksl;
}

void Chip::updateRates(Operator& o, const Channel& c)
{
    int keyScale = c.block * 2 + ((c.fnum >> (nts ? 8 : 9)) & 1);
    if (!o.ksr)
        keyScale >>= 2;
    auto effective = [&](int r) { return r == 0 ? 0 : std::min(63, r * 4 + keyScale); };
    auto msAt = [](double base, int r) { return base * 4 / (4 + (r & 3)) / std::ldexp(1.0, (r >> 2) - 1); };
    auto samples = [&](double ms) { return ms * rate / 1000; };

    int a = effective(o.ar);
    if (a == 0) {
        o.attackMul = 1;
    } else if (a >= 60) {
        o.attackMul = 0;  // instant
    } else {
        double n = std::max(1.0, samples(msAt(kAttackMs, a)));
        o.attackMul = static_cast<float>(std::exp(-std::log((kSilent + kAttackBias) / kAttackBias) / n));
    }
    auto decay = [&](int r) -> float {
        r = effective(r);
        if (r == 0)
            return 0;
        return static_cast<float>((kSilent + 1) / std::max(1.0, samples(msAt(kDecayMs, std::min(r, 60)))));
    };
    o.decayAdd = decay(o.dr);
    o.releaseAdd = decay(o.rr);
    o.sustain = o.sl == 15 ? kSilent : o.sl * 16.0f;
}

void Chip::updateChannel(int n)
{
    Channel& c = ch[n];
    for (auto& o : c.op) {
        updateStep(o, c);
        updateLevel(o, c);
        updateRates(o, c);
    }
}

void Chip::setKey(Operator& o, bool on)
{
    if (on == o.keyed)
        return;
    o.keyed = on;
    if (on) {
        o.phase = 0;
        o.eg = EgPhase::Attack;
    } else if (o.eg != EgPhase::Off) {
        o.eg = EgPhase::Release;
    }
}

void Chip::updateKeys(int n)
{
    Channel& c = ch[n];
    bool mod = c.key, car = c.key;
    if (rhythm) {
        // Bass drum: both operators of channel 6; hi-hat and snare: channel 7;
        // tom-tom and cymbal: channel 8.
        if (n == 6)
            mod = car = c.key || (rhythmKeys & 0x10);
        if (n == 7) {
            mod = c.key || (rhythmKeys & 0x01);
            car = c.key || (rhythmKeys & 0x08);
        }
        if (n == 8) {
            mod = c.key || (rhythmKeys & 0x04);
            car = c.key || (rhythmKeys & 0x02);
        }
    }
    setKey(c.op[0], mod);
    setKey(c.op[1], car);
}

void Chip::writeOperator(int r, int v)
{
    int slot = SlotOfOffset(r & 0x1F);
    if (slot < 0)
        return;
    Channel& c = ch[slot / 2];
    Operator& o = c.op[slot % 2];
    switch (r & 0xE0) {
    case 0x20:
        o.am = (v >> 7) & 1;
        o.vib = (v >> 6) & 1;
        o.egt = (v >> 5) & 1;
        o.ksr = (v >> 4) & 1;
        o.mult = v & 15;
        updateStep(o, c);
        updateRates(o, c);
        break;
    case 0x40:
        o.ksl = (v >> 6) & 3;
        o.tl = v & 63;
        updateLevel(o, c);
        break;
    case 0x60:
        o.ar = (v >> 4) & 15;
        o.dr = v & 15;
        updateRates(o, c);
        break;
    case 0x80:
        o.sl = (v >> 4) & 15;
        o.rr = v & 15;
        updateRates(o, c);
        break;
    case 0xE0:
        o.wave = v & 3;
        break;
    }
}

void Chip::write(int r, int v)
{
    r &= 0xFF;
    v &= 0xFF;
    regs[r] = static_cast<uint8_t>(v);
    if (r == 0x01) {
        waveSelect = v & 0x20;
    } else if (r == 0x08) {
        nts = v & 0x40;
        for (int n = 0; n < 9; ++n)
            updateChannel(n);
    } else if (r >= 0x20 && r < 0xA0) {
        writeOperator(r, v);
    } else if (r >= 0xE0 && r < 0xF6) {
        writeOperator(r, v);
    } else if ((r >= 0xA0 && r <= 0xA8) || (r >= 0xB0 && r <= 0xB8)) {
        int n = r & 0x0F;
        Channel& c = ch[n];
        if (r < 0xB0) {
            c.fnum = static_cast<uint16_t>((c.fnum & 0x300) | v);
        } else {
            c.fnum = static_cast<uint16_t>((c.fnum & 0xFF) | ((v & 3) << 8));
            c.block = (v >> 2) & 7;
            c.key = v & 0x20;
        }
        updateChannel(n);
        updateKeys(n);
    } else if (r == 0xBD) {
        tremDepth = (v & 0x80) ? 26 : 5;  // 4.8 dB or 1 dB
        vibDeep = v & 0x40;
        rhythm = v & 0x20;
        rhythmKeys = rhythm ? (v & 0x1F) : 0;
        for (int n = 6; n < 9; ++n)
            updateKeys(n);
    } else if (r >= 0xC0 && r <= 0xC8) {
        Channel& c = ch[r & 0x0F];
        c.fb = (v >> 1) & 7;
        c.additive = v & 1;
    }
}

inline void Chip::stepEnvelope(Operator& o)
{
    switch (o.eg) {
    case EgPhase::Off:
        return;
    case EgPhase::Attack:
        o.att = (o.att + kAttackBias) * o.attackMul - kAttackBias;
        if (o.att <= 0) {
            o.att = 0;
            o.eg = EgPhase::Decay;
        }
        return;
    case EgPhase::Decay:
        o.att += o.decayAdd;
        if (o.att >= o.sustain) {
            o.att = o.sustain;
            // Without the sustain bit the note goes on fading at the release rate.
            o.eg = o.egt ? EgPhase::Sustain : EgPhase::Release;
        }
        return;
    case EgPhase::Sustain:
        if (!o.egt)
            o.eg = EgPhase::Release;
        return;
    case EgPhase::Release:
        o.att += o.releaseAdd;
        if (o.att >= kSilent) {
            o.att = kSilent;
            o.eg = EgPhase::Off;
        }
        return;
    }
}

inline int Chip::level(const Operator& o) const
{
    int total = static_cast<int>(o.att) + o.baseAtt + (o.am ? tremolo : 0);
    return total >= kGainLen ? 0 : T().gain[total];
}

inline int Chip::opOut(Operator& o, int phaseOffset)
{
    if (o.eg == EgPhase::Off)
        return 0;
    int idx = (static_cast<int>(o.phase >> 22) + phaseOffset) & (kWaveLen - 1);
    return T().wave[waveSelect ? o.wave : 0][idx] * level(o) / 4096;
}

int16_t Chip::sample()
{
    // Low-frequency oscillators: triangles.
    tremPhase += tremStep;
    vibPhase += vibStep;
    {
        uint32_t p = tremPhase >> 16;
        int tri = p < 32768 ? static_cast<int>(p) : static_cast<int>(65535 - p);
        tremolo = tri * tremDepth >> 15;
        int32_t v = static_cast<int32_t>(vibPhase >> 16) - 32768;  // -32768..32767
        int32_t vtri = v < -16384 ? -32768 - v : v > 16383 ? 32767 - v : v;  // -16384..16384
        // 7 or 14 cents: a step change of 0.405 % or 0.812 %.
        vibrato = vtri * (vibDeep ? 532 : 265) >> 14;
    }
    noise = (noise >> 1) | ((((noise >> 0) ^ (noise >> 14)) & 1) << 22);
    int noiseBit = noise & 1;

    int mix = 0;
    int melodic = rhythm ? 6 : 9;
    for (int n = 0; n < 9; ++n) {
        Channel& c = ch[n];
        for (auto& o : c.op) {
            stepEnvelope(o);
            uint32_t step = o.step;
            if (o.vib)
                step += static_cast<uint32_t>(static_cast<int64_t>(step) * vibrato >> 16);
            o.phase += step;
        }
        if (n >= melodic)
            continue;
        Operator& m = c.op[0];
        Operator& k = c.op[1];
        // Feedback of the last two outputs' mean, beta = pi/16 at FB 1 up to
        // 4 pi at FB 7, where a full mean swings the phase by two cycles: FB 4
        // and below stay periodic, from FB 5 on the tone grows noisy. A full
        // modulator swings the carrier by two cycles.
        int fb = c.fb ? (m.out1 + m.out2) >> (9 - c.fb) : 0;
        int mo = opOut(m, fb);
        m.out2 = m.out1;
        m.out1 = mo;
        mix += c.additive ? mo + opOut(k, 0) : opOut(k, mo / 2);
    }
    if (rhythm) {
        // Bass drum: channel 6 as FM (with the connection bit set only the carrier sounds).
        Channel& bd = ch[6];
        Operator& m = bd.op[0];
        int fb = bd.fb ? (m.out1 + m.out2) >> (9 - bd.fb) : 0;
        int mo = opOut(m, fb);
        m.out2 = m.out1;
        m.out1 = mo;
        int drum = opOut(bd.op[1], bd.additive ? 0 : mo / 2);

        // The other four sound from phase bits of the hi-hat and cymbal
        // operators and the noise register, not from their sine.
        Operator& hh = ch[7].op[0];
        Operator& sd = ch[7].op[1];
        Operator& tt = ch[8].op[0];
        Operator& cy = ch[8].op[1];
        uint32_t ph = hh.phase >> 22, pc = cy.phase >> 22;
        int metal = ((ph >> 8) ^ (pc >> 8) ^ (ph >> 5)) & 1;
        auto pulse = [&](const Operator& o, int high) {
            if (o.eg == EgPhase::Off)
                return 0;
            return (high ? 4096 : -4096) * level(o) / 4096;
        };
        drum += pulse(hh, metal ^ noiseBit);
        drum += pulse(sd, ((ph >> 9) ^ noiseBit) & 1);
        drum += opOut(tt, 0);
        drum += pulse(cy, metal);
        mix += drum * 2;
    }
    return static_cast<int16_t>(std::clamp(mix * 2, -32768, 32767));
}

void Chip::render(int16_t* out, int frames)
{
    for (int i = 0; i < frames; ++i) {
        int16_t s = sample();
        out[2 * i] = s;
        out[2 * i + 1] = s;
    }
}

} // namespace fmopl

namespace {
std::unique_ptr<fmopl::Chip> chip0;
} // namespace

int YM3812Init(int num, int clock, int rate)
{
    if (num != 1 || clock <= 0 || rate <= 0)
        return -1;
    chip0 = std::make_unique<fmopl::Chip>(clock, rate);
    return 0;
}

void YM3812Shutdown() { chip0.reset(); }

void YM3812Write(int which, int reg, int value)
{
    if (which == 0 && chip0)
        chip0->write(reg, value);
}

void YM3812UpdateOne(int which, int16_t* buffer, int frames)
{
    if (which == 0 && chip0) {
        chip0->render(buffer, frames);
    } else {
        std::fill(buffer, buffer + 2 * std::max(frames, 0), int16_t{0});
    }
}
