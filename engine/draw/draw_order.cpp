/*
 * Walks the scene tree from its roots and hands each drawable to the visitor with the alpha built
 * up on the way down. The walk has two stages: raised objects are first set aside with the alpha
 * they inherited, then walked from that list. The same recursive function serves both, and a flag
 * keeps it from setting an object aside again.
 */
#include "engine/draw/draw_order.h"

#include "engine/draw/draw_on_top.h"
#include "engine/draw/fade_group.h"
#include "engine/scene/scene_object.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {
namespace {

class DrawWalk {
public:
    explicit DrawWalk(const std::function<void(Drawable&, float)>& visit) : m_visit(visit) {}

    void Run(const World& world) {
        for (SceneObject* root : world.Roots()) {
            Object(*root, 1.0f, false);
        }
        std::stable_sort(m_raised.begin(), m_raised.end(), [](const auto& a, const auto& b) {
            return RaisedAt(*a.first) < RaisedAt(*b.first);
        });
        // One raised inside another is met while walking that one and joins the end.
        for (std::size_t i = 0; i < m_raised.size(); ++i) {
            // A copy, not a reference: walking this object can append to m_raised and move its
            // storage.
            const auto [object, alpha] = m_raised[i];
            Object(*object, alpha, true);
        }
    }

private:
    void Object(const SceneObject& object, float alpha, bool raisedRoot) {
        if (!object.ActiveSelf() || object.IsDestroyPending()) {
            return;
        }
        float own = 1;
        bool raised = false;
        // Read before anything is drawn, since a fade group may come after the drawables it
        // affects in the component list.
        for (const auto& component : object.Components()) {
            if (const auto* fade = dynamic_cast<const FadeGroup*>(component.get())) {
                own *= fade->Alpha();
            } else if (const auto* top = dynamic_cast<const DrawOnTop*>(component.get())) {
                raised = top->IsRaised();
            }
        }
        if (raised && !raisedRoot) {
            // Inherited alpha only; the object's own fade is multiplied in on the second visit.
            // Under a group at 0.5 and with its own at 0.5, it is stored with 0.5 and drawn at
            // 0.25.
            m_raised.emplace_back(&object, alpha);
            return;
        }
        alpha *= own;
        if (alpha <= 0) {
            return;
        }
        std::vector<Drawable*> above;
        for (const auto& component : object.Components()) {
            if (auto* drawable = dynamic_cast<Drawable*>(component.get());
                drawable && drawable->IsActive()) {
                if (drawable->DrawnAboveChildren()) {
                    above.push_back(drawable);
                } else {
                    m_visit(*drawable, alpha);
                }
            }
        }
        for (std::size_t i = 0; i < object.ChildCount(); ++i) {
            Object(*object.Child(i), alpha, false);
        }
        for (Drawable* drawable : above) {
            m_visit(*drawable, alpha);
        }
    }

    const std::function<void(Drawable&, float)>& m_visit;
    std::vector<std::pair<const SceneObject*, float>> m_raised;
};

} // namespace

void VisitInDrawOrder(const World& world, const std::function<void(Drawable&, float)>& visit) {
    DrawWalk(visit).Run(world);
}

} // namespace engine
