#pragma once
// One body of the title scene going round: an ellipse about a centre object (the Sun, or the
// Earth for the Moon), followed at the speed Kepler's second law gives, so an eccentric orbit
// (the comet's) sweeps fast past its centre and slowly far out.

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/math.h"

/// The shape and pace of an orbit, in canvas pixels and seconds.
struct OrbitPath {
    engine::Vec2 radii;     ///< the semi-axes of the ellipse on the screen (x wide, y flattened)
    float eccentricity = 0; ///< 0 a circle about its centre; the centre is a focus otherwise
    float lapSeconds = 1;   ///< the time of one lap
    float startTurns = 0;   ///< where the body is at time 0, as a part of a lap
};

/// Moves its object round centre on path, counter-clockwise.
class Orbit : public engine::Component {
public:
    engine::Handle<engine::SceneObject> centre;
    OrbitPath path;

    /// The offset from the centre after seconds.
    static engine::Vec2 OffsetAt(const OrbitPath& path, double seconds);

    void OnStart() override;
    void OnStep() override;

private:
    void Place();
    double m_seconds = 0;
};
