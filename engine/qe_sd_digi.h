// Digitised sound: the sound table mapping effects to samples and channels,
// the samples (loose WAV/OGG files or the page file's 8-bit sounds), channel
// choice, stereo position and distance, and the per-channel positional record.
//
// Threads: the channel-finished notice runs on the mixer's audio thread and
// writes only the `valid` word of one record; everything else is main thread.
#pragma once

#include <SDL_mixer.h>
#include <cstdint>

#include "engine/audiosnd.h"
#include "engine/tq_types.h"

enum SDSMode { sds_Off, sds_PC, sds_SoundBlaster };

// The digitised sounds, numbered as the sound table gives them.
enum digisounds : int {
    HALTDIGISND, // 0
    DOGBARKDIGISND,
    CLOSEDOORDIGISND,
    OPENDOORDIGISND,
    ATKMACHINEGUNDIGISND,
    ATKPISTOLDIGISND,
    ATKGATLINGDIGISND,
    SCHUTZADDIGISND,
    BOSSFIREDIGISND,
    SSFIREDIGISND,
    DEATHSCREAM1DIGISND, // 10
    DEATHSCREAM2DIGISND,
    TAKEDAMAGEDIGISND,
    PUSHWALLDIGISND,
    DOGDEATHDIGISND,
    AHHHGDIGISND,
    LEBENDIGISND,
    NAZIFIREDIGISND,
    SLURPIEDIGISND,
    SPIONDIGISND,
    NEINSOVASDIGISND, // 20
    DOGATTACKDIGISND,
    LEVELDONEDIGISND,
    DEATHSCREAM4DIGISND,
    DEATHSCREAM5DIGISND,
    DEATHSCREAM6DIGISND,
    DEATHSCREAM7DIGISND,
    DEATHSCREAM8DIGISND,
    DEATHSCREAM9DIGISND,
    TRANSSIGHTDIGISND,
    TRANSDEATHDIGISND, // 30
    OSTRELSIGHTDIGISND,
    OSTRELDEATHDIGISND,
    UBERDEATHDIGISND,
    KNIGHTSIGHTDIGISND,
    KNIGHTDEATHDIGISND,
    ANGELSIGHTDIGISND,
    ANGELDEATHDIGISND,
    GETGATLINGDIGISND,
    GETTARVOKDIGISND,
    RAVELLESIGHTDIGISND, // 40
    RAVELLEDEATHDIGISND,
    RAVELLETHROWDIGISND,
    DRUVEKSIGHTDIGISND,
    DRUVEKDEATHDIGISND,
    DRUVEKSHOOTDIGISND,
    GETAMMOBELTDIGISND,
    HEARTBEATDIGISND,
    AMBIENTDIGISND1,
    AMBIENTDIGISND2,
    AMBIENTDIGISND3, // 50
    AMBIENTDIGISND4,
    AMBIENTDIGISND5,
    FRIDGEOPENDIGISND,
    FRIDGEEATDIGISND,
    EMPGUNLOWPOWERDIGISND,
    TRASHCANDAMAGEDIGISND,
    TRASHCANBREAKDIGISND,
    BARRELBREAKDIGISND,
    TROLLEYBREAKDIGISND,
    PORTALDIGISND, // 60
    MLBGDEATHDIGISND,
    MLBGFIREDIGISND,
    MLBGSIGHTDIGISND,
    TILLOCKDEATHDIGISND,
    TILLOCKTHROWDIGISND,
    TILLOCKSIGHTDIGISND,
    ATKTASERDIGISND,
    SKELBINBREAKDIGISND,
    SKELBINKILLDIGISND,
    SKELBINCATCHDIGISND, // 70
    SKELBINHITDIGISND,
    MINISKELBINBREAKDIGISND,
    MINISKELBINKILLDIGISND,
    MINISKELBINCATCHDIGISND,
    MINISKELBINHITDIGISND,
    DARTBREAKDIGISND,
    DARTKILLDIGISND,
    DARTCATCHDIGISND,
    COLLECTCOINSDIGISND,
    ATKEMPGUNDIGISND, // 80
    GETEMPGUNDIGISND,
    EMPHITDIGISND,
    GETEMPAMMODIGISND,
    GETARMORDIGISND,
    NOTENOUGHCOINSDIGISND,
    ELECTRICSHOCKDIGISND,
    SLUTSAUTHORIZEDDIGISND,
    SEEMYPIMPDIGISND,
    USEHOOKERDIGISND,
    HOBOAWAKEDIGISND, // 90
    EMPGUNRECHARGEDIGISND,
    ACTIVATENIGHTVISIONDIGISND,
    LEGROPEHITDIGISND,
    LEGROPEBREAKDIGISND,
    GETLIDDIGISND,
    LIDBREAKDIGISND,
    LIDTHROWDIGISND,
    LIDDAMAGEDIGISND1,
    LIDDAMAGEDIGISND2,
    LIDDAMAGEDIGISND3, // 100
    LIDDAMAGEHALFDIGISND,
    TRASHCANLIDPROJHITDIGISND,
    TRASHCANLIDPROJBREAKDIGISND,
    SEWERLIDDAMAGEDIGISND1,
    SEWERLIDDAMAGEDIGISND2,
    SEWERLIDDAMAGEDIGISND3,
    BRASSICKSHOOTDIGISND,
    CLOCKPROJHITDIGISND,
    TIMEWARPFASTDIGISND,
    TIMEWARPSLOWDIGISND, // 110
    FLAMEPROJBREAKDIGISND,
    ASHVELSHOOTDIGISND,
    FLAMEPROJHITDIGISND,
    GETMINISKELBINDIGISND,
    ATKMINISKELBINDIGISND,
    GETMINISKELBINAMMODIGISND,
    GETDARTGUNDIGISND,
    ATKDARTGUNDIGISND,
    GETDARTGUNAMMODIGISND,
    SHOOTTASERLATCHDIGISND, // 120
    GLASSBREAKDIGISND,
    STREETLIGHTBREAKDIGISND,
    HYDRANTBREAKDIGISND,
    GETKEYDIGISND,
    ATKKNIFEDIGISND,
    GETMACHINEDIGISND,
    GETAMMODIGISND,
    SHOOTDIGISND,
    HEALTH1DIGISND,
    HEALTH2DIGISND, // 130
    BONUS1DIGISND,
    BONUS2DIGISND,
    BONUS3DIGISND,
    PLAYERDEATHDIGISND,
    MISSILEFIREDIGISND,
    NOWAYDIGISND,
    GHOSTSIGHTDIGISND,
    MISSILEHITDIGISND,
    BONUS1UPDIGISND,
    BONUS4DIGISND, // 140
    GHOSTFADEDIGISND,
    GETAMMOBOXDIGISND,
    ANGELFIREDIGISND,
    KNIGHTMISSILEDIGISND,
    ANGELTIREDDIGISND,
    FEXODIGISND,
    VENDINGUSEDIGISND,
    GRDFIREDIGISND,
    OFCFIREDIGISND,
    MUTFIREDIGISND, // 150
    GASDEATHDIGISND,
    HOBOSTEALDIGISND,
    GRENDAHLDIEDIGISND,
    GRENDAHLSIGHTDIGISND,
    GRENDAHLBATTONATKDIGISND,
    GRENDAHLCHAINATKDIGISND,
    GRENDAHLGETBATTONDIGISND,
    GRENDAHLGETCHAINDIGISND,
    GRENDAHLUPPERCUTDIGISND,
    GRENDAHLMELEEHITDIGISND, // 160
    GRENDAHLLATCHPLAYERDIGISND,
    TOXICDAMAGEDIGISND,
    GASDAMAGEDIGISND,
    FLAMEDAMAGEDIGISND,
    OMBRELFORCEFIELDACTIVATEDIGISND,
    OMBRELFORCEFIELDDEACTIVATEDIGISND,
    OMBRELFORCEFIELDHITDIGISND,
    SKELBINFLIGHTDIGISND,
    MINISKELBINFLIGHTDIGISND,
    DARTFLIGHTDIGISND, // 170
    EMPFLIGHTDIGISND,
    CORVANEIDLETOOLONGDIGISND,
    CORVANEBURNTOOLONGDIGISND,
    CORVANENEEDSDAIRYDIGISND,
    HOSFREEDIGISND,
    LADYPRIS1FREEDIGISND,
    LADYPRIS2FREEDIGISND,
    HCOPFREEDIGISND,
    HCOP1FREEDIGISND,
    SMUGGLERGIVEARMORDIGISND, // 180
    SMUGGLERARMORFULLDIGISND,
    SMUGGLERNOTENOUGHCOINSDIGISND,
    WALLSWITCHOPERATEDDIGISND,
    CORVANETOILETDIGISND,
    TOILETFLUSHDIGISND,
    WALLSWITCHONDIGISND,
    WALLSWITCHOFFDIGISND,
    CORVANENICESHOTDIGISND,
    CORVANEATMDIGISND,
    CORVANEMUGGEDDIGISND, // 190
    CORVANEBIGDAMAGEDIGISND,
    USECONARTISTDIGISND,
    CORVANETHANKSDIGISND,
    CORVANEYOUREWELCOMEDIGISND,
    CORVANEMUCHBETTERDIGISND,
    CORVANESMALLDAMAGEDIGISND,
    CORVANEBECAREFULDIGISND,
    CORVANESTAYSAFEDIGISND,
    CORVANESAVEHOSDIGISND,
    CORVANEFIRETOOLONGDIGISND, // 200
    CORVANEFIRERISESDIGISND,
    CORVANENICEDIGISND,
    CORVANESKELBINPICKUPDIGISND,
    CORVANEMINISKELBINPICKUPDIGISND,
    CORVANEEMPGUNPICKUPDIGISND,
    CORVANEGASGUNPICKUPDIGISND,
    CORVANETASERPICKUPDIGISND,
    CORVANESAVEFEMHOSDIGISND,
    CORVANESTAYSAFEMAAMDIGISND,
    CORVANESAVECOPDIGISND, // 210
    UBERSIGHTDIGISND,
    CORVANENOOODIGISND,
    CORVANELIDPROTECTDIGISND,
    OMBRELSIGHTDIGISND,
    OMBRELDIEDIGISND,
    DIRTYTOILETFLUSHDIGISND,
    CORVANEDIRTYTOILETDIGISND,
    CORVANEGASTOOLONGDIGISND,
    ATKTASERMELEEDIGISND,
    GRENDAHLSEVERCHAINDIGISND, // 220
    GHOSTWAKEDIGISND,
    VOLTRAHOSFREEDIGISND,
    ALTARISHOSFREEDIGISND,
    KORVHOSFREEDIGISND,
    PIMLOHOSFREEDIGISND,
    MAXENHOSFREEDIGISND,
    VANTORHOSFREEDIGISND,
    CORVANEPIMPWHOREUSEDDIGISND,
    VENTPORTALDIGISND,
    SEWERPORTALDIGISND, // 230
    DEACTIVATENIGHTVISIONDIGISND,
    ATMINDIGISND,
    ATMOUTDIGISND,
    DRUVEKSNAPARROWDIGISND,
    DRUVEKTAUNT1DIGISND,
    BANANADIGISND,
    BERRIESDIGISND,
    COCONUTSDIGISND,
    FRUIT1DIGISND,
    FRUIT2DIGISND, // 240
    FRUIT3DIGISND,
    FRUIT4DIGISND,
    FRUIT5DIGISND,
    FRUIT6DIGISND,
    FRUIT7DIGISND,
    FRUIT8DIGISND,
    FRUIT9DIGISND,
    GOLDBARSDIGISND,
    FLAMEDEATHDIGISND,
    GRDAWAKEDIGISND, // 250
    PIGDIEDIGISND,
    PIGSIGHTDIGISND,
    PIGEATDIGISND,
    GRAVMUDSPAWNSIGHTDIGISND,
    GRAVMUDSPAWNBITEDIGISND,
    CHOPPERFLIGHTDIGISND,
    CARBOSSSIGHTDIGISND,
    CARENGINEDIGISND,
    GETSTICKYARROWDIGISND,
    ATKSTICKYARROWDIGISND, // 260
    GETSTICKYARROWAMMODIGISND,
    STICKYHITDIGISND,
    ATKREMOTEDIGISND,
    NINJASIGHTDIGISND,
    NINJADIEDIGISND,
    EXPLODEDIGISND,
    AMBIENTDIGISND1B,
    AMBIENTDIGISND1C,
    AMBIENTDIGISND2B,
    AMBIENTDIGISND2C, // 270
    AMBIENTDIGISND3B,
    AMBIENTDIGISND3C,
    AMBIENTDIGISND4B,
    AMBIENTDIGISND4C,
    AMBIENTDIGISND5B,
    AMBIENTDIGISND5C,
    GETOUTSIDEOXYGENDIGISND,
    VELTRANESOLDIERSIGHTDIGISND,
    VELTRANESOLDIERDIEDIGISND,
    CHOPPERSIGHTDIGISND, // 280
    CHOPPERDEATHDIGISND,
    VELTRANECONTEXPLDIGISND,
    CAMPALERTDIGISND,
    VELTRANESOLDIERSHOOTDIGISND,
    MISSILEFLIGHTDIGISND,
    ATKDRONEARROWDIGISND,
    GETDRONEARROWDIGISND,
    GETDRONEARROWAMMODIGISND,
    TEODRICIMPALEDDIGISND,
    TEODRICPULLARROWDIGISND, // 290
    SABRECSNAPARROWDIGISND,
    DRUVEKTAUNT2DIGISND,
    OXYGENGETDIGISND,
    OXYGENLOWDIGISND,
    SPLASHDIGISND,
    MUTANTDIGISND,
    GASPROJHITDIGISND,
    PULLBOWDIGISND,
    DROPBOWDIGISND,
    WOODBARRELBREAKDIGISND, // 300
    LASTDIGISOUND, // 301
};

// Channels 0..2 are reserved for these; 3..7 form group 1, shared by the rest.
namespace ReserveChannels {
enum e : int { water, boss, corvaneVoice, max };
}

// One row of the sound table.
struct DigiMapEntry_s {
    soundnames snd;           // LASTSOUND ends the table
    int digi;                 // its digitised number
    int channel;              // fixed channel (ReserveChannels::e) or -1
    const char* extFileName;  // stem of the sound file: the effect's enumerator name
    bool looped;              // repeats until its channel is stopped
    int tileDist;             // audible range in tiles for positional play; 0 = no limit
    soundnames randomSnds[5]; // alternatives played in its place; a 0 entry ends them
};
typedef DigiMapEntry_s DigiMapEntry_t;

// Kept in this row order: rows sharing a number overwrite each other, and
// the first row of a number decides which file stem gets the page-file sample.
constexpr int NUMDIGIMAPROWS = 303;
extern const DigiMapEntry_t brakdigimap[NUMDIGIMAPROWS + 1];

// Where a page-file sample lies: first page relative to PMSoundStart, length in bytes.
struct DigiInfo {
    uint32_t startpage;
    uint32_t length;
};

// Positional record of one mixer channel (filled by the positional sound of objects).
struct channelSoundPos_t {
    int valid;                          // non-zero while the channel plays a positional sound
    fixed globalsoundx, globalsoundy;   // world position of the sound
    int objId;                          // object number (objlist index + 1) it follows, 0 none
    int maxTileDist;                    // audible range in tiles
};
constexpr int NUMMIXCHANNELS = 8;

extern SDSMode DigiMode;          // saved in the configuration file
extern boolean DigiPlaying;       // a digitised sound was started and not stopped since
extern word NumDigi;              // 301 after set-up
extern int DigiMap[LASTSOUND];    // effect -> digitised number, -1 none
extern int DigiChannel[LASTDIGISOUND];   // fixed channel, -1 any of group 1
extern bool DigiLooped[LASTDIGISOUND];
extern int DigiTileDist[LASTDIGISOUND];
extern soundnames DigiRandomSnds[LASTDIGISOUND][5];
extern Mix_Chunk* SoundChunks[LASTDIGISOUND];  // prepared samples, null none
extern byte* SoundBuffers[LASTDIGISOUND];      // wave images of page-file samples (owned here)
extern DigiInfo* DigiList;                     // LASTDIGISOUND records, null before set-up
extern channelSoundPos_t channelSoundPos[NUMMIXCHANNELS];
// Pending position for the next SD_PlaySound; 0 when none.
extern int LeftPosition, RightPosition, ChannelDist;

// Set-up, in start-up order.
void SDL_SetupDigi();
void InitDigiMap();
void SD_PrepareSound(int which, const char* extFileName);
// Frees every sample, every wave image and DigiList.
void SDL_ShutdownDigi();

// The in-memory wave image of `n` unsigned 8-bit samples at 7042 Hz,
// resampled to `rate` as 16-bit mono.
uint32_t SD_WaveImageSize(uint32_t n, int rate);
void SD_BuildWaveImage(const byte* source, uint32_t n, int rate, byte* image);
// Three-point interpolation of 8-bit samples at position `csample`.
int16_t GetSample(float csample, const byte* samples, int size);

// The channel, -1 when it could not be played, 0 when digitised sound is off.
int SD_PlayDigitized(word which, int leftpos, int rightpos, int distance);
// -1 when no channel can be had.
int SD_GetChannelForDigi(int which);
// Positions 0 (loudest) to 15; both at 15 is illegal.
void SD_SetPosition(int channel, int leftpos, int rightpos, int distance);
// Brings a position computed at run time into what SD_SetPosition accepts.
void SD_ClampPosition(int& leftpos, int& rightpos, int& distance);
void SD_PositionSound(int leftvol, int rightvol, int distance);
int SD_SoundTileDist(soundnames sound);
int SD_GetRandomSoundsForDigi(int which, soundnames* snds, int maxSnds);
void SD_StopDigitized();
int SD_ChannelPlaying(int channel);
void SD_StopChannel(int channel);
void SD_ChannelFinished(int channel);
void SD_SetDigiDevice(SDSMode mode);

namespace sddigiseam {
// What SD_SetPosition last handed the mixer for a channel.
struct Panning {
    int left = 255, right = 255, distance = 0;
};
Panning LastPanning(int channel);
} // namespace sddigiseam
