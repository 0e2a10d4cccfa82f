/*
 * Traces each clip that has a file, then passes it to Output with both volume factors multiplied.
 */
#include "core/AudioSource.h"

#include "engine/trace.h"

void AudioSource::PlayOneShot(const SoundClip& clip, float volumeScale) {
    if (!clip.file) {
        return;
    }
    engine::Trace("sound", clip.path);
    Output(clip, volumeScale * volume);
}
