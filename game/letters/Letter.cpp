#include "game/letters/Letter.h"

#include "game/letters/FadeIn.h"
#include "game/letters/LetterSlot.h"

#include "core/EventManager.h"
#include "core/Events.h"

#include "engine/draw/draw_on_top.h"
#include "engine/scene/log.h"
#include "engine/scene/tween.h"
#include "engine/scene/world.h"

namespace {

constexpr engine::Vec3 kPunchAmount{0.5F, 0.7F, 0};
constexpr engine::TweenDef kPunch{0.7F, 0, engine::Ease::OutExponential};
constexpr engine::TweenDef kReturn{Letter::kReturnSeconds, 0, engine::Ease::OutExponential};

} // namespace

void Letter::OnCreated() {
    engine::SceneObject& tile = Object();
    startPosition = tile.WorldPosition();
    startParent = tile.Parent();
    startSize = tile.LocalScale();
    ResetLetter();
}

void Letter::SetLetter(int intID, const std::string& strLetter) {
    boolDragDisabled = false;
    boolLocked = false;
    BackToStartParent();
    Object().SetWorldPosition(startPosition);
    IDLetter = intID;
    if (textLetter) {
        textLetter->SetText(strLetter);
    }
    strletter = strLetter;
    SetBlocksInput(true);
    StartSequence(doFadeIn(CG));
}

void Letter::ResetLetter() {
    if (textLetter) {
        textLetter->SetText(" ");
    }
    boolDragDisabled = false;
    boolLocked = false;
    engine::SceneObject& tile = Object();
    tile.SetWorldPosition(startPosition);
    BackToStartParent();
    tile.SetLocalScale(startSize);
    if (CG) {
        CG->SetAlpha(0);
    }
    SetBlocksInput(true);
    tile.SetActive(false);
}

void Letter::OnDragBegin(const engine::PointerEvent& /*event*/) {
    if (boolDragDisabled) {
        return;
    }
    startPosition = Object().WorldPosition();
    startParent = Object().Parent();
    // The dragged tile must not catch the pointer itself.
    SetBlocksInput(false);
    engine::SetDrawnOnTop(Object(), true);
}

// The tile follows the platform's position of the pointer that drags it, wherever the drag event
// itself was raised.
void Letter::OnDragMove(const engine::PointerEvent& event) {
    if (boolDragDisabled) {
        return;
    }
    const engine::Vec2 pointer = GetWorld().GetInput().PointerPosition(event.pointer);
    Object().SetWorldPosition(engine::Vec3{pointer.x, pointer.y, 0} + offset);
}

void Letter::OnDragEnd(const engine::PointerEvent& /*event*/) {
    if (boolLocked) {
        return;
    }
    engine::SetDrawnOnTop(Object(), false);
    StartSequence(AnimateMoveTo());
    SetBlocksInput(true);
}

engine::Sequence Letter::AnimateMoveTo() {
    boolDragDisabled = true;
    GetWorld().Tweens().MoveTo(Object(), {startPosition.x, startPosition.y}, kReturn);
    co_await engine::WaitSeconds(kReturnSeconds);
    boolDragDisabled = false;
}

void Letter::OnTriggerBegin(engine::SceneObject& other) {
    if (other.Name() != LetterSlot::kObjectName) {
        return;
    }
    LetterSlot* slot = other.GetComponent<LetterSlot>();
    if (slot == nullptr || slot->strSlotLetter != strletter || slot->boolOccupied ||
        boolDragDisabled) {
        return;
    }
    slot->boolOccupied = true;
    boolDragDisabled = true;
    boolLocked = true;
    Object().SetWorldPosition(other.WorldPosition());
    AttachKeepingOwnSize(&other);
    engine::SetDrawnOnTop(Object(), false);
    punchAnimation();
    EventManager::TriggerEvent(Events::kLetterSaved, EventPayload::IntMap{{0, slot->IDSlot}});
    engine::LogInfo("Letter Trigger");
}

void Letter::punchAnimation() {
    GetWorld().Tweens().PunchScale(Object(), kPunchAmount, kPunch);
}

engine::Sequence Letter::doFadeIn(engine::Handle<engine::FadeGroup> cg) {
    return game::FadeInToOpaque(std::move(cg));
}

void Letter::SetBlocksInput(bool on) {
    if (CG) {
        CG->SetBlocksInput(on);
    }
}

// Re-attaching moves an object to the end of its siblings; a tile already at home keeps its
// place, so the layout's order stays as built.
void Letter::BackToStartParent() {
    engine::SceneObject* home = startParent.Get();
    if (Object().Parent() != home) {
        AttachKeepingOwnSize(home);
    }
}

// Where it stays on screen, at its own scale: a slot in its set-up punch is drawn larger or
// smaller for a moment, and keeping the tile's world scale would keep that for good.
void Letter::AttachKeepingOwnSize(engine::SceneObject* parent) {
    const engine::Vec3 ownScale = Object().LocalScale();
    Object().SetParent(parent, true);
    Object().SetLocalScale(ownScale);
}
