#pragma once
// A letter tile: the piece the child drags onto the slot that carries the same letter.
//
// States: Hidden (creation step, ResetLetter) -> Free (SetLetter, end of a return) -> Dragged
// (drag begin) -> Locked (its trigger area starts touching a free slot with the same letter,
// while still dragged) or Returning (let go elsewhere: 0.35 s slide back to where the drag
// began, during which drags are ignored and no slot accepts it) -> Free.
//
// The tile follows the platform's pointer position plus offset, not the position carried by
// the drag event. A tile locks into any free slot with its letter, not only its own index, and
// reports the index of the slot it took with "LetterSaved". Wherever it is re-attached it keeps
// its own size, and while dragged it is drawn over everything (DrawOnTop).

#include "engine/draw/fade_group.h"
#include "engine/draw/text_label.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/math.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/sequence.h"

#include <string>

/// One draggable letter of a spelled name.
class Letter : public engine::Component {
public:
    /// Seconds the slide back to the drag's start takes; drags are ignored meanwhile.
    static constexpr float kReturnSeconds = 0.35F;

    std::string strletter;                           ///< the letter carried, one character
    int IDLetter = 0;                                ///< index in the stage's tiles
    engine::Handle<engine::TextLabel> textLetter;    ///< shows the letter; one space when reset
    engine::Handle<engine::FadeGroup> CG;            ///< 0 when reset, fades in to 1 with a letter
    engine::Vec3 startPosition;                      ///< world place when free, and of the return
    engine::Vec3 startSize;                          ///< local scale taken at the creation step
    engine::Handle<engine::SceneObject> startParent; ///< parent at creation or last drag begin
    engine::Vec3 offset{5, 20, 0};                   ///< added to the pointer while dragged
    bool boolDragDisabled = false;                   ///< drags ignored, no slot accepts the tile
    bool boolLocked = false;                         ///< snapped into a slot; drag end ignored

    /// Gives the tile its letter, puts it at its recorded place and fades it in. Call on an
    /// active tile, after ResetLetter (the scale is not touched here).
    void SetLetter(int intID, const std::string& strLetter);
    /// Puts the tile back at its recorded place, parent and scale, and hides it.
    void ResetLetter();
    /// The short punch of a lock.
    void punchAnimation();
    /// The return sequence: slide back to startPosition with drags disabled.
    engine::Sequence AnimateMoveTo();
    /// The fade-in sequence of cg (the tile's own group).
    engine::Sequence doFadeIn(engine::Handle<engine::FadeGroup> cg);

    /// Records the tile's place in the layout, then hides it.
    void OnCreated() override;
    void OnDragBegin(const engine::PointerEvent& event) override;
    void OnDragMove(const engine::PointerEvent& event) override;
    void OnDragEnd(const engine::PointerEvent& event) override;
    /// Locks into a matching free slot.
    void OnTriggerBegin(engine::SceneObject& other) override;

private:
    void SetBlocksInput(bool on);
    void BackToStartParent();
    void AttachKeepingOwnSize(engine::SceneObject* parent);
};
