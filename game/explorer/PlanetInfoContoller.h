#pragma once
// The planet explorer. The child taps one of the twelve bodies: it flies to the spot and grows,
// the other bodies dim and stop taking taps, a text box with the body's description and a close
// button pop up, the name is laid out in letter slots and spoken letter by letter, then as a
// word, and in English the description is read aloud. Close stops all narration, empties the
// slots, shrinks the box and the button away and sends the body home.
//
// The narration is one chain of timed sequences, each started by the one before:
//   tap -> RunSequenceRead (flight, pop-ups) -> SetUpAnagramForSelectedBody (slots)
//       -> playLettersAndWord, once per letter -> playWord -> PlayAudio (English only)
// Each link is kept in a handle so that close can stop whichever is running.
//
// Effects go through "PlaySound"; narration plays on audioLetter, a source of the explorer's
// own. Settings (language, capitals, reading speed) are read from the save file at the moment
// they are needed, never kept from an earlier read.

#include "core/Bodies.h"

#include "engine/audio/audio_source.h"
#include "engine/draw/animator.h"
#include "engine/draw/fade_group.h"
#include "engine/draw/text_label.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/math.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/sequence.h"

#include <array>
#include <string>
#include <vector>

class LetterSlot;

/// Shows one body at a time: its flight, its description, its name spelled and spoken.
class PlanetInfoContoller : public engine::Component {
public:
    // Set in the scene.
    engine::Handle<engine::AudioSource> audioLetter;         ///< letters, word and description
    engine::Handle<engine::SceneObject> transformPlanetSpot; ///< where a tapped body flies to
    engine::Handle<engine::SceneObject> GOTextBox;           ///< the description box
    engine::Handle<engine::SceneObject> GOPlanetPanel;       ///< holds the body buttons
    engine::Handle<engine::SceneObject> GOButtonClose;       ///< calls btnClickedCloseInfo
    engine::Handle<engine::FadeGroup> CGPlanetPanel;         ///< dims the panel while one is shown
    engine::Handle<engine::TextLabel> txtPlanetInfo;         ///< the description inside the box
    /// The body buttons: element k - 1 is body k; each rests at scale 1.
    std::array<engine::Handle<engine::SceneObject>, Bodies::kCount> GOPlanets;
    /// The slots that spell the name; at least as many as the longest name has letters.
    std::vector<engine::Handle<LetterSlot>> Slots;
    engine::Handle<engine::Animator> animator; ///< the idle animation; stopped by the first tap

    // State.
    std::string strGameWord;                  ///< the shown name, in capitals or small letters
    std::string strNowLanguage;               ///< the language key read at the tap
    std::vector<std::string> charGameLetters; ///< the letters of strGameWord
    engine::SequenceHandle CorotineAutoRead;  ///< slot set-up, later the description
    engine::SequenceHandle CorotineSeq;       ///< the show sequence
    engine::SequenceHandle coroutinePlayWord; ///< the word sequence
    engine::SequenceHandle CoroutinePlayLettersAndWord; ///< the current letter sequence
    engine::Vec2 Vect2PlanetSpot;    ///< world x, y of the spot, taken when the explorer starts
    engine::Vec2 Vec2PlanetOriginal; ///< world x, y of the tapped body before it moved
    int intNowSelected = 0;          ///< body number - 1 of the body shown
    int intNowPlayedLetter = 0;      ///< index of the next letter to speak

    /// The child tapped body intPlanetID (1 to 12).
    void btnClickedPlanet(int intPlanetID);
    /// The child tapped the close button.
    void btnClickedCloseInfo();
    /// Developer log lines only.
    void btnClickedDown();
    void btnClickedCancel();
    /// Silences the narration, starts the letters from the first and empties every slot.
    void Reset();
    /// Flies a body to the spot and grows it (boolGoTo), or sends it home at scale 1.
    void MovePlanet(bool boolGoTo, engine::SceneObject& GOPlanetTOMove);
    /// Pops an object up after a short wait, or shrinks it away and hides it.
    engine::Sequence AnimateSizeAnim(bool boolMaximize, engine::Handle<engine::SceneObject> target);
    /// A short punch of a slot's scale.
    void PunchAimateLetter(engine::SceneObject& GOLetter);

    engine::Sequence RunSequenceRead();
    engine::Sequence SetUpAnagramForSelectedBody();
    engine::Sequence playLettersAndWord();
    engine::Sequence playWord();
    engine::Sequence PlayAudio();

    /// Asks for 60 frames a second and takes the spot's place.
    void OnCreated() override;

private:
    std::string DescriptionClip() const;
    int LetterCount() const { return static_cast<int>(charGameLetters.size()); }

    // The slots, each looked up with a bounds check.
    LetterSlot* SlotAt(int index) const;
    void ShowSlot(int index, const std::string& letter);
    void PunchSlot(int index);
    void ResetSlots(int from);
};
