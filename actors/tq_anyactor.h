// The actor-class registry.
#pragma once

#include <cstdint>

// Fills the registry; called once at start-up.
void AnyActor_Init();

// A registered actor kind's spawn record.
struct AnyActor_Reg_t {
    void (*actorSpawn)(int x, int y);
    void (*actorSpawnEx)(int code, int x, int y);  // preferred when set
    int16_t actorSprOffset;
};

// True when the registry knows map code `code`.
bool AnyActor_IsReg(int code);
// The record of a known code; null otherwise.
const AnyActor_Reg_t* AnyActor_GetReg(int code);
