/*
 * Turns the game's settings and high scores into a fixed-size little-endian byte image and back.
 * ReadConfig needs the whole image before a field is applied: ApplyFile then copies it into the
 * globals and corrects modes, bindings and view settings to what the program and the hardware
 * accept, while ApplyDefaults steps in when no usable image was found. WriteConfig packs the same
 * globals again. The fields carry no tags, so a change of order or width in ApplyFile needs the
 * same change in WriteConfig.
 */
#include "engine/tq_config.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/qe_in.h"
#include "engine/qe_sd.h"
#include "engine/qe_sd_digi.h"
#include "engine/tq_params.h"
#include "engine/tq_safefile.h"
#include "engine/tq_view.h"
#include "menus/tq_inter.h"
#include "menus/tq_menu.h"
#include "play/tq_autoplay.h"

namespace configseam {
std::function<void(const std::vector<uint8_t>&)> captureWrite;
}

namespace {

constexpr uint16_t kSignature = 0xFEFA;
constexpr int kScoreRecordSize = 68;

// The file image, read and written field by field in the order of the layout.
class Image {
public:
    std::vector<uint8_t> bytes;
    size_t pos = 0;

    // Low byte first whatever the byte order of the host: put(0xFEFA, 2) appends FA, then FE.
    void put(uint32_t v, int width)
    {
        for (int i = 0; i < width; ++i)
            bytes.push_back(uint8_t(v >> (8 * i)));
    }
    void putBytes(const void* p, size_t n)
    {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
    }
    // Undoes put and moves pos on by width. The image must already hold the bytes asked for;
    // ReadConfig applies only one of full size.
    uint32_t get(int width)
    {
        uint32_t v = 0;
        for (int i = 0; i < width; ++i)
            v |= uint32_t(bytes[pos++]) << (8 * i);
        return v;
    }
    int32_t getInt() { return int32_t(get(4)); }
    void getBytes(void* p, size_t n)
    {
        std::memcpy(p, bytes.data() + pos, n);
        pos += n;
    }
};

// The modes asked for by the present hardware.
SDMode DefaultSoundMode() { return AdLibPresent || SoundBlasterPresent ? sdm_AdLib : sdm_PC; }
SMMode DefaultMusicMode() { return AdLibPresent || SoundBlasterPresent ? smm_AdLib : smm_Off; }
SDSMode DefaultDigiMode() { return SoundBlasterPresent ? sds_SoundBlaster : sds_Off; }

// A key symbol the keyboard table holds, else no key.
int CheckedKey(int32_t key) { return key >= 0 && key < NumCodes ? key : 0; }
// A button of the enumeration, else none.
int CheckedButton(int32_t button) { return button >= bt_nobutton && button < NUMBUTTONS ? button : bt_nobutton; }

void ApplyFile(Image& in, SDMode& sd, SMMode& sm, SDSMode& sds)
{
    // Starts just past the two signature bytes, which ReadConfig has compared by then.
    in.pos = 2;
    for (HighScore& s : Scores) {
        in.getBytes(s.name, sizeof s.name);
        // Ends the name even when the stored bytes hold no terminator.
        s.name[sizeof s.name - 1] = '\0';
        in.get(2);  // padding
        s.score = in.getInt();
        s.completed = uint16_t(in.get(2));
        s.episode = uint16_t(in.get(2));
    }
    // An unknown mode would be refused by the sound manager: the default instead.
    const int32_t soundMode = in.getInt(), musicMode = in.getInt(), digiMode = in.getInt();
    sd = soundMode >= sdm_Off && soundMode <= sdm_AdLib ? SDMode(soundMode) : DefaultSoundMode();
    sm = musicMode >= smm_Off && musicMode <= smm_AdLib ? SMMode(musicMode) : DefaultMusicMode();
    sds = digiMode >= sds_Off && digiMode <= sds_SoundBlaster ? SDSMode(digiMode) : DefaultDigiMode();
    mouseenabled = in.get(1) != 0;
    joystickenabled = in.get(1) != 0;
    in.get(1);  // unused joypad switch
    in.get(1);  // unused joystick-progressive switch
    in.get(4);  // unused joystick port
    for (int& key : dirscan)
        key = CheckedKey(in.getInt());
    for (int& key : buttonscan)
        key = CheckedKey(in.getInt());
    for (int& button : buttonmouse)
        button = CheckedButton(in.getInt());
    for (int& button : buttonjoy)
        button = CheckedButton(in.getInt());
    viewsize = in.getInt();
    mouseadjustment = in.getInt();
    mousemoveopt = in.getInt() != 0;

    // The values are known modes by now, but may come from a machine with other hardware. With
    // neither card present, sound falls back to the PC speaker and music goes off, both together.
    if ((sd == sdm_AdLib || sm == smm_AdLib) && !AdLibPresent && !SoundBlasterPresent) {
        sd = sdm_PC;
        sm = smm_Off;
    }
    if (sds == sds_SoundBlaster && !SoundBlasterPresent)
        sds = sds_Off;
    mouseenabled = mouseenabled && MousePresent;
    joystickenabled = joystickenabled && IN_JoyPresent();
    mouseadjustment = std::clamp(mouseadjustment, 0, 9);
    viewsize = std::clamp(viewsize, 4, 21);
    MainMenu_AfterConfigRead();
}

// Scores and key, mouse and joystick bindings are not touched here, so they keep the values they
// had before ReadConfig.
void ApplyDefaults(SDMode& sd, SMMode& sm, SDSMode& sds)
{
    sd = DefaultSoundMode();
    sm = DefaultMusicMode();
    sds = DefaultDigiMode();
    mouseenabled = MousePresent;
    joystickenabled = IN_JoyPresent();
    viewsize = 19;
    mouseadjustment = 5;
    mousemoveopt = true;
}

} // namespace

std::string ConfigPath()
{
    // CopyDirectory already ends configdir in a separator, so "saves" becomes "saves//" plus the
    // name; a doubled slash counts as one in a path.
    char path[300];
    if (configdir[0])
        std::snprintf(path, sizeof path, "%s/%s", configdir, configname);
    else
        std::snprintf(path, sizeof path, "%s", configname);
    return path;
}

void ReadConfig()
{
    Image in;
    in.bytes.resize(ConfigFileSize);
    bool ours = false;
    // The signature is looked at only after a full read. A missing file, a short one or a wrong
    // signature all lead to the defaults; bytes beyond ConfigFileSize are ignored.
    if (FILE* file = std::fopen(ConfigPath().c_str(), "rb")) {
        // A file cut short is not read at all: half a table of bindings
        // would leave the rest as some other file had them.
        ours = std::fread(in.bytes.data(), 1, in.bytes.size(), file) == in.bytes.size() && in.get(2) == kSignature;
        std::fclose(file);
    }
    SDMode sd;
    SMMode sm;
    SDSMode sds;
    if (ours)
        ApplyFile(in, sd, sm, sds);
    else
        ApplyDefaults(sd, sm, sds);
    SD_SetMusicMode(sm);
    SD_SetSoundMode(sd);
    SD_SetDigiDevice(sds);
}

void WriteConfig()
{
    Image out;
    out.put(kSignature, 2);
    for (const HighScore& s : Scores) {
        out.putBytes(s.name, sizeof s.name);
        // Fills the two padding bytes that ApplyFile skips, so the score keeps its offset.
        out.put(0, 2);
        out.put(uint32_t(s.score), 4);
        out.put(s.completed, 2);
        out.put(s.episode, 2);
    }
    out.put(uint32_t(SoundMode), 4);
    out.put(uint32_t(MusicMode), 4);
    out.put(uint32_t(DigiMode), 4);
    out.put(mouseenabled, 1);
    out.put(joystickenabled, 1);
    out.put(0, 1);
    out.put(0, 1);
    out.put(0, 4);
    for (int key : dirscan)
        out.put(uint32_t(key), 4);
    for (int key : buttonscan)
        out.put(uint32_t(key), 4);
    for (int button : buttonmouse)
        out.put(uint32_t(button), 4);
    for (int button : buttonjoy)
        out.put(uint32_t(button), 4);
    out.put(uint32_t(viewsize), 4);
    out.put(uint32_t(mouseadjustment), 4);
    // This switch takes four bytes, unlike the one-byte mouse and joystick switches above.
    out.put(mousemoveopt, 4);
    // Adds up signature, score records, modes, switches, port, bindings and the last three values.
    // It checks the constants only, so a new put above needs its own term here.
    static_assert(2 + MaxScores * kScoreRecordSize + 3 * 4 + 4 + 4 + (4 + NUMBUTTONS + 6 + 32 + 3) * 4 ==
                  ConfigFileSize);

    if (configseam::captureWrite) {
        configseam::captureWrite(out.bytes);
        return;
    }
    SafeWriteFile(ConfigPath(), [&](FILE* file) {
        return std::fwrite(out.bytes.data(), 1, out.bytes.size(), file) == out.bytes.size();
    });
}
