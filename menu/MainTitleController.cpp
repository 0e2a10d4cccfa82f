#include "menu/MainTitleController.h"

#include "core/Constants.h"
#include "core/HelperData.h"
#include "core/UnicodeText.h"

#include "engine/scene/input.h"
#include "engine/scene/world.h"

// The same handoff as the menu's body buttons: the game scene reads the body from the settings.
void MainTitleController::btnClickedPlanet(int intPlanetID) {
    if (HelperData* store = HelperData::Fresh(*this)) {
        store->intLevels = intPlanetID;
        store->Save();
    }
    GetWorld().LoadScene("Game");
}

void MainTitleController::btnClickedHome() {
    GetWorld().LoadScene("MainMenu");
}

// Spelled as the game spells names elsewhere: in capitals or small letters as the settings say.
void MainTitleController::OnStart() {
    const HelperData* store = HelperData::Fresh(*this);
    const bool capitals = !store || store->boolCapsOn;
    const Constants::Table& names =
        Constants::ObjName(store ? store->strLanguage.value_or("") : "english");
    for (std::size_t i = 0; i < txtBodyNames.size(); ++i) {
        if (txtBodyNames[i]) {
            txtBodyNames[i]->SetText(capitals ? UnicodeText::ToUpper(names[i])
                                              : UnicodeText::ToLower(names[i]));
        }
    }
}

void MainTitleController::OnStep() {
    if (GetWorld().GetInput().KeyWentDown("back")) {
        btnClickedHome();
    }
}
