// Digitised sounds of the sample set, made by our own code: each effect's
// enumerator name picks a recipe (shot, crash, thud, chime, voice, hum ...)
// and seeds its variations. Lines that want words are spoken with espeak-ng
// when it is installed; otherwise a synthesised voice says them without words.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/qe_sd_digi.h"
#include "tools/bytes.h"
#include "tools/databuild.h"
#include "tools/digisounds.h"

// Builds a waveform from an effect's name and delivers it in two forms: 8-bit page sounds at 7042
// Hz for digitised numbers 0 to 54, and 16-bit WAV files at 22050 Hz for the numbers above. Both
// paths meet in MakeSound, which tries a spoken line, falls back on Recipe, and then scales the
// result to a common peak. The recipes layer a few building blocks (tones, filtered noise, plucked
// strings, formant voices) into float buffers with MixInto. One Rng per sound is handed down by
// reference, so adding or moving a draw in a recipe changes whatever is drawn after it.
extern char** environ;

namespace databuild {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kPageRate = 7042;
constexpr int kFileRate = 22050;

using Wave = std::vector<float>;

// A small deterministic generator per sound, seeded by its name.
struct Rng {
    uint32_t s;
    explicit Rng(const std::string& name) : s(2166136261u)
    {
        // FNV-1a hash of the name: the same name gives the same seed, and names that differ in one
        // letter start far apart.
        for (unsigned char c : name)
            s = (s ^ c) * 16777619u;
        // The xorshift step in next() maps zero to zero, so a zero seed would yield nothing but
        // zeros. From any other state it never reaches zero.
        if (!s)
            s = 1;
    }
    uint32_t next()
    {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    // Keeps the low 24 bits and divides by 2^24, so the result can be 0 but never quite 1.
    double unit() { return (next() & 0xFFFFFF) / double(0x1000000); }  // 0..1
    double noise() { return unit() * 2 - 1; }                           // -1..1
    double range(double a, double b) { return a + (b - a) * unit(); }
};

bool Has(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }

// ---- Building blocks, all at the rate `r` ----

size_t Len(double seconds, int r) { return static_cast<size_t>(seconds * r); }

// Adds `in` onto `out` starting at sample `at`, growing `out` with silence when it is too short.
// Passing out.size() as `at` appends, which is how Cry adds a second syllable. The two must be
// different buffers when `at` is above zero, as the resize would lengthen both.
void MixInto(Wave& out, const Wave& in, size_t at = 0, double gain = 1)
{
    if (out.size() < at + in.size())
        out.resize(at + in.size(), 0);
    for (size_t i = 0; i < in.size(); ++i)
        out[at + i] += static_cast<float>(in[i] * gain);
}

// A tone gliding from f0 to f1, with an attack and an exponential decay.
// shape: 0 sine, 1 soft square, 2 saw.
Wave Tone(double f0, double f1, double seconds, int r, int shape = 0, double decay = 4, double attack = 0.005)
{
    Wave w(Len(seconds, r));
    // The phase is accumulated sample by sample instead of computed from f * t, because with a
    // changing frequency the product would run ahead of the intended pitch.
    double phase = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        double t = double(i) / r, u = t / seconds;
        // The glide is geometric, so equal times cover equal musical intervals: from 140 to 45 Hz
        // the halfway pitch is about 79 Hz, not 92.5. Both frequencies must be above zero.
        double f = f0 * std::pow(f1 / f0, u);
        phase += f / r;
        double p = phase - std::floor(phase), v;
        if (shape == 0)
            v = std::sin(2 * kPi * p);
        else if (shape == 1)
            v = std::tanh(4 * std::sin(2 * kPi * p)) * 0.7;
        else
            v = 2 * p - 1;
        // `decay` is a rate per second, not a length. With decay 14 a tone of 0.25 s ends at
        // exp(-3.5), about 3% of its level, so its cut-off end is hardly heard.
        double env = std::min(1.0, t / attack) * std::exp(-decay * t);
        w[i] = static_cast<float>(v * env);
    }
    return w;
}

// Noise through a one-pole low-pass (`cut` 0..1, lower is darker), decaying.
Wave Noise(Rng& rng, double seconds, int r, double cut, double decay, double attack = 0.002)
{
    Wave w(Len(seconds, r));
    double y = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        double t = double(i) / r;
        // A small `cut` follows the random input slowly, which removes the high frequencies but
        // also most of the level. Dividing by sqrt(cut) below restores it: the steady level is
        // then 0.72 of the raw noise at cut 0.08 and 0.91 at 0.8, so gains in the recipes mean
        // about the same for dark and bright noise. `cut` must be above zero.
        y += cut * (rng.noise() - y);
        w[i] = static_cast<float>(y * std::min(1.0, t / attack) * std::exp(-decay * t) / std::sqrt(cut));
    }
    return w;
}

// A plucked string (a delay line averaged on itself): bow strings, wood.
Wave Pluck(Rng& rng, double freq, double seconds, int r, double damping = 0.996)
{
    // The line's length sets the pitch, one pass per cycle: 150 Hz at 7042 Hz gives 46 samples,
    // which sounds at about 153 Hz. Two samples is the least that can be averaged with a
    // neighbour.
    size_t period = std::max<size_t>(2, static_cast<size_t>(r / freq));
    std::vector<double> line(period);
    double mean = 0;
    for (double& v : line)
        mean += (v = rng.noise()) / period;
    for (double& v : line)
        v -= mean;  // no offset for the string to ring around
    Wave w(Len(seconds, r));
    for (size_t i = 0; i < w.size(); ++i) {
        size_t k = i % period;
        double v = line[k];
        // Each pass replaces a sample by the mean of itself and its neighbour, so high partials
        // die first, as on a real string. A `damping` below 1 makes the rest fade too, and a
        // slightly smaller value shortens the ring a lot because it applies on every pass.
        line[k] = damping * 0.5 * (v + line[(k + 1) % period]);
        w[i] = static_cast<float>(v);
    }
    return w;
}

// Two-pole resonator, for voice formants and ringing bodies.
struct Resonator {
    double a1, a2, g, y1 = 0, y2 = 0;
    Resonator(double freq, double bandwidth, int r)
    {
        // Radius of the filter's poles. A positive bandwidth keeps it below 1, so the ringing dies
        // away; a narrower band brings it closer to 1 and rings longer.
        double rad = std::exp(-kPi * bandwidth / r);
        a1 = 2 * rad * std::cos(2 * kPi * freq / r);
        a2 = -rad * rad;
        g = 1 - rad;
    }
    double step(double x)
    {
        // The output depends on the two before it, so step() must be called once per sample in
        // order, and each sound needs a fresh Resonator.
        double y = g * x + a1 * y1 + a2 * y2;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// A wordless voice: a buzzing source with vibrato through vowel formants.
// pitch glides from p0 to p1; vowels: 0 "ah", 1 "oh", 2 "eh", 3 "ee".
Wave Voice(Rng& rng, double p0, double p1, double seconds, int r, int vowel, double rough = 0.1)
{
    // Three resonance frequencies per vowel, indexed directly, so `vowel` must be 0 to 3. The
    // highest, 2900 Hz, still lies below half the page rate (3521 Hz).
    static const double formants[4][3] = {{730, 1090, 2440}, {570, 840, 2410}, {530, 1840, 2480}, {300, 2200, 2900}};
    Resonator f1(formants[vowel][0], 90, r), f2(formants[vowel][1], 110, r), f3(formants[vowel][2], 160, r);
    Wave w(Len(seconds, r));
    double phase = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        double t = double(i) / r, u = t / seconds;
        // The pitch glides in a straight line here, with a vibrato of 3% either way, 5.5 times a
        // second.
        double f = (p0 + (p1 - p0) * u) * (1 + 0.03 * std::sin(2 * kPi * 5.5 * t));
        phase += f / r;
        double p = phase - std::floor(phase);
        // A falling sawtooth stands for the vocal cords, rich in harmonics for the formants to
        // pick from; `rough` adds breath noise, and the callers raise it for screams and animals.
        double src = (1 - 2 * p) + rough * rng.noise();
        double v = f1.step(src) * 1.0 + f2.step(src) * 0.6 + f3.step(src) * 0.25;
        // Fades in over 30 ms and out over the last 80 ms, so neither end clicks. The shortest
        // use, a bark of 0.14 s, is at full level only from 0.03 to 0.06 s.
        double env = std::min(1.0, t / 0.03) * std::min(1.0, (seconds - t) / 0.08);
        w[i] = static_cast<float>(v * env * 3);
    }
    return w;
}

// Scales to a peak of `peak`; silence stays silence.
void Normalise(Wave& w, double peak = 0.9)
{
    float m = 0;
    for (float v : w)
        m = std::max(m, std::fabs(v));
    if (m > 0)
        for (float& v : w)
            v = static_cast<float>(v * peak / m);
}

// ---- Spoken lines ----

struct Line {
    // Compared as a whole name, unlike the recipes, which look for fragments of it.
    const char* name;
    const char* text;
    // Picks the espeak-ng voice only; the wordless fallback chooses its pitch from the name.
    bool female;
};

// Lines that want words; the rest of the voices are shouts and cries.
const Line kLines[] = {
    {"HALTSND", "Halt!", false},
    {"SCHUTZADSND", "Stop right there!", false},
    {"SPIONSND", "A spy!", false},
    {"NEINSOVASSND", "No, no!", false},
    {"LEBENSND", "My life!", false},
    {"HOBOAWAKESND", "Hey! Who's there?", false},
    {"HOBOSTEALSND", "Mine now!", false},
    {"SLUTSAUTHORIZEDSND", "Authorised visitors only.", true},
    {"SEEMYPIMPSND", "Talk to my boss first.", true},
    {"USEHOOKERSND", "Hello there.", true},
    {"USECONARTISTSND", "Care to play a little game?", false},
    {"SMUGGLERGIVEARMORSND", "Here, take this armour.", false},
    {"SMUGGLERARMORFULLSND", "You have all the armour you can carry.", false},
    {"SMUGGLERNOTENOUGHCOINSSND", "Come back with more coins.", false},
    {"HOSFREESND", "Thank you!", false},
    {"LADYPRIS1FREESND", "Thank you so much!", true},
    {"LADYPRIS2FREESND", "Free at last!", true},
    {"HCOPFREESND", "Thanks, I owe you one.", false},
    {"HCOP1FREESND", "Good work, friend.", false},
    {"VOLTRAHOSFREESND", "You came for me!", false},
    {"ALTARISHOSFREESND", "I thought nobody would come.", false},
    {"KORVHOSFREESND", "Let's get out of here.", false},
    {"PIMLOHOSFREESND", "I'm free!", false},
    {"MAXENHOSFREESND", "Bless you!", false},
    {"VANTORHOSFREESND", "Vantor! Thank you!", true},
    {"DRUVEKTAUNT1SND", "You cannot stop me!", false},
    {"DRUVEKTAUNT2SND", "Is that all you have?", false},
    {"GRENDAHLSIGHTSND", "You again!", false},
    {"CAMPALERTSND", "Intruder! Sound the alarm!", false},
    {"GRDAWAKESND", "Huh? Who goes there?", false},
    {"CORVANEIDLETOOLONGSND", "Are we waiting for something?", true},
    {"CORVANEBURNTOOLONGSND", "You're burning! Move!", true},
    {"CORVANENEEDSDAIRYSND", "Some milk would help.", true},
    {"CORVANETOILETSND", "Really? Now?", true},
    {"CORVANENICESHOTSND", "Nice shot!", true},
    {"CORVANEATMSND", "A cash machine. Useful.", true},
    {"CORVANEMUGGEDSND", "We've been robbed!", true},
    {"CORVANEBIGDAMAGESND", "That was a bad one!", true},
    {"CORVANETHANKSSND", "Thanks!", true},
    {"CORVANEYOUREWELCOMESND", "You're welcome.", true},
    {"CORVANEMUCHBETTERSND", "Much better.", true},
    {"CORVANESMALLDAMAGESND", "Ouch!", true},
    {"CORVANEBECAREFULSND", "Be careful out there.", true},
    {"CORVANESTAYSAFESND", "Stay safe.", true},
    {"CORVANESAVEHOSSND", "Let's get them out.", true},
    {"CORVANEFIRETOOLONGSND", "Get out of the fire!", true},
    {"CORVANEFIRERISESSND", "The fire is rising!", true},
    {"CORVANENICESND", "Nice.", true},
    {"CORVANESKELBINPICKUPSND", "A skelbin launcher!", true},
    {"CORVANEMINISKELBINPICKUPSND", "A little skelbin launcher.", true},
    {"CORVANEEMPGUNPICKUPSND", "An E M P gun!", true},
    {"CORVANEGASGUNPICKUPSND", "A gas gun. Careful with that.", true},
    {"CORVANETASERPICKUPSND", "A taser!", true},
    {"CORVANESAVEFEMHOSSND", "Let's get her out.", true},
    {"CORVANESTAYSAFEMAAMSND", "Stay safe, ma'am.", true},
    {"CORVANESAVECOPSND", "Free the officer.", true},
    {"CORVANENOOOSND", "Nooo!", true},
    {"CORVANELIDPROTECTSND", "Hold the lid up to block.", true},
    {"CORVANEDIRTYTOILETSND", "That toilet is filthy.", true},
    {"CORVANEGASTOOLONGSND", "Get out of the gas!", true},
    {"CORVANEPIMPWHOREUSEDSND", "Let's keep moving.", true},
};

// Returns a pointer into the static table, or null for a sound without words.
const Line* LineOf(const std::string& name)
{
    for (const Line& l : kLines)
        if (name == l.name)
            return &l;
    return nullptr;
}

// 16-bit mono samples of a RIFF wave image, and its rate; empty when it is none.
Wave ReadWave(const std::vector<uint8_t>& b, int& rate)
{
    // Neither reader checks bounds; the loop below calls them only where enough bytes are known to
    // be left.
    auto u16 = [&](size_t at) { return static_cast<unsigned>(b[at] | b[at + 1] << 8); };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    Wave w;
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVE", 4))
        return w;
    // Still zero until a format chunk has been read, so a data chunk that comes before it is
    // skipped.
    int channels = 0, bits = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        size_t size = u32(at + 4), body = at + 8;
        // A chunk that claims more bytes than the image holds is cut to what is there. The loop
        // condition keeps `body` within the image, so the subtraction cannot wrap.
        if (size > b.size() - body)
            size = b.size() - body;
        if (!std::memcmp(&b[at], "fmt ", 4) && size >= 16) {
            channels = static_cast<int>(u16(body + 2));
            rate = static_cast<int>(u32(body + 4));
            bits = static_cast<int>(u16(body + 14));
        } else if (!std::memcmp(&b[at], "data", 4) && channels > 0 && bits == 16) {
            // Steps over whole frames and keeps the first channel: with two channels it advances 4
            // bytes and reads the first 2. An incomplete frame at the end is dropped.
            for (size_t i = body; i + 2 * channels <= body + size; i += 2 * channels)
                w.push_back(static_cast<int16_t>(u16(i)) / 32768.0f);
            return w;
        }
        // RIFF pads chunks to an even length, so a chunk of 7 bytes takes 8. Without the extra
        // byte the next header would be misread.
        at = body + size + (size & 1);
    }
    return w;
}

// Speaks a line with espeak-ng, run directly (no shell) on our own text.
// Empty when the program is not installed or fails.
Wave Speak(const Line& line, int& rate)
{
    char tmpl[] = "/tmp/vantor_speech_XXXXXX";
    // Creates the file as well as its name, so concurrent runs cannot pick the same one. The
    // descriptor is closed at once because espeak-ng opens the file by its path.
    int fd = mkstemp(tmpl);
    if (fd < 0)
        return {};
    close(fd);
    const char* voice = line.female ? "en+f3" : "en+m3";
    // The line is one element of the argument list, so its spaces and quotes need no escaping. The
    // list must end with a null pointer.
    const char* argv[] = {"espeak-ng", "-v", voice, "-s", "150", "-w", tmpl, line.text, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Sends the program's output and error streams to /dev/null, which keeps its messages out of
    // the build's own output.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    Wave w;
    if (posix_spawnp(&pid, "espeak-ng", &actions, nullptr, const_cast<char* const*>(argv), environ) == 0) {
        int status = 0;
        // The file is read only after the child has ended normally with status 0. This also covers
        // systems where a program that cannot be started shows up as a failing child, not as an
        // error from posix_spawnp.
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            std::ifstream in(tmpl, std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            w = ReadWave(bytes, rate);
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    // Reached whether or not the program ran, so no temporary file stays behind once it has been
    // created.
    std::remove(tmpl);
    return w;
}

// Linear resampling from rate `from` to `to`.
Wave Resample(const Wave& in, int from, int to)
{
    if (in.empty() || from == to)
        return in;
    // The length scales with the rates: one second at 22050 Hz, 22050 samples, becomes 7042.
    // `from` must be above zero, which MakeSound checks.
    Wave out(static_cast<size_t>(double(in.size()) * to / from));
    for (size_t i = 0; i < out.size(); ++i) {
        double x = double(i) * from / to;
        size_t k = static_cast<size_t>(x);
        double f = x - k;
        // Both indexes are clamped because the last output samples can fall after the last input
        // sample; there the curve holds its final value.
        float a = in[std::min(k, in.size() - 1)], b = in[std::min(k + 1, in.size() - 1)];
        out[i] = static_cast<float>(a + (b - a) * f);
    }
    return out;
}

// ---- Recipes ----

// A cry without words: sightings rise, deaths fall and linger.
Wave Cry(Rng& rng, const std::string& name, int r)
{
    bool death = Has(name, "DEATH") || Has(name, "DIE") || Has(name, "SCREAM") || Has(name, "AHHHG") ||
                 Has(name, "NOOO");
    bool big = Has(name, "UBER") || Has(name, "DRUVEK") || Has(name, "GRENDAHL") || Has(name, "TILLOCK") ||
               Has(name, "OMBREL") || Has(name, "KNIGHT") || Has(name, "BOSS") || Has(name, "TRANS");
    bool high = Has(name, "RAVELLE") || Has(name, "ANGEL") || Has(name, "LADY") || Has(name, "CORVANE");
    // `big` wins over `high` when a name matches both. With the random factor the base pitch runs
    // from about 72 Hz for a big voice to 276 Hz for a high one.
    double base = (big ? 85 : high ? 230 : 130) * rng.range(0.85, 1.2);
    int vowel = static_cast<int>(rng.next() % 4);
    // A death drops from 1.6 to 0.6 of the base pitch, for example from 208 to 78 Hz on a base of
    // 130, with more breath noise than a sighting.
    if (death)
        return Voice(rng, base * 1.6, base * 0.6, rng.range(0.6, 1.0), r, vowel, 0.25);
    Wave w = Voice(rng, base, base * 1.35, rng.range(0.35, 0.55), r, vowel, 0.12);
    if (rng.unit() < 0.5)  // two syllables
        MixInto(w, Voice(rng, base * 1.3, base * 1.1, 0.3, r, (vowel + 1) % 4, 0.12), w.size());
    return w;
}

Wave Shot(Rng& rng, const std::string& name, int r)
{
    Wave w = Noise(rng, 0.35, r, Has(name, "PISTOL") ? 0.6 : 0.35, 18);
    MixInto(w, Tone(140, 45, 0.25, r, 0, 14), 0, 0.8);
    // Automatic weapons repeat the finished shot four times, 70 ms apart, at gains 1.0, 0.85, 0.7
    // and 0.55. The copies overlap, since each lasts 0.35 s.
    if (Has(name, "MACHINE") || Has(name, "GATLING")) {
        Wave burst;
        for (int k = 0; k < 4; ++k)
            MixInto(burst, w, Len(0.07 * k, r), 1.0 - 0.15 * k);
        return burst;
    }
    return w;
}

Wave Twang(Rng& rng, int r) { return Pluck(rng, rng.range(110, 180), 0.45, r, 0.993); }

Wave Crash(Rng& rng, const std::string& name, int r)
{
    // Recipe comes here only for names with BREAK or GLASS, so LIGHT matters for a breaking light.
    // Glass gets bright noise and scattered rings; other things get dark noise, wooden plucks and
    // a low thump.
    bool glass = Has(name, "GLASS") || Has(name, "LIGHT");
    Wave w = Noise(rng, 0.7, r, glass ? 0.8 : 0.3, glass ? 7 : 9);
    if (glass) {
        for (int k = 0; k < 6; ++k)
            MixInto(w, Tone(rng.range(2500, 5200), rng.range(2400, 5000), 0.5, r, 0, rng.range(6, 12)),
                    Len(rng.range(0, 0.1), r), 0.25);
    } else {
        for (int k = 0; k < 3; ++k)
            MixInto(w, Pluck(rng, rng.range(70, 160), 0.5, r, 0.98), Len(0.03 * k, r), 0.6);
        MixInto(w, Tone(90, 40, 0.3, r, 0, 10), 0, 0.8);
    }
    return w;
}

Wave Thud(Rng& rng, int r)
{
    Wave w = Tone(rng.range(110, 160), 50, 0.22, r, 0, 16);
    MixInto(w, Noise(rng, 0.12, r, 0.25, 30), 0, 0.7);
    return w;
}

Wave Chime(Rng& rng, const std::string& name, int r)
{
    static const double steps[] = {1.0, 1.25, 1.5, 2.0, 2.5};
    double root = rng.range(520, 780);
    // Tested in order, so a name with both AMMO and HEALTH gets two notes. The count must not
    // exceed the five ratios in `steps`.
    int notes = Has(name, "AMMO") ? 2 : Has(name, "HEALTH") || Has(name, "BONUS") ? 3 : 2 + rng.next() % 2;
    Wave w;
    // Notes start 60 ms apart but last 250 ms, so they ring over each other as a chord.
    for (int k = 0; k < notes; ++k)
        MixInto(w, Tone(root * steps[k], root * steps[k], 0.25, r, Has(name, "GET") ? 1 : 0, 9), Len(0.06 * k, r),
                0.7);
    return w;
}

Wave Explosion(Rng& rng, int r)
{
    Wave w = Noise(rng, 1.4, r, 0.08, 3, 0.01);
    MixInto(w, Tone(60, 28, 1.0, r, 0, 4), 0, 1.2);
    return w;
}

Wave Slide(Rng& rng, const std::string& name, int r)
{
    bool portal = Has(name, "PORTAL");
    double seconds = portal ? 1.0 : 0.8;
    Wave w = Noise(rng, seconds, r, portal ? 0.4 : 0.06, 0.5, 0.1);
    if (portal)
        MixInto(w, Tone(200, 1400, seconds, r, 0, 1), 0, 0.5);
    else
        MixInto(w, Tone(55, 50, seconds, r, 1, 1, 0.1), 0, 0.4);
    // The closing thud starts 0.1 s before the slide ends and outlasts it: a door's 0.8 s becomes
    // 0.92 s in all.
    MixInto(w, Thud(rng, r), Len(seconds - 0.1, r), 0.9);
    return w;
}

Wave Electric(Rng& rng, const std::string& name, int r)
{
    // ACTIVATE is also found inside DEACTIVATE, so both get the long version; only the direction
    // of the glide, chosen next, tells them apart.
    double seconds = Has(name, "RECHARGE") || Has(name, "ACTIVATE") || Has(name, "WARP") ? 0.8 : 0.4;
    double f0 = rng.range(200, 400), f1 = f0 * (Has(name, "DEACTIVATE") || Has(name, "SLOW") || Has(name, "LOW") ? 0.4 : 2.5);
    Wave w = Tone(f0, f1, seconds, r, 1, 2, 0.01);
    Wave buzz = Tone(50, 50, seconds, r, 2, 3);
    // Breaks the 50 Hz buzz into crackle: it runs at half level, and about one sample in fifty
    // jumps to full level, with a little noise on top.
    for (size_t i = 0; i < buzz.size(); ++i)
        buzz[i] = static_cast<float>(buzz[i] * (0.5 + 0.5 * (rng.unit() < 0.02 ? 1 : 0)) + 0.15 * rng.noise());
    MixInto(w, buzz, 0, 0.5);
    return w;
}

Wave Water(Rng& rng, const std::string& name, int r)
{
    double seconds = Has(name, "FLUSH") ? 1.4 : 0.7;
    Wave w = Noise(rng, seconds, r, 0.2, 2, 0.03);
    // About 22 bubbles a second: 30 for a flush of 1.4 s, 15 for the others.
    int bubbles = static_cast<int>(seconds * 22);
    for (int k = 0; k < bubbles; ++k) {
        double f = rng.range(300, 900);
        // The start is limited to 0.05 s before the end, the length of a bubble, so none sticks
        // out past the noise.
        MixInto(w, Tone(f, f * 1.8, 0.05, r, 0, 40), Len(rng.range(0, seconds - 0.05), r), 0.4);
    }
    return w;
}

Wave Animal(Rng& rng, const std::string& name, int r)
{
    // Tested before DEATH, so a pig keeps its squeal whatever else its name holds.
    if (Has(name, "PIG"))
        return Voice(rng, 420, Has(name, "DIE") ? 200 : 520, 0.5, r, 3, 0.35);
    if (Has(name, "DEATH"))
        return Voice(rng, 500, 180, 0.6, r, 0, 0.3);
    Wave w;  // barks
    // Barks of 0.14 s start every 0.2 s, which leaves a gap of 60 ms between them.
    for (int k = 0; k < (Has(name, "ATTACK") ? 3 : 2); ++k)
        MixInto(w, Voice(rng, 330, 220, 0.14, r, 0, 0.4), Len(0.2 * k, r));
    return w;
}

// Seamless loops for sounds that repeat while they fly: every part repeats a
// whole number of times in the loop's length.
Wave LoopHum(Rng& rng, const std::string& name, int r)
{
    // At one second, a whole number of hertz is a whole number of cycles, so the hum, its overtone
    // and the beat all end where they began. At 0.75 s a 30 Hz hum would make 22.5 cycles and
    // click at the join.
    const double seconds = 1.0;
    const size_t n = Len(seconds, r);
    Wave noise(n);
    double y = 0;
    for (size_t i = 0; i < n; ++i) {
        y += 0.12 * (rng.noise() - y);
        noise[i] = static_cast<float>(y * 3);
    }
    Wave w(n);
    bool rotor = Has(name, "CHOPPER"), engine = Has(name, "ENGINE");
    double hum = engine ? 40 : rotor ? 30 : std::round(rng.range(150, 260));  // whole cycles in the loop
    double beat = rotor ? 12 : engine ? 8 : 4;
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / r;
        double tone = std::sin(2 * kPi * hum * t) + 0.4 * std::sin(2 * kPi * 2 * hum * t);
        // The beat swings the level between 0.2 and 1.0, which makes the chop of a rotor or the
        // throb of an engine.
        double am = 0.6 + 0.4 * std::sin(2 * kPi * beat * t);
        // The noise fades across its own start and end so the join is not heard.
        double u = double(i) / n, edge = std::min(1.0, std::min(u, 1 - u) * 20);
        w[i] = static_cast<float>((engine || rotor ? 0.6 : 0.3) * tone * am + noise[i] * am * edge * (rotor ? 1 : 0.5));
    }
    return w;
}

Wave Ambient(Rng& rng, int r)
{
    Wave w = Tone(rng.range(60, 110), rng.range(60, 110), 2.0, r, 0, 0.3, 0.5);
    MixInto(w, Noise(rng, 2.0, r, 0.03, 0.3, 0.6), 0, 0.6);
    for (int k = 0; k < 3; ++k) {
        double f = rng.range(700, 1600);
        // The latest start, 1.5 s, plus 0.4 s still ends inside the 2 s bed.
        MixInto(w, Tone(f, f * rng.range(0.9, 1.1), 0.4, r, 0, 4, 0.05), Len(rng.range(0.2, 1.5), r), 0.15);
    }
    return w;
}

Wave Blip(Rng& rng, int r)
{
    double f = rng.range(300, 900);
    return Tone(f, f * rng.range(0.6, 1.6), 0.25, r, 1, 8);
}

// The fragments are broad, DEATH and SIGHT above all, so Recipe must rule out animals and machines
// before it asks this.
bool IsVoice(const std::string& n)
{
    for (const char* part : {"SIGHT", "DEATH", "DIE", "SCREAM", "AHHHG", "NOOO", "TAUNT", "HALT", "SCHUTZ",
                             "SPION", "NEIN", "LEBEN", "FREE", "CORVANE", "SMUGGLER", "HOBO", "AWAKE",
                             "ALERT", "USEHOOKER", "USECONARTIST", "SEEMYPIMP", "AUTHORIZED", "MUTANTSND"})
        if (Has(n, part))
            return true;
    return false;
}

Wave Recipe(const std::string& n, int r, bool looped)
{
    // Seeded here from the full name, so two effects that share a recipe still sound different.
    Rng rng(n);
    // The first match wins, so the order of these tests is part of the result. Loops come first
    // because only LoopHum makes a sound whose end meets its start.
    if (looped || Has(n, "FLIGHT") || Has(n, "ENGINE"))
        return LoopHum(rng, n, r);
    // Must stay ahead of IsVoice: DOGDEATHSND contains DEATH and would otherwise get a human cry.
    if (Has(n, "DOG") || Has(n, "PIG"))
        return Animal(rng, n, r);
    if (Has(n, "AMBIENT"))
        return Ambient(rng, r);
    // Machines, not voices: a chopper or a car boss dies in a blast and is sighted by its engine.
    bool machine = Has(n, "CHOPPER") || Has(n, "CARBOSS");
    if (Has(n, "EXPLO") || Has(n, "CONTEXPL") || (machine && Has(n, "DEATH")))
        return Explosion(rng, r);
    // Passes a fixed name to select the kind of motor, while the generator keeps the seed of the
    // real one.
    if (machine)
        return LoopHum(rng, Has(n, "CAR") ? "ENGINE" : "CHOPPER", r);
    if (IsVoice(n))
        return Cry(rng, n, r);
    // Ahead of the shots, so a name like SHOOTDOORSND, which holds both DOOR and SHOOT, takes the
    // door's sound.
    if (Has(n, "DOOR") || Has(n, "PUSHWALL") || Has(n, "PORTAL"))
        return Slide(rng, n, r);
    if (Has(n, "BREAK") || Has(n, "GLASS"))
        return Crash(rng, n, r);
    if (Has(n, "SPLASH") || Has(n, "SLURPIE") || Has(n, "FLUSH") || Has(n, "HYDRANT") || Has(n, "EAT") ||
        Has(n, "FRIDGE") || Has(n, "OXYGEN"))
        return Water(rng, n, r);
    if (Has(n, "ARROW") || Has(n, "BOW") || Has(n, "THROW"))
        return Twang(rng, r);
    if (Has(n, "FIRE") || Has(n, "SHOOT") || Has(n, "ATK") || Has(n, "MISSILE"))
        return Shot(rng, n, r);
    if (Has(n, "EMP") || Has(n, "TASER") || Has(n, "ELECTRIC") || Has(n, "FORCEFIELD") || Has(n, "NIGHTVISION") ||
        Has(n, "WARP") || Has(n, "SWITCH") || Has(n, "ATM") || Has(n, "VENDING") || Has(n, "HEARTBEAT"))
        return Electric(rng, n, r);
    if (Has(n, "GET") || Has(n, "BONUS") || Has(n, "HEALTH") || Has(n, "COLLECT") || Has(n, "FRUIT") ||
        Has(n, "BANANA") || Has(n, "BERRIES") || Has(n, "COCONUTS") || Has(n, "GOLDBARS") || Has(n, "LEVELDONE"))
        return Chime(rng, n, r);
    if (Has(n, "HIT") || Has(n, "DAMAGE") || Has(n, "KILL") || Has(n, "CATCH") || Has(n, "IMPALED") ||
        Has(n, "PULL") || Has(n, "SNAP") || Has(n, "DROP") || Has(n, "BITE") || Has(n, "LATCH") ||
        Has(n, "UPPERCUT") || Has(n, "MELEE"))
        return Thud(rng, r);
    // Catches the names that matched nothing above, so every name yields a sound.
    return Blip(rng, r);
}

// Mastered with headroom: four effects at once over the loudest song (about
// -15 dBFS) stay below full scale. Loops, heard long, a little lower.
double EffectPeak(bool looped) { return looped ? 0.13 : 0.19; }

// 8 bits of a page sound, 128 silence.
std::vector<uint8_t> PageBytes(const Wave& w, double gain)
{
    std::vector<uint8_t> s(w.size());
    // Maps -1..1 to 1..255 around 128, and clamps first because a value outside the byte range
    // would wrap into a loud click. At the usual peak of 0.19 the bytes span only 104 to 152.
    for (size_t i = 0; i < w.size(); ++i)
        s[i] = static_cast<uint8_t>(std::lround(128 + 127 * std::clamp(w[i] * gain, -1.0, 1.0)));
    return s;
}

// The loudest sample the game's conversion makes of a page sound, on the
// finest grid a mixer rate gives: its three-point curve overshoots the
// stored peak between samples.
double ConvertedPeak(const std::vector<uint8_t>& s)
{
    const int n = static_cast<int>(s.size());
    // About 0.16 of a stored sample, so the curve is probed some six times between neighbours.
    const double step = static_cast<double>(kPageRate) / 44100;
    int peak = 0;
    for (double x = 0; x < n; x += step)
        peak = std::max(peak, std::abs(static_cast<int>(GetSample(static_cast<float>(x), s.data(), n))));
    // Brings the 16-bit result back to the 0..1 scale of EffectPeak, so the two can be compared
    // directly.
    return peak / 32767.0;
}

Wave MakeSound(const std::string& name, int r, bool looped)
{
    Wave w;
    if (const Line* line = LineOf(name)) {
        int spokenRate = 0;
        w = Speak(*line, spokenRate);
        if (!w.empty() && spokenRate > 0)
            w = Resample(w, spokenRate, r);
    }
    // Covers names without a line as well as speech that could not be made, so a build without
    // espeak-ng still gets every sound.
    if (w.empty())
        w = Recipe(name, r, looped);
    // Comes last, so spoken and synthesised sounds end at the same peak whatever gains were used
    // on the way.
    Normalise(w, EffectPeak(looped));
    return w;
}

// The first row's stem names a digitised number (the one whose file is read first).
const DigiMapEntry_t* FirstRowOf(int digi)
{
    // Several rows may share a number, and the table's order decides which one names it. The scan
    // relies on the LASTSOUND row to stop.
    for (const DigiMapEntry_t* row = brakdigimap; row->snd != LASTSOUND; ++row)
        if (row->digi == digi)
            return row;
    return nullptr;
}

} // namespace

std::vector<uint8_t> WaveFile(const std::vector<int16_t>& samples, int rate)
{
    const uint32_t data = static_cast<uint32_t>(2 * samples.size());
    Bytes b;
    for (char c : std::string("RIFF"))
        b.u8(c);
    // The RIFF size counts what follows it: 4 bytes of WAVE, 24 of the format chunk and 8 of the
    // data header, plus the samples.
    b.u32(36 + data);
    for (char c : std::string("WAVEfmt "))
        b.u8(c);
    b.u32(16);
    // Format 1 is plain PCM, and the next field is one channel.
    b.u16(1);
    b.u16(1);
    b.u32(static_cast<uint32_t>(rate));
    // Bytes per second, two for each mono sample: 44100 at a rate of 22050. The fields after it, 2
    // bytes per frame and 16 bits per sample, must agree with it.
    b.u32(2 * static_cast<uint32_t>(rate));
    b.u16(2);
    b.u16(16);
    for (char c : std::string("data"))
        b.u8(c);
    b.u32(data);
    for (int16_t s : samples)
        b.u16(static_cast<uint16_t>(s));
    return b.data;
}

std::vector<int16_t> EffectSound(const std::string& name, int rate, bool looped)
{
    Wave w = MakeSound(name, rate, looped);
    std::vector<int16_t> out(w.size());
    for (size_t i = 0; i < w.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(w[i], -1.0f, 1.0f) * 32767));
    return out;
}

std::vector<std::vector<uint8_t>> DigiPageSounds()
{
    std::vector<std::vector<uint8_t>> sounds;
    // A sound's position in the result is its digitised number, so none may be left out or
    // reordered. The table must hold a row for each number from 0 to 54.
    for (int digi = 0; digi <= 54; ++digi) {
        const DigiMapEntry_t* row = FirstRowOf(digi);
        Wave w = MakeSound(row->extFileName, kPageRate, row->looped);
        std::vector<uint8_t> s = PageBytes(w, 1);
        // Stored lower where the conversion would overshoot the mastered peak.
        const double peak = EffectPeak(row->looped), converted = ConvertedPeak(s);
        // Scales from the float wave again, not from the rounded bytes, so the samples are rounded
        // only once. With a limit of 0.19 and a converted peak of 0.20 the gain is 0.95.
        if (converted > peak)
            s = PageBytes(w, peak / converted);
        sounds.push_back(std::move(s));
    }
    return sounds;
}

} // namespace databuild

// The effects that exist only as files: one WAV per digitised number above
// 54, named by the effect's enumerator.
DATABUILD_WRITER(digisounds, 20)
{
    const std::string dir = ctx.outDir + "/sounds";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    for (const DigiMapEntry_t* row = brakdigimap; row->snd != LASTSOUND; ++row) {
        // The same limit as the loop in DigiPageSounds: moving one without the other would leave a
        // sound out or write it twice.
        if (row->digi <= 54)
            continue;
        // Works per row, so rows that share a number each get a file under their own name. The
        // rate passed here must match the one written into the header, or the file plays at the
        // wrong pitch.
        auto samples = databuild::EffectSound(row->extFileName, databuild::kFileRate, row->looped);
        if (!databuild::WriteFile(dir, std::string(row->extFileName) + ".wav", databuild::WaveFile(samples, databuild::kFileRate)))
            return false;
    }
    return true;
}
