// Double-precision point mass for springy view effects.
#pragma once

#include "vxlib/vx_vec.h"

namespace physics {

class Particle {
public:
    Particle();
    // Position with the old velocity, then velocity from the force.
    void updatePos(double dt);

    vxlib::Point<double, 3> pos, vel, force;
    double mass;
};

} // namespace physics
