// The polygon world: every frame the tiles the tracer sees from the camera,
// the doors, statics, push wall and objects become textured, lightmapped
// quads of one model over a fixed lattice of tile corners, drawn by the
// support library's rasteriser with depth testing.
//
// World coordinates: one unit is one tile; X is the map x, Y is 64 minus the
// map y (map y grows southward, Y northward), Z up; the floor is at Z 0 (the
// flood level on flooded levels), the ceiling at Z 1, the eye at Z 0.5.
#pragma once

#include <cstdint>

#include "engine/tq_types.h"
#include "lighting/lt_world.h"
#include "vxlib/vx_model.h"

struct objstruct;

class Full3DMode {
public:
    // Two lattices of 65 x 65 tile corners: the floor corner at world (i, j)
    // is j * 65 + i, the ceiling corner above it that plus 4225.
    static constexpr int numFixedVerts = 8450;
    static constexpr int ceilingLattice = 4225;

    Full3DMode();

    // Builds and draws the whole polygon world of one frame; the view buffer
    // is locked and the view variables are set.
    void drawTiles();
    // Empties the model and sets its camera, screen and viewport for this frame.
    void setupModel();
    // Draws the model's faces; the picture is the one list order paints.
    void renderModel();

    // Every face of one traced tile (map coordinates).
    void getTileFaces(vxlib::Point2i tile);
    // The sliding push wall as a box of four wall faces.
    void getPushwallFaces();
    // Every visible object after the player: marks FL_VISABLE, wakes it and
    // adds its sprite quad.
    void getObjectFaces();
    // A sprite quad facing the camera; a flat one through the object's centre.
    void getObjectFace(objstruct* ob);
    void getDirObjectFace(objstruct* ob);
    // The weapon as a sprite in front of the eye, on flooded levels.
    void getPlayerWeaponFaces();

    // Appends one four-cornered face; corners at indices past the vertex
    // array grow it.
    void addTileFace(vxlib::Point4f* corners, int* vertIndices, double* us, double* vs,
                     vxlib::RasterTexture texture, vxlib::RasterTexture patchTexture,
                     vxlib::RasterTexture lightmapTexture, vxlib::Point4f normal,
                     vxlib::RasterDrawMode::e drawMode, byte* shadetable);
    // The picture and patch of wall tile (x, y) seen from open tile (tilex,
    // tiley); vertical for faces across X. patchtex is null without a patch.
    void getWallTextures(int x, int y, int tilex, int tiley, bool vertical, byte*& walltex, byte*& patchtex);
    // The wall page after the level's extra-wall substitution.
    word extraWallRemap(int x, int y, word wall);

    // The lightmap of one face of one tile (map coordinates) for this frame,
    // with the dynamic light near the camera added, and through shadetable
    // the face's shade table (null: the model's). spritePos (map tiles) is
    // where a sprite face takes its dynamic light.
    vxlib::RasterTexture getLightmapTexture(vxlib::Point2i tile, lighting::SurfFace::e face, byte*& shadetable,
                                            vxlib::Point2f spritePos);
    // Dynamic light reaches faces within 15 tiles of the camera object on both axes.
    static bool dynamicLightmapAllowed(vxlib::Point2i tile);
    // A lightmap of full light for faces no tile's surface lights.
    static vxlib::RasterTexture fullLightTexture(byte*& shadetable);

    vxlib::Model model;
    uint8_t identityArray[256];  // entry i holds i: the shade scale without blinking lights
};

// The perspective part of a model camera; also used by the skybox.
void Setup3DModelCameraPerspective(vxlib::ModelCamera& camera);

// Door panel and frame page indexes by lock; index k names base + 2k (faces
// across Y) and base + 2k + 1 (faces across X).
extern const int doorlock_to_doorpage[9][2];
