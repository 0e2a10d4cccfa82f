#pragma once
// The anagram: the last activity of a visit. On "SetUpAnaGram" it lays out the body's name in
// the chosen language, one letter tile and one slot per letter, pair by pair with a punch.
// Each tile that snaps in sends "LetterSaved". With narration on, the placed letter is spoken
// at once (cutting off any letter still sounding); once every letter is placed and the last
// one spoken, the name is spelled aloud slot by slot (each run speaks one letter and starts
// the next), then "AnagramCompleted" goes to the flow and the whole word is spoken while the
// slots punch in a ripple. With narration off, "AnagramCompleted" goes out inside the last
// tile's contact handling and nothing is spoken.
//
// Letters are user-perceived characters: "é" is one letter, Japanese names have one to three.
// The clips are those of game/letters/SpokenClips.h; a missing clip is silent and the chain
// goes on.

#include "game/letters/Letter.h"
#include "game/letters/LetterSlot.h"

#include "core/EventManager.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/sequence.h"

#include <string>
#include <vector>

/// Conducts the anagram stage; subscribed while its panel is active.
class AnagramController : public engine::Component {
public:
    /// Letters in the longest name ("mercurio"): the scene gives at least this many pairs.
    static constexpr int kLongestName = 8;

    // Set in the scene.
    std::vector<engine::Handle<Letter>> Letters;     ///< tile i receives letter i of the name
    std::vector<engine::Handle<LetterSlot>> Slots;   ///< slot i receives letter i
    engine::Handle<engine::AudioSource> audioLetter; ///< plays letter and word clips

    // State.
    std::string strGameWord;                    ///< the name as shown, in capitals or small letters
    std::vector<std::string> charGameLetters;   ///< its letters, one text each
    std::string strNowLanguage;                 ///< language key read at set-up
    int intNowSelected = 0;                     ///< table index of the body, 0 to 11
    int intCorrectLetters = 0;                  ///< tiles snapped in since the last Reset
    int intLetterSavedID = 0;                   ///< slot that took the latest tile
    int intNowPlayedLetter = 0;                 ///< next letter of the spelled reading
    engine::SequenceHandle coroutinePlayLetter; ///< the latest playLetterC
    engine::SequenceHandle CoroutinePlayLettersAndWord; ///< the current spelled-reading run

    /// Listener of "SetUpAnaGram" {0: body number}: lays the body's name out from next frame.
    void SetUpAnaGram(const EventPayload& v);
    /// Listener of "LetterSaved" {0: slot index}: counts it, speaks it or completes.
    void LetterSaved(const EventPayload& v);
    /// Zeroes the counts and hides every tile and slot.
    void Reset();
    /// Speaks the letter just placed, cutting off the one before.
    void PlayLetter();
    /// A short punch of a tile or slot.
    void PunchAimateLetter(engine::SceneObject& GOLetter);

    engine::Sequence StopAtLocationSequence();
    engine::Sequence SetUpAnagramForSelectedBody();
    engine::Sequence playLetterC();
    engine::Sequence playLettersAndWord();
    engine::Sequence playWord();

    void OnActivated() override;
    void OnDeactivated() override;

private:
    int LetterCount() const { return static_cast<int>(charGameLetters.size()); }
    /// The clip of letter index of the name; none past its end.
    std::string LetterPath(int index) const;
    /// Moves the slots along their row so that a name shorter than the row sits in its
    /// middle, under the body, instead of at its start.
    void CentreSlots();
    /// Closes the tiles of a shorter name up into neighbouring columns, in the order the scene
    /// gave them, and centres them like the slots, as far as the row as laid out reaches.
    void CentreTiles();

    std::vector<engine::Vec3> m_slotHomes; ///< the slots' places as the scene laid them out
    std::vector<engine::Vec3> m_tileHomes; ///< the tiles' places as the scene laid them out
};
