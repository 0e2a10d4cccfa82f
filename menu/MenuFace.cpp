/*
 * Activation draws a delay and a smile for the face, holds its animator at speed 0 and starts a
 * sequence. The sequence picks an expression by category and hands it to Play, which sets the
 * animator's integer parameter and lets it run again.
 */
#include "menu/MenuFace.h"

#include "faces/FaceRig.h"

#include "engine/scene/log.h"
#include "engine/scene/random.h"
#include "engine/scene/scene_object.h"

#include <string>

MenuFace::MenuFace() {
    floatDelayTime = {1, 2, 5, 6, 1.8F, 1.2F, 0.5F, 0.8F};
    intNormalSmiles = {1, 2, 3};
}

void MenuFace::OnActivated() {
    if (m_begun) {
        return;
    }
    // Set first, so a second activation neither redraws the delay and smile nor starts another
    // sequence.
    m_begun = true;
    animator = Object().GetComponent<engine::Animator>();
    if (!animator) {
        engine::LogError("MenuFace on " + Object().Name() + ": no Animator; the face stays still");
    } else {
        animator->SetSpeed(0);
    }
    const int r = engine::RandomRange(0, static_cast<int>(floatDelayTime.size()));
    floatDelay = floatDelayTime[static_cast<std::size_t>(r)];
    const int s = engine::RandomRange(0, static_cast<int>(intNormalSmiles.size()));
    intNormalSmile = intNormalSmiles[static_cast<std::size_t>(s)];
    // Runs without an animator too: Play then does nothing.
    StartSequence(AnimateSmile());
}

engine::Sequence MenuFace::AnimateSmile() {
    if (intPlanetCategory == kDelayedSmile) {
        co_await engine::WaitSeconds(floatDelay);
        Play(intNormalSmile);
    } else if (intPlanetCategory == kWinkAtOnce) {
        co_await engine::WaitSeconds(0);
        Play(kWink);
    }
}

void MenuFace::Play(int expression) {
    if (animator) {
        animator->SetInteger(std::string(FaceRig::kParameter), expression);
        animator->SetSpeed(1);
    }
}
