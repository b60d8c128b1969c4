// A light definition or instance of the lighting world, and its text form in
// "lights.qvd".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vxlib/vx_stream.h"
#include "vxlib/vx_vec.h"

namespace lighting {

namespace ExtraLightInfo {

// Occluder raster colours and the cap of summed sky light.
struct AreaShading {
    uint8_t skyPixColor = 32;
    uint8_t skyPixFloorColor = 8;
    double maxTotalIntensity = 0.5;
};

void serialize(vxlib::Stream& stream, AreaShading& areaShading);

} // namespace ExtraLightInfo

struct Light {
    std::string label;
    vxlib::Point3f pos;           // point: position in tiles; directional/area: direction
    vxlib::Point2i tilePos;       // tile of a point light (not stored)
    int range = 0;
    double att0 = 1.0;
    double att1 = 0;
    double att2 = 0;
    bool directional = false;
    int actor = 0;                // map or static code the definition belongs to
    double intensity = 0;
    bool noBlock = false;
    bool lambert = false;
    bool area = false;
    vxlib::Point3i areaDir;
    vxlib::Point2f areaViewPos;
    vxlib::Point2f areaViewAngles;  // yaw, pitch in degrees
    ExtraLightInfo::AreaShading areaShading;
    std::vector<int> autoBindStatActors;

    bool inRange(const vxlib::Point2i& p) const
    {
        const int dx = p.v[0] - tilePos.v[0], dy = p.v[1] - tilePos.v[1];
        return (dx < 0 ? -dx : dx) <= range && (dy < 0 ? -dy : dy) <= range;
    }
};

// Both directions of the stream. An area light must be directional; one that
// is not ends the program with "incompatible light parameters".
void serialize(vxlib::Stream& stream, Light& light);

} // namespace lighting
