// Sky boxes: a textured cube (or its two halves) drawn by the rasteriser into
// the sky surface behind the world, and the palette the box may bring.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/tq_types.h"
#include "vxlib/vx_model.h"

struct SkyBox_t {
    vxlib::Model model;       // the cube over the face textures
    bool customPalette = false;  // the face bitmaps carry a palette other than the game's
    SDL_Color palette[256];   // of the first face bitmap; the game palette without one
    double cameraHeight = 0.5;   // eye height inside the box, in tiles
    int rotateTics = 0;       // tics per degree of turn about the vertical; 0 stands still
    std::vector<std::string> faceAnims[6];  // frame names per face: ft, rt, bk, lf, up, dn
    std::vector<vxlib::RasterTexture> textureVec;  // every frame of every face, face 0's first; owned

    SkyBox_t() = default;
    SkyBox_t(const SkyBox_t&) = delete;
    SkyBox_t& operator=(const SkyBox_t&) = delete;
    ~SkyBox_t() { freeTextures(); }
    void freeTextures();
};

// Segment 0 and 1 of the level's box, rebuilt by LoadSkyBox on sky-box levels.
extern SkyBox_t skyBoxSegs[2];
// The palette set on the sky surface (a box's own palette, through its fades).
extern SDL_Color curskypal[256];

// Renders `model`, placed at a map position, into the sky surface through the
// camera's view (a flown drone's when there is one).
// With `uncoveredOnly`, its faces fill only the view's pixels it leaves uncovered.
void Draw3DModel(int obj_x, int obj_y, int obj_z, double cameraHeight, double angle, vxlib::Model& model,
                 vxlib::RasterCoverage* uncoveredOnly = nullptr);

// The palette of an 8-bit BMP; false, with `palette` untouched, for any other file.
bool ReadBitmapPalette(const char* fname, SDL_Color* palette);
// The pixels of an 8-bit BMP with power-of-two sides, rows packed top to
// bottom into a malloc'd array the caller frees; null for any other file.
byte* ReadPreviewBitmap(const char* fname, int& w, int& h);
// texType + ".bmp" as a texture, or a 64x64 image of sprite `shapenum`
// without a usable bitmap. The caller owns the texels (malloc'd).
vxlib::RasterTexture LoadModelTexture(const char* texType, short shapenum);

void GetSkyBoxPalette(SDL_Color* palette);
// Makes `palette` the sky surface's and shows the sky surface with it.
void SetSkyBoxPalette(SDL_Color* palette);
