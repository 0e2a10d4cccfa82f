#pragma once
// The narration of a name, as the anagram and the explorer both speak it: one clip a letter,
// then one for the whole word, each in the language of the settings. Clip paths:
// "Sounds/LettersAudio/" + SafeFilePath(letter) + the language's audio suffix, and
// "Sounds/WordsAudio/" + SafeFilePath(word) + suffix, in the case the name is shown in; the
// resource lookup finds a clip in either case. A path with no clip behind it leaves the source
// without one: nothing sounds, and a wait until silent that follows ends at once.

#include "engine/audio/audio_source.h"
#include "engine/scene/handle.h"
#include "engine/scene/sequence.h"

#include <string>
#include <string_view>

namespace letters {

/// The clip of one letter of a name in a language (an unknown key speaks as English does).
std::string LetterClip(std::string_view language, std::string_view letter);
/// The clip of a whole name in a language.
std::string WordClip(std::string_view language, std::string_view word);
/// A name as the game shows and spells it: in capitals, or in small letters.
std::string SpelledName(std::string_view name, bool capitals);

/// Plays clip on source from its start, cutting off whatever it played; nothing without a
/// source.
void Speak(engine::AudioSource* source, const std::string& clip);
/// A wait that ends on the first frame source is silent, or gone.
engine::detail::WaitAwaiter UntilSilent(engine::Handle<engine::AudioSource> source);

} // namespace letters
