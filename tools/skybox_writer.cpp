// Writes the sample sky boxes: settings and face bitmaps under skybox/.
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/bytes.h"
#include "tools/databuild.h"
#include "tools/sky_art.h"
#include "vxlib/vx_stream.h"

namespace databuild {

// skybox<id>.qvd in the text form of the stream, as the game reads it.
bool WriteSkyBoxSettings(const std::string& path, double cameraHeight, int rotateTics,
                         std::vector<std::vector<std::string>> faceAnims)
{
    vxlib::Stream out(path.c_str(), vxlib::StreamDirection::out, vxlib::StreamFormat::text, nullptr);
    if (!out.fp) {
        std::fprintf(stderr, "vantor_databuild: cannot write %s\n", path.c_str());
        return false;
    }
    out & vxlib::makenvp("cameraHeight", cameraHeight) & vxlib::makenvp("rotateTics", rotateTics);
    // One faceAnim entry is written per animation, so an empty list writes none. The loop refers
    // to this function's own copy, leaving the caller's box untouched.
    for (auto& frames : faceAnims)
        out & vxlib::makenvp("faceAnim", frames);
    // The stream's error flag stays set once raised, so one check here also reports an error from
    // an earlier entry.
    return std::ferror(out.fp) == 0;
}

} // namespace databuild

// Stops at the first failure; files written before it stay on disk.
DATABUILD_WRITER(skyboxes, 40)
{
    const std::string dir = ctx.outDir + "/skybox";
    std::error_code ec;
    // Must come before the first file is opened. A directory that already exists is no error, so a
    // repeated run overwrites in place.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "vantor_databuild: cannot create %s\n", dir.c_str());
        return false;
    }
    for (const databuild::SkyBoxArt& box : databuild::SampleSkyBoxes()) {
        // Box 4 gives skybox4.qvd and skybox4_<name>.bmp, so face names carry no prefix of their
        // own.
        const std::string stem = "skybox" + std::to_string(box.id);
        if (!databuild::WriteSkyBoxSettings(dir + "/" + stem + ".qvd", box.cameraHeight, box.rotateTics, box.faceAnims))
            return false;
        for (const databuild::SkyFace& face : box.faces)
            if (!databuild::WriteFile(dir, stem + "_" + face.name + ".bmp", databuild::Bmp8Bytes(face.image, box.palette)))
                return false;
    }
    return true;
}
