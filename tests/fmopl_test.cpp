// The FM synthesiser judged by measurement of what it renders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "engine/fmopl.h"

namespace {

constexpr int kRate = 44100;
constexpr double kClock = 3579545;

// A chip with channel `n` set to a plain carrier: the modulator never
// attacks (AR 0), so it stays silent, and the connection is additive.
struct Tone {
    fmopl::Chip chip{kClock, kRate};
    int n = 0;

    explicit Tone(int channel = 0, int car20 = 0x24, int car40 = 0x00, int car60 = 0xF0, int car80 = 0x0F)
        : n(channel)
    {
        chip.write(0x01, 0x20);
        static const int offs[9] = {0, 1, 2, 8, 9, 10, 16, 17, 18};
        int m = offs[n], c = offs[n] + 3;
        chip.write(0x20 + m, 0x01);
        chip.write(0x40 + m, 0x3F);
        chip.write(0x60 + m, 0x00);
        chip.write(0x80 + m, 0x0F);
        chip.write(0x20 + c, car20);
        chip.write(0x40 + c, car40);
        chip.write(0x60 + c, car60);
        chip.write(0x80 + c, car80);
        chip.write(0xC0 + n, 0x01);
    }
    void keyOn(int fnum, int block)
    {
        chip.write(0xA0 + n, fnum & 0xFF);
        chip.write(0xB0 + n, 0x20 | (block << 2) | (fnum >> 8));
    }
    void keyOff() { chip.write(0xB0 + n, chip.reg(0xB0 + n) & ~0x20); }
    std::vector<int> render(int count)
    {
        std::vector<int> s(count);
        for (auto& v : s)
            v = chip.sample();
        return s;
    }
};

// Frequency from the upward zero crossings, interpolated between samples.
double MeasurePitch(const std::vector<int>& s)
{
    double first = -1, last = -1;
    int crossings = 0;
    for (size_t i = 1; i < s.size(); ++i) {
        if (s[i - 1] < 0 && s[i] >= 0) {
            double t = (i - 1) + static_cast<double>(-s[i - 1]) / (s[i] - s[i - 1]);
            if (first < 0)
                first = t;
            last = t;
            ++crossings;
        }
    }
    return crossings > 1 ? (crossings - 1) * kRate / (last - first) : 0;
}

// Peak of |s| over the `window` samples ending at each sample.
std::vector<int> Envelope(const std::vector<int>& s, int window)
{
    std::vector<int> e(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        int peak = 0;
        for (size_t j = i + 1 > static_cast<size_t>(window) ? i + 1 - window : 0; j <= i; ++j)
            peak = std::max(peak, std::abs(s[j]));
        e[i] = peak;
    }
    return e;
}

double Db(double ratio) { return 20 * std::log10(ratio); }

// The chip's rate tables: ms for the full 96 dB at effective rate r.
double TableMs(double base, int r) { return base * 4 / (4 + (r & 3)) / std::ldexp(1.0, (r >> 2) - 1); }

TEST(Fmopl, PitchFollowsFnumAndBlock)
{
    struct Case {
        int fnum, block, mult;
    } cases[] = {
        {0x241, 4, 1}, {0x157, 2, 1}, {0x2AE, 6, 1}, {0x3FF, 1, 1}, {0x100, 5, 2}, {0x200, 3, 0}, {0x181, 4, 10},
    };
    for (const auto& c : cases) {
        Tone tone(3, 0x20 | c.mult);
        tone.keyOn(c.fnum, c.block);
        double expected = c.fnum * (kClock / 72) / std::ldexp(1.0, 20 - c.block);
        expected *= c.mult == 0 ? 0.5 : c.mult == 10 ? 10 : c.mult;
        double measured = MeasurePitch(tone.render(kRate));
        EXPECT_NEAR(measured, expected, expected * 0.005) << "fnum " << c.fnum << " block " << c.block;
    }
}

TEST(Fmopl, SilenceRendersZeros)
{
    // A fresh chip, a chip set up but not keyed, and a note after its release.
    fmopl::Chip fresh(kClock, kRate);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(fresh.sample(), 0);

    Tone idle;
    for (int v : idle.render(1000))
        ASSERT_EQ(v, 0);

    Tone released(0, 0x24, 0x00, 0xF0, 0x0A);
    released.keyOn(0x241, 4);
    released.render(2000);
    released.keyOff();
    released.render(kRate / 2);  // release rate 10: about 40 ms
    for (int v : released.render(1000))
        ASSERT_EQ(v, 0);
}

TEST(Fmopl, LevelFollowsTotalLevel)
{
    // 0.75 dB a step: 16 steps are 12 dB, 32 are 24 dB.
    Tone full;
    full.keyOn(0x200, 4);
    std::vector<int> ref = full.render(4000);
    int refPeak = *std::max_element(ref.begin() + 2000, ref.end());
    for (int tl : {8, 16, 32}) {
        Tone quiet(0, 0x24, tl);
        quiet.keyOn(0x200, 4);
        std::vector<int> s = quiet.render(4000);
        int peak = *std::max_element(s.begin() + 2000, s.end());
        EXPECT_NEAR(Db(static_cast<double>(peak) / refPeak), -0.75 * tl, 0.3) << "TL " << tl;
    }
}

TEST(Fmopl, KeyScaleLevelAttenuatesEachOctave)
{
    // The same F-number an octave up: 0, 3, 1.5 or 6 dB quieter by the KSL bits.
    auto peak = [](int ksl, int block) {
        Tone tone(0, 0x24, ksl << 6);
        tone.keyOn(0x300, block);
        std::vector<int> s = tone.render(4000);
        return *std::max_element(s.begin() + 2000, s.end());
    };
    const double perOctave[4] = {0, 3, 1.5, 6};
    for (int ksl = 0; ksl < 4; ++ksl)
        EXPECT_NEAR(Db(static_cast<double>(peak(ksl, 6)) / peak(ksl, 5)), -perOctave[ksl], 0.4) << "KSL " << ksl;
}

TEST(Fmopl, AttackTimesFollowTheRateTable)
{
    // Block 4 with F-number bit 9 set: the key-scale offset is 2 without KSR.
    for (int ar : {3, 4, 7, 9}) {
        Tone tone(0, 0x24, 0x00, ar << 4, 0x0F);
        tone.keyOn(0x200, 4);
        std::vector<int> s = tone.render(kRate * 2);
        std::vector<int> env = Envelope(s, 30);
        int full = *std::max_element(env.begin(), env.end());
        // Attenuation below 0.25 dB: the curve's last steps are short.
        auto reached = std::find_if(env.begin(), env.end(), [&](int v) { return v >= full * 0.97; });
        double ms = (reached - env.begin()) * 1000.0 / kRate;
        double expected = TableMs(2826.24, ar * 4 + 2);
        EXPECT_NEAR(ms, expected, expected * 0.1 + 0.7) << "AR " << ar;
    }
}

TEST(Fmopl, DecayAndReleaseTimesFollowTheRateTable)
{
    // Key scaling: block 4 with F-number bit 9 adds 2 to the rate without
    // KSR and 9 with it.
    struct Case {
        bool release;
        int rate;
        bool ksr;
    } cases[] = {{false, 4, false}, {false, 8, false}, {false, 11, false}, {true, 5, false}, {true, 9, false},
                 {false, 4, true}, {true, 6, true}};
    for (const auto& c : cases) {
        // Instant attack; sustain level 15 so decay runs the whole range.
        int r60 = c.release ? 0xF0 : 0xF0 | c.rate;
        int r80 = c.release ? 0x00 | c.rate : 0xF0;
        Tone tone(0, c.ksr ? 0x34 : 0x24, 0x00, r60, r80);
        tone.keyOn(0x200, 4);
        int start = 200;
        std::vector<int> s = tone.render(start);
        if (c.release)
            tone.keyOff();
        std::vector<int> rest = tone.render(kRate * 3);
        std::vector<int> env = Envelope(rest, 30);
        std::vector<int> head = Envelope(s, 30);
        int full = *std::max_element(head.begin(), head.end());
        // Attenuation is linear in dB: 48 dB is half the table's time.
        double target = full / std::pow(10.0, 48.0 / 20);
        auto reached = std::find_if(env.begin() + 30, env.end(), [&](int v) { return v <= target; });
        double ms = (reached - env.begin()) * 1000.0 / kRate + (c.release ? 0 : start * 1000.0 / kRate);
        double expected = TableMs(39280.64, c.rate * 4 + (c.ksr ? 9 : 2)) / 2;
        EXPECT_NEAR(ms, expected, expected * 0.1) << (c.release ? "RR " : "DR ") << c.rate << (c.ksr ? " KSR" : "");
    }
}

TEST(Fmopl, NoClicksAtKeyOnAndKeyOff)
{
    // Moderate attack and release: no sample step larger than the steady tone's own.
    Tone tone(0, 0x24, 0x00, 0xB0, 0x07);
    std::vector<int> s = tone.render(500);
    tone.keyOn(0x241, 4);
    std::vector<int> on = tone.render(kRate / 4);
    tone.keyOff();
    std::vector<int> off = tone.render(kRate / 2);
    s.insert(s.end(), on.begin(), on.end());
    s.insert(s.end(), off.begin(), off.end());

    auto maxStep = [](const std::vector<int>& v, size_t from, size_t to) {
        int m = 0;
        for (size_t i = from + 1; i < to; ++i)
            m = std::max(m, std::abs(v[i] - v[i - 1]));
        return m;
    };
    size_t steadyFrom = 500 + kRate / 8, keyOff = 500 + on.size();
    int steady = maxStep(s, steadyFrom, keyOff);
    ASSERT_GT(steady, 0);
    EXPECT_LE(maxStep(s, 490, 500 + 400), steady * 1.05);
    EXPECT_LE(maxStep(s, keyOff - 10, keyOff + 400), steady * 1.05);
    EXPECT_EQ(s[499], 0);
    EXPECT_LT(std::abs(s[500]), steady);
}

TEST(Fmopl, WaveformsNeedWaveSelect)
{
    struct Case {
        int wse, wave;
        bool negative;     // any sample below zero
        double zeroShare;  // share of the cycle at zero
    } cases[] = {
        {0, 3, true, 0.0},   // wave select off: always the sine
        {1, 0, true, 0.0},   // sine
        {1, 1, false, 0.5},  // half sine
        {1, 2, false, 0.0},  // absolute sine
        {1, 3, false, 0.5},  // quarter pulses
    };
    for (const auto& c : cases) {
        Tone tone;
        tone.chip.write(0x01, c.wse ? 0x20 : 0);
        tone.chip.write(0xE3, c.wave);
        tone.keyOn(0x200, 4);
        std::vector<int> s = tone.render(kRate / 2);
        s.erase(s.begin(), s.begin() + kRate / 4);
        bool negative = std::any_of(s.begin(), s.end(), [](int v) { return v < 0; });
        double zeros = std::count(s.begin(), s.end(), 0) / static_cast<double>(s.size());
        EXPECT_EQ(negative, c.negative) << "WSE " << c.wse << " wave " << c.wave;
        EXPECT_NEAR(zeros, c.zeroShare, 0.03) << "WSE " << c.wse << " wave " << c.wave;
    }
}

TEST(Fmopl, TremoloDepth)
{
    for (int deep : {0, 1}) {
        Tone tone(0, 0xA4);  // AM bit
        tone.chip.write(0xBD, deep ? 0x80 : 0x00);
        tone.keyOn(0x200, 4);
        std::vector<int> env = Envelope(tone.render(kRate), 30);
        auto [lo, hi] = std::minmax_element(env.begin() + 30, env.end());
        EXPECT_NEAR(Db(static_cast<double>(*hi) / *lo), deep ? 4.8 : 1.0, deep ? 0.5 : 0.3) << "deep " << deep;
    }
}

TEST(Fmopl, VibratoDepth)
{
    // The pitch swings by 7 or 14 cents either way, about six times a second.
    for (int deep : {0, 1}) {
        Tone tone(0, 0x64);  // VIB bit
        tone.chip.write(0xBD, deep ? 0x40 : 0x00);
        tone.keyOn(0x200, 4);
        std::vector<int> s = tone.render(kRate);
        double lo = 1e9, hi = 0;
        for (size_t at = 0; at + 441 <= s.size(); at += 441) {
            double f = MeasurePitch(std::vector<int>(s.begin() + at, s.begin() + at + 441));
            lo = std::min(lo, f);
            hi = std::max(hi, f);
        }
        double cents = 1200 * std::log2(hi / lo);
        EXPECT_NEAR(cents, deep ? 28 : 14, deep ? 6 : 5) << "deep " << deep;
    }
}

TEST(Fmopl, FeedbackAndModulationAddHarmonics)
{
    // A loud modulator (FM) or feedback (heard through the additive
    // connection) changes the waveform but not its period.
    struct Config {
        int fb, modTl, additive;
    };
    auto render = [](Config c) {
        Tone tone(0, 0x21);
        tone.chip.write(0x20, 0x21);  // the modulator at the carrier's multiple, held
        tone.chip.write(0x60, 0xF0);
        tone.chip.write(0x40, c.modTl);
        tone.chip.write(0xC0, c.fb << 1 | c.additive);
        tone.keyOn(0x200, 4);
        std::vector<int> s = tone.render(kRate / 4);
        return std::vector<int>(s.begin() + 2000, s.end());
    };
    struct Case {
        Config plain, rich;
    } cases[] = {{{0, 0x3F, 0}, {0, 0x10, 0}}, {{0, 0x00, 1}, {4, 0x00, 1}}, {{0, 0x00, 1}, {3, 0x00, 1}}};

    double period = kRate / (0x200 * (kClock / 72) / 65536);
    int p = 0;  // the whole number of periods closest to a whole number of samples
    for (int k = 1, best = 1; k < 64; ++k) {
        double frac = std::abs(period * k - std::round(period * k));
        if (k == 1 || frac < std::abs(period * best - std::round(period * best))) {
            best = k;
            p = static_cast<int>(std::lround(period * k));
        }
    }
    for (const auto& c : cases) {
        std::vector<int> plain = render(c.plain), rich = render(c.rich);
        long diff = 0, repeat = 0;
        for (size_t i = 0; i < plain.size(); ++i)
            diff += std::abs(rich[i] - plain[i]);
        for (size_t i = 0; i + p < rich.size(); ++i)
            repeat += std::abs(rich[i + p] - rich[i]);
        EXPECT_GT(diff / static_cast<long>(plain.size()), 500) << "fb " << c.rich.fb;
        EXPECT_LT(repeat / static_cast<long>(rich.size() - p), 100) << "fb " << c.rich.fb;
    }
}

// Amplitude of frequency f in s, through a Hann window (1 for a full-scale sine).
double Amplitude(const std::vector<double>& s, double f)
{
    const double n = static_cast<double>(s.size());
    double re = 0, im = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / (n - 1));
        double a = 2 * std::numbers::pi * f * i / kRate;
        re += w * s[i] * std::cos(a);
        im += w * s[i] * std::sin(a);
    }
    return std::hypot(re, im) * 4 / n;
}

TEST(Fmopl, FeedbackDepthShowsInTheSidebands)
{
    // The modulator heard alone (additive connection, the carrier never
    // attacks) is a sine whose phase moves by beta times the mean of its last
    // two outputs; the chip's factors are beta = pi/16 at FB 1, doubling each
    // step to 4 pi at FB 7. The same recurrence in double precision gives
    // the harmonics to expect.
    const int fnum = 0x200, block = 4;
    const double f0 = fnum * (kClock / 72) / std::ldexp(1.0, 20 - block);
    const int skip = 4000, count = kRate / 2;
    auto chipTone = [&](int fb) {
        fmopl::Chip chip{kClock, kRate};
        chip.write(0x01, 0x20);
        const int regs[][2] = {{0x20, 0x21}, {0x40, 0x00}, {0x60, 0xF0}, {0x80, 0x0F},  // modulator
                               {0x23, 0x21}, {0x43, 0x3F}, {0x63, 0x00}, {0x83, 0x0F},  // silent carrier
                               {0xC0, fb << 1 | 1}, {0xA0, fnum & 0xFF}, {0xB0, 0x20 | block << 2 | fnum >> 8}};
        for (const auto& r : regs)
            chip.write(r[0], r[1]);
        std::vector<double> s(skip + count);
        for (double& v : s)
            v = chip.sample();
        return std::vector<double>(s.begin() + skip, s.end());
    };
    auto referenceTone = [&](int fb) {
        const double beta = std::numbers::pi / 16 * std::ldexp(1.0, fb - 1);
        std::vector<double> s(skip + count);
        double y1 = 0, y2 = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            s[i] = std::sin(2 * std::numbers::pi * f0 * i / kRate + beta * (y1 + y2) / 2);
            y2 = y1;
            y1 = s[i];
        }
        return std::vector<double>(s.begin() + skip, s.end());
    };
    // The share of the tone's power that lies on its first 40 harmonics.
    auto harmonicShare = [&](const std::vector<double>& s) {
        double total = 0, harmonic = 0;
        for (double v : s)
            total += v * v / s.size();
        for (int h = 1; h <= 40; ++h)
            harmonic += std::pow(Amplitude(s, h * f0), 2) / 2;
        return harmonic / total;
    };

    // FB 1 and 4: the second and third harmonics against the first
    // (about -20 and -37 dB at FB 1, -7 and -11.5 dB at FB 4).
    for (int fb : {1, 4}) {
        const std::vector<double> chip = chipTone(fb), ref = referenceTone(fb);
        const double chip1 = Amplitude(chip, f0), ref1 = Amplitude(ref, f0);
        for (int h : {2, 3})
            EXPECT_NEAR(Db(Amplitude(chip, h * f0) / chip1), Db(Amplitude(ref, h * f0) / ref1), 1.0)
                << "fb " << fb << " harmonic " << h;
    }
    // FB 7 swings the phase by two cycles: the tone turns to noise, little of
    // its power left on the harmonics.
    EXPECT_LT(harmonicShare(chipTone(7)), 0.2);
    EXPECT_LT(harmonicShare(referenceTone(7)), 0.2);
    EXPECT_GT(harmonicShare(chipTone(3)), 0.95);
}

TEST(Fmopl, RhythmVoicesSoundOnlyInRhythmMode)
{
    // Each rhythm bit keys its own operator; without the rhythm bit the
    // percussion bits do nothing.
    struct Voice {
        int bit, op;  // operator register offset
    } voices[] = {{0x10, 0x13}, {0x08, 0x14}, {0x04, 0x12}, {0x02, 0x15}, {0x01, 0x11}};
    for (const auto& v : voices) {
        for (int rhythm : {0, 1}) {
            fmopl::Chip chip(kClock, kRate);
            for (int op : {0x10, 0x11, 0x12, 0x13, 0x14, 0x15}) {
                chip.write(0x20 + op, 0x21);
                chip.write(0x40 + op, op == v.op ? 0x00 : 0x3F);
                chip.write(0x60 + op, op == v.op ? 0xF0 : 0x00);
                chip.write(0x80 + op, 0x0F);
            }
            for (int c = 6; c < 9; ++c) {
                chip.write(0xA0 + c, 0x40);
                chip.write(0xB0 + c, 0x09);
                chip.write(0xC0 + c, 0x01);
            }
            chip.write(0xBD, (rhythm ? 0x20 : 0) | v.bit);
            int peak = 0;
            for (int i = 0; i < 4000; ++i)
                peak = std::max(peak, std::abs(static_cast<int>(chip.sample())));
            if (rhythm)
                EXPECT_GT(peak, 2000) << "bit " << v.bit;
            else
                EXPECT_EQ(peak, 0) << "bit " << v.bit;
        }
    }
}

TEST(Fmopl, PlatformInterfaceFillsStereoFrames)
{
    ASSERT_EQ(YM3812Init(1, 3579545, kRate), 0);
    YM3812Write(0, 0x01, 0x20);
    YM3812Write(0, 0x23, 0x01);
    YM3812Write(0, 0x63, 0xF0);
    YM3812Write(0, 0x83, 0x0F);
    YM3812Write(0, 0xC0, 0x01);
    YM3812Write(0, 0xA0, 0x41);
    YM3812Write(0, 0xB0, 0x32);
    std::vector<int16_t> buf(2 * 512, 12345);
    YM3812UpdateOne(0, buf.data(), 512);
    bool sound = false;
    for (int i = 0; i < 512; ++i) {
        ASSERT_EQ(buf[2 * i], buf[2 * i + 1]);
        sound |= buf[2 * i] != 0;
    }
    EXPECT_TRUE(sound);
    YM3812Shutdown();
}

} // namespace
