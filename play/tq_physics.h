// Fixed-point particle with force generators (weapon shudder and the like).
#pragma once

#include <cstdint>

#include "engine/tq_types.h"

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
