#include "menu/MainTitleController.h"

#include "engine/input.h"
#include "engine/world.h"

void MainTitleController::btnClickedPlay() {
    GetWorld().LoadScene("MainMenu");
}

void MainTitleController::OnStep() {
    if (GetWorld().GetInput().KeyWentDown("back")) {
        btnClickedPlay();
    }
}
