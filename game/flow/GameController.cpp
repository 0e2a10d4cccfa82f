/*
 * Turns bus events and button clicks into panel switches, tweens and sounds for one visit. OnStart
 * picks the explorer or a body. The fourth puzzle event starts PuzzleGameDone, which opens the
 * props panel; BtnClickedDone, called by the button or by the seventh prop, closes it and sends
 * the event that sets up the anagram. Two counters carry the progress between events and go back
 * to 0 when their stage ends. Whether the props panel is active decides what the Done button does.
 */
#include "game/flow/GameController.h"

#include "game/stage/PopUp.h"

#include "core/AudioController.h"
#include "core/Bodies.h"
#include "core/Events.h"
#include "core/HelperData.h"

#include "engine/draw/sprite.h"
#include "engine/scene/input.h"
#include "engine/scene/log.h"
#include "engine/scene/math.h"
#include "engine/scene/tween.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr float kEffectVolume = 0.4F;
constexpr float kPuzzleAlpha = 0.5F;
constexpr double kPuzzlePanelLingerSeconds = 2;
constexpr double kDoneButtonDelaySeconds = 1.5;
constexpr engine::TweenDef kFlight{0.5F, 0, engine::Ease::InCircular};
constexpr engine::Vec3 kPunchAmount{0.3F, 0.1F, 0};
constexpr engine::TweenDef kPunch{1.5F, 0, engine::Ease::OutExponential};
constexpr int kFaceReact = 1;
constexpr int kFaceSmile = 2;

// The events this component listens to, in the order it subscribes them.
constexpr std::array<EventManager::Subscription<GameController>, 4> kSubscriptions{{
    {Events::kPuzzlePiceInPlace, &GameController::PuzzlePiceInPlace},
    {Events::kPropInPlace, &GameController::PropInPlace},
    {Events::kAnagramCompleted, &GameController::AnagramCompleted},
    {Events::kSetUpAnaGram, &GameController::SetUpAnaGram},
}};

void TriggerFace(int expression) {
    EventManager::TriggerEvent(Events::kFaceAnimTrigger, EventPayload::IntMap{{0, expression}});
}

} // namespace

void GameController::OnActivated() {
    EventManager::StartListening(*this, kSubscriptions);
}

void GameController::OnDeactivated() {
    EventManager::StopListening(*this, kSubscriptions);
}

void GameController::OnStart() {
    if (const HelperData* store = HelperData::Fresh(*this)) {
        intNowPlanet = store->intLevels;
    }
    if (intNowPlanet > Bodies::kCount) {
        // No picture for it: a hand-edited or foreign save file. Explore instead.
        engine::LogInfo("Incorrect intelligence level.");
        intNowPlanet = 0;
    }
    if (!Bodies::IsBody(intNowPlanet)) {
        ShowExplorer();
    } else {
        ShowBody();
    }
    // The marker's place is read once, here. MovePlanet flies to this copy, so moving the marker
    // later changes nothing.
    if (transformPlanetSpotForAnagram) {
        const engine::Vec3 spot = transformPlanetSpotForAnagram->WorldPosition();
        Vect2PlanetSpot = {spot.x, spot.y};
    }
}

void GameController::ShowExplorer() {
    SetActive(GOAnagramPanel, false);
    SetActive(GOPlanetInfoPanel, true);
    SetActive(GOPlanet, false);
}

void GameController::ShowBody() {
    ShowBodyPicture();
    SetActive(GOPuzzlePanel, true);
    SetActive(GOPlanetInfoPanel, false);
    SetActive(GOPlanet, true);
    if (CGPlanet) {
        CGPlanet->SetAlpha(kPuzzleAlpha);
    }
    SetActive(GOButtonDone, false);
    // The face stays hidden behind the puzzle until PuzzleGameDone shows it together with the full
    // alpha.
    SetActive(GOFace, false);
    fltEyeSize = intNowPlanet == Bodies::kSaturn ? kSaturnEyeSize : kEyeSize;
}

void GameController::ShowBodyPicture() {
    const std::vector<engine::Sprite> sprites =
        engine::LoadSpriteSheet(GetWorld().Resources(), Bodies::kSheet);
    const std::size_t index = Bodies::Index(intNowPlanet);
    // If the sheet has no sprite at this index, the image keeps what it had instead of reading
    // past the end.
    if (imgPlanet && index < sprites.size()) {
        imgPlanet->SetSprite(sprites[index]);
    }
}

void GameController::OnStep() {
    const engine::Input& input = GetWorld().GetInput();
    if (input.KeyWentDown("back")) {
        GetWorld().LoadScene("MainMenu");
    }
    if (input.KeyWentDown("a")) {
        AudioController::PlayEffect(AudioController::kSoundOoFast, kEffectVolume);
    }
    MovePupil();
}

void GameController::PuzzlePiceInPlace(const EventPayload& /*payload*/) {
    // Holds the count before this piece: the fourth piece finds 3, which equals kPuzzlePieces - 1,
    // and ends the puzzle.
    const int before = intNoPuzzlePicesDone++;
    if (before == kPuzzlePieces - 1) {
        StartSequence(PuzzleGameDone());
    }
}

engine::Sequence GameController::PuzzleGameDone() {
    // The zero wait moves the switch to the next frame, out of the handler of the last piece's
    // event.
    co_await engine::WaitSeconds(0);
    intNoPuzzlePicesDone = 0;
    SetActive(GOPropsPanel, true);
    if (CGPlanet) {
        CGPlanet->SetAlpha(1);
    }
    SetActive(GOFace, true);
    // The puzzle and props panels are both active for these 2 seconds. If the props stage is left
    // sooner, BtnClickedDone hides the puzzle panel itself.
    co_await engine::WaitSeconds(kPuzzlePanelLingerSeconds);
    SetActive(GOPuzzlePanel, false);
}

// The seventh prop switches to the anagram first; its face reaction and punch still follow.
void GameController::PropInPlace(const EventPayload& /*payload*/) {
    const int before = intNoPropsInPlace;
    // Stored before BtnClickedDone can run, because that sets the counter to 0 and a later store
    // would undo it. The first prop finds 0 and brings up the Done button; the seventh finds 6,
    // makes it 7 and ends the stage.
    intNoPropsInPlace = before + 1;
    if (before == 0) {
        GrowDoneButton();
    }
    if (intNoPropsInPlace == kPropsPerStage) {
        BtnClickedDone();
    }
    TriggerFace(kFaceReact);
    if (GOPlanet) {
        PunchObject(*GOPlanet);
    }
}

void GameController::BtnClickedDone() {
    // The same button has two meanings. While the props panel is active a click goes on to the
    // anagram; that path switches the panel off, so the next click loads the menu.
    if (!GOPropsPanel || !GOPropsPanel->ActiveSelf()) {
        GetWorld().LoadScene("MainMenu");
        return;
    }
    if (GOPlanet) {
        MovePlanet(*GOPlanet);
    }
    // The button shrinks away only for a while: the event sent at the end of this method reaches
    // SetUpAnaGram, which grows it again after 1.5 seconds.
    AnimateSize(false, GOButtonDone);
    intNoPropsInPlace = 0;
    SetActive(GOPuzzlePanel, false);
    SetActive(GOPropsPanel, false);
    SetActive(GOAnagramPanel, true);
    if (CGPlanet) {
        CGPlanet->SetAlpha(1);
    }
    // Sent after the panel switch, so the anagram panel is already active when listeners receive
    // the body number.
    EventManager::TriggerEvent(Events::kSetUpAnaGram, EventPayload::IntMap{{0, intNowPlanet}});
}

void GameController::SetUpAnaGram(const EventPayload& /*payload*/) {
    StartSequence(ShowDoneBtnWithDelay());
}

engine::Sequence GameController::ShowDoneBtnWithDelay() {
    co_await engine::WaitSeconds(kDoneButtonDelaySeconds);
    GrowDoneButton();
}

void GameController::AnagramCompleted(const EventPayload& /*payload*/) {
    // Activating the panel is what starts the celebration, since WinningAnimation runs from its
    // OnActivated.
    SetActive(GOWinningPanel, true);
    TriggerFace(kFaceSmile);
    GrowDoneButton();
}

void GameController::btnHome() {
    GetWorld().LoadScene("MainMenu");
}

void GameController::GrowDoneButton() {
    AnimateSize(true, GOButtonDone);
}

void GameController::AnimateSize(bool boolMaximize, engine::Handle<engine::SceneObject> target) {
    StartSequence(AnimateSizeAnim(boolMaximize, std::move(target)));
}

engine::Sequence GameController::AnimateSizeAnim(bool boolMaximize,
                                                 engine::Handle<engine::SceneObject> target) {
    // Hands back the chosen sequence itself rather than awaiting it, so StartSequence runs PopUp
    // or PopDown directly.
    return boolMaximize ? game::PopUp(std::move(target)) : game::PopDown(std::move(target));
}

void GameController::MovePlanet(engine::SceneObject& target) {
    GetWorld().Tweens().MoveTo(target, Vect2PlanetSpot, kFlight);
    AudioController::PlayEffect(AudioController::kSoundGumBlow, kEffectVolume);
}

void GameController::PunchObject(engine::SceneObject& target) {
    GetWorld().Tweens().PunchScale(target, kPunchAmount, kPunch);
}

// The screen's top-right corner in world units bounds the pointer; the centre is world 0, 0.
void GameController::MovePupil() {
    if (!GOEyeL || !GOEyeL->ActiveSelf()) {
        return;
    }
    engine::World& world = GetWorld();
    const engine::Vec2 corner = world.ScreenToWorld(world.ScreenSize());
    const engine::Vec2 pointer = world.ScreenToWorld(world.GetInput().PointerPosition());
    // Maps the pointer from the screen's range to the pupil's. With an eye size of 27, a pointer
    // at the centre gives 0.5 and offset 0, halfway to the right edge gives 0.75 and 13.5, and the
    // edge itself gives 1 and 27.
    const float tx = engine::InverseLerp(-corner.x, corner.x, pointer.x);
    const float ty = engine::InverseLerp(-corner.y, corner.y, pointer.y);
    const engine::Vec3 offset{engine::Lerp(-fltEyeSize, fltEyeSize, tx),
                              engine::Lerp(-fltEyeSize, fltEyeSize, ty), 0};
    // Both pupils get the same offset, each local to its own parent, so the eyes look in parallel.
    for (const auto* pupil : {&GOPupilL, &GOPupilR}) {
        if (*pupil) {
            (*pupil)->SetLocalPosition(offset);
        }
    }
}

void GameController::SetActive(const engine::Handle<engine::SceneObject>& object, bool active) {
    // An unset handle is skipped, so the stage switches work without every object being linked.
    if (object) {
        object->SetActive(active);
    }
}
