#pragma once
// A letter slot: waits for the tile that carries its letter, and may show that letter as a
// hint. The anagram gives slot i the i-th letter of the name; the explorer uses slots alone to
// show a name letter by letter.
//
// States: Hidden (creation step, ResetSlot) -> Waiting (SetSlot: shown, free) -> Occupied (a
// tile snapped in). Only SetSlot and ResetSlot leave Occupied.
//
// @warning tiles recognise a slot by its object's name: every slot's object must be named
// kObjectName, and must carry a trigger area.

#include "engine/draw/fade_group.h"
#include "engine/draw/text_label.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/sequence.h"

#include <string>
#include <string_view>

/// One slot of a spelled name.
class LetterSlot : public engine::Component {
public:
    /// The name every slot's object carries; tiles look for it.
    static constexpr std::string_view kObjectName = "LetterSlot";

    std::string strSlotLetter;                       ///< the letter it accepts; "" when reset
    int IDSlot = 0;                                  ///< index in the stage's slots; "LetterSaved"
    engine::Handle<engine::FadeGroup> CG;            ///< 0 when reset, fades in to 1 with a letter
    engine::Handle<engine::TextLabel> txtHintLetter; ///< the hint: the letter, or one space
    bool boolOccupied = false;                       ///< a tile snapped in; no other may

    /// Gives the slot its letter and fades it in; the hint shows the letter only with hints on
    /// (read afresh from the save file). Call on an active slot.
    void SetSlot(int intID, const std::string& strLetter);
    /// Clears and hides the slot.
    void ResetSlot();
    /// Shows the slot's letter as spelled (opaque, in the spelled colour), whatever the hint
    /// setting; call right after SetSlot.
    void SetUpForPlanetInfo();
    /// The fade-in sequence of cg (the slot's own group).
    engine::Sequence doFadeIn(engine::Handle<engine::FadeGroup> cg);

    /// The slot hides itself in its first frame.
    void OnCreated() override;
};
