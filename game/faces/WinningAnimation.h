#pragma once
// The win celebration on the winning panel: its first four children trade places in two pairs
// (the first with the second, the third with the fourth) while "Sounds/fairy-dust" plays once.
// The four moves start on four frames in a row and last 6.35 seconds each; the objects stay at
// their new places. It plays the first time the panel is shown.

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/math.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/sequence.h"

/// Plays the celebration once, when its panel first becomes active.
class WinningAnimation : public engine::Component {
public:
    static constexpr float kMoveSeconds = 6.35F;
    static constexpr float kSoundVolume = 0.3F;
    /// Children the celebration moves.
    static constexpr int kObjects = 4;

    engine::Handle<engine::SceneObject> GO1; ///< child 0
    engine::Handle<engine::SceneObject> GO2; ///< child 1
    engine::Handle<engine::SceneObject> GO3; ///< child 2
    engine::Handle<engine::SceneObject> GO4; ///< child 3
    engine::Vec2 Pos1;                       ///< world x, y of GO1 when it started
    engine::Vec2 Pos2;
    engine::Vec2 Pos3;
    engine::Vec2 Pos4;

    /// GO1 to Pos2 with the sound, then on the next frames GO2 to Pos1, GO4 to Pos3, GO3 to Pos4.
    engine::Sequence AnimSeq();
    /// A move of GO to world x, y over kMoveSeconds, ease-out exponential.
    void AnimateMoveTo(engine::Vec2 VecGoTo, const engine::Handle<engine::SceneObject>& GO);
    /// "PlaySound" 33 at volume 0.3.
    static void Sound();

    /// The first time: takes the four children and their places and starts AnimSeq.
    void OnActivated() override;

private:
    bool m_played = false;
};
