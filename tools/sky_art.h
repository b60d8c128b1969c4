// The skies of the sample data set: the parallax panoramas of the page file
// and the faces of the sky boxes.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tools/art.h"

namespace databuild {

// Wall page `page` of a parallax sky (SKYPAGEBASE .. NUMWALLPAGES-1): one
// 64-column slice of a panorama 1024 columns round. Row 0 of a ceiling sky is
// the zenith, row 0 of a floor sky the horizon.
Image SkyPage(int page);

// One face bitmap of a sample sky box: its pixels and the palette it carries.
struct SkyFace {
    std::string name;  // the frame name: skybox<id>_<name>.bmp
    Image image;
};
struct SkyBoxArt {
    int id = 0;
    std::array<GamePal::Rgb, 256> palette{};
    // The settings of skybox<id>.qvd.
    double cameraHeight = 0.5;
    int rotateTics = 0;
    std::vector<std::vector<std::string>> faceAnims;
    std::vector<SkyFace> faces;
};

// Boxes 4 (a palette of its own, turning, one face of two frames), 5 and 6
// (the lower and upper halves of a split box, in the game palette).
std::vector<SkyBoxArt> SampleSkyBoxes();

// An uncompressed 8-bit BMP of `img` with a 256-colour palette, rows bottom up.
std::vector<uint8_t> Bmp8Bytes(const Image& img, const std::array<GamePal::Rgb, 256>& palette);

// Writes skybox<id>.qvd at `path` in the text form of the stream.
bool WriteSkyBoxSettings(const std::string& path, double cameraHeight, int rotateTics,
                         std::vector<std::vector<std::string>> faceAnims);

} // namespace databuild
