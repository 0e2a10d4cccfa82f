/*
 * Shows or hides one button's check mark, if it has one.
 */
#include "menu/ButtonLanguage.h"

void ButtonLanguage::SetCheckMark(bool boolCheckEnabled) {
    if (GOCheckMark) {
        GOCheckMark->SetActive(boolCheckEnabled);
    }
}
