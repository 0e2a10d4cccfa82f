#pragma once
// A particle's picture turned beforehand: one texture holding it at a few turns and at every
// whole size in screen pixels up to its largest, so each particle is drawn as a plain copy of
// one frame, neither scaled nor turned. Turning a picture on the fly is what makes a shower of
// sparkles dear in a software renderer; a particle keeps the turn it was thrown at, so the few
// turns of the sheet (one every kTurnStep degrees) look the same as any turn.
//
// Each frame is the picture stretched to a square of its size and turned about its centre
// (anticlockwise, y up), averaged over every screen pixel it covers, then cut down to the
// pixels it reaches (kept centred). Sheets are shared: one per picture, size and symmetry for
// as long as an emitter holds it.

#include "engine/draw/sprite.h"

#include <memory>
#include <vector>

namespace engine {

/// Made by ParticleSheet::Of; read by the particle emitters.
class ParticleSheet {
public:
    /// Degrees between two turns of the sheet.
    static constexpr float kTurnStep = 7.5f;

    /// The sheet of a picture up to `largest` pixels a side. `symmetry` is the turn (degrees)
    /// after which the picture looks the same: 360 for any picture, 90 for a four-pointed star,
    /// 0 for one that looks the same at any turn (a round dot), which gets a single turn.
    static std::shared_ptr<const ParticleSheet> Of(const Sprite& picture, int largest,
                                                   float symmetry);

    /// The frame of the picture turned by `degrees` at `side` pixels a side (rounded, and
    /// kept from 1 to Largest), in the texture's pixels with the origin bottom-left.
    Rect Frame(float degrees, float side) const;
    const std::shared_ptr<engine::Texture>& Picture() const { return m_texture; }
    int Largest() const { return m_largest; }
    int Turns() const { return m_turns; }

    /// Use Of.
    ParticleSheet(std::shared_ptr<engine::Texture> texture, std::vector<Rect> frames, int largest,
                  int turns, float symmetry);

private:
    std::shared_ptr<engine::Texture> m_texture;
    std::vector<Rect> m_frames; // by size from 1, then by turn
    int m_largest;
    int m_turns;
    float m_symmetry;
};

} // namespace engine
