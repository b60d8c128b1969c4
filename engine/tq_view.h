// The 3D view: its size and place on the screen, the projection, and the
// trigonometric and wall-texture tables built once at start-up.
#pragma once

#include <cstdint>

#include "engine/tq_types.h"

constexpr int FINEANGLES = 3600;   // tenths of a degree in a circle
constexpr int ANGLES = 360;
constexpr fixed MINDIST = 0x5800;  // distance of the projection plane beyond the focal length
constexpr int MAXWALLCODES = 129;
constexpr int STATUSLINES = 40;    // status bar rows of the 320x200 layout

// Set by NewViewSize, SetViewSize and SetCinematicView; read by the renderer.
extern int viewsize;  // 4..21 chosen by the player, 22 in the cinematic view

// Everything the view set-up writes, in one record so that a preview can put
// all of it back at once.
struct ViewRect {
    int width, height;       // multiple of 16, even
    int centerx;             // width / 2 - 1
    int shootdelta;          // width / 10
    int screenx, screeny;    // the view's top-left corner on the screen
};
extern ViewRect viewrect;
// The record's fields under the names the renderer and the menus use.
inline int& viewwidth = viewrect.width;
inline int& viewheight = viewrect.height;
inline int& centerx = viewrect.centerx;
inline int& shootdelta = viewrect.shootdelta;
inline int& viewscreenx = viewrect.screenx;
inline int& viewscreeny = viewrect.screeny;

// Set by CalcProjection.
extern fixed focallength;
extern fixed scale;
extern int32_t heightnumerator;
// One entry per screen column, allocated by VL_SetVGAPlaneMode. pixelangle is
// the column's angle from the view direction in tenths of a degree (positive
// left of centre); wallheight belongs to the renderer.
extern short* pixelangle;
extern int* wallheight;

// Built by BuildTables.
extern int32_t finetangent[FINEANGLES / 4];
extern fixed sintable[ANGLES + ANGLES / 4];
extern fixed* const costable;  // sintable + 90
extern fixed finesintable[FINEANGLES + FINEANGLES / 4];
extern fixed* const finecostable;  // finesintable + 900

// Built by SetupWalls: texture page of each wall code's horizontal and vertical face.
extern word horizwall[MAXWALLCODES];
extern word vertwall[MAXWALLCODES];

void BuildTables();
void SetupWalls();
void CalcProjection(int32_t focal);
bool SetViewSize(unsigned width, unsigned height);
void NewViewSize(int size);
// Draws the border of a proposed size; the current view stays.
void ShowViewSize(int size);
// The whole-width view of cut scenes (view size 22).
void SetCinematicView();
