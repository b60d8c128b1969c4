// Small angle tables shared by the renderer and the actors.
#pragma once

// The angle in degrees of each dirtype: east 0 counter-clockwise to south-east
// 315, and 360 for nodir.
extern const int dirangle[9];
