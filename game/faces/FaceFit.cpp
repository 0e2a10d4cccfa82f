#include "game/faces/FaceFit.h"

#include "core/HelperData.h"
#include "faces/FaceRig.h"

void FaceFit::OnCreated() {
    // Without a store the face stays where the scene put it, in the middle.
    if (const HelperData* store = HelperData::Fresh(*this)) {
        FaceRig::Place(Object(), store->intLevels, m_side);
    }
}
