#include "menu/MainTitleController.h"

#include "engine/scene/input.h"
#include "engine/scene/world.h"

void MainTitleController::btnClickedPlay() {
    GetWorld().LoadScene("MainMenu");
}

void MainTitleController::OnStep() {
    if (GetWorld().GetInput().KeyWentDown("back")) {
        btnClickedPlay();
    }
}
