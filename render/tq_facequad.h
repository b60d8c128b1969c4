// One four-cornered face of the polygon world while it is put together: its
// corners, vertex indices and texture coordinates, and the sprite images
// its textures come from. Shared by the tile faces and the object faces.
#pragma once

#include "engine/qe_pm.h"
#include "engine/tq_quit.h"
#include "lighting/lt_world.h"
#include "vxlib/vx_raster.h"
#include "vxlib/vx_vec.h"

namespace facequad {

constexpr int kSpriteSize = 64;

// The 64 x 64 image of a sprite shape.
inline byte* SpriteImage(int shapenum)
{
    VX_ASSERT(shapenum >= 0 && shapenum < PMSoundStart - PMSpriteStart);
    return PMSprites[shapenum];
}

inline vxlib::RasterTexture TileTexture(byte* tex) { return vxlib::RasterTexture(tex, kSpriteSize, kSpriteSize); }

struct Quad {
    vxlib::Point4f corners[4];
    int indices[4];
    double us[4];
    double vs[4];

    void set(int i, double x, double y, double z, int index)
    {
        corners[i] = vxlib::vec4f(x, y, z, 1);
        indices[i] = index;
    }
    void set(int i, const vxlib::Point3f& p, int index) { set(i, p.v[0], p.v[1], p.v[2], index); }
    void texels(double u0, double u1, double u2, double u3, double v0, double v1, double v2, double v3)
    {
        us[0] = u0, us[1] = u1, us[2] = u2, us[3] = u3;
        vs[0] = v0, vs[1] = v1, vs[2] = v2, vs[3] = v3;
    }
    // A sprite's texels: bottom-left, top-left, top-right, bottom-right over 0..63.
    void spriteTexels() { texels(0, 0, 63, 63, 63, 0, 0, 63); }
    // A panel through the centre of tile (x, y0) from floor height f to the
    // ceiling, across X (`acrossX`) or Y, running from a0 to a1 along it and
    // facing the camera on the west or south side when `fromLow`.
    // Returns its face; `nx`, `ny` get its normal.
    lighting::SurfFace::e midPanel(bool acrossX, bool fromLow, double x, double y0, double a0, double a1, double f,
                                   double& nx, double& ny)
    {
        namespace SurfFace = lighting::SurfFace;
        nx = ny = 0;
        (acrossX ? nx : ny) = fromLow ? -1 : 1;
        for (int i = 0; i < 4; i++) {
            const double a = i < 2 ? a0 : a1, z = (i == 1 || i == 2) ? 1.0 : f;
            set(i, acrossX ? x + 0.5 : a, acrossX ? a : y0 + 0.5, z, indices[i]);
        }
        if (acrossX)
            return fromLow ? SurfFace::midEast : SurfFace::midWest;
        return fromLow ? SurfFace::midNorth : SurfFace::midSouth;
    }
    // Indices behind the lattice for faces that lie inside a tile.
    void appendAt(int n)
    {
        for (int i = 0; i < 4; i++)
            indices[i] = n + i;
    }
};

} // namespace facequad
