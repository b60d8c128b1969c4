// The actor-class registry.
#pragma once

// Fills the registry; called once at start-up.
void AnyActor_Init();
