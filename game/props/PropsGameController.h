#pragma once
// The props stage: shows the body and releases seven props from the template on a fixed
// schedule at four spots, each with a "blop". It sits on the props panel, so the released props
// belong to that panel.

#include "game/props/PropController.h"

#include "engine/draw/image.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/sequence.h"

#include <array>
#include <functional>
#include <vector>

/// Releases the seven props of a stage.
class PropsGameController : public engine::Component {
public:
    static constexpr float kBlopVolume = 0.4F;

    /// One release: the wait before it and the spot it comes from.
    struct Release {
        double wait;
        int spot;
    };
    /// 1.0, 2.5, 4.5, 6.2, 8.2, 9.9 and 10.9 s after the stage starts.
    static constexpr std::array<Release, 7> kSchedule{{
        {1.0, 0},
        {1.5, 1},
        {2.0, 2},
        {1.7, 3},
        {2.0, 1},
        {1.7, 0},
        {1.0, 3},
    }};

    /// Makes a copy of the template under a parent, named as given; set by the scene, which
    /// knows what a prop is made of.
    using PropCopier = std::function<engine::SceneObject&(
        const PropController& model, engine::SceneObject& parent, std::string name)>;

    // Set in the scene.
    engine::Handle<PropController> Props; ///< the template each release copies
    engine::Handle<engine::Image> imgPlanet;
    std::vector<engine::Handle<engine::SceneObject>> transformSpots; ///< indices 0 to 3 used
    PropCopier copyProp;

    /// Props released so far in this stage.
    int Released() const { return m_released; }

    void OnStart() override;

private:
    engine::Sequence RandomProps();
    void ReleaseProp(int spot);
    void sound();

    int m_released = 0;
};
