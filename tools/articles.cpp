// The sample articles. Pages are 15 rows of 10 pixels on colour 17 (a dark
// grey), so body text is set in light grey (^C1D) and headings in gold (^C4E).
#include "tools/articles.h"

#include <cstdio>

#include "tools/databuild.h"

namespace databuild {
namespace {

// Pictures the articles name (graphics chunks, all in 3..185).
constexpr const char* kHero = "36";      // the tally's archer, 96x96
// The picture numbers are kept as text because they are spliced straight into the ^G and ^T
// commands.
constexpr const char* kWinner = "78";    // the victory's archer, 88x88
constexpr const char* kBow = "102";      // weapon icons, 48x24
constexpr const char* kFireBow = "103";
constexpr const char* kGoldKey = "106";  // keys, 8x16
constexpr const char* kBlueKey = "107";
constexpr const char* kFace = "119";     // the status face, 24x32

// Builds the help article as one string. Each ^P opens a page, and a picture command belongs to
// the page it stands in.
std::string Help()
{
    std::string t;
    t += "^P\n";
    t += "^; The help pages: three of them, read with the arrow keys.\n";
    // Positions are given down first, then across: the 248 and 272 used further on would not fit a
    // page of 15 rows of 10 pixels as heights.
    t += std::string("^G 16,8,") + kHero + "\n";
    t += "^C4EHOW TO PLAY\n\n";
    // Adjacent literals join without a line break, so the paragraph stays one long line in the
    // article. The space before each closing quote keeps the words apart and must stay.
    t += "^C1D\tYou are the last archer of the watch. Walk the halls, free the prisoners "
         "and stop the men behind the serum works.\n\n";
    // The keys below the picture, from row 10.
    t += "^L 106,112\n";
    // The text now starts at column 112, clear of the archer, who covers columns 8 to 104.
    t += "^C4EMOVING\n";
    t += "^C1DArrows ^>walk and turn\n";
    // No colour command is needed here: the light grey set on the line before stays in force until
    // the next ^C.
    t += "Alt, Shift ^>step aside, run\n";
    t += "Space ^>open, use, free\n";
    t += "Ctrl ^>shoot\n";
    t += "^P\n";
    t += std::string("^G 30,248,") + kBow + "\n";
    t += "^C4EWEAPONS\n\n";
    t += "^C1D\tThe bow is the watch's arm. Each kind of arrow has a key of its own; "
         "the number keys choose them.\n\n";
    t += "1 ^>plain arrows\n";
    t += "2 ^>fire arrows\n";
    t += "3 ^>sticky arrows\n\n";
    t += "^C1D\tArrows break on walls and doors, so pick up the ones that missed.\n";
    // Same column as the plain bow and 100 pixels lower, so the two icons, 24 pixels high, stay
    // well apart.
    t += std::string("^T 130,248,") + kFireBow + ",35\n";
    t += "^C4EA fire arrow lights\n";
    t += "^C4Ewhat it strikes.\n";
    t += "^P\n";
    t += "^C4EKEYS AND HEALTH\n\n";
    t += std::string("^G 36,16,") + kGoldKey + "\n";
    t += "^C1DGold and blue keys open the doors of their colour; the status bar shows the "
         "ones you carry.\n";
    // Placed 30 pixels, or three text rows, below the gold key, which is 16 high, so the icons do
    // not overlap.
    t += std::string("^G 66,16,") + kBlueKey + "\n\n";
    t += std::string("^G 96,272,") + kFace + "\n";
    t += "^C1D\tWatch the face on the status bar: it grows pale as you are hurt. Food "
         "and first-aid kits mend you.\n\n";
    t += "^C4EGood hunting, archer.\n";
    // ^E closes the article. Each text built here ends with it, after its last page.
    t += "^E\n";
    return t;
}

// Level 1 gets two pages; any other number falls to the depot text, which has one. The opening ^P
// with its picture and the closing ^E are shared, so a branch adds only what lies between.
std::string LevelEnd(int level)
{
    std::string t = "^P\n";
    t += std::string("^G 16,208,") + kHero + "\n";
    if (level == 1) {
        t += "^C4ETHE CELL BLOCK\n\n";
        t += "^C1D\tThe cells are behind you and the guards of the block are asleep "
             "or worse. The depot lies ahead: lamps, a yard open to the sky, and "
             "a wall that is not quite a wall.\n\n";
        t += "\tTake what arrows you find. You will need them.\n";
        // The archer is not drawn again on this page, since its ^G stands before this ^P.
        t += "^P\n";
        t += "^C4EWHAT THE GUARDS SAID\n\n";
        t += "^C1D\tThe lift goes down to the depot, they said, and nobody comes back up "
             "without a key from the block.\n\n";
        t += "\tYou have the key.\n";
    } else {
        t += "^C4ETHE DEPOT\n\n";
        t += "^C1D\tThe depot's crates are open and its lamps burn low. Beyond the "
             "gate the range waits, where the watch once learned the bow.\n\n";
        t += "\tThe switches there move more than doors.\n";
    }
    t += "^E\n";
    return t;
}

std::string Victory()
{
    std::string t = "^P\n";
    t += std::string("^G 16,8,") + kWinner + "\n";
    t += "^C4EVICTORY\n\n";
    t += "^C1D\tThe last of the bosses is down and the serum works are silent. The "
         "prisoners walk out into the morning, and the watch is whole again.\n\n";
    t += "\tYour name goes on the wall of the watch house.\n";
    t += "^P\n";
    t += "^C4EAND AFTER\n\n";
    t += "^C1D\tSomewhere a relic still lies where no archer has looked. Perhaps "
         "another night.\n\n";
    t += "^C4EThank you for playing.\n";
    t += "^E\n";
    return t;
}

std::string NewGame()
{
    std::string t = "^P\n";
    // On the right this time: 216 plus the width of 96 ends at column 312, leaving the left side
    // to the text.
    t += std::string("^G 16,216,") + kHero + "\n";
    t += "^C4ETHE NIGHT WATCH\n\n";
    t += "^C1D\tThey came for the watch house at dusk. By midnight the halls were "
         "theirs and the watch in chains.\n\n";
    t += "\tAll but one. You wake in a cell with your bow beside you, "
         "forgotten by the men who took the rest.\n\n";
    t += "^C4EFind the others.\n";
    t += "^E\n";
    return t;
}

} // namespace

// `ext` is given without a dot, because the names already end in one: "helpart." and "qvd" make
// "helpart.qvd".
std::vector<Article> SampleArticles(const std::string& ext)
{
    return {
        {"helpart." + ext, Help()},
        {"endart11." + ext, LevelEnd(1)},
        {"endart12." + ext, LevelEnd(2)},
        {"endart1." + ext, Victory()},
        {"endart10." + ext, NewGame()},
    };
}

// Reading the names: "log013." is level 01, choice 3, and "log101." is level 10, choice 1. Most
// body lines here carry their own line breaks, unlike the paragraphs above, so edited text has to
// be broken again by hand. The writer below does not put these on disk as loose files.
std::vector<Article> LogArticles(const std::string& ext)
{
    return {
        {"log011." + ext,
         "^P\n"
         "^C4ESECURITY LOG, OUTER GATE\n\n"
         "^C1DThird night of the watch. The lamps along the\n"
         "north wall flicker again and the engineers say\n"
         "nothing is wrong with the lines.\n\n"
         "Something moves in the lower halls after dark.\n"
         "We keep the doors locked and the bows strung.\n"
         "^E\n"},
        {"log012." + ext,
         "^P\n"
         "^C4ESUPPLY NOTE\n\n"
         "^C1DArrow crates moved to the east store room.\n"
         "The key stays with the duty sergeant.\n\n"
         "Do not open the flooded cellar. Not for anyone.\n"
         "^E\n"},
        {"log013." + ext,
         "^P\n"
         "^C4ERECORDED MESSAGE\n\n"
         "^C1DIf you are hearing this, the hostages are held\n"
         "beyond the machine hall. Free them before the\n"
         "guards move them deeper.\n"
         "^P\n"
         "^C1DThe switches beside the great doors open the\n"
         "way. Watch the ceiling vents.\n"
         "^E\n"},
        {"log014." + ext,
         "^P\n"
         "^C4ETAPE, UNLABELLED\n\n"
         "^C1D...the last of us reached the bridge. The rest\n"
         "are gone. Whoever finds this: keep moving.\n"
         "^E\n"},
        {"log101." + ext,
         "^P\n"
         "^C4ESTREET NOTICE\n\n"
         "^C1DThe camp keeps its search lights on the street\n"
         "after dark. Stay out of their light and the\n"
         "alarm stays quiet.\n"
         "^E\n"},
    };
}

} // namespace databuild

// Writes the loose articles into the output directory and stops at the first failure. Files
// finished before that stay on disk, so a false result can leave a partial set.
DATABUILD_WRITER(articles, 60)
{
    for (const auto& [name, bytes] : databuild::SampleArticles("qvd")) {
        const std::string path = ctx.outDir + "/" + name;
        // Binary mode keeps each "\n" a single byte on Windows too, so the file holds exactly the
        // bytes of the string.
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f)
            return false;
        // The result is stored rather than returned at once, so that a short write still reaches
        // the fclose below.
        const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        // fclose stands first so that it runs whatever `ok` holds. It also flushes buffered bytes,
        // so a full disk may show up only here.
        if (std::fclose(f) != 0 || !ok)
            return false;
    }
    return true;
}
