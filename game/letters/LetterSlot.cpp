/*
 * Takes a slot between hidden and waiting. SetSlot stores the letter, frees the slot and starts
 * the fade; ResetSlot undoes this. SetUpForPlanetInfo shows the letter SetSlot stored, so it must
 * come after it.
 */
#include "game/letters/LetterSlot.h"

#include "game/letters/FadeIn.h"
#include "game/letters/LetterPieces.h"

#include "core/HelperData.h"

#include "engine/scene/scene_object.h"

namespace {

// Hints follow the save file; without a store the game's default (hints on) holds.
bool HintsOn(const engine::Component& asker) {
    const HelperData* store = HelperData::Fresh(asker);
    return store == nullptr || store->boolHint;
}

} // namespace

void LetterSlot::OnCreated() {
    ResetSlot();
}

void LetterSlot::SetSlot(int intID, const std::string& strLetter) {
    const bool hint = HintsOn(*this);
    if (txtHintLetter) {
        txtHintLetter->SetText(hint ? strLetter : " ");
    }
    IDSlot = intID;
    // Stored even with hints off, so SetUpForPlanetInfo can still show the letter.
    strSlotLetter = strLetter;
    boolOccupied = false;
    StartSequence(doFadeIn(CG));
}

void LetterSlot::ResetSlot() {
    if (txtHintLetter) {
        txtHintLetter->SetText(" ");
    }
    strSlotLetter.clear();
    if (CG) {
        CG->SetAlpha(0);
    }
    boolOccupied = false;
    // SetSlot does not activate the object again, so whoever reuses a slot must do that first.
    Object().SetActive(false);
}

void LetterSlot::SetUpForPlanetInfo() {
    if (!txtHintLetter) {
        return;
    }
    txtHintLetter->SetColor(game::kSpelledLetterColour);
    txtHintLetter->SetText(strSlotLetter);
}

engine::Sequence LetterSlot::doFadeIn(engine::Handle<engine::FadeGroup> cg) {
    return game::FadeInToOpaque(std::move(cg));
}
