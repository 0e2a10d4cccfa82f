#include "menu/Orbit.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <cmath>
#include <numbers>

namespace {

// Newton steps on Kepler's equation E - e sin E = M; a handful is exact to a pixel for e < 0.9.
constexpr int kKeplerSteps = 6;

double EccentricAnomaly(double meanAnomaly, double e) {
    double anomaly = e < 0.8 ? meanAnomaly : std::numbers::pi;
    for (int i = 0; i < kKeplerSteps; ++i) {
        anomaly -= (anomaly - e * std::sin(anomaly) - meanAnomaly) / (1 - e * std::cos(anomaly));
    }
    return anomaly;
}

} // namespace

engine::Vec2 Orbit::OffsetAt(const OrbitPath& path, double seconds) {
    const double lap = path.lapSeconds > 0 ? path.lapSeconds : 1;
    const double turns = std::fmod(seconds / lap + path.startTurns, 1.0);
    const double e = path.eccentricity;
    const double anomaly = EccentricAnomaly(2 * std::numbers::pi * turns, e);
    // The centre sits at a focus: the ellipse's middle lies a*e to the far side.
    return {static_cast<float>(path.radii.x * (std::cos(anomaly) - e)),
            static_cast<float>(path.radii.y * std::sin(anomaly))};
}

void Orbit::OnStart() {
    Place();
}

void Orbit::OnStep() {
    m_seconds += GetWorld().Time().delta;
    Place();
}

void Orbit::Place() {
    if (!centre) {
        return;
    }
    const engine::Vec3 middle = centre->WorldPosition();
    const engine::Vec2 offset = OffsetAt(path, m_seconds);
    Object().SetWorldPosition({middle.x + offset.x, middle.y + offset.y, middle.z});
}
