// What physics costs: one fixed step with 10 bodies and 30 trigger areas, and whole headless
// frames of such a scene. Not a test; run it by hand:
//   cmake --build build --target presentation_physics_bench &&
//   build/tests/engine/presentation_physics_bench

#include "engine/physics/physics_body.h"
#include "engine/physics/physics_stage.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using engine::Vec2;

// Counts reports so the contact path runs in full.
class Counter : public engine::Component {
public:
    void OnTriggerBegin(engine::SceneObject&) override { ++count; }
    void OnTriggerStay(engine::SceneObject&) override { ++count; }
    void OnTriggerEnd(engine::SceneObject&) override { ++count; }
    long count = 0;
};

// Props drift and get pushed now and then; one held piece is dragged in a circle.
class Scene {
public:
    explicit Scene(int bodies = 10, int areas = 30) {
        for (int i = 0; i < areas; ++i) {
            auto& area = world.CreateObject("Slot");
            area.SetLocalPosition({120.0f + 300.0f * (i % 6), 150.0f + 180.0f * (i / 6), 0});
            area.AddComponent<engine::BoxCollider>(Vec2{120, 120}).SetTrigger(true);
            area.AddComponent<Counter>();
        }
        for (int i = 0; i < bodies; ++i) {
            auto& prop = world.CreateObject("Prop");
            prop.SetLocalPosition({200.0f + 160.0f * i, 540.0f, 0});
            prop.AddComponent<engine::CircleCollider>(50);
            auto& body = prop.AddComponent<engine::RigidBody>();
            body.SetMass(2);
            body.SetDrag(0.5f);
            body.SetVelocity({i % 2 ? 150.0f : -150.0f, 80.0f});
            props.push_back(&body);
        }
        held = &world.CreateObject("Piece");
        held->AddComponent<engine::BoxCollider>(Vec2{100, 100}).SetTrigger(true);
    }

    void Drive(long tick) {
        const float t = static_cast<float>(tick) * 0.02f;
        held->SetWorldPosition({960 + 500 * std::cos(t), 540 + 300 * std::sin(t), 0});
        if (tick % 50 == 0) {
            for (auto* body : props) {
                body->AddForce({6000, tick % 100 ? 4000.0f : -4000.0f});
            }
        }
    }

    engine::World world;
    engine::PhysicsStage stage{world};
    std::vector<engine::RigidBody*> props;
    engine::SceneObject* held = nullptr;
};

void PhysicsStep(benchmark::State& state) {
    Scene scene;
    scene.world.Frame(0.02f);
    long tick = 0;
    for (auto _ : state) {
        scene.Drive(++tick);
        scene.stage.Run(scene.world, 0.02f);
    }
    state.counters["bodies"] = scene.stage.BodyCount();
}
BENCHMARK(PhysicsStep)->Name("physics step, 10 bodies + 30 trigger areas + 1 held");

void Frame(benchmark::State& state) {
    Scene scene;
    long tick = 0;
    for (auto _ : state) {
        scene.Drive(++tick);
        scene.world.Frame(1.0f / 60.0f);
    }
}
BENCHMARK(Frame)->Name("headless frame (1/60 s), same scene");

} // namespace

BENCHMARK_MAIN();
