#include "game/faces/FaceFit.h"

#include "core/FaceRig.h"
#include "core/HelperData.h"

#include "engine/scene/log.h"

void FaceFit::OnCreated() {
    HelperData* store = HelperData::data.Get();
    if (!store) {
        engine::LogError("FaceFit: no HelperData in the scene; the face stays in the middle");
        return;
    }
    store->Load();
    FaceRig::Place(Object(), store->intLevels, m_side);
}
