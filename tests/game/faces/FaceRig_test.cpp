// The animation data of the faces, on the cooked face-part pictures.
#include "FaceFixture.h"

#include "core/Constants.h"

#include "engine/draw/sprite.h"
#include "engine/draw/texture.h"

#include <set>

namespace {

class FaceRigData : public FaceTest {
protected:
    FaceRigData() : FaceTest(Content::Cooked) {}
};

constexpr std::array<const char*, 9> kParts{"GOEyeL",          "GOEyeL/GOPupilL", "GOEyeR",
                                            "GOEyeR/GOPupilR", "BrowL",           "BrowR",
                                            "CheekL",          "CheekR",          "Mouth"};

// Every expression sets every part, so any one may follow any other; every picture it shows is
// cooked; and the animator never moves a pupil, which follows the pointer.
TEST_F(FaceRigData, EveryExpressionSetsEveryPartFromCookedPictures) {
    const engine::AnimatorDef def = FaceRig::Expressions(driver.world);
    std::set<std::string> sprites;
    for (const engine::Sprite& sprite : def.sprites) {
        EXPECT_TRUE(sprite) << sprite.name << " is not cooked";
        sprites.insert(sprite.name);
    }
    for (int expression : FaceRig::kExpressions) {
        ASSERT_TRUE(def.states.contains(expression)) << expression;
        const engine::AnimationClip& clip = def.states.at(expression);
        std::set<std::string> parts;
        for (const engine::AnimationTrack& track : clip.tracks) {
            parts.insert(track.path);
            for (const engine::AnimationKey& key : track.keys) {
                EXPECT_TRUE(key.sprite.empty() || sprites.contains(key.sprite)) << key.sprite;
                if (track.path.find("GOPupil") != std::string::npos) {
                    EXPECT_FALSE(key.offset.has_value()) << expression;
                }
            }
        }
        EXPECT_EQ(parts, (std::set<std::string>(kParts.begin(), kParts.end()))) << expression;
    }
    EXPECT_EQ(def.states.size(), FaceRig::kExpressions.size());
}

// The expressions read apart at a glance: no two show the same eyes and mouth.
TEST_F(FaceRigData, NoTwoExpressionsLookAlike) {
    VisitWithFace(2);
    std::set<std::string> looks;
    for (int expression : FaceRig::kExpressions) {
        FaceAnimator().SetInteger(std::string(FaceRig::kParameter), expression);
        driver.Frames(1);
        std::string look;
        for (const char* part : {"GOEyeL", "GOEyeR", "Mouth"}) {
            look += Face().FindPath(part)->GetComponent<engine::Image>()->GetSprite().name + " ";
        }
        for (const char* part : {"BrowL", "CheekL"}) {
            look += PartShown(part) ? "+" : "-";
        }
        EXPECT_TRUE(looks.insert(look).second) << expression << ": " << look;
    }
}

// Each face sits on its body: the middles of its eyes and mouth fall on solid paint of the
// body's own picture (the Comet's head, not its tail; Saturn's ball, not the space in its ring).
TEST_F(FaceRigData, EveryFaceSitsOnSolidPaintOfItsBody) {
    const auto sheet = engine::LoadSpriteSheet(driver.world.Resources(), "Planets/planets2048");
    ASSERT_EQ(sheet.size(), 12U);
    constexpr std::array<engine::Vec2, 3> kFeatures{{{-95, 55}, {95, 55}, {0, -105}}};
    for (int body = 1; body <= 12; ++body) {
        const engine::Sprite& sprite = sheet[static_cast<std::size_t>(body - 1)];
        const Constants::FacePlace place = Constants::PlanetFace(body - 1);
        const float side = sprite.rect.width;
        for (const engine::Vec2 feature : kFeatures) {
            const float scale = place.size * side / FaceRig::kDesignSide;
            const float x = sprite.rect.x + side / 2 + place.x * side + feature.x * scale;
            const float y = sprite.rect.y + side / 2 + place.y * side + feature.y * scale;
            const engine::Pixel paint =
                sprite.texture->GetPixel(static_cast<int>(x), static_cast<int>(y));
            EXPECT_GE(paint.a, 250) << "body " << body << " at " << feature.x << ", " << feature.y;
        }
    }
    EXPECT_EQ(Constants::PlanetFace(12).size, 1.0F); // outside the table: a round body's face
}

} // namespace
