#pragma once
// Drawing something over everything else for a while: what a finger carries around.
//
// The hierarchy decides the draw order, and an object dragged across a stage belongs where the
// stage keeps it (a tile in its row, a prop among the others). While its DrawOnTop is raised,
// the object and everything below it are drawn after the rest of the world instead, with the
// alpha of the fade groups above it, and the pointer meets it before anything drawn under it.
// Several raised objects are drawn in the order they were raised, the latest on top. Lowering
// gives the object back its place in the hierarchy's order; so does deactivating it.

#include "engine/draw/drawable.h"
#include "engine/scene/component.h"

#include <cstdint>

namespace engine {

class SceneObject;

/// Draws its object over the rest of the world while raised.
class DrawOnTop : public Component, public PointerPassive {
public:
    /// True while raised and active.
    bool IsRaised() const { return m_raisedAt != 0 && IsActive(); }
    /// Raises it (again): it is drawn over everything, raised objects included.
    void Raise();
    /// Gives the object back its place in the hierarchy's order.
    void Lower() { m_raisedAt = 0; }
    /// Orders raised objects: a later raise has a larger number; 0 when lowered.
    std::uint64_t RaisedAt() const { return IsRaised() ? m_raisedAt : 0; }

    void OnDeactivated() override { Lower(); }

private:
    std::uint64_t m_raisedAt = 0;
};

/// Raises object over everything, adding its DrawOnTop the first time, or lowers it again.
void SetDrawnOnTop(SceneObject& object, bool onTop);
/// When object is raised, the number that orders it among the raised (see DrawOnTop); else 0.
std::uint64_t RaisedAt(const SceneObject& object);

} // namespace engine
