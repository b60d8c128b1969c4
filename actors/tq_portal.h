// Portals and ladders: marked spots of a map that carry the view object (the
// player, or the drone while it is flown) to a partner portal.
#pragma once

#include "play/tq_state.h"
#include "vxlib/vx_vec.h"

// The one transport waiting for the start of the next frame.
struct PortalTransport {
    fixed x, y;       // destination, a tile centre
    uint16_t angle;   // arrival facing, degrees
    uint16_t snd;     // sound id
    bool pending;
    int objNum;       // objlist index of the destination portal
};
struct PortalGlobals {
    PortalTransport transport;
};
extern PortalGlobals portal;

extern statetype s_portal, s_portaldown1, s_portaldown2, s_portaldown3, s_portaldown4, s_portalladderup,
    s_portalladderdown, s_portalup1, s_portalup2, s_portalup3, s_portalup4;

// The tile steps of the four portal directions: east, north, west, south.
extern const vxlib::Point2i Portal_Dirs[4];

// The direction index of a portal object from its map code; -1 for a code
// that is no portal's (a damaged saved game), which then has no partner.
int Portal_Dir(const objstruct* ob);
bool WallPatchIsPortal(int code);
bool WallIsPortal(int code);
bool TileIsPortal(int x, int y);
// The first wall beside the portal, east, north, west, south, that is a
// portal tile; its direction index in `wallDir`.
bool Portal_FindWall(const objstruct* ob, vxlib::Point2i& wallPos, int& wallDir);
void Portal_Think(objstruct* ob);
void Portal_TeleportPlayer(fixed x, fixed y, int angle);
// No transport waits: at level set-up and when a game is loaded.
void Portal_ResetTransport();
