#pragma once
// A component that writes down the pointer hooks it receives, and a world with the input
// stage in place, for the pointer tests.

#include "engine/draw/drawable.h"
#include "engine/draw/image.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/pointer_input.h"

#include <string>
#include <vector>

namespace engine::testing_support {

/// Appends "<object> <hook>" to a shared list for every pointer hook.
class PointerRecorder : public Component {
public:
    explicit PointerRecorder(std::vector<std::string>& log) : m_log(&log) {}
    void OnPointerDown(const PointerEvent&) override { Note("down"); }
    void OnPointerUp(const PointerEvent&) override { Note("up"); }
    void OnClick(const PointerEvent&) override { Note("click"); }
    void OnDragBegin(const PointerEvent&) override { Note("begin"); }
    void OnDragMove(const PointerEvent&) override { Note("move"); }
    void OnDragEnd(const PointerEvent&) override { Note("end"); }

private:
    void Note(const char* hook) { m_log->push_back(Object().Name() + " " + hook); }
    std::vector<std::string>* m_log;
};

/// A world whose scene is built by the test, with the pointer stage set.
class PointerWorld {
public:
    PointerWorld() { world.SetInputStage(&pointer); }
    ~PointerWorld() { world.SetInputStage(nullptr); }

    /// A 200 x 200 image with a recorder at (x, y) under parent (or a root).
    SceneObject& Square(const std::string& name, Vec2 at, SceneObject* parent = nullptr) {
        SceneObject& o = parent ? parent->CreateChild(name) : world.CreateObject(name);
        o.SetLocalPosition({at.x, at.y, 0});
        ImageDef def;
        def.size = {200, 200};
        o.AddComponent<Image>(def);
        o.AddComponent<PointerRecorder>(log);
        return o;
    }
    /// Queues happenings and runs one frame.
    void Frame(std::initializer_list<PointerHappening> happenings) {
        for (const auto& h : happenings) {
            pointer.Queue(h.action, h.position);
        }
        world.Frame(1.0f / 60.0f);
    }

    World world;
    PointerInput pointer;
    std::vector<std::string> log;
};

} // namespace engine::testing_support
