#pragma once
// The game scene with its face, driven through the bus like the flow's own tests.

#include "../flow/GameFixture.h"

#include "game/faces/FaceAnim.h"

#include "faces/FaceRig.h"

#include "engine/draw/animator.h"
#include "engine/draw/image.h"
#include "engine/scene/random.h"

#include <algorithm>
#include <string>
#include <vector>

class FaceTest : public GameTest {
protected:
    explicit FaceTest(Content content = Content::None) : GameTest(content) {
        engine::SeedRandom(20261223);
    }

    engine::SceneObject& Face() const { return driver.Object("GOPlanet/GOFace"); }
    FaceAnim& Anim() const { return *Face().GetComponent<FaceAnim>(); }
    engine::Animator& FaceAnimator() const { return *Face().GetComponent<engine::Animator>(); }
    int Expression() const { return FaceAnimator().GetInteger(std::string(FaceRig::kParameter)); }
    bool PartShown(std::string_view part) const {
        return Face().FindPath(part)->GetComponent<engine::Image>()->IsEnabled();
    }

    static void Trigger(int kind) {
        EventManager::TriggerEvent("FaceAnimTrigger", EventPayload::IntMap{{0, kind}});
    }
    /// The sounds asked for since mark, leaving out the flow's own (the Done button's and the
    /// flight's, all at 0.4), which its tests cover.
    std::vector<std::string> SoundsSince(std::size_t mark) const {
        std::vector<std::string> sounds = JournalSince(mark);
        std::erase_if(sounds, [](const std::string& line) {
            return !line.starts_with("PlaySound") || line.ends_with(" 0.4");
        });
        return sounds;
    }
    /// Opens the visit and brings in the props stage, where the face is shown.
    void VisitWithFace(int body) {
        Visit(body);
        FinishPuzzle();
        ASSERT_TRUE(Face().ActiveInHierarchy());
    }
};
