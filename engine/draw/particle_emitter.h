#pragma once
// Particle emitters: short bursts of sparkles, drawn above their object and its children.
//
// Play throws a burst and keeps emitting at the rate (if any) until Stop; particles already
// out live their lifetime, fading and shrinking. Particles move in canvas pixels and do not
// follow the object once thrown. The picture is "Particles/sparkle" from the content, or a
// soft round dot while it is missing. Motion uses a generator of its own, so sparkles never
// change the game's random draws.
//
// Each particle keeps the turn it was thrown at and shrinks as it fades. It is drawn as a
// plain copy of a frame of the picture turned and sized beforehand (particle_sheet.h), at the
// screen pixels the resource store draws for (ResourceStore::DrawScale): a software renderer
// copies hundreds of those in the time it turns a few pictures.

#include "engine/draw/drawable.h"
#include "engine/draw/particle_sheet.h"
#include "engine/draw/sprite.h"

#include <memory>
#include <random>
#include <vector>

namespace engine {

/// How to make a ParticleEmitter; every field has a default.
struct ParticleEmitterDef {
    /// The picture; empty takes "Particles/sparkle" or the dot.
    Sprite sprite;
    /// Particles thrown at once by Play.
    int burst = 24;
    /// Particles per second while playing, after the burst.
    float rate = 0;
    /// Seconds each particle lives.
    float lifetime = 0.8f;
    /// Largest starting speed in canvas pixels per second.
    float speed = 420;
    /// Pull down in pixels per second squared.
    float gravity = 300;
    /// Starting size in canvas pixels.
    float size = 36;
    Color color{1, 0.95f, 0.6f, 1};
    /// Degrees the picture turns and looks the same (90 for a four-pointed star; 0 when it
    /// looks the same at any turn); fewer turns are made beforehand.
    float symmetry = 360;
};

/// Throws sparkles from its object's position.
class ParticleEmitter : public Drawable {
public:
    explicit ParticleEmitter(ParticleEmitterDef def = {});

    /// Throws a burst and starts emitting.
    void Play();
    /// Stops emitting; particles out keep going until their end.
    void Stop();
    /// True from Play until Stop (or, with no rate, until the burst is over).
    bool IsPlaying() const { return m_playing; }
    /// Particles alive now.
    std::size_t ParticleCount() const { return m_particles.size(); }

    void OnCreated() override;
    void OnStep() override;
    void Draw(DrawContext& context, float alpha) override;
    bool DrawnAboveChildren() const override { return true; }

private:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0;
        float spin = 0;
    };
    void Emit(int count);
    const ParticleSheet& SheetFor(float pixelsPerUnit);

    ParticleEmitterDef m_def;
    std::vector<Particle> m_particles;
    std::shared_ptr<const ParticleSheet> m_sheet;
    float m_sheetPixels = 0; // screen pixels per canvas pixel the sheet was made for
    std::minstd_rand m_random{12345};
    float m_owed = 0;
    bool m_playing = false;
};

} // namespace engine
