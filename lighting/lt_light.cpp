/*
 * Streams a light definition as a run of named values, with the same statements serving reading
 * and writing. The entry for a light nests the one for its sky shading, and a final check ends the
 * program on a contradictory definition.
 */
#include "lighting/lt_light.h"

#include "engine/tq_quit.h"

namespace lighting {

using vxlib::makenvp;

namespace ExtraLightInfo {

void serialize(vxlib::Stream& stream, AreaShading& areaShading)
{
    stream & makenvp("skyPixColor", areaShading.skyPixColor);
    stream & makenvp("skyPixFloorColor", areaShading.skyPixFloorColor);
    stream & makenvp("maxTotalIntensity", areaShading.maxTotalIntensity);
}

} // namespace ExtraLightInfo

void serialize(vxlib::Stream& stream, Light& light)
{
    stream & makenvp("label", light.label);
    stream & makenvp("pos", light.pos);
    stream & makenvp("range", light.range);
    stream & makenvp("att0", light.att0);
    stream & makenvp("att1", light.att1);
    stream & makenvp("att2", light.att2);
    stream & makenvp("directional", light.directional);
    stream & makenvp("actor", light.actor);
    stream & makenvp("intensity", light.intensity);
    stream & makenvp("noBlock", light.noBlock);
    stream & makenvp("lambert", light.lambert);
    stream & makenvp("area", light.area);
    // The flag has just been streamed, so when reading it already holds the new value here and
    // decides whether the four sky entries are expected. That is why it has to come before them.
    if (light.area) {
        stream & makenvp("areaDir", light.areaDir);
        stream & makenvp("areaViewPos", light.areaViewPos);
        stream & makenvp("areaViewAngles", light.areaViewAngles);
        stream & makenvp("areaShading", light.areaShading);
    }
    stream & makenvp("autoBindStatActors", light.autoBindStatActors);
    // Sky light is summed over directions; it has no position to fall off from.
    if (light.area && !light.directional)
        Quit("incompatible light parameters");
}

} // namespace lighting
