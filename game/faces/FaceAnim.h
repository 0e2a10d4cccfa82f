#pragma once
// The face of the body in the game scene. A prop placed on the body ("FaceAnimTrigger" kind 1)
// calls up a short expression with a sound, and the solved anagram (kind 2) a smile; both
// return to the resting face. Saturn rests with its own face and reacts to props without a
// sound; the explorer's face (body 0) does not react.
//
// A second prop within a second stops the first expression, so the new one follows at once; the
// smile and the reactions do not stop each other, and whichever sets the face last wins.
// The trigger reaches the face only while it is active (it subscribes on every activation).

#include "core/EventManager.h"

#include "engine/draw/animator.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/sequence.h"

#include <array>

/// Drives the body's face through its animator's "intExpression".
class FaceAnim : public engine::Component {
public:
    /// Resting faces, and the expressions a reaction and the smile show.
    static constexpr int kRest = 1;
    static constexpr int kSaturnRest = 2;
    static constexpr int kSaturnReaction = 21;
    static constexpr int kSmile = 12;
    /// How long an expression lasts before the face rests again.
    static constexpr double kReactionSeconds = 1;
    static constexpr double kSmileSeconds = 2;
    static constexpr float kReactionVolume = 0.8F;
    /// Trigger kinds at key 0 of "FaceAnimTrigger".
    static constexpr int kPropPlaced = 1;
    static constexpr int kAnagramSolved = 2;

    engine::Handle<engine::Animator> animator; ///< the face object's own animator
    engine::SequenceHandle coroutineAnim;      ///< the last AnimateFace started; never cleared
    int intNowPlanet = 0;                      ///< body number of this visit (intLevels)
    std::array<int, 4> intOtherPlanerFaces{};  ///< expressions a placed prop can call up
    std::array<int, 4> intOoSounds{};          ///< sounds that go with expression index 2
    std::array<int, 5> intAhhSounds{};         ///< sounds that go with every other index

    /// Fills the expression and sound lists.
    FaceAnim();

    /// Kind 1 restarts AnimateFace, kind 2 starts AnimateSmile; any other kind does nothing.
    void FaceAnimTrigger(const EventPayload& v);
    /// A placed prop: an expression and a sound for a second (Saturn: 21, silent; body 0:
    /// nothing), then the resting face.
    engine::Sequence AnimateFace();
    /// The solved anagram: expression 12 for two seconds, then 1 (for Saturn too).
    engine::Sequence AnimateSmile();

    /// Takes the animator, reads the body from the settings and sets the resting face.
    void OnCreated() override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    void SetExpression(int expression);
};
