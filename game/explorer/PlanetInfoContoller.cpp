/*
 * Runs the show for one tapped body, from its flight to the spoken name and back home. The tap
 * handler stores the body's index, language, name and home position, and the sequences work from
 * those members, so they must be set before the first sequence starts. The sequences then hand
 * over to one another, with intNowPlayedLetter carrying the progress from letter to letter.
 * Closing uses the same index and home position to undo the flight, and clears the letter count
 * for the next tap.
 */
#include "game/explorer/PlanetInfoContoller.h"

#include "game/letters/LetterSlot.h"
#include "game/letters/SpokenClips.h"
#include "game/stage/PopUp.h"

#include "core/AudioController.h"
#include "core/Constants.h"
#include "core/HelperData.h"
#include "core/UnicodeText.h"

#include "engine/scene/log.h"
#include "engine/scene/tween.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

constexpr int kFrameRate = 60;
constexpr float kEffectVolume = 0.4F;

constexpr engine::TweenDef kFlight{0.5F, 0, engine::Ease::InCircular};
constexpr engine::TweenDef kGrowth{0.5F, 0, engine::Ease::OutExponential};
constexpr float kDimmedAlpha = 0.2F;

// Matches the 0.5 seconds of kFlight and kGrowth. Change the three together, or the box pops up
// before the body has landed.
constexpr double kFlightSeconds = 0.5;
constexpr double kPopUpPauseSeconds = 0.7;

// Added to the resting scale: a slot at scale 1 peaks at 1.5 wide and 1.7 tall. The height of the
// slot row in the scene is chosen for that peak.
constexpr engine::Vec3 kLetterPunch{0.5F, 0.7F, 0};
constexpr engine::TweenDef kLetterPunchTime{0.5F, 0, engine::Ease::OutExponential};
constexpr double kSlotShowSeconds = 0.001;
constexpr double kSlotStepSeconds = 0.06;
constexpr double kWordPunchStepSeconds = 0.06;
constexpr double kAfterWordSeconds = 0.3;
constexpr double kAfterDescriptionSeconds = 0.2;

constexpr std::string_view kDescriptionFolder = "Sounds/Details/";
constexpr std::string_view kDescriptionEnd = "_details";

/// The settings the explorer reads, fresh from the save file.
struct Settings {
    std::string language;
    bool capitals = false;
    float speed = 0;
};

// Without a store the explorer speaks English in small letters.
Settings ReadSettings(const engine::Component& asker) {
    const HelperData* store = HelperData::Fresh(asker);
    if (store == nullptr) {
        return {"english", false, 0};
    }
    return {store->strLanguage.value_or(""), store->boolCapsOn, store->floatSpeed};
}

void SetButtonEnabled(engine::SceneObject& body, bool enabled) {
    if (auto* button = body.GetComponent<engine::Button>()) {
        button->SetEnabled(enabled);
    }
}

} // namespace

void PlanetInfoContoller::OnCreated() {
    GetWorld().SetTargetFrameRate(kFrameRate);
    if (transformPlanetSpot) {
        Vect2PlanetSpot = transformPlanetSpot->WorldPosition().XY();
    }
}

void PlanetInfoContoller::btnClickedPlanet(int intPlanetID) {
    // Only a scene built wrongly gives another number; without this it would read past the
    // tables.
    if (!Bodies::IsBody(intPlanetID)) {
        engine::LogError("The explorer has no body number " + std::to_string(intPlanetID) +
                         "; its body buttons carry 1 to 12.");
        return;
    }
    // The orbit must stand still from here on: the body is later sent back to a fixed world point,
    // which would no longer be its place among the others if they kept turning.
    if (animator) {
        animator->SetSpeed(0);
    }
    // Button numbers start at 1, the tables at 0: body 4 is stored as 3 and reads element 3 of the
    // names, the descriptions and GOPlanets.
    intNowSelected = intPlanetID - 1;
    strNowLanguage = ReadSettings(*this).language;
    const auto index = static_cast<std::size_t>(intNowSelected);
    strGameWord = std::string(Constants::ObjName(strNowLanguage).at(index));
    if (txtPlanetInfo) {
        txtPlanetInfo->SetText(std::string(Constants::ObjDescription(strNowLanguage).at(index)));
    }
    // Read before the sequence below starts, because that sequence moves the body and the way home
    // would be lost.
    if (engine::SceneObject* body = GOPlanets.at(index).Get()) {
        Vec2PlanetOriginal = body->WorldPosition().XY();
    }
    RestartSequence(CorotineSeq, RunSequenceRead());
}

void PlanetInfoContoller::btnClickedCloseInfo() {
    Reset();
    if (audioLetter) {
        audioLetter->Stop();
    }
    // The two shrinking sequences are not kept in any handle, so the stops at the end of this
    // method do not cut them short.
    StartSequence(AnimateSizeAnim(false, GOTextBox));
    StartSequence(AnimateSizeAnim(false, GOButtonClose));
    if (engine::SceneObject* body = GOPlanets.at(static_cast<std::size_t>(intNowSelected)).Get()) {
        MovePlanet(false, *body);
    }
    StopSequence(CorotineSeq);
    StopSequence(CorotineAutoRead);
    StopSequence(CoroutinePlayLettersAndWord);
    StopSequence(coroutinePlayWord);
}

void PlanetInfoContoller::btnClickedDown() {
    engine::LogInfo("Down");
}

void PlanetInfoContoller::btnClickedCancel() {
    engine::LogInfo("Cancel");
}

void PlanetInfoContoller::Reset() {
    if (audioLetter) {
        audioLetter->Stop();
    }
    // Nothing else sets the count back. Left at the end of the last name, it would make the next
    // name skip its letters and go straight to the word.
    intNowPlayedLetter = 0;
    ResetSlots(0);
}

// The flown body leaves the dimmed panel for the explorer's own object, so the dimming and the
// blocked taps do not reach it; home again, it is one of the panel's bodies.
void PlanetInfoContoller::MovePlanet(bool boolGoTo, engine::SceneObject& GOPlanetTOMove) {
    if (boolGoTo) {
        SetButtonEnabled(GOPlanetTOMove, false);
    }
    engine::Tweener& tweens = GetWorld().Tweens();
    tweens.MoveTo(GOPlanetTOMove, boolGoTo ? Vect2PlanetSpot : Vec2PlanetOriginal, kFlight);
    // The scene sizes each picture as kExplorerZoomedSide divided by this zoom, so a body with
    // zoom 3 has a side of 160 and grows to 480. The zoom comes from intNowSelected, not from the
    // object passed in, so the two must belong together.
    const float size = boolGoTo ? Constants::PlanetZoom(intNowSelected) : 1.0F;
    tweens.ScaleTo(GOPlanetTOMove, {size, size, GOPlanetTOMove.LocalScale().z}, kGrowth);
    // On the way home the parent is the panel itself, not the turning object the scene first put
    // the body under; that one has been stopped since the tap.
    GOPlanetTOMove.SetParent(boolGoTo ? &Object() : GOPlanetPanel.Get(), true);
    if (CGPlanetPanel) {
        CGPlanetPanel->SetAlpha(boolGoTo ? kDimmedAlpha : 1.0F);
        CGPlanetPanel->SetBlocksInput(!boolGoTo);
    }
    if (!boolGoTo) {
        SetButtonEnabled(GOPlanetTOMove, true);
    }
    AudioController::PlayEffect(AudioController::kSoundGumBlow, kEffectVolume);
}

engine::Sequence PlanetInfoContoller::AnimateSizeAnim(bool boolMaximize,
                                                      engine::Handle<engine::SceneObject> target) {
    // A plain function that picks the sequence to return, so the description is emptied at the
    // call itself, not when the shrinking runs.
    if (boolMaximize) {
        return game::PopUp(std::move(target));
    }
    if (txtPlanetInfo) {
        txtPlanetInfo->SetText("");
    }
    return game::PopDown(std::move(target));
}

void PlanetInfoContoller::PunchAimateLetter(engine::SceneObject& GOLetter) {
    GetWorld().Tweens().PunchScale(GOLetter, kLetterPunch, kLetterPunchTime);
}

engine::Sequence PlanetInfoContoller::RunSequenceRead() {
    if (engine::SceneObject* body = GOPlanets.at(static_cast<std::size_t>(intNowSelected)).Get()) {
        MovePlanet(true, *body);
    }
    // The waits run even when there is no body to move, so the slots start filling about 1.2
    // seconds after the tap either way.
    co_await engine::WaitSeconds(kFlightSeconds);
    StartSequence(AnimateSizeAnim(true, GOTextBox));
    StartSequence(AnimateSizeAnim(true, GOButtonClose));
    co_await engine::WaitSeconds(kPopUpPauseSeconds);
    RestartSequence(CorotineAutoRead, SetUpAnagramForSelectedBody());
}

engine::Sequence PlanetInfoContoller::SetUpAnagramForSelectedBody() {
    // Replaces the name from the table with its spelled form. The word clip and the description
    // clip are later looked up by this form, so a change to the spelling reaches the sound paths
    // too.
    strGameWord = letters::SpelledName(strGameWord, ReadSettings(*this).capitals);
    // Split into characters, not bytes, so that an accented letter takes one slot and is spoken
    // once.
    charGameLetters = UnicodeText::SplitCharacters(strGameWord);
    for (int i = 0; i < LetterCount(); ++i) {
        ShowSlot(i, charGameLetters[static_cast<std::size_t>(i)]);
        co_await engine::WaitSeconds(kSlotShowSeconds);
        PunchSlot(i);
        co_await engine::WaitSeconds(kSlotStepSeconds);
    }
    // Clears what a longer name may have left behind: after a name of three letters in eight
    // slots, slots 3 to 7 are emptied.
    ResetSlots(LetterCount());
    co_await engine::WaitSeconds(kSlotStepSeconds);
    RestartSequence(CoroutinePlayLettersAndWord, playLettersAndWord());
    co_await engine::WaitFrame();
}

// One run speaks one letter and starts the next run; the last letter hands over to the word.
engine::Sequence PlanetInfoContoller::playLettersAndWord() {
    const float pause = ReadSettings(*this).speed;
    const int k = intNowPlayedLetter;
    // Advanced before the waits, so the test below already sees the next index. With three letters
    // the runs take k = 0, 1 and 2; after the last the count is 3 and the word follows.
    intNowPlayedLetter = k + 1;
    if (k < LetterCount()) {
        letters::Speak(
            audioLetter.Get(),
            letters::LetterClip(strNowLanguage, charGameLetters[static_cast<std::size_t>(k)]));
        PunchSlot(k);
    }
    co_await letters::UntilSilent(audioLetter);
    co_await engine::WaitSeconds(pause);
    // At or past the end, never another letter: a name without letters must not chain forever.
    if (intNowPlayedLetter >= LetterCount()) {
        RestartSequence(coroutinePlayWord, playWord());
    } else {
        // This replaces the run that is executing, held in the same handle, so it has to stay the
        // last step. The new run reads the speed afresh.
        RestartSequence(CoroutinePlayLettersAndWord, playLettersAndWord());
    }
}

engine::Sequence PlanetInfoContoller::playWord() {
    letters::Speak(audioLetter.Get(), letters::WordClip(strNowLanguage, strGameWord));
    // The punches ripple along the row while the word is heard: eight letters take about half a
    // second.
    for (int i = 0; i < LetterCount(); ++i) {
        PunchSlot(i);
        co_await engine::WaitSeconds(kWordPunchStepSeconds);
    }
    co_await letters::UntilSilent(audioLetter);
    co_await engine::WaitSeconds(kAfterWordSeconds);
    // The description path has no language part, so a language with an audio set of its own ends
    // the chain here.
    if (Constants::LanguageAudioSet(strNowLanguage).empty()) {
        RestartSequence(CorotineAutoRead, PlayAudio());
    }
}

engine::Sequence PlanetInfoContoller::PlayAudio() {
    letters::Speak(audioLetter.Get(), DescriptionClip());
    co_await letters::UntilSilent(audioLetter);
    co_await engine::WaitSeconds(kAfterDescriptionSeconds);
}

// With "sun" as the safe form of the name, the path is "Sounds/Details/sun_details".
std::string PlanetInfoContoller::DescriptionClip() const {
    return std::string(kDescriptionFolder) + Constants::SafeFilePath(strGameWord) +
           std::string(kDescriptionEnd);
}

// The scene provides at least as many slots as the longest name has letters; a letter beyond
// the last slot is still spoken but has nowhere to be shown.
LetterSlot* PlanetInfoContoller::SlotAt(int index) const {
    if (index < 0 || index >= static_cast<int>(Slots.size())) {
        return nullptr;
    }
    return Slots[static_cast<std::size_t>(index)].Get();
}

void PlanetInfoContoller::ShowSlot(int index, const std::string& letter) {
    if (LetterSlot* slot = SlotAt(index)) {
        slot->Object().SetActive(true);
        slot->SetSlot(index, letter);
        slot->SetUpForPlanetInfo();
    }
}

void PlanetInfoContoller::PunchSlot(int index) {
    if (LetterSlot* slot = SlotAt(index)) {
        PunchAimateLetter(slot->Object());
    }
}

void PlanetInfoContoller::ResetSlots(int from) {
    // A negative start counts as 0, and a start at or past the last slot clears nothing, as with a
    // name that fills the row.
    for (int i = std::max(from, 0); i < static_cast<int>(Slots.size()); ++i) {
        if (LetterSlot* slot = SlotAt(i)) {
            slot->ResetSlot();
        }
    }
}
