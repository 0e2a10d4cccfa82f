#pragma once
// The game scene's conductor. When the scene starts it reads the chosen body from the settings,
// shows its picture and the first activity; then it moves the child on stage by stage as the
// activities report on the bus: puzzle -> props -> anagram -> win. It never calls the stage
// components, it only switches their panels and exchanges events with them. It also owns the
// Done and home buttons, the back key, the body's eyes that follow the pointer and three small
// animations (move, grow or shrink, punch).
//
// Body numbers: 0 opens the Solar System explorer instead of the activities; 1 to 12 are the
// bodies of the sprite sheet. A number above 12 (a hand-edited or foreign save file) has no
// picture, so it opens the explorer too.

#include "core/EventManager.h"

#include "engine/draw/fade_group.h"
#include "engine/draw/image.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/math.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/sequence.h"

#include <cstdint>

/// Conducts one visit to a body, or the explorer.
class GameController : public engine::Component {
public:
    /// Saturn's eyes sit in a narrower face.
    static constexpr float kSaturnEyeSize = 13;
    static constexpr float kEyeSize = 27;
    /// Props that end the props stage by themselves.
    static constexpr int kPropsPerStage = 7;
    /// Pieces of the puzzle.
    static constexpr int kPuzzlePieces = 4;

    // Set in the scene.
    engine::Handle<engine::SceneObject> GOAnagramPanel;    ///< anagram stage
    engine::Handle<engine::SceneObject> GOPropsPanel;      ///< props stage
    engine::Handle<engine::SceneObject> GOPlanetInfoPanel; ///< the explorer
    engine::Handle<engine::SceneObject> GOPuzzlePanel;     ///< puzzle stage
    engine::Handle<engine::SceneObject> GOPlanet;          ///< the body in the middle
    engine::Handle<engine::SceneObject> GOButtonDone;      ///< the Done button
    engine::Handle<engine::SceneObject> GOFace;            ///< the body's face
    engine::Handle<engine::Image> imgPlanet;               ///< shows the body's picture
    std::int32_t intNoPuzzlePicesDone = 0;                 ///< pieces placed so far
    std::int32_t intNoPropsInPlace = 0;                    ///< props placed in this stage
    engine::Handle<engine::FadeGroup> CGPlanet;            ///< 0.5 during the puzzle, then 1
    engine::Handle<engine::SceneObject> transformPlanetSpotForAnagram; ///< anagram spot marker
    std::int32_t intNowPlanet = 0;              ///< body number of this visit
    engine::Vec2 Vect2PlanetSpot;               ///< world x, y of the marker
    engine::Handle<engine::SceneObject> GOEyeL; ///< pupils move while it is active
    engine::Handle<engine::SceneObject> GOPupilR;
    engine::Handle<engine::SceneObject> GOPupilL;
    engine::Handle<engine::SceneObject> GOWinningPanel; ///< the win celebration
    float fltEyeSize = kEyeSize; ///< how far a pupil may move from its eye's centre, per axis

    // Bus listeners; their payloads are not read.
    void PuzzlePiceInPlace(const EventPayload& payload);
    void PropInPlace(const EventPayload& payload);
    void SetUpAnaGram(const EventPayload& payload);
    void AnagramCompleted(const EventPayload& payload);

    /// The Done button: leaves the props stage for the anagram, or goes back to the menu.
    void BtnClickedDone();
    /// The home button: back to the menu.
    void btnHome();
    /// Grows (true) or shrinks (false) any object; offered to scene controls.
    void AnimateSize(bool boolMaximize, engine::Handle<engine::SceneObject> target);

    /// Flies target to the anagram spot with sound 1.
    void MovePlanet(engine::SceneObject& target);
    /// Punches target's scale.
    void PunchObject(engine::SceneObject& target);
    /// Waits, then grows target into view with sound 0; or shrinks it away and hides it.
    engine::Sequence AnimateSizeAnim(bool boolMaximize, engine::Handle<engine::SceneObject> target);
    /// Moves both pupils by the pointer's place on the screen.
    void MovePupil();

    void OnStart() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnStep() override;

private:
    engine::Sequence PuzzleGameDone();
    engine::Sequence ShowDoneBtnWithDelay();
    void ShowExplorer();
    void ShowBody();
    void ShowBodyPicture();
    void GrowDoneButton();
    static void SetActive(const engine::Handle<engine::SceneObject>& object, bool active);
};
