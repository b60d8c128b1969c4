// A light definition or instance of the lighting world.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vxlib/vx_vec.h"

namespace lighting {

namespace ExtraLightInfo {

// Occluder raster colours and the cap of summed sky light.
struct AreaShading {
    uint8_t skyPixColor = 32;
    uint8_t skyPixFloorColor = 8;
    double maxTotalIntensity = 0.5;
};

} // namespace ExtraLightInfo

// PLACEHOLDER: the record only; reading "lights.qvd" and spawning belong to
// the light-definition layer, which needs the serialisation stream.
struct Light {
    std::string label;
    vxlib::Point3f pos;           // point: position in tiles; directional/area: direction
    vxlib::Point2i tilePos;       // tile of a point light (not stored)
    int range = 0;
    double att0 = 1.0;
    double att1 = 0;
    double att2 = 0;
    bool directional = false;
    int actor = 0;
    double intensity = 0;
    bool noBlock = false;
    bool lambert = false;
    bool area = false;
    vxlib::Point3i areaDir;
    vxlib::Point2f areaViewPos;
    vxlib::Point2f areaViewAngles;
    ExtraLightInfo::AreaShading areaShading;
    std::vector<int> autoBindStatActors;
};

} // namespace lighting
