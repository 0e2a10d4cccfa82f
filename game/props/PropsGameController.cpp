/*
 * Shows the chosen body and releases props over time. OnStart starts RandomProps, which waits out
 * each schedule entry in turn and has ReleaseProp copy the template to that entry's spot.
 */
#include "game/props/PropsGameController.h"

#include "core/AudioController.h"
#include "core/Bodies.h"
#include "core/HelperData.h"

#include "engine/draw/sprite.h"
#include "engine/scene/world.h"

#include <string>

void PropsGameController::OnStart() {
    const int level = HelperData::ChosenBody(*this);
    // Above the last body the sheet has no picture and the flow explores instead.
    if (!Bodies::IsBody(level)) {
        return;
    }
    const std::vector<engine::Sprite> sheet =
        engine::LoadSpriteSheet(GetWorld().Resources(), Bodies::kSheet);
    // Started before the picture is set, so a missing image or a short sheet does not hold back
    // the props.
    StartSequence(RandomProps());
    const std::size_t index = Bodies::Index(level);
    if (imgPlanet && index < sheet.size()) {
        imgPlanet->SetSprite(sheet[index]);
    }
}

engine::Sequence PropsGameController::RandomProps() {
    for (const Release& release : kSchedule) {
        co_await engine::WaitSeconds(release.wait);
        ReleaseProp(release.spot);
    }
}

void PropsGameController::ReleaseProp(int spot) {
    const auto index = static_cast<std::size_t>(spot);
    if (!Props || !copyProp || index >= transformSpots.size() || !transformSpots[index]) {
        return;
    }
    // Counted only after the checks, so a skipped release uses up no number in the names.
    ++m_released;
    engine::SceneObject& copy = copyProp(*Props, Object(), "Prop" + std::to_string(m_released));
    copy.SetLocalPosition(transformSpots[index]->LocalPosition());
    // CopyProp returns an inactive object; activating it after the move makes it first appear at
    // its spot.
    copy.SetActive(true);
    sound();
}

void PropsGameController::sound() {
    AudioController::PlayEffect(AudioController::kSoundBlop, kBlopVolume);
}
