/*
 * Sets up four service components in a world under construction, each on an object named after it,
 * and links the sound-effect controller to an audio source on the same object.
 */
#include "core/SceneServices.h"

#include "core/AudioController.h"
#include "core/Constants.h"
#include "core/EventManager.h"
#include "core/HelperData.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

void SceneServices::AddTo(engine::World& world) {
    world.CreateObject("Constants").AddComponent<Constants>();
    world.CreateObject("HelperData").AddComponent<HelperData>();
    world.CreateObject("EventManager").AddComponent<EventManager>();
    engine::SceneObject& sounds = world.CreateObject("AudioController");
    engine::AudioSource& source = sounds.AddComponent<engine::AudioSource>();
    // The source is added first because the controller needs its address.
    sounds.AddComponent<AudioController>().audioSource = &source;
}
