// Writes the audio file of the sample data set: the audio header and the
// chunks (PC-speaker effects, AdLib effects, empty digitised slots, songs).
// Effects and songs are composed here, as FM register data.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/audiosnd.h"
#include "engine/qe_ca_audio.h"
#include "tools/databuild.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kSongs = 24;        // 243 + 23 is the title song
constexpr int kTitleSong = 23;
constexpr double kChipRate = 3579545.0 / 72;

void Put16(Bytes& b, unsigned v)
{
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
void Put32(Bytes& b, uint32_t v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// A small deterministic generator, so every build writes the same data.
struct Rng {
    uint32_t s;
    uint32_t next()
    {
        s = s * 1664525u + 1013904223u;
        return s >> 8;
    }
    int range(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }
};

// F-number and block of a MIDI note, the F-number kept in 0x158..0x2B7 where
// the chip's pitch steps are finest.
void NoteToFnum(int midi, int& fnum, int& block)
{
    double hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    for (block = 0; block < 7; ++block) {
        fnum = static_cast<int>(std::lround(hz * std::ldexp(1.0, 20 - block) / kChipRate));
        if (fnum < 1024 && fnum <= 0x2B7)
            return;
    }
    fnum = std::min(1023, static_cast<int>(std::lround(hz * std::ldexp(1.0, 13) / kChipRate)));
}

// ---------------------------------------------------------------- effects

// Channel 0's two operators, in the record's order.
struct Patch {
    uint8_t mChar, cChar, mScale, cScale, mAttack, cAttack, mSus, cSus, mWave, cWave;
};

enum class Shape { Blip, Rise, Fall, Chime, Noise, Thud, Tone };

struct EffectDef {
    soundnames sound;
    Shape shape;
    int priority;
    int length;   // steps of 1/140 s
    int pitch;    // MIDI note the shape starts from
};

const Patch kBell = {0x07, 0x01, 0x10, 0x00, 0xF3, 0xF4, 0x35, 0x46, 0x00, 0x00};
const Patch kSquare = {0x01, 0x01, 0x12, 0x02, 0xF1, 0xF2, 0x11, 0x12, 0x02, 0x00};
const Patch kNoisy = {0x0F, 0x01, 0x00, 0x00, 0xF6, 0xF5, 0x36, 0x56, 0x00, 0x00};
const Patch kLow = {0x00, 0x00, 0x06, 0x00, 0xF6, 0xF4, 0x24, 0x46, 0x00, 0x00};

// Every effect that has an AdLib chunk (0..80), by what it sounds like.
const EffectDef kEffects[] = {
    {HITWALLSND, Shape::Thud, 5, 6, 36},        {MISSILEHITSND, Shape::Noise, 35, 18, 40},
    {SELECTITEMSND, Shape::Blip, 10, 5, 76},    {GHOSTSIGHTSND, Shape::Fall, 40, 30, 79},
    {MOVEGUN2SND, Shape::Blip, 10, 4, 64},      {MOVEGUN1SND, Shape::Blip, 10, 4, 60},
    {NOWAYSND, Shape::Tone, 15, 14, 43},        {NAZIHITPLAYERSND, Shape::Thud, 30, 10, 40},
    {MISSILEFIRESND, Shape::Noise, 30, 20, 48}, {PLAYERDEATHSND, Shape::Fall, 100, 60, 67},
    {DOGDEATHSND, Shape::Fall, 50, 28, 72},     {ATKGATLINGSND, Shape::Noise, 25, 8, 52},
    {GETKEYSND, Shape::Chime, 45, 24, 72},      {NOITEMSND, Shape::Tone, 10, 8, 48},
    {WALK1SND, Shape::Thud, 2, 4, 31},          {WALK2SND, Shape::Thud, 2, 4, 33},
    {TAKEDAMAGESND, Shape::Fall, 30, 16, 55},   {GAMEOVERSND, Shape::Fall, 100, 90, 60},
    {OPENDOORSND, Shape::Rise, 20, 30, 36},     {CLOSEDOORSND, Shape::Fall, 20, 30, 45},
    {DONOTHINGSND, Shape::Blip, 5, 4, 55},      {HALTSND, Shape::Rise, 40, 16, 60},
    {DEATHSCREAM2SND, Shape::Fall, 50, 32, 70}, {ATKKNIFESND, Shape::Noise, 20, 8, 60},
    {ATKPISTOLSND, Shape::Noise, 25, 10, 50},   {DEATHSCREAM3SND, Shape::Fall, 50, 30, 68},
    {ATKMACHINEGUNSND, Shape::Noise, 25, 8, 54},{HITENEMYSND, Shape::Thud, 20, 8, 45},
    {SHOOTDOORSND, Shape::Thud, 20, 10, 38},    {DEATHSCREAM1SND, Shape::Fall, 50, 30, 72},
    {GETMACHINESND, Shape::Chime, 45, 28, 67},  {GETAMMOSND, Shape::Rise, 40, 12, 64},
    {SHOOTSND, Shape::Noise, 25, 10, 56},       {HEALTH1SND, Shape::Rise, 40, 16, 60},
    {HEALTH2SND, Shape::Rise, 40, 18, 64},      {BONUS1SND, Shape::Chime, 40, 18, 76},
    {BONUS2SND, Shape::Chime, 40, 18, 79},      {BONUS3SND, Shape::Chime, 40, 18, 81},
    {GETGATLINGSND, Shape::Chime, 45, 32, 64},  {ESCPRESSEDSND, Shape::Blip, 10, 5, 69},
    {LEVELDONESND, Shape::Chime, 90, 48, 72},   {DOGBARKSND, Shape::Noise, 40, 12, 58},
    {ENDBONUS1SND, Shape::Blip, 80, 6, 84},     {ENDBONUS2SND, Shape::Blip, 80, 6, 88},
    {BONUS1UPSND, Shape::Chime, 60, 40, 72},    {BONUS4SND, Shape::Chime, 40, 20, 84},
    {PUSHWALLSND, Shape::Thud, 30, 60, 30},     {NOBONUSSND, Shape::Tone, 80, 20, 45},
    {PERCENT100SND, Shape::Chime, 90, 40, 76},  {BOSSACTIVESND, Shape::Rise, 60, 40, 40},
    {DEATHSCREAM4SND, Shape::Fall, 50, 30, 66}, {SCHUTZADSND, Shape::Tone, 40, 20, 57},
    {AHHHGSND, Shape::Fall, 50, 26, 64},        {DEATHSCREAM5SND, Shape::Fall, 50, 30, 74},
    {DEATHSCREAM7SND, Shape::Fall, 50, 30, 62}, {DEATHSCREAM8SND, Shape::Fall, 50, 30, 76},
    {LEBENSND, Shape::Rise, 40, 20, 62},        {DEATHSCREAM6SND, Shape::Fall, 50, 30, 69},
    {NAZIFIRESND, Shape::Noise, 25, 10, 52},    {BOSSFIRESND, Shape::Noise, 30, 14, 46},
    {SSFIRESND, Shape::Noise, 25, 10, 50},      {SLURPIESND, Shape::Rise, 40, 24, 55},
    {GHOSTFADESND, Shape::Fall, 40, 40, 84},    {DEATHSCREAM9SND, Shape::Fall, 50, 30, 71},
    {GETAMMOBOXSND, Shape::Rise, 40, 16, 60},   {ANGELSIGHTSND, Shape::Rise, 60, 36, 52},
    {SPIONSND, Shape::Tone, 40, 20, 60},        {NEINSOVASSND, Shape::Fall, 40, 30, 60},
    {DOGATTACKSND, Shape::Noise, 30, 10, 62},   {ANGELFIRESND, Shape::Noise, 30, 16, 58},
    {TRANSSIGHTSND, Shape::Rise, 60, 30, 48},   {TRANSDEATHSND, Shape::Fall, 60, 50, 60},
    {OSTRELSIGHTSND, Shape::Rise, 60, 30, 50},  {OSTRELDEATHSND, Shape::Fall, 60, 50, 62},
    {UBERDEATHSND, Shape::Fall, 60, 50, 58},    {KNIGHTSIGHTSND, Shape::Rise, 60, 30, 46},
    {KNIGHTDEATHSND, Shape::Fall, 60, 50, 56},  {ANGELDEATHSND, Shape::Fall, 60, 60, 64},
    {KNIGHTMISSILESND, Shape::Noise, 30, 16, 44},{GETTARVOKSND, Shape::Chime, 60, 40, 69},
    {ANGELTIREDSND, Shape::Fall, 40, 30, 55},
};
static_assert(std::size(kEffects) == NUMSOUNDS, "one row per effect with chunks");

// Note bytes of one effect: F-number low bytes at a fixed block, 0 = key off.
Bytes EffectNotes(const EffectDef& e, int& block, Rng& rng)
{
    Bytes notes;
    int base;
    NoteToFnum(e.pitch, base, block);
    // The record's notes carry only the low eight F-number bits: shift the
    // block up until the start note fits them.
    while (base > 255 && block < 7) {
        base /= 2;
        ++block;
    }
    base = std::clamp(base, 40, 255);
    for (int i = 0; i < e.length; ++i) {
        double t = static_cast<double>(i) / std::max(1, e.length - 1);
        int f = base;
        switch (e.shape) {
        case Shape::Blip:
            f = i < e.length - 1 ? base : 0;
            break;
        case Shape::Rise:
            f = static_cast<int>(base * (1 + 0.9 * t));
            break;
        case Shape::Fall:
            f = static_cast<int>(base * (1 - 0.6 * t));
            break;
        case Shape::Chime: {
            static const double steps[] = {1.0, 1.2599, 1.4983, 2.0};  // a major arpeggio
            f = static_cast<int>(base / 2 * steps[(i / 4) % 4] * 1.0);
            if (i % 4 == 3)
                f = 0;  // key off between the notes, so each one strikes
            break;
        }
        case Shape::Noise:
            f = base / 2 + rng.range(base);
            break;
        case Shape::Thud:
            f = static_cast<int>(base * (1 - 0.4 * t));
            break;
        case Shape::Tone:
            f = (i / 6) % 2 ? base * 3 / 4 : base;
            break;
        }
        notes.push_back(static_cast<uint8_t>(std::clamp(f, 0, 255)));
    }
    notes.push_back(0);  // ends keyed off
    return notes;
}

const Patch& EffectPatch(Shape s)
{
    switch (s) {
    case Shape::Chime:
    case Shape::Blip:
        return kBell;
    case Shape::Noise:
        return kNoisy;
    case Shape::Thud:
        return kLow;
    default:
        return kSquare;
    }
}

Bytes AdLibChunk(const EffectDef& e, Rng& rng)
{
    int block = 0;
    Bytes notes = EffectNotes(e, block, rng);
    const Patch& p = EffectPatch(e.shape);
    Bytes b;
    Put32(b, static_cast<uint32_t>(notes.size()));
    Put16(b, e.priority);
    for (uint8_t v : {p.mChar, p.cChar, p.mScale, p.cScale, p.mAttack, p.cAttack, p.mSus, p.cSus, p.mWave, p.cWave})
        b.push_back(v);
    for (int i = 0; i < 6; ++i)
        b.push_back(0);  // nConn, voice, mode, unused
    b.push_back(static_cast<uint8_t>(block));
    b.insert(b.end(), notes.begin(), notes.end());
    return b;
}

// PC-speaker effects are never played, but their priorities are read.
Bytes PcChunk(const EffectDef& e)
{
    Bytes b;
    int n = std::max(1, e.length);
    Put32(b, static_cast<uint32_t>(n));
    Put16(b, e.priority);
    for (int i = 0; i < n; ++i)
        b.push_back(static_cast<uint8_t>(40 + (e.pitch + i) % 80));
    b.push_back(0);
    return b;
}

// ---------------------------------------------------------------- songs

// An FM voice for music: the operator registers 0x20, 0x40, 0x60, 0x80,
// 0xE0 (modulator, carrier) and 0xC0.
struct Voice {
    uint8_t m20, m40, m60, m80, mE0, c20, c40, c60, c80, cE0, c0;
};

const Voice kLead = {0x61, 0x1E, 0xA4, 0x24, 0x00, 0x61, 0x04, 0x84, 0x15, 0x00, 0x08};
const Voice kFlute = {0x61, 0x2A, 0x74, 0x13, 0x00, 0x62, 0x06, 0x76, 0x15, 0x00, 0x06};
const Voice kPad = {0x21, 0x26, 0x53, 0x14, 0x00, 0x61, 0x10, 0x54, 0x14, 0x00, 0x06};
const Voice kOrgan = {0x22, 0x1C, 0xF1, 0x06, 0x00, 0x21, 0x10, 0xF1, 0x07, 0x00, 0x01};
const Voice kBass = {0x21, 0x18, 0xF4, 0x36, 0x00, 0x21, 0x04, 0xF4, 0x28, 0x00, 0x08};
const Voice kPluck = {0x03, 0x24, 0xF5, 0x55, 0x00, 0x01, 0x0C, 0xF4, 0x46, 0x00, 0x06};
const Voice kBrass = {0x21, 0x16, 0x75, 0x16, 0x00, 0x21, 0x06, 0x85, 0x16, 0x00, 0x0A};

constexpr int kOpOffset[9] = {0x00, 0x01, 0x02, 0x08, 0x09, 0x0A, 0x10, 0x11, 0x12};

// Drum bits of register 0xBD (rhythm mode on).
constexpr int BD = 0x10, SD = 0x08, TT = 0x04, CY = 0x02, HH = 0x01;

// Songs are mastered with headroom: every operator that is heard is this
// many total-level steps (0.75 dB each) quieter, so the loudest song peaks
// near -15 dBFS and four digitised effects at once fit above it unclipped.
constexpr int kMusicHeadroom = 15;

// Register 0x40 (key scale and total level) made `steps` quieter.
int Quieter(int reg40, int steps)
{
    return (reg40 & 0xC0) | std::min(0x3F, (reg40 & 0x3F) + steps);
}

class Song {
public:
    void write(uint32_t t, int reg, int val) { events.push_back({t, order++, static_cast<uint8_t>(reg), static_cast<uint8_t>(val)}); }

    void voice(int ch, const Voice& v, int volume = 0)
    {
        int m = kOpOffset[ch], c = m + 3;
        const bool additive = v.c0 & 1;  // the modulator is heard too
        write(0, 0x20 + m, v.m20);
        write(0, 0x40 + m, additive ? Quieter(v.m40, kMusicHeadroom) : v.m40);
        write(0, 0x60 + m, v.m60);
        write(0, 0x80 + m, v.m80);
        write(0, 0xE0 + m, v.mE0);
        write(0, 0x20 + c, v.c20);
        write(0, 0x40 + c, Quieter(v.c40, volume + kMusicHeadroom));
        write(0, 0x60 + c, v.c60);
        write(0, 0x80 + c, v.c80);
        write(0, 0xE0 + c, v.cE0);
        write(0, 0xC0 + ch, v.c0);
    }

    // Rhythm mode on channels 6 to 8, with our own drum voices.
    void drumKit()
    {
        const uint8_t regs[][2] = {
            {0x30, 0x01}, {0x50, 0x0D}, {0x70, 0xF8}, {0x90, 0x46}, {0xF0, 0x00},  // bass drum modulator
            {0x33, 0x01}, {0x53, 0x0C}, {0x73, 0xF6}, {0x93, 0x47}, {0xF3, 0x00},  // bass drum carrier
            {0x31, 0x01}, {0x51, 0x14}, {0x71, 0xFA}, {0x91, 0x59}, {0xF1, 0x00},  // hi-hat
            {0x34, 0x01}, {0x54, 0x10}, {0x74, 0xF7}, {0x94, 0x58}, {0xF4, 0x00},  // snare
            {0x32, 0x02}, {0x52, 0x0E}, {0x72, 0xF6}, {0x92, 0x47}, {0xF2, 0x00},  // tom-tom
            {0x35, 0x01}, {0x55, 0x12}, {0x75, 0xF4}, {0x95, 0x55}, {0xF5, 0x00},  // cymbal
            {0xC6, 0x08}, {0xA6, 0x58}, {0xB6, 0x09},  // bass drum pitch
            {0xA7, 0x40}, {0xB7, 0x15},                // hi-hat and snare pitch
            {0xA8, 0x80}, {0xB8, 0x0D},                // tom-tom and cymbal pitch
        };
        // Every drum operator is heard but the bass drum's modulator.
        for (const auto& r : regs)
            write(0, r[0], r[0] >= 0x51 && r[0] <= 0x55 ? Quieter(r[1], kMusicHeadroom) : r[1]);
        write(0, 0xBD, 0x20);
    }

    void note(int ch, uint32_t t, uint32_t dur, int midi)
    {
        int fnum, block;
        NoteToFnum(midi, fnum, block);
        int b = (block << 2) | (fnum >> 8);
        write(t, 0xA0 + ch, fnum & 0xFF);
        write(t, 0xB0 + ch, 0x20 | b);
        // Key off a little before the next note so it strikes anew.
        uint32_t off = dur > 12 ? dur - 6 : std::max<uint32_t>(1, dur - 1);
        write(t + off, 0xB0 + ch, b);
    }

    void drums(uint32_t t, int mask)
    {
        write(t, 0xBD, 0x20 | mask);
        write(t + 10, 0xBD, 0x20);
    }

    // Type-1 form: the length word, then register, value and delay entries.
    // The player loops one tick after the last entry, whatever its delay, so
    // a silent write on the song's last tick keeps the loop in time.
    Bytes imf(uint32_t total) const
    {
        std::vector<Event> e = events;
        e.push_back({total - 1, order, 0x00, 0x00});
        std::stable_sort(e.begin(), e.end(), [](const Event& a, const Event& b) {
            return a.t != b.t ? a.t < b.t : a.order < b.order;
        });
        Bytes body;
        for (size_t i = 0; i < e.size(); ++i) {
            uint32_t next = i + 1 < e.size() ? e[i + 1].t : total;
            body.push_back(e[i].reg);
            body.push_back(e[i].val);
            Put16(body, next > e[i].t ? next - e[i].t : 0);
        }
        Bytes out;
        Put16(out, static_cast<unsigned>(body.size()));
        out.insert(out.end(), body.begin(), body.end());
        return out;
    }

private:
    struct Event {
        uint32_t t;
        int order;
        uint8_t reg, val;
    };
    std::vector<Event> events;
    int order = 0;
};

// "A4/2 C5/1 -/2": notes with lengths in units; "-" rests.
struct Note {
    int midi;  // -1 rest
    int len;
};
std::vector<Note> Parse(const std::string& text)
{
    std::vector<Note> notes;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        if (i >= text.size())
            break;
        int midi = -1;
        if (text[i] == '-') {
            ++i;
        } else {
            static const int pc[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
            midi = pc[text[i++] - 'A'];
            if (text[i] == '#')
                ++midi, ++i;
            else if (text[i] == 'b')
                --midi, ++i;
            midi += 12 * (text[i++] - '0' + 1);
        }
        int len = 1;
        if (i < text.size() && text[i] == '/') {
            ++i;
            len = 0;
            while (i < text.size() && text[i] >= '0' && text[i] <= '9')
                len = len * 10 + (text[i++] - '0');
        }
        notes.push_back({midi, len});
    }
    return notes;
}

uint32_t Line(Song& song, int ch, uint32_t t, uint32_t unit, const std::string& text, int transpose = 0)
{
    for (const Note& n : Parse(text)) {
        if (n.midi >= 0)
            song.note(ch, t, n.len * unit, n.midi + transpose);
        t += n.len * unit;
    }
    return t;
}

// The title song: A minor, about 112 beats a minute, sixteen bars that
// loop: a theme, then its answer an octave higher in feeling.
Bytes TitleSong()
{
    Song s;
    const uint32_t e = 188;  // an eighth note in 1/700 s ticks
    s.voice(1, kLead);
    s.voice(2, kBass);
    s.voice(3, kPluck, 6);
    s.voice(4, kPad, 1);
    s.voice(5, kPad, 1);
    s.drumKit();

    const char* melody =
        "A4/2 C5/1 E5/1 A5/3 G5/1  F5/2 E5/1 D5/1 C5/4  E5/2 D5/1 C5/1 G4/3 C5/1  D5/2 B4/2 G4/4 "
        "A4/2 C5/1 E5/1 A5/2 B5/2  C6/3 B5/1 A5/2 F5/2  G5/2 F5/1 E5/1 D5/2 B4/2  E5/3 D5/1 B4/2 G#4/2 "
        "E5/4 A5/2 C6/2  C6/3 A5/1 F5/4  G5/3 E5/1 C5/2 E5/2  D5/4 -/2 B4/1 D5/1 "
        "C5/2 E5/2 A5/2 G5/1 A5/1  F5/2 E5/2 D5/2 C5/2  B4/2 D5/2 G5/2 F5/1 D5/1  E5/4 G#5/2 B5/2";
    uint32_t end = Line(s, 1, 0, e, melody);

    // Chords per bar: bass root, two pad tones and the arpeggio's tones.
    struct Bar {
        int root;
        int pad[2];
        int arp[4];
    } bars[] = {
        {45, {60, 64}, {57, 60, 64, 69}}, {41, {60, 65}, {53, 57, 60, 65}}, {48, {60, 64}, {55, 60, 64, 67}},
        {43, {59, 62}, {55, 59, 62, 67}}, {45, {60, 64}, {57, 60, 64, 69}}, {41, {60, 65}, {53, 57, 60, 65}},
        {43, {59, 62}, {55, 59, 62, 67}}, {40, {59, 64}, {56, 59, 64, 68}},
    };
    for (int bar = 0; bar < 16; ++bar) {
        const Bar& c = bars[bar % 8];
        uint32_t t = bar * 8 * e;
        s.note(4, t, 8 * e, c.pad[0]);
        s.note(5, t, 8 * e, c.pad[1]);
        const int bass[] = {0, 12, 0, 7, 12, 0};
        const int blen[] = {2, 1, 1, 2, 1, 1};
        uint32_t bt = t;
        for (int i = 0; i < 6; ++i) {
            s.note(2, bt, blen[i] * e, c.root + bass[i]);
            bt += blen[i] * e;
        }
        static const int order[] = {0, 1, 2, 3, 2, 1, 2, 3};
        for (int i = 0; i < 16; ++i)
            s.note(3, t + i * e / 2, e / 2, c.arp[order[i % 8]] + (bar >= 8 ? 12 : 0));
        for (int i = 0; i < 16; ++i) {
            int mask = (i % 2 == 0 ? HH : 0);
            if (i == 0 || i == 8 || (bar >= 8 && i == 10))
                mask |= BD;
            if (i == 4 || i == 12)
                mask |= SD;
            if (bar % 8 == 7 && i >= 12)
                mask |= TT;  // a fill into the next phrase
            if (bar == 8 && i == 0)
                mask |= CY;
            if (bar < 2)
                mask &= HH | BD;  // a light start
            s.drums(t + i * e / 2, mask);
        }
    }
    return s.imf(std::max<uint32_t>(end, 16 * 8 * e));
}

// The level songs: each its own key, mode, tempo, progression and voices,
// with a melody walked over the chords.
Bytes LevelSong(int number)
{
    Rng rng{0x9E3779B9u * (number + 1)};
    static const int minor[] = {0, 2, 3, 5, 7, 8, 10};
    static const int dorian[] = {0, 2, 3, 5, 7, 9, 10};
    static const int major[] = {0, 2, 4, 5, 7, 9, 11};
    static const int* modes[] = {minor, dorian, major, minor};
    static const int progressions[][4] = {{0, 5, 2, 6}, {0, 3, 4, 0}, {0, 6, 5, 4}, {0, 3, 6, 2}, {0, 2, 3, 4}};
    static const Voice* leads[] = {&kLead, &kFlute, &kBrass, &kOrgan};
    static const int cells[][8] = {
        {2, 2, 2, 2}, {3, 1, 2, 2}, {2, 1, 1, 4}, {4, 2, 2}, {1, 1, 2, 2, 2}, {2, 2, 4}, {3, 3, 2}, {1, 1, 1, 1, 4},
    };

    const int* scale = modes[number % 4];
    const int* prog = progressions[rng.range(5)];
    int tonic = 43 + rng.range(8);  // G2 .. D3
    uint32_t e = 150 + rng.range(80);
    bool drums = number % 3 != 2;

    Song s;
    s.voice(1, *leads[rng.range(4)]);
    s.voice(2, kBass);
    s.voice(3, kPluck, 6);
    s.voice(4, kPad, 1);
    s.voice(5, kPad, 1);
    if (drums)
        s.drumKit();
    else
        s.voice(6, kPad, 6);

    auto degree = [&](int d) { return tonic + 12 * (d / 7) + scale[d % 7]; };
    int walk = 7 * 2 + 2;  // scale steps above the tonic: the melody's register
    const int bars = 16;
    for (int bar = 0; bar < bars; ++bar) {
        int root = prog[bar % 4];
        uint32_t t = bar * 8 * e;
        s.note(2, t, 4 * e, degree(root));
        s.note(2, t + 4 * e, 2 * e, degree(root + 4));
        s.note(2, t + 6 * e, 2 * e, degree(root + 7));
        s.note(4, t, 8 * e, degree(root + 9));
        s.note(5, t, 8 * e, degree(root + 11));
        if (!drums)
            s.note(6, t, 8 * e, degree(root + 14));
        for (int i = 0; i < 8; ++i)
            s.note(3, t + i * e, e, degree(root + 14 + (i % 4 == 3 ? 2 : (i % 4) * 2)));

        const int* cell = cells[rng.range(8)];
        uint32_t mt = t;
        bool first = true;
        for (int k = 0; k < 8 && cell[k]; ++k) {
            if (first) {
                // Downbeats land on a chord tone near the walk.
                int best = walk;
                for (int c = walk - 3; c <= walk + 3; ++c)
                    if (((c - root) % 7 + 7) % 7 % 2 == 0)
                        if (std::abs(c - walk) < std::abs(best - walk) || best == walk)
                            best = c;
                walk = best;
                first = false;
            } else {
                walk += rng.range(5) - 2;
            }
            walk = std::clamp(walk, 7 * 2, 7 * 3 + 4);
            bool rest = bar % 4 == 3 && k > 0 && rng.range(3) == 0;
            if (!rest)
                s.note(1, mt, cell[k] * e, degree(walk));
            mt += cell[k] * e;
        }
        if (drums) {
            for (int i = 0; i < 8; ++i) {
                int mask = HH;
                if (i == 0 || i == 4 || (number % 2 && i == 5))
                    mask |= BD;
                if (i == 2 || i == 6)
                    mask |= SD;
                if (bar % 4 == 3 && i == 7)
                    mask |= TT;
                if (bar == 0 && i == 0)
                    mask |= CY;
                s.drums(t + i * e, mask);
            }
        }
    }
    return s.imf(bars * 8 * e);
}

bool WriteFile(const std::string& path, const Bytes& data)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace

DATABUILD_WRITER(audio, 30)
{
    std::vector<Bytes> chunks(STARTMUSIC + kSongs);
    Rng rng{12345};
    for (const EffectDef& e : kEffects) {
        chunks[STARTPCSOUNDS + e.sound] = PcChunk(e);
        chunks[STARTADLIBSOUNDS + e.sound] = AdLibChunk(e, rng);
    }
    for (int i = 0; i < NUMSOUNDS; ++i)
        if (chunks[STARTADLIBSOUNDS + i].empty()) {
            std::fprintf(stderr, "build_audio: effect %d has no chunk\n", i);
            return false;
        }
    // Chunks 162..242 stay empty: digitised sounds live in the page file.
    for (int i = 0; i < kSongs; ++i)
        chunks[STARTMUSIC + i] = i == kTitleSong ? TitleSong() : LevelSong(i);

    Bytes head, body;
    for (const Bytes& c : chunks) {
        Put32(head, static_cast<uint32_t>(body.size()));
        body.insert(body.end(), c.begin(), c.end());
    }
    Put32(head, static_cast<uint32_t>(body.size()));
    return WriteFile(ctx.outDir + "/audiohed.qvd", head) && WriteFile(ctx.outDir + "/audiot.qvd", body);
}
