/*
 * Turns letters and words into clip paths and plays them. A sequence can build a path with
 * LetterClip or WordClip, pass it to Speak, then await UntilSilent before the next clip.
 */
#include "game/letters/SpokenClips.h"

#include "core/Constants.h"
#include "core/UnicodeText.h"

namespace letters {

namespace {

constexpr std::string_view kLetterFolder = "Sounds/LettersAudio/";
constexpr std::string_view kWordFolder = "Sounds/WordsAudio/";

// The parts are joined without a separator, so a folder must end in a slash.
std::string ClipIn(std::string_view folder, std::string_view language, std::string_view text) {
    return std::string(folder) + Constants::SafeFilePath(text) +
           std::string(Constants::LanguageAudioSet(language));
}

} // namespace

std::string LetterClip(std::string_view language, std::string_view letter) {
    return ClipIn(kLetterFolder, language, letter);
}

std::string WordClip(std::string_view language, std::string_view word) {
    return ClipIn(kWordFolder, language, word);
}

std::string SpelledName(std::string_view name, bool capitals) {
    return capitals ? UnicodeText::ToUpper(name) : UnicodeText::ToLower(name);
}

void Speak(engine::AudioSource* source, const std::string& clip) {
    if (source != nullptr) {
        source->SetClip(clip);
        source->Play();
    }
}

engine::detail::WaitAwaiter UntilSilent(engine::Handle<engine::AudioSource> source) {
    // The lambda keeps its own handle because it runs on later frames; testing it first ends the
    // wait if the source is gone.
    return engine::WaitUntil([source] { return !source || !source->IsPlaying(); });
}

} // namespace letters
