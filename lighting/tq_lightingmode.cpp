// The lighting mode: every lightmap of the level computed and stored at once.
#include "engine/tq_quit.h"
#include "lighting/lt_world.h"

namespace LightingMode {

void run()
{
    namespace lt = lighting;
    lt::World& w = *LT_world;
    if (!w.file.df)
        return;  // no lightmap file to store into: the world before any level
    try {
        for (int tileNum = 0; tileNum < lt::MapConstants::tiles; tileNum++) {
            const vxlib::Point2i tilePos = lt::tileNumToPos(tileNum);
            for (lt::SurfFace::e face : lt::SurfFace::all) {
                unsigned char* ceilTex = nullptr;
                const bool exists = w.foundFaceOnTile(tilePos, face, ceilTex) ||
                                    (face == lt::SurfFace::sprite && !w.tileIsSolid(tilePos));
                if (!exists)
                    continue;
                // One resolution step at a time until the file holds it.
                for (;;) {
                    lt::LuxelPos luxelPos(tileNum, face);
                    w.getSurfLodRes(luxelPos);
                    if (luxelPos.fileSurf)
                        break;
                    w.cacheSurf(luxelPos);
                }
            }
        }
    } catch (const lt::Persistence::Exception& e) {
        Quit("%s", e.s.c_str());
    }
    // Requests filed before this run name surfaces that are stored now.
    w.clearRequests();
}

} // namespace LightingMode
