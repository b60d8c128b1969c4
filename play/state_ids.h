// The numbers of every state record: the one place they are fixed.
// kept: saved games, level-start snapshots and dropped weapons store states by
// these numbers, and routines step to id + k, so each table's states are
// consecutive in the table's declared order and no number may move. A state
// record carries its number in `id` (StateId::s_grdstand and so on).
#pragma once

constexpr int STATEID_MAX = 1510;  // highest state number

// Numbers that name no state and stay empty in the index.
constexpr bool StateId_IsReserved(int id)
{
    return (id >= 78 && id <= 85) || (id >= 385 && id <= 422) || (id >= 552 && id <= 682)
        || (id >= 919 && id <= 920) || (id >= 933 && id <= 937);
}

namespace StateId {

// The bow: seven tables of 15 states (idle1, idle2, arm1-3, draw1-3, held1,
// held2, shoot1, shoot2, drop1-3) for the weapon slots 1-6 and 8.
constexpr int bow_first = 1394;
constexpr int bow_table_size = 15;
constexpr int bow_last = 1498;
// First number of the bow table of weapon slot `weapon`; -1 for the slots
// without one (knife 0, detonator 7).
constexpr int BowTableBase(int weapon)
{
    return (weapon >= 1 && weapon <= 6) ? bow_first + bow_table_size * (weapon - 1)
        : weapon == 8                  ? bow_first + bow_table_size * 6
                                       : -1;
}

// play simulation: 1-2
enum : int {
    s_removeobj = 1, s_dummyobj,
};

// guard: 3-55
enum : int {
    s_grdstand = 3, s_grdpath1, s_grdpath1s, s_grdpath2, s_grdpath3, s_grdpath3s,
    s_grdpath4, s_grdpain, s_grdpain1, s_grdshoot1, s_grdshoot2, s_grdshoot3, s_grdchase1,
    s_grdchase1s, s_grdchase2, s_grdchase3, s_grdchase3s, s_grdchase4, s_grddie1, s_grddie2,
    s_grddie3, s_grddie4, s_grdchokepain1, s_grdchokepain2, s_grdchokedie1, s_grdchokedie2,
    s_grdchokedie3, s_grdchokedie4, s_grdchokedie5, s_grdchokedie6, s_grdsnooze1,
    s_grdsnooze2, s_grdwake1, s_grdwake2, s_grdwake3, s_grdwake4, s_grdwake5,
    s_grdpickpistol1, s_grdpickpistol2, s_grdpickpistol3, s_grdpickpistol4,
    s_grddualpistolatk1, s_grddualpistolatk2, s_grdpickmg1, s_grdpickmg2, s_grdpickmg3,
    s_grdpickmg4, s_grdpistolmgatk1, s_grdpistolmgatk2, s_grddroppistol1, s_grddroppistol2,
    s_grddropmg1, s_grddropmg2,
};

// dog: 56-76
enum : int {
    s_dogpath1 = 56, s_dogpath1s, s_dogpath2, s_dogpath3, s_dogpath3s, s_dogpath4,
    s_dogjump1, s_dogjump2, s_dogjump3, s_dogjump4, s_dogjump5, s_dogchase1, s_dogchase1s,
    s_dogchase2, s_dogchase3, s_dogchase3s, s_dogchase4, s_dogdie1, s_dogdie2, s_dogdie3,
    s_dogdead,
};

// enemy entry: 77-77
enum : int {
    s_enemyentry = 77,
};

// officer: 86-120
enum : int {
    s_ofcstand = 86, s_ofcpath1, s_ofcpath1s, s_ofcpath2, s_ofcpath3, s_ofcpath3s,
    s_ofcpath4, s_ofcpain, s_ofcpain1, s_ofcshoot1, s_ofcshoot2, s_ofcshoot3, s_ofcshoot4,
    s_ofcshoot5, s_ofcshoot6, s_ofcshoot7, s_ofcchase1, s_ofcchase1s, s_ofcchase2,
    s_ofcchase3, s_ofcchase3s, s_ofcchase4, s_ofcdie1, s_ofcdie2, s_ofcdie3, s_ofcdie4,
    s_ofcdie5, s_ofcchokepain1, s_ofcchokepain2, s_ofcchokedie1, s_ofcchokedie2,
    s_ofcchokedie3, s_ofcchokedie4, s_ofcchokedie5, s_ofcchokedie6,
};

// ss: 121-169
enum : int {
    s_ssstand = 121, s_sspath1, s_sspath1s, s_sspath2, s_sspath3, s_sspath3s, s_sspath4,
    s_sspain, s_sspain1, s_ssshoot1, s_ssshoot2, s_ssshoot3, s_ssshoot4, s_ssshoot5,
    s_ssshoot6, s_ssshoot7, s_ssshoot8, s_ssshoot9, s_sschase1, s_sschase1s, s_sschase2,
    s_sschase3, s_sschase3s, s_sschase4, s_ssdie1, s_ssdie2, s_ssdie3, s_ssdie4,
    s_sschokepain1, s_sschokepain2, s_sschokedie1, s_sschokedie2, s_sschokedie3,
    s_sschokedie4, s_sschokedie5, s_sschokedie6, s_sssnooze1, s_sssnooze2, s_sswake1,
    s_sswake2, s_sswake3, s_sspickmg1, s_sspickmg2, s_sspickmg3, s_sspickmg4,
    s_ssdualmgatk1, s_ssdualmgatk2, s_ssdropmg1, s_ssdropmg2,
};

// mlbg: 170-205
enum : int {
    s_mlbgstand = 170, s_mlbgpath1, s_mlbgpath1s, s_mlbgpath2, s_mlbgpath3, s_mlbgpath3s,
    s_mlbgpath4, s_mlbgpain, s_mlbgpain1, s_mlbgshoot1, s_mlbgshoot2, s_mlbgshoot3,
    s_mlbgshoot4, s_mlbgshoot5, s_mlbgshoot6, s_mlbgshoot7, s_mlbgshoot8, s_mlbgshoot9,
    s_mlbgchase1, s_mlbgchase1s, s_mlbgchase2, s_mlbgchase3, s_mlbgchase3s, s_mlbgchase4,
    s_mlbgdie1, s_mlbgdie2, s_mlbgdie3, s_mlbgdie4, s_mlbgchokepain1, s_mlbgchokepain2,
    s_mlbgchokedie1, s_mlbgchokedie2, s_mlbgchokedie3, s_mlbgchokedie4, s_mlbgchokedie5,
    s_mlbgchokedie6,
};

// mutant (its last two shooting states are numbered apart): 206-237
enum : int {
    s_mutstand = 206, s_mutpath1, s_mutpath1s, s_mutpath2, s_mutpath3, s_mutpath3s,
    s_mutpath4, s_mutpain, s_mutpain1, s_mutshoot1, s_mutshoot2, s_mutshoot3, s_mutshoot4,
    s_mutchase1, s_mutchase1s, s_mutchase2, s_mutchase3, s_mutchase3s, s_mutchase4,
    s_mutdie1, s_mutdie2, s_mutdie3, s_mutdie4, s_mutdie5, s_mutchokepain1, s_mutchokepain2,
    s_mutchokedie1, s_mutchokedie2, s_mutchokedie3, s_mutchokedie4, s_mutchokedie5,
    s_mutchokedie6,
};

// Druvek: 238-261
enum : int {
    s_druvekstand = 238, s_druvekchase1, s_druvekchase1s, s_druvekchase2, s_druvekchase3,
    s_druvekchase3s, s_druvekchase4, s_druvekdie1, s_druvekdie2, s_druvekdie3, s_druvekdie4,
    s_druvekdie5, s_druvekdie6, s_druvekshoot1, s_druvekshoot2, s_druveksnaparrow,
    s_druveksnaparrow2, s_druveksnaparrow3, s_druveksnaparrowcin, s_druveksnaparrowcin2,
    s_druveksnaparrowcin3, s_druveksnaparrowcin4, s_druveksnaparrowcin5,
    s_druveksnaparrowcin6,
};

// Tillock: 262-276
enum : int {
    s_tillockstand = 262, s_tillockchase1, s_tillockchase1s, s_tillockchase2,
    s_tillockchase3, s_tillockchase3s, s_tillockchase4, s_tillockdie1, s_tillockdie2,
    s_tillockdie3, s_tillockdie4, s_tillockdie5, s_tillockdie6, s_tillockshoot1,
    s_tillockshoot2,
};

// Ravelle: 277-292
enum : int {
    s_ravellestand = 277, s_ravellechase1, s_ravellechase1s, s_ravellechase2,
    s_ravellechase3, s_ravellechase3s, s_ravellechase4, s_ravelledie1, s_ravelledie2,
    s_ravelledie3, s_ravelledie4, s_ravelledie5, s_ravelledie6, s_ravelledie7,
    s_ravelleshoot1, s_ravelleshoot2,
};

// angel: 293-312
enum : int {
    s_angelstand = 293, s_angelchase1, s_angelchase1s, s_angelchase2, s_angelchase3,
    s_angelchase3s, s_angelchase4, s_angeldie1, s_angeldie11, s_angeldie2, s_angeldie3,
    s_angeldie4, s_angeldie5, s_angeldie6, s_angeldie7, s_angeldie8, s_angelshoot1,
    s_angelshoot2, s_angelshoot3, s_angelshoot4,
};

// will boss: 313-332
enum : int {
    s_willstand = 313, s_willchase1, s_willchase1s, s_willchase2, s_willchase3,
    s_willchase3s, s_willchase4, s_willdeathcam, s_willdie1, s_willdie2, s_willdie3,
    s_willdie4, s_willdie5, s_willdie6, s_willshoot1, s_willshoot2, s_willshoot3,
    s_willshoot4, s_willshoot5, s_willshoot6,
};

// death boss dying: 333-341
enum : int {
    s_deathdie1 = 333, s_deathdie2, s_deathdie3, s_deathdie4, s_deathdie5, s_deathdie6,
    s_deathdie7, s_deathdie8, s_deathdie9,
};

// uber boss dying: 342-348
enum : int {
    s_uberdie0 = 342, s_uberdie01, s_uberdie1, s_uberdie2, s_uberdie3, s_uberdie4,
    s_uberdie5,
};

// trans boss dying: 349-354
enum : int {
    s_transdie0 = 349, s_transdie01, s_transdie1, s_transdie2, s_transdie3, s_transdie4,
};

// soldier wave controller: 355-355
namespace VeltraneBatch {
enum : int {
    s_idle = 355,
};
}

// companion body: 356-356
enum : int {
    s_corvane = 356,
};

// portals and ladders: 357-367
enum : int {
    s_portal = 357, s_portaldown1, s_portaldown2, s_portaldown3, s_portaldown4,
    s_portalladderup, s_portalladderdown, s_portalup1, s_portalup2, s_portalup3,
    s_portalup4,
};

// enemy projectiles: 368-376
enum : int {
    s_sabrecarrow = 368, s_hsmoke1, s_hsmoke2, s_hsmoke3, s_hsmoke4, s_gassmoke1,
    s_gassmoke2, s_gassmoke3, s_gassmoke4,
};

// sticky arrow: 377-377
enum : int {
    s_stickyarrowstuck = 377,
};

// breakable prop 4: 378-383
enum : int {
    s_trashcan4_1 = 378, s_trashcan4_2, s_trashcan4_3, s_trashcan4_4, s_trashcan4_5,
    s_trashcan4_6,
};

// player arrows: 423-442
enum : int {
    s_arrow = 423, s_rosearrow, s_firearrow, s_stickyarrow, s_dronearrow, s_arrowgas,
    s_skelbinbreak1, s_skelbinbreak2, s_skelbinbreak3, s_skelbinbreak4, s_rosearrowexpl1,
    s_rosearrowexpl2, s_rosearrowexpl3, s_rosearrowexpl4, s_dartcloud1, s_dartcloud2,
    s_dartcloud3, s_dartcloud4, s_dartcloud5, s_dartcloud6,
};

// gas projectiles: 443-454
enum : int {
    s_gasball = 443, s_gasboom1, s_gasboom2, s_gasboom3, s_enemydart1, s_enemydart2,
    s_enemydart3, s_enemydart4, s_enemydart5, s_enemydart6, s_enemydart7, s_enemydart8,
};

// burning death: 455-477
enum : int {
    s_flamedeath1 = 455, s_flamedeath2, s_flamedeath3, s_flamedeath4, s_flamedeath5,
    s_flamedeath6, s_flamedeath7, s_flamedeath8, s_flamedeath9, s_flamedeath10,
    s_flamedeath11, s_flamedeath12, s_flamedeath13, s_flamedeath14, s_flamedeath15,
    s_flamedeath16, s_flamedeath17, s_flamedeath18, s_flamedeath19, s_flamedeath20,
    s_flamedeath21, s_flamedeath22, s_flamedeath23,
};

// breakable prop 1: 478-485
enum : int {
    s_trashcan1_1 = 478, s_trashcan1_2, s_trashcan1_3, s_trashcan1_4, s_trashcan1_5,
    s_trashcan1_6, s_trashcan1_7, s_trashcan1_8,
};

// breakable prop 2: 486-495
enum : int {
    s_trashcan2_1 = 486, s_trashcan2_2, s_trashcan2_3, s_trashcan2_4, s_trashcan2_5,
    s_trashcan2_6, s_trashcan2_7, s_trashcan2_8, s_trashcan2_9, s_trashcan2_10,
};

// breakable prop 3: 496-503
enum : int {
    s_trashcan3_1 = 496, s_trashcan3_2, s_trashcan3_3, s_trashcan3_4, s_trashcan3_5,
    s_trashcan3_6, s_trashcan3_7, s_trashcan3_8,
};

// breakable prop 5: 504-510
enum : int {
    s_trashcan5_1 = 504, s_trashcan5_2, s_trashcan5_3, s_trashcan5_4, s_trashcan5_5,
    s_trashcan5_6, s_trashcan5_7,
};

// breakable prop 6: 511-516
enum : int {
    s_trashcan6_1 = 511, s_trashcan6_2, s_trashcan6_3, s_trashcan6_4, s_trashcan6_5,
    s_trashcan6_6,
};

// breakable prop 7: 517-522
enum : int {
    s_trashcan7_1 = 517, s_trashcan7_2, s_trashcan7_3, s_trashcan7_4, s_trashcan7_5,
    s_trashcan7_6,
};

// breakable prop 8: 523-528
enum : int {
    s_trashcan8_1 = 523, s_trashcan8_2, s_trashcan8_3, s_trashcan8_4, s_trashcan8_5,
    s_trashcan8_6,
};

// breakable prop 9: 529-534
enum : int {
    s_trashcan9_1 = 529, s_trashcan9_2, s_trashcan9_3, s_trashcan9_4, s_trashcan9_5,
    s_trashcan9_6,
};

// metal block and toxic pool: 535-549
enum : int {
    s_metalblock1 = 535, s_metalblock2, s_metalblock3, s_metalblock4, s_metalblock5,
    s_metalblock6, s_metalblock7, s_metalblock8, s_metalblock9, s_metalblock10,
    s_metalblock11, s_metalblock12, s_metalblock13, s_metalblock14, s_toxicpool,
};

// coin-paid characters and sleepers: 683-695
enum : int {
    s_hooker1 = 683, s_pimp1, s_conartist1, s_sleephobo1, s_sleephobo2, s_benchhobo1,
    s_benchhobo2, s_benchhobo3, s_benchhobo4, s_benchgrd1, s_benchgrd2, s_benchgrd3,
    s_benchgrd4,
};

// guard bed: 696-702
enum : int {
    s_guardbed1 = 696, s_guardbed2, s_guardbed3, s_guardbed4, s_guardbed5, s_guardbed6,
    s_guardbed7,
};

// guard trucks: 703-717
enum : int {
    s_guardtruck1 = 703, s_guardtruck2, s_guardtruck3, s_guardtruck3a, s_guardtruck4,
    s_guardtruck5, s_guardtruck5a, s_guardtruck6, s_guardtruck7, s_guardtruck8,
    s_guardtruck8a, s_guardtruck9, s_guardtruck10, s_guardtruck10a, s_guardtruck11,
};

// guard trucks on walls: 718-726
enum : int {
    s_guardtruckwall1 = 718, s_guardtruckwall2, s_guardtruckwall3, s_guardtruckwall3a,
    s_guardtruckwall4, s_guardtruckwall4a, s_guardtruckwall5, s_guardtruckwall5a,
    s_guardtruckwall6,
};

// barrels: 727-743
enum : int {
    s_tinbarrel = 727, s_woodbarrel, s_woodbarrelani, s_tinbarrelinholder,
    s_tinbarrelinholderfree, s_tinbarrelproj, s_woodbarrelinholder,
    s_woodbarrelinholderfree, s_tinbarrelbreak1, s_tinbarrelbreak2, s_tinbarrelbreak3,
    s_tinbarrelbreak4, s_tinbarrelbreak5, s_woodbarrelbreak1, s_woodbarrelbreak2,
    s_woodbarrelbreak3, s_woodbarrelbreak4,
};

// Brassick: 744-749
enum : int {
    s_brassickdefense = 744, s_clock, s_break1, s_break2, s_break3, s_break4,
};

// Grendahl: 750-798
enum : int {
    s_grendahlstand = 750, s_grendahlchainchase1, s_grendahlchainchase1s,
    s_grendahlchainchase2, s_grendahlchainchase3, s_grendahlchainchase3s,
    s_grendahlchainchase4, s_grendahlchainstrike1, s_grendahlchainstrike2,
    s_grendahlchainstrike3, s_grendahlchainstrike4, s_grendahlchainstrike5,
    s_grendahlbattonchase1, s_grendahlbattonchase1s, s_grendahlbattonchase2,
    s_grendahlbattonchase3, s_grendahlbattonchase3s, s_grendahlbattonchase4,
    s_grendahlbattonstrike1, s_grendahlbattonstrike2, s_grendahlbattonstrike3,
    s_grendahlbattonstrike4, s_grendahlgetbatton1, s_grendahlgetbatton2,
    s_grendahlgetbatton3, s_grendahlgetbatton4, s_grendahlgetbatton5, s_grendahlgetbatton6,
    s_grendahlgetchain1, s_grendahlgetchain2, s_grendahlgetchain3, s_grendahlgetchain4,
    s_grendahlgetchain5, s_grendahlgetchain6, s_grendahlchaindie0, s_grendahlchaindie1,
    s_grendahlchaindie2, s_grendahlchaindie3, s_grendahlchaindie4, s_grendahlchaindie5,
    s_grendahlchaindie6, s_grendahlchaindie7, s_grendahlbattondie0, s_grendahlbattondie1,
    s_grendahlbattondie2, s_grendahlbattondie3, s_grendahlbattondie4, s_grendahlbattondie5,
    s_grendahlbattondie6,
};

// voice companion: 799-801
enum : int {
    s_corvanevoiceidle = 799, s_corvanevoicewait, s_corvanevoicelisten,
};

// assembly-line hostage: only its first state is known yet; its other states take the next numbers of the block in declared order: 802-805
enum : int {
    s_assemblypain = 802,
};

// player: 808-809
enum : int {
    s_player = 808, s_attack,
};

// Ombrel: 810-822
enum : int {
    s_ombrelstand = 810, s_ombrelchase1, s_ombrelchase1s, s_ombrelchase2, s_ombrelchase3,
    s_ombrelchase3s, s_ombrelchase4, s_ombrelshoot1, s_ombrelshoot2, s_ombrelshoot3,
    s_ombrelshoot4, s_ombrelshoot5, s_ombrelshoot6,
};

// Gravmud spawn: 823-839
enum : int {
    s_gravmudspawnstand = 823, s_gravmudspawnchase1, s_gravmudspawnchase1s,
    s_gravmudspawnchase2, s_gravmudspawnchase3, s_gravmudspawnchase3s, s_gravmudspawnchase4,
    s_gravmudspawnshoot1, s_gravmudspawnshoot2, s_gravmudspawnshoot3, s_gravmudspawndie1,
    s_gravmudspawndie2, s_gravmudspawndie3, s_gravmudspawndie4, s_gravmudspawndie5,
    s_gravmudspawndie6, s_gravmudspawndie7,
};

// car boss: 840-854
enum : int {
    s_carbossstand = 840, s_carbosschase1, s_carbosschase1s, s_carbosschase2,
    s_carbosschase3, s_carbosschase3s, s_carbosschase4, s_carbossshoot1, s_carbossshoot2,
    s_carbossshoot3, s_carbossshoot4, s_carbossshoot5, s_carbossshoot6, s_carbossshoot7,
    s_carbossshoot8,
};

// chopper boss: 855-866
enum : int {
    s_chopperbossstand = 855, s_chopperbosschase1, s_chopperbosschase1s,
    s_chopperbosschase2, s_chopperbosschase3, s_chopperbosschase3s, s_chopperbosschase4,
    s_chopperbossshoot1, s_chopperbossshoot2, s_chopperbossshoot3, s_chopperbossshoot4,
    s_chopperbossshoot5,
};

// grd shock pain: only its first state is known yet; its other states take the next numbers of the block in declared order: 867-874
enum : int {
    s_grdshock1 = 867,
};

// ofc shock pain: only its first state is known yet; its other states take the next numbers of the block in declared order: 875-882
enum : int {
    s_ofcshock1 = 875,
};

// mut shock pain: only its first state is known yet; its other states take the next numbers of the block in declared order: 883-890
enum : int {
    s_mutshock1 = 883,
};

// ss shock pain: only its first state is known yet; its other states take the next numbers of the block in declared order: 891-898
enum : int {
    s_ssshock1 = 891,
};

// mlbg shock pain: only its first state is known yet; its other states take the next numbers of the block in declared order: 899-906
enum : int {
    s_mlbgshock1 = 899,
};

// spectre: only its first state is known yet; its other states take the next numbers of the block in declared order: 938-969
enum : int {
    s_spectrechase1 = 938,
};

// trans boss chase and attack: only its first state is known yet; its other states take the next numbers of the block in declared order: 970-993
enum : int {
    s_transchase1 = 970,
};

// uber boss chase and attack: only its first state is known yet; its other states take the next numbers of the block in declared order: 994-1017
enum : int {
    s_uberchase1 = 994,
};

// death boss chase and attack: only its first state is known yet; its other states take the next numbers of the block in declared order: 1018-1041
enum : int {
    s_deathchase1 = 1018,
};

// pig (the corpse chain s_pigdead0 .. s_pigdead6 ends the table): 1123-1151
enum : int {
    s_pigpath1 = 1123, s_pigpath1s, s_pigpath2, s_pigpath3, s_pigpath3s, s_pigpath4,
    s_pigchase1, s_pigchase1s, s_pigchase2, s_pigchase3, s_pigchase3s, s_pigchase4,
    s_pigdie1, s_pigdie2, s_pigdie3, s_pigdead, s_piggib1, s_piggib2, s_piggib3, s_piggib4,
    s_piggib5, s_piggib6, s_pigdead0, s_pigdead1, s_pigdead2, s_pigdead3, s_pigdead4,
    s_pigdead5, s_pigdead6,
};

// ninja: 1232-1262
namespace Ninja {
enum : int {
    s_stand = 1232, s_path1, s_path1s, s_path2, s_path3, s_path3s, s_path4, s_chase1,
    s_chase1s, s_chase2, s_chase3, s_chase3s, s_chase4, s_strike1, s_strike2, s_strike3,
    s_chokedie1, s_chokedie2, s_chokedie3, s_chokedie4, s_chokedie5, s_chokedie6, s_pain,
    s_pain1, s_die1, s_die2, s_die3, s_die4, s_die5, s_die6, s_die7,
};
}

// bow ninja: 1263-1293
namespace BowNinja {
enum : int {
    s_stand = 1263, s_path1, s_path1s, s_path2, s_path3, s_path3s, s_path4, s_chase1,
    s_chase1s, s_chase2, s_chase3, s_chase3s, s_chase4, s_shoot1, s_shoot2, s_shoot3,
    s_chokedie1, s_chokedie2, s_chokedie3, s_chokedie4, s_chokedie5, s_chokedie6, s_pain,
    s_pain1, s_die1, s_die2, s_die3, s_die4, s_die5, s_die6, s_die7,
};
}

// ninja: leap: 1294-1298
namespace Ninja {
enum : int {
    s_leap1 = 1294, s_leap2, s_airbourne, s_land1, s_land2,
};
}

// wooden barrel's projectile: 1304-1305
enum : int {
    s_woodbarrelproj = 1304, s_woodbarrelprojani,
};

// mutant: last shooting states: 1306-1307
enum : int {
    s_mutshoot5 = 1306, s_mutshoot6,
};

// serum container: 1312-1318
namespace VeltraneContainer {
enum : int {
    s_stand = 1312, s_die1, s_die2, s_die3, s_die4, s_die5, s_die6,
};
}

// blinking lights: 1319-1333
namespace BlinkingLights {
enum : int {
    s_idle = 1319, s_pattern1_1, s_pattern1_2, s_pattern2_1, s_pattern2_2, s_pattern2_3,
    s_pattern2_4, s_pattern3_1, s_pattern3_2, s_pattern3_3, s_pattern3_4, s_pattern3_5,
    s_delay1, s_delay2, s_delay3,
};
}

// Veltrane soldier: 1334-1352
namespace VeltraneSoldier {
enum : int {
    s_stand = 1334, s_chase1, s_chase1s, s_chase2, s_chase3, s_chase3s, s_chase4, s_strike1,
    s_strike2, s_strike3, s_die1, s_die2, s_die3, s_die4, s_transform1, s_transform2,
    s_transform3, s_transform4, s_transform5,
};
}

// spotlight: 1353-1353
namespace Spotlight {
enum : int {
    s_path = 1353,
};
}

// rocket soldier: 1354-1365
namespace RocketSoldier {
enum : int {
    s_stand = 1354, s_chase1, s_chase1s, s_chase2, s_chase3, s_chase3s, s_chase4, s_shoot1,
    s_shoot2, s_shoot3, s_shoot4, s_shoot5,
};
}

// missile: 1366-1369
namespace Missile {
enum : int {
    s_proj = 1366, s_boom1, s_boom2, s_boom3,
};
}

// drone: 1372-1374
namespace Drone {
enum : int {
    s_idle = 1372, s_smoke1, s_smoke2,
};
}

// player: pinning drain: 1382-1385
enum : int {
    s_playerdrain = 1382, s_playerpullarrow1, s_playerpullarrow2, s_playerpullarrow3,
};

// Every table's first number and length, in number order.
struct Table {
    int first, count;
};
constexpr Table tables[] = {
    {1, 2},
    {3, 53},
    {56, 21},
    {77, 1},
    {86, 35},
    {121, 49},
    {170, 36},
    {206, 32},
    {238, 24},
    {262, 15},
    {277, 16},
    {293, 20},
    {313, 20},
    {333, 9},
    {342, 7},
    {349, 6},
    {355, 1},
    {356, 1},
    {357, 11},
    {368, 9},
    {377, 1},
    {378, 6},
    {423, 20},
    {443, 12},
    {455, 23},
    {478, 8},
    {486, 10},
    {496, 8},
    {504, 7},
    {511, 6},
    {517, 6},
    {523, 6},
    {529, 6},
    {535, 15},
    {683, 13},
    {696, 7},
    {703, 15},
    {718, 9},
    {727, 17},
    {744, 6},
    {750, 49},
    {799, 3},
    {802, 4},
    {808, 2},
    {810, 13},
    {823, 17},
    {840, 15},
    {855, 12},
    {867, 8},
    {875, 8},
    {883, 8},
    {891, 8},
    {899, 8},
    {938, 32},
    {970, 24},
    {994, 24},
    {1018, 24},
    {1123, 29},
    {1232, 31},
    {1263, 31},
    {1294, 5},
    {1304, 2},
    {1306, 2},
    {1312, 7},
    {1319, 15},
    {1334, 19},
    {1353, 1},
    {1354, 12},
    {1366, 4},
    {1372, 3},
    {1382, 4},
    {bow_first, bow_last - bow_first + 1},
};

} // namespace StateId
