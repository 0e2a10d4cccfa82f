#include "game/explorer/PlanetInfoContoller.h"

#include "game/letters/LetterSlot.h"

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
    for (int i = std::max(from, 0); i < static_cast<int>(Slots.size()); ++i) {
        if (LetterSlot* slot = SlotAt(i)) {
            slot->ResetSlot();
        }
    }
}
