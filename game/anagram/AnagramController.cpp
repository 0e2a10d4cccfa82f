/*
 * Runs the anagram stage as a chain of sequences set off by two events, one that lays out a name
 * and one that reports a placed letter. Layout splits the name into characters, shifts the slots
 * and then the tiles to suit its length, and reveals them pair by pair. From then on the count of
 * placed letters decides when the name is complete, either directly in the listener or after the
 * speech sequences. These hand over to each other through member counters, which are therefore
 * updated before a run waits or starts the next.
 */
#include "game/anagram/AnagramController.h"

#include "game/letters/SpokenClips.h"

#include "core/Constants.h"
#include "core/Events.h"
#include "core/HelperData.h"
#include "core/UnicodeText.h"

#include "engine/scene/log.h"
#include "engine/scene/tween.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <string_view>
#include <utility>

namespace {

constexpr double kBetweenPunchesSeconds = 0.001;
constexpr double kBetweenPairsSeconds = 0.06;
constexpr double kRippleSeconds = 0.06;
constexpr engine::Vec3 kPunchAmount{0.5F, 0.7F, 0};
constexpr engine::TweenDef kPunch{0.5F, 0, engine::Ease::OutExponential};

// One table serves both StartListening and StopListening, so a listener added here is also removed
// when the stage is deactivated.
constexpr std::array<EventManager::Subscription<AnagramController>, 2> kSubscriptions{{
    {Events::kSetUpAnaGram, &AnagramController::SetUpAnaGram},
    {Events::kLetterSaved, &AnagramController::LetterSaved},
}};

// The settings the stage reads, from the save file as it is now; the store's defaults without
// a store.
struct Reading {
    std::string language;
    bool capitals = true;
    float speed = 0;
    bool narration = true;
};

// Called again for each placed or spelled letter, so a change of narration or speed takes effect
// during the stage. Without a store the language is empty and there is no pause between letters.
Reading ReadSettings(const engine::Component& asker) {
    Reading reading;
    if (const HelperData* store = HelperData::Fresh(asker)) {
        reading = {store->strLanguage.value_or(""), store->boolCapsOn, store->floatSpeed,
                   store->boolNarration};
    }
    return reading;
}

} // namespace

void AnagramController::OnActivated() {
    EventManager::StartListening(*this, kSubscriptions);
}

void AnagramController::OnDeactivated() {
    EventManager::StopListening(*this, kSubscriptions);
}

void AnagramController::SetUpAnaGram(const EventPayload& v) {
    Reset();
    // A payload without a number counts as 0 before FixPlanetOrder turns it into the index used to
    // look up the name.
    intNowSelected = Constants::FixPlanetOrder(v.Int(0).value_or(0));
    StartSequence(StopAtLocationSequence());
}

engine::Sequence AnagramController::StopAtLocationSequence() {
    co_await engine::WaitSeconds(0);
    StartSequence(SetUpAnagramForSelectedBody());
    co_await engine::WaitFrame();
}

void AnagramController::Reset() {
    intCorrectLetters = 0;
    intNowPlayedLetter = 0;
    for (std::size_t i = 0; i < Slots.size(); ++i) {
        if (i < Letters.size() && Letters[i]) {
            Letters[i]->ResetLetter();
        }
        if (Slots[i]) {
            Slots[i]->ResetSlot();
        }
    }
}

engine::Sequence AnagramController::SetUpAnagramForSelectedBody() {
    Reset();
    const Reading settings = ReadSettings(*this);
    strNowLanguage = settings.language;
    const std::string_view name =
        Constants::ObjName(strNowLanguage)[static_cast<std::size_t>(intNowSelected)];
    strGameWord = letters::SpelledName(name, settings.capitals);
    charGameLetters = UnicodeText::SplitCharacters(strGameWord);
    // A letter needs both a tile and a slot, so the shorter list sets the limit: 8 tiles and 7
    // slots make 7 pairs.
    const std::size_t pairs = std::min(Letters.size(), Slots.size());
    if (charGameLetters.size() > pairs) {
        // A letter without a tile could never be placed, and the name never completed.
        engine::LogError("The anagram has " + std::to_string(pairs) + " tiles and slots; \"" +
                         strGameWord + "\" needs " + std::to_string(charGameLetters.size()) + ".");
        // Shortening the list lowers LetterCount(), so the name completes with the pairs there
        // are. strGameWord stays whole, and playWord still asks for the clip of the full word.
        charGameLetters.resize(pairs);
    }
    // Both need the final letter count, and the slots go first because CentreTiles lines the tiles
    // up with where the slots now stand.
    CentreSlots();
    CentreTiles();
    // Each pair waits at least 0.001 + 0.001 + 0.06 = 0.062 s, so eight letters take about half a
    // second or longer to appear.
    for (int i = 0; i < LetterCount(); ++i) {
        const std::string& letter = charGameLetters[static_cast<std::size_t>(i)];
        Letter& tile = *Letters[static_cast<std::size_t>(i)];
        LetterSlot& slot = *Slots[static_cast<std::size_t>(i)];
        tile.Object().SetActive(true);
        tile.SetLetter(i, letter);
        slot.Object().SetActive(true);
        slot.SetSlot(i, letter);
        co_await engine::WaitSeconds(kBetweenPunchesSeconds);
        PunchAimateLetter(tile.Object());
        co_await engine::WaitSeconds(kBetweenPunchesSeconds);
        PunchAimateLetter(slot.Object());
        co_await engine::WaitSeconds(kBetweenPairsSeconds);
    }
    // Runs over the tiles, so it also resets those with an index past the last slot, which the
    // loop in Reset does not reach.
    for (std::size_t j = charGameLetters.size(); j < Letters.size(); ++j) {
        if (Letters[j]) {
            Letters[j]->ResetLetter();
        }
        if (j < Slots.size() && Slots[j]) {
            Slots[j]->ResetSlot();
        }
    }
    co_await engine::WaitFrame();
}

void AnagramController::LetterSaved(const EventPayload& v) {
    intLetterSavedID = v.Int(0).value_or(0);
    // Counted before any speech starts, since playLetterC compares the count with LetterCount()
    // once its clip has ended.
    ++intCorrectLetters;
    if (ReadSettings(*this).narration) {
        PlayLetter();
        return;
    }
    if (intCorrectLetters == LetterCount()) {
        EventManager::TriggerEvent(Events::kAnagramCompleted);
    }
}

void AnagramController::PlayLetter() {
    // A restart drops the earlier run together with its completion check. The count is a member,
    // so when two last letters land in quick succession the run for the second still sees the full
    // count.
    RestartSequence(coroutinePlayLetter, playLetterC());
}

engine::Sequence AnagramController::playLetterC() {
    letters::Speak(audioLetter.Get(), LetterPath(intLetterSavedID));
    co_await letters::UntilSilent(audioLetter);
    if (intCorrectLetters == LetterCount()) {
        intNowPlayedLetter = 0;
        RestartSequence(CoroutinePlayLettersAndWord, playLettersAndWord());
    }
}

// With three letters the runs take k = 0, 1 and 2. The last leaves intNowPlayedLetter at 3, equal
// to LetterCount(), so it raises the completion event and starts playWord instead of another run.
engine::Sequence AnagramController::playLettersAndWord() {
    const Reading settings = ReadSettings(*this);
    const int k = intNowPlayedLetter;
    intNowPlayedLetter = k + 1;
    letters::Speak(audioLetter.Get(), LetterPath(k));
    if (k >= 0 && static_cast<std::size_t>(k) < Slots.size() &&
        Slots[static_cast<std::size_t>(k)]) {
        PunchAimateLetter(Slots[static_cast<std::size_t>(k)]->Object());
    }
    co_await letters::UntilSilent(audioLetter);
    co_await engine::WaitSeconds(settings.speed);
    if (intNowPlayedLetter >= LetterCount()) {
        EventManager::TriggerEvent(Events::kAnagramCompleted);
        StartSequence(playWord());
    } else {
        RestartSequence(CoroutinePlayLettersAndWord, playLettersAndWord());
    }
}

engine::Sequence AnagramController::playWord() {
    // Uses the language kept at set-up, so the word matches the letters on show even if the
    // setting has changed since.
    letters::Speak(audioLetter.Get(), letters::WordClip(strNowLanguage, strGameWord));
    for (int i = 0; i < LetterCount(); ++i) {
        PunchAimateLetter(Slots[static_cast<std::size_t>(i)]->Object());
        co_await engine::WaitSeconds(kRippleSeconds);
    }
    co_await letters::UntilSilent(audioLetter);
}

void AnagramController::CentreSlots() {
    // Homes are recorded once, before the first shift, and every layout starts from them, so
    // shifts do not add up from one name to the next.
    if (m_slotHomes.empty()) {
        for (const auto& slot : Slots) {
            m_slotHomes.push_back(slot ? slot->Object().LocalPosition() : engine::Vec3{});
        }
    }
    const std::size_t used = charGameLetters.size();
    if (used == 0 || used > m_slotHomes.size()) {
        return;
    }
    // Half the stretch of row the name leaves free, so the gap is the same on both sides.
    const engine::Vec3 shift = (m_slotHomes.back() - m_slotHomes[used - 1]) * 0.5F;
    // In an evenly spaced row of eight, a five-letter name shifts by half the way from slot 4 to
    // slot 7, which is 1.5 columns.
    for (std::size_t i = 0; i < Slots.size(); ++i) {
        if (Slots[i]) {
            Slots[i]->Object().SetLocalPosition(m_slotHomes[i] + shift);
        }
    }
}

// Gives the used tiles the leftmost columns in the order of their home x, then shifts them as a
// group. If tiles 0, 1 and 2 have their homes in columns 5, 2 and 7, tile 1 takes column 0, tile 0
// column 1 and tile 2 column 2.
void AnagramController::CentreTiles() {
    if (m_tileHomes.empty()) {
        for (const auto& tile : Letters) {
            m_tileHomes.push_back(tile ? tile->startPosition : engine::Vec3{});
        }
    }
    const std::size_t used = charGameLetters.size();
    if (used == 0 || used > m_tileHomes.size() || used > Slots.size() || !Slots[0] ||
        !Slots[used - 1]) {
        return;
    }
    std::vector<float> columns;
    for (const engine::Vec3& home : m_tileHomes) {
        columns.push_back(home.x);
    }
    std::sort(columns.begin(), columns.end());
    // The used tiles left to right as the scene placed them: the order the child reads.
    std::vector<std::size_t> byColumn(used);
    std::iota(byColumn.begin(), byColumn.end(), std::size_t{0});
    std::stable_sort(byColumn.begin(), byColumn.end(), [this](std::size_t a, std::size_t b) {
        return m_tileHomes[a].x < m_tileHomes[b].x;
    });
    const float slotsMiddle =
        (Slots[0]->Object().WorldPosition().x + Slots[used - 1]->Object().WorldPosition().x) / 2;
    // The limits keep the group between the first and last home columns. With columns 0 to 7,
    // three tiles and a slot middle of 3.5, the shift is 3.5 - 1 = 2.5, within the limit of 7 - 2
    // = 5.
    const float shift = std::clamp(slotsMiddle - (columns[0] + columns[used - 1]) / 2, 0.0F,
                                   columns.back() - columns[used - 1]);
    // All tiles return to their homes first, because an earlier name may have moved some that this
    // one leaves unused. After that only x changes.
    for (std::size_t i = 0; i < Letters.size(); ++i) {
        if (Letters[i]) {
            Letters[i]->startPosition = m_tileHomes[i];
        }
    }
    for (std::size_t rank = 0; rank < used; ++rank) {
        if (Letter* tile = Letters[byColumn[rank]].Get()) {
            tile->startPosition.x = columns[rank] + shift;
        }
    }
}

void AnagramController::PunchAimateLetter(engine::SceneObject& GOLetter) {
    GetWorld().Tweens().PunchScale(GOLetter, kPunchAmount, kPunch);
}

// An index past the name (a "LetterSaved" from elsewhere) names no letter: nothing is heard.
std::string AnagramController::LetterPath(int index) const {
    if (index < 0 || index >= LetterCount()) {
        return {};
    }
    return letters::LetterClip(strNowLanguage, charGameLetters[static_cast<std::size_t>(index)]);
}
