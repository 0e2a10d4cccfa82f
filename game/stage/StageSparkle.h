#pragma once
// The sparkle a stage plays when something lands in its place (a puzzle piece in its slot, a
// prop on the body): one look for every stage of the visit.

#include "engine/draw/particle_emitter.h"

namespace game {

/// The particles of the sparkle: a burst, then a short shower.
inline engine::ParticleEmitterDef StageSparkle() {
    engine::ParticleEmitterDef def;
    def.burst = 28;
    def.rate = 24;
    def.lifetime = 0.7F;
    def.speed = 380;
    def.symmetry = 90; // a four-pointed twinkle
    return def;
}

} // namespace game
