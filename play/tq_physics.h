// Fixed-point particle with force generators (weapon shudder and the like).
#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/tq_types.h"
#include "play/tq_enums.h"

struct Phys_Vec3_t {
    fixed v[3];
};

enum Phys_ForceGeneratorId_e : int32_t {
    PHYS_FORCEGENID_SPRING,
    PHYS_FORCEGENID_DAMPING,
    PHYS_FORCEGENID_JITTER,
    PHYS_FORCEGENID_CONSTANT,
};

struct Phys_ForceGenerator_t {
    Phys_ForceGeneratorId_e id;
    struct { Phys_Vec3_t constant; } spring;
    struct { Phys_Vec3_t constant; } damping;
    struct {
        Phys_Vec3_t initialAmplitude;
        int32_t idleTics;
        Phys_Vec3_t amplitudeFallRate;
    } jitter;
    struct { Phys_Vec3_t force; } constant;
};

struct Phys_Particle_t {
    Phys_Vec3_t pos, vel;
    fixed inv_mass;
    Phys_Vec3_t force;
    bool rejitter;
    Phys_Vec3_t jitterPos, jitterAmplitude;
    int32_t jitterTics;
    Phys_ForceGenerator_t forceGenerators[5];
    int32_t numForceGenerators;
};

// Field lists in declaration order, for the saved-game writer (see gametype).
template <typename R, typename F>
    requires std::is_same_v<std::remove_const_t<R>, Phys_Vec3_t>
void VisitFields(R& v, F&& f)
{
    f("v", v.v);
}

template <typename R, typename F>
    requires std::is_same_v<std::remove_const_t<R>, Phys_ForceGenerator_t>
void VisitFields(R& g, F&& f)
{
    f("id", g.id); f("spring.constant", g.spring.constant); f("damping.constant", g.damping.constant);
    f("jitter.initialAmplitude", g.jitter.initialAmplitude); f("jitter.idleTics", g.jitter.idleTics);
    f("jitter.amplitudeFallRate", g.jitter.amplitudeFallRate); f("constant.force", g.constant.force);
}

template <typename R, typename F>
    requires std::is_same_v<std::remove_const_t<R>, Phys_Particle_t>
void VisitFields(R& p, F&& f)
{
    f("pos", p.pos); f("vel", p.vel); f("inv_mass", p.inv_mass); f("force", p.force);
    f("rejitter", p.rejitter); f("jitterPos", p.jitterPos); f("jitterAmplitude", p.jitterAmplitude);
    f("jitterTics", p.jitterTics); f("forceGenerators", p.forceGenerators);
    f("numForceGenerators", p.numForceGenerators);
}

// ---- Particle operations --------------------------------------------------

Phys_Vec3_t Phys_Vec3(fixed x, fixed y, fixed z);
Phys_Vec3_t Phys_Vec3Zero();
Phys_Vec3_t Phys_Vec3Add(const Phys_Vec3_t& a, const Phys_Vec3_t& b);
// (x cos - y sin, x sin + y cos, z), `angle` in degrees of the view's tables.
Phys_Vec3_t Phys_Vec3Rot2D(const Phys_Vec3_t& v, int angle);

void Phys_ParticleReset(Phys_Particle_t& p);
// Rebuilds `force` from the particle's generators, in order.
void Phys_ParticleUpdateForce(Phys_Particle_t& p);
void Phys_ParticleProcessForceGenerator(Phys_Particle_t& p, Phys_ForceGenerator_t& gen);
void Phys_ParticleProcessSpringForce(Phys_Particle_t& p, Phys_ForceGenerator_t& gen);
void Phys_ParticleProcessDampingForce(Phys_Particle_t& p, Phys_ForceGenerator_t& gen);
void Phys_ParticleProcessJitterForce(Phys_Particle_t& p, Phys_ForceGenerator_t& gen);
void Phys_ParticleProcessConstantForce(Phys_Particle_t& p, Phys_ForceGenerator_t& gen);
// One step of this frame's `tics`: position with the old velocity, then velocity.
void Phys_ParticleMove(Phys_Particle_t& p);

// ---- Actor movement -------------------------------------------------------

struct objstruct;

extern const dirtype opposite[9];      // the reverse of each direction
extern const dirtype diagonal[9][9];   // [first][second] -> the diagonal between, or nodir

// May the actor enter the next tile in `dir`? Steps into it, or opens the
// door ahead and waits (negative `distance`); false when the way is blocked.
boolean TryWalk(objstruct* ob);
// Moves `move` units along `dir`, kept off the player's tile neighbourhood.
void MoveObj(objstruct* ob, int32_t move);
void SelectChaseDir(objstruct* ob);  // toward camobj
void SelectDodgeDir(objstruct* ob);  // across camobj's line of fire (away with FL_DODGEFLEE)
void SelectRunDir(objstruct* ob);    // away from the player
