/*
 * Steps a point mass through time; the force persists between steps and the mass must not be zero.
 */
#include "play/ph_particle.h"

namespace physics {

Particle::Particle() : mass(1.0)
{
    pos.reset();
    vel.reset();
    force.reset();
}

void Particle::updatePos(double dt)
{
    for (int i = 0; i < 3; ++i) {
        pos.v[i] += vel.v[i] * dt;
        vel.v[i] += force.v[i] * (1.0 / mass) * dt;
    }
}

} // namespace physics
