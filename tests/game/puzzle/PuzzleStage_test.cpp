/*
 * Plays the puzzle stage in a running scene and checks it from the outside: which pictures pieces
 * and slots show for a body, how a dragged piece snaps, wobbles and sparkles, and how the layout
 * leaves room for fingers. Most tests open a body with Visit, let frames run or work the pointer
 * through the fixture, then read components, positions, tweens and logged lines. Two groups stand
 * apart: the textureFromSprite tests call that function directly on small textures, and the last
 * test builds its own scene.
 */
#include "LayoutRules.h"
#include "MissingStore.h"
#include "StageFixture.h"
#include "tests/support/DrawnOrder.h"
#include "tests/support/NamedCases.h"

#include "game/puzzle/PuzzleController.h"
#include "game/puzzle/PuzzlePiece.h"
#include "game/puzzle/PuzzleScene.h"

#include "engine/draw/image.h"
#include "engine/draw/particle_emitter.h"
#include "engine/draw/sprite.h"

#include <array>
#include <cmath>
#include <string>

namespace {

using Lines = std::vector<std::string>;

// Looks objects up by path at each call and keeps no references, so a helper may be called at any
// point after Visit. Piece and slot numbers run from 1 to 4, and the named object must carry the
// component asked for.
class PuzzleTest : public StageTest {
protected:
    PuzzleTest() : StageTest(Content::Cooked) {}

    PuzzleController& Controller() const {
        return *driver.Object("GOPuzzlePanel").GetComponent<PuzzleController>();
    }
    PuzzlePiece& Piece(int n) const {
        return *driver.Object("GOPuzzlePanel/Piece" + std::to_string(n))
                    .GetComponent<PuzzlePiece>();
    }
    // The picture sits on the Inner child, while the PuzzlePiece component and the position that
    // dragging changes belong to the parent. Picture tests therefore read Inner and drag tests
    // read the parent.
    engine::Image& PieceImage(int n) const {
        return *driver.Object("GOPuzzlePanel/Piece" + std::to_string(n) + "/Inner")
                    .GetComponent<engine::Image>();
    }
    engine::Image& SlotImage(int n) const {
        return *driver.Object("GOPuzzlePanel/Slot" + std::to_string(n))
                    .GetComponent<engine::Image>();
    }
    engine::Vec2 Slot(int n) const { return Where("GOPuzzlePanel/Slot" + std::to_string(n)); }
    // Leaves the finger down on return, so a test can go on with MoveTo and has to call Up itself
    // to let go. The target uses the same coordinates that Slot returns.
    void HoldPiece(int n, engine::Vec2 to) { Hold("GOPuzzlePanel/Piece" + std::to_string(n), to); }
};

// --- cutting ---------------------------------------------------------------------------------

class PuzzleCut : public PuzzleTest, public ::testing::WithParamInterface<int> {};

// Every piece shows its rectangle of the body's own 512 x 512 picture: a sprite that is its
// picture whole is cut as it is, with no copy (and nothing decoded to make one).
TEST_P(PuzzleCut, EachPieceShowsItsRectangleOfTheBodysPicture) {
    // Bodies count from 1 and the sheet from 0, so body 12 is compared with sheet entry 11.
    const int body = GetParam();
    Visit(body);
    driver.Frames(1);
    const auto sheet = engine::LoadSpriteSheet(driver.world.Resources(), "Planets/planets2048");
    const engine::Sprite& source = sheet.at(static_cast<std::size_t>(body - 1));
    const auto& texture = Controller().texture;
    ASSERT_NE(texture, nullptr);
    // Compares the texture pointers, not the pixels: a copy with equal contents would fail here,
    // which is how the test proves that none was made.
    ASSERT_EQ(texture, source.texture);
    ASSERT_EQ(texture->Width(), 512);
    ASSERT_EQ(texture->Height(), 512);
    for (int n = 1; n <= 4; ++n) {
        const engine::Sprite& shown = PieceImage(n).GetSprite();
        EXPECT_EQ(shown.texture, texture) << n;
        EXPECT_EQ(shown.rect, PuzzleController::kCuts[static_cast<std::size_t>(n - 1)]) << n;
        EXPECT_EQ(shown.pivot, (engine::Vec2{0.5F, 0.5F})) << n;
    }
}

// Body 7 cannot join this list: it has no texture to cut and shows ready-made pieces, which a test
// below covers.
INSTANTIATE_TEST_SUITE_P(Game, PuzzleCut, ::testing::Values(1, 2, 4, 12),
                         test_support::BodyCaseName);

TEST_F(PuzzleTest, TheSunsSlotsShowItsOwnPicturesInTurn) {
    Visit(1);
    driver.Frames(1);
    const PuzzleController& c = Controller();
    // Both sprites must be set before the comparison, or two unset ones could match slots that
    // were never given a picture.
    ASSERT_TRUE(c.spriteSunPiece);
    ASSERT_TRUE(c.spriteSunPiece2);
    // Slots 1 and 3 share the first picture, slots 2 and 4 the second.
    const std::array<const engine::Sprite*, 4> expected{&c.spriteSunPiece, &c.spriteSunPiece2,
                                                        &c.spriteSunPiece, &c.spriteSunPiece2};
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(SlotImage(n).GetSprite().texture,
                  expected[static_cast<std::size_t>(n - 1)]->texture)
            << n;
    }
}

TEST_F(PuzzleTest, OtherBodiesKeepTheSlotOutlinesTheSceneGaveThem) {
    Visit(3);
    driver.Frames(1);
    for (int n = 1; n <= 4; ++n) {
        // The expected outline is loaded afresh by its path, not taken from the controller, so the
        // test notices if the controller replaces the picture on the slot.
        const engine::Sprite outline =
            engine::LoadSprite(driver.world.Resources(), "Pieces/slot_venus_" + std::to_string(n));
        ASSERT_TRUE(outline) << n;
        EXPECT_EQ(SlotImage(n).GetSprite().texture, outline.texture) << n;
    }
}

TEST_F(PuzzleTest, SaturnHidesItsSlotsAndShowsFourReadyMadePieces) {
    Visit(7);
    driver.Frames(1);
    const PuzzleController& c = Controller();
    // A null texture shows that nothing was cut for this body; the four pictures come from the
    // controller's own sprites instead.
    EXPECT_EQ(c.texture, nullptr);
    const std::array<const engine::Sprite*, 4> ready{&c.saturn1, &c.saturn2, &c.saturn3,
                                                     &c.saturn4};
    for (int n = 1; n <= 4; ++n) {
        ASSERT_TRUE(*ready[static_cast<std::size_t>(n - 1)]) << n;
        EXPECT_EQ(PieceImage(n).GetSprite().texture,
                  ready[static_cast<std::size_t>(n - 1)]->texture)
            << n;
        // Hidden means an alpha of zero on the slot's image, which is the value to keep if the way
        // of hiding ever changes.
        EXPECT_EQ(SlotImage(n).GetColor().a, 0.0F) << n;
        const auto* rim = driver.Object("GOPuzzlePanel/Piece" + std::to_string(n) + "/Inner/Rim")
                              .GetComponent<engine::Image>();
        EXPECT_EQ(rim->IsEnabled(), n == 1 || n == 3) << n;
    }
}

// The overview and a number past the last body both leave the stage as the scene built it,
// even if its panel is shown.
TEST_F(PuzzleTest, NoBodyLeavesPiecesAndSlotsUntouched) {
    // Bodies run from 1 to 12, so these are the numbers just outside each end.
    for (int body : {0, 13}) {
        Visit(body);
        driver.Object("GOPuzzlePanel").SetActive(true);
        driver.Frames(3);
        EXPECT_EQ(Controller().texture, nullptr) << body;
        for (int n = 1; n <= 4; ++n) {
            EXPECT_FALSE(PieceImage(n).GetSprite()) << body << " piece " << n;
            EXPECT_EQ(SlotImage(n).GetColor().a, 1.0F) << body << " slot " << n;
        }
    }
}

// The editing aid: while boolChange is set, pieces 1 and 2 show the first two of resultSprites
// every frame (a shorter list shows what it has); the game leaves it off.
TEST_F(PuzzleTest, TheEditingAidShowsTheFirstTwoResultSpritesInPiecesOneAndTwo) {
    Visit(4);
    driver.Frames(1);
    PuzzleController& c = Controller();
    ASSERT_FALSE(c.boolChange);
    ASSERT_TRUE(c.pixelCoordinates.empty());
    ASSERT_TRUE(c.resultSprites.empty());
    // A copy, so it stays the same whatever the images show later. It serves twice: as the picture
    // piece 3 has to keep, and as a marker put on piece 1 to reveal whether the aid writes to it
    // again.
    const engine::Sprite cut3 = PieceImage(3).GetSprite();
    ASSERT_TRUE(c.saturn1);
    // With one entry, piece 1 takes it and piece 2 must keep its own cut, recognised by the body's
    // texture.
    c.resultSprites = {c.saturn1};
    c.boolChange = true;
    driver.Frames(1);
    EXPECT_EQ(PieceImage(1).GetSprite().texture, c.saturn1.texture);
    EXPECT_EQ(PieceImage(2).GetSprite().texture, c.texture);
    c.resultSprites.push_back(c.saturn2);
    // The third entry is one too many on purpose: piece 3 must not pick it up.
    c.resultSprites.push_back(c.saturn3);
    // Overwrites what the aid drew a frame ago. Piece 1 can show saturn1 again only if the aid
    // sets it anew, which proves that it works per frame and not once.
    PieceImage(1).SetSprite(cut3);
    driver.Frames(1);
    EXPECT_EQ(PieceImage(1).GetSprite().texture, c.saturn1.texture);
    EXPECT_EQ(PieceImage(2).GetSprite().texture, c.saturn2.texture);
    EXPECT_EQ(PieceImage(3).GetSprite().rect, cut3.rect);
    c.boolChange = false;
    // The same marker with the flag off: this time it has to survive the frame.
    PieceImage(1).SetSprite(cut3);
    driver.Frames(1);
    EXPECT_EQ(PieceImage(1).GetSprite().rect, cut3.rect);
}

engine::Sprite Area(std::shared_ptr<engine::Texture> texture, engine::Rect rect) {
    engine::Sprite sprite;
    sprite.texture = std::move(texture);
    sprite.rect = rect;
    return sprite;
}

// The rect is the sprite's area on the sheet. Width and height are the size expected of the copy,
// and fromX and fromY name the sheet pixel that must land at its (0, 0).
struct CutCase {
    const char* name;
    engine::Rect rect;
    int width;
    int height;
    int fromX;
    int fromY;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside CutCase;
// failures then print the case's name instead of its raw bytes.
void PrintTo(const CutCase& c, std::ostream* os) {
    *os << c.name;
}

class TextureFromSprite : public ::testing::TestWithParam<CutCase> {};

// Fractions are cut toward zero, both in the size and in where the block starts.
TEST_P(TextureFromSprite, CopiesTheSpritesAreaIntoATextureOfItsOwn) {
    // Each pixel stores its own x and y in its first two channels, so no two are alike and a block
    // copied from the wrong place, or flipped, cannot pass.
    auto sheet = engine::Texture::Make(8, 6);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            sheet->SetPixel(x, y,
                            {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 9, 255});
        }
    }
    const CutCase& c = GetParam();
    const auto cut = PuzzleController::textureFromSprite(Area(sheet, c.rect));
    ASSERT_NE(cut, nullptr);
    // Each case is narrower than the sheet's 8 pixels, so a new texture is due; a sprite of full
    // width gets the sheet itself back, as the test further down shows.
    ASSERT_NE(cut, sheet);
    ASSERT_EQ(cut->Width(), c.width);
    ASSERT_EQ(cut->Height(), c.height);
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            EXPECT_EQ(cut->GetPixel(x, y), sheet->GetPixel(c.fromX + x, c.fromY + y));
        }
    }
}

// In Fractions, a size of 2.6 by 3.99 becomes 2 by 3 and the start (1.7, 0.9) becomes (1, 0);
// rounding to nearest would give 3 by 4 from (2, 1). FullHeight is 7.5 wide, just short of the
// sheet, so it is still copied, 7 pixels wide, though its height is complete.
INSTANTIATE_TEST_SUITE_P(Game, TextureFromSprite,
                         ::testing::Values(CutCase{"Whole", {2, 1, 3, 4}, 3, 4, 2, 1},
                                           CutCase{
                                               "Fractions", {1.7F, 0.9F, 2.6F, 3.99F}, 2, 3, 1, 0},
                                           CutCase{"FullHeight", {0, 0, 7.5F, 6}, 7, 6, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextureFromSpriteWidth, ASpriteAsWideAsItsTextureIsThatTextureWhateverItsHeight) {
    auto sheet = engine::Texture::Make(8, 6);
    // The width alone decides: this area is one row high and starts at row 2, yet the whole sheet
    // comes back. A caller can thus receive the sprite's own texture, and writing to the result
    // would change the original.
    EXPECT_EQ(PuzzleController::textureFromSprite(Area(sheet, {0, 2, 8, 1})), sheet);
    EXPECT_EQ(PuzzleController::textureFromSprite(Area(sheet, {0, 0, 8, 6})), sheet);
    EXPECT_EQ(PuzzleController::textureFromSprite({}), nullptr);
}

// --- dragging --------------------------------------------------------------------------------

TEST_F(PuzzleTest, APieceOverTheWrongSlotFollowsTheFingerAndStaysFree) {
    Visit(2);
    HoldPiece(1, Slot(2));
    EXPECT_TRUE(LinesSince().empty());
    EXPECT_FALSE(Piece(1).boolDisableProp);
    EXPECT_NEAR(Where("GOPuzzlePanel/Piece1").x, Slot(2).x, 0.5F);
    EXPECT_NEAR(Where("GOPuzzlePanel/Piece1").y, Slot(2).y, 0.5F);
    Up();
    // Waits after the release so that a late snap would show up in the log as well.
    driver.Seconds(1);
    EXPECT_TRUE(LinesSince().empty());
}

// It snaps the moment it touches its own slot, with the finger still down, and then ignores
// the finger.
TEST_F(PuzzleTest, APieceSnapsOnItsOwnSlotBeforeTheFingerLifts) {
    Visit(2);
    HoldPiece(1, Slot(2));
    MoveTo(Slot(1));
    EXPECT_TRUE(Piece(1).boolPointerDown);
    EXPECT_TRUE(Piece(1).boolDisableProp);
    // The whole list is compared, which fixes the order, placement before sound, and rules out a
    // repeat.
    EXPECT_EQ(LinesSince(), (Lines{"PuzzlePiceInPlace Slot1", "PlaySound 32 0.3"}));
    const engine::SceneObject& piece = driver.Object("GOPuzzlePanel/Piece1");
    // Local positions can be compared because piece and slot share the same parent. They must
    // match exactly, unlike the half-unit tolerance used for a piece that merely follows the
    // finger.
    EXPECT_EQ(piece.LocalPosition(), driver.Object("GOPuzzlePanel/Slot1").LocalPosition());
    MoveTo({1500, 900});
    Up();
    EXPECT_EQ(piece.LocalPosition(), driver.Object("GOPuzzlePanel/Slot1").LocalPosition());
    // Reading the lines does not clear them: the two from the snap are still counted, and the
    // later move and release must have added none.
    EXPECT_EQ(LinesSince().size(), 2U);
}

// A held piece is drawn over the slots, the other pieces and the home button, and goes back to
// its place in the order when let go.
TEST_F(PuzzleTest, AHeldPieceIsDrawnOverEverythingUntilLetGo) {
    using test_support::DrawnAt;
    Visit(2);
    const engine::SceneObject& piece = driver.Object("GOPuzzlePanel/Piece1/Inner");
    // The order of the whole scene is kept, so the check after the release covers the other
    // objects too, not just the piece.
    const auto resting = test_support::DrawnOrder(driver.world);
    HoldPiece(1, {240, 860});
    const auto held = test_support::DrawnOrder(driver.world);
    for (const char* other : {"GOPuzzlePanel/Slot4", "GOPuzzlePanel/Piece4/Inner", "BtnHome"}) {
        // A later place in the order means drawn on top.
        EXPECT_GT(DrawnAt(held, piece), DrawnAt(held, driver.Object(other))) << other;
    }
    Up();
    EXPECT_EQ(test_support::DrawnOrder(driver.world), resting);
}

TEST_F(PuzzleTest, APieceLetGoOffItsSlotStaysAndIsPlacedOnlyWhenHeldOntoItAgain) {
    Visit(5);
    const engine::Vec2 away{1300, 150};
    HoldPiece(3, away);
    Up();
    // A second without a finger shows that the piece does not drift back to where it started.
    driver.Seconds(1);
    EXPECT_NEAR(Where("GOPuzzlePanel/Piece3").x, away.x, 0.5F);
    EXPECT_NEAR(Where("GOPuzzlePanel/Piece3").y, away.y, 0.5F);
    EXPECT_FALSE(Piece(3).boolDisableProp);
    HoldPiece(3, Slot(3));
    EXPECT_TRUE(Piece(3).boolDisableProp);
    EXPECT_EQ(LinesSince(), (Lines{"PuzzlePiceInPlace Slot3", "PlaySound 32 0.3"}));
}

// Two fingers, two pieces: each piece follows the finger that pressed it at every physics step,
// and each snaps on its own slot.
TEST_F(PuzzleTest, TwoFingersCarryTwoPiecesToTheirSlotsAtOnce) {
    Visit(2);
    const std::array<engine::Vec2, 2> from{
        engine::DrawnCentre(driver.Object("GOPuzzlePanel/Piece1")),
        engine::DrawnCentre(driver.Object("GOPuzzlePanel/Piece2"))};
    const std::array<engine::Vec2, 2> to{Slot(1), Slot(2)};
    for (int f = 0; f < 2; ++f) {
        // Pointer ids are 1 and 2, and both presses are queued before a single frame, so they
        // arrive together.
        driver.pointer.Queue(engine::PointerAction::Down, from[f], f + 1);
    }
    driver.Frames(1);
    constexpr int kFrames = 40;
    for (int frame = 1; frame <= kFrames; ++frame) {
        // Runs from 1/40 to exactly 1: at frame 20 each finger is halfway, at frame 40 on its
        // slot. Each position is worked out from the start point, so no rounding error builds up
        // along the way.
        const float t = static_cast<float>(frame) / kFrames;
        for (int f = 0; f < 2; ++f) {
            driver.pointer.Queue(engine::PointerAction::Move, from[f] + (to[f] - from[f]) * t,
                                 f + 1);
        }
        driver.Frames(1);
    }
    driver.Frames(2);
    EXPECT_TRUE(Piece(1).boolDisableProp);
    EXPECT_TRUE(Piece(2).boolDisableProp);
    // Counts lines instead of comparing the list, since which of the two pieces snaps first does
    // not matter here.
    EXPECT_EQ(Count("PuzzlePiceInPlace Slot1"), 1);
    EXPECT_EQ(Count("PuzzlePiceInPlace Slot2"), 1);
}

TEST_F(PuzzleTest, APlacedPieceSparklesForNineTenthsOfASecond) {
    Visit(2);
    HoldPiece(4, Slot(4));
    ASSERT_TRUE(Piece(4).boolDisableProp);
    const auto& sparkle = *Piece(4).particleSystem;
    EXPECT_TRUE(sparkle.IsPlaying());
    // The checks at 0.8 s and 0.95 s bracket the 0.9 s, leaving slack for the frames that pass
    // while the piece is being placed.
    driver.Seconds(0.8);
    EXPECT_TRUE(sparkle.IsPlaying());
    driver.Seconds(0.15);
    EXPECT_FALSE(sparkle.IsPlaying());
}

TEST_F(PuzzleTest, FourPiecesOnTheirSlotsEndThePuzzle) {
    Visit(2);
    for (int n = 1; n <= 4; ++n) {
        HoldPiece(n, Slot(n));
        Up();
    }
    EXPECT_EQ(Count("PlaySound 32 0.3"), 4);
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(Count("PuzzlePiceInPlace Slot" + std::to_string(n)), 1) << n;
    }
    driver.Frames(2);
    EXPECT_TRUE(driver.Object("GOPropsPanel").ActiveSelf());
}

// The wobble starts at the press and again every 1.4 s while held; let go, the running cycle
// ends and no new one starts.
TEST_F(PuzzleTest, AHeldPieceWobblesEveryOnePointFourSeconds) {
    Visit(2);
    Down(engine::DrawnCentre(driver.Object("GOPuzzlePanel/Piece2")));
    const engine::Tweener& tweens = driver.world.Tweens();
    // One wobble runs two tweens, so the count tells whether a cycle is moving or resting. From
    // the press, the checks fall at 0, 1.0, 1.45, 2.45 and 2.9 s: two tweens just after the starts
    // at 0, 1.4 and 2.8 s, none in the pauses between.
    EXPECT_EQ(tweens.Count(), 2U);
    driver.Seconds(1.0);
    EXPECT_EQ(tweens.Count(), 0U);
    driver.Seconds(0.45);
    EXPECT_EQ(tweens.Count(), 2U);
    driver.Seconds(1.0);
    EXPECT_EQ(tweens.Count(), 0U);
    driver.Seconds(0.45);
    EXPECT_EQ(tweens.Count(), 2U);
    // Let go just after the third cycle began, so the coroutine is still running; the 1.5 s that
    // follow outlast the rest of that cycle.
    Up();
    EXPECT_TRUE(Piece(2).coroutinePiceAnimation.IsRunning());
    driver.Seconds(1.5);
    EXPECT_FALSE(Piece(2).coroutinePiceAnimation.IsRunning());
    EXPECT_EQ(tweens.Count(), 0U);
    const engine::SceneObject& inner = *Piece(2).GOInnerPiece;
    // The wobble must leave the inner piece at its resting scale and angle, or small remainders
    // would add up over repeated presses.
    EXPECT_NEAR(inner.LocalScale().x, 1.0F, 1e-4);
    EXPECT_NEAR(inner.LocalRotation(), 0.0F, 1e-3);
}

// A press on a placed piece still wobbles it once, and the wobble does not come back.
TEST_F(PuzzleTest, APressOnAPlacedPieceWobblesItOnce) {
    Visit(2);
    HoldPiece(4, Slot(4));
    Up();
    // Longer than one 1.4 s cycle, so the wobble from the drag has ended and the two tweens
    // counted below belong to the new press.
    driver.Seconds(2);
    ASSERT_TRUE(Piece(4).boolDisableProp);
    const engine::Vec3 placed = driver.Object("GOPuzzlePanel/Piece4").LocalPosition();
    Down(engine::DrawnCentre(driver.Object("GOPuzzlePanel/Piece4")));
    EXPECT_EQ(driver.world.Tweens().Count(), 2U);
    // The finger stays down past 1.4 s and 2.8 s, where a free piece would start wobbling again.
    driver.Seconds(3);
    EXPECT_EQ(driver.world.Tweens().Count(), 0U);
    EXPECT_FALSE(Piece(4).coroutinePiceAnimation.IsRunning());
    MoveTo({300, 300});
    Up();
    EXPECT_EQ(driver.Object("GOPuzzlePanel/Piece4").LocalPosition(), placed);
    EXPECT_EQ(Count("PuzzlePiceInPlace Slot4"), 1);
}

// --- layout ----------------------------------------------------------------------------------

// Pieces start apart from every slot and each other, a finger's margin away from the buttons
// that leave the visit, and everything lies on the canvas within the margin, big enough for
// small hands at every screen shape.
TEST_F(PuzzleTest, PiecesStartClearOfTheSlotsAndEverythingIsWithinReach) {
    Visit(2);
    driver.Frames(3);
    // Strict comparisons, so rectangles that only share an edge do not overlap: one spanning 0 to
    // 10 and another starting at 10 pass as apart.
    const auto overlap = [](engine::Rect a, engine::Rect b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
               b.y < a.y + a.height;
    };
    for (int n = 1; n <= 4; ++n) {
        const std::string piece = "GOPuzzlePanel/Piece" + std::to_string(n);
        EXPECT_FALSE(Piece(n).boolDisableProp);
        // A piece's own slot is included: starting on it would place the piece before anyone
        // touched it.
        for (int m = 1; m <= 4; ++m) {
            const std::string slot = "GOPuzzlePanel/Slot" + std::to_string(m);
            EXPECT_FALSE(
                overlap(TapRect(driver.Object(piece + "/Inner")), TapRect(driver.Object(slot))))
                << piece << " on " << slot;
            if (m != n) {
                const std::string other = "GOPuzzlePanel/Piece" + std::to_string(m);
                EXPECT_FALSE(overlap(TapRect(driver.Object(piece + "/Inner")),
                                     TapRect(driver.Object(other + "/Inner"))))
                    << piece << " on " << other;
            }
        }
    }
    for (int n = 1; n <= 4; ++n) {
        const std::string piece = "GOPuzzlePanel/Piece" + std::to_string(n);
        for (const char* button : {"BtnHome", "GOButtonDone"}) {
            EXPECT_GE(Gap(TapRect(driver.Object(piece + "/Inner")), TapRect(driver.Object(button))),
                      kMarginPx)
                << piece << " beside " << button;
        }
    }
    for (int n = 1; n <= 4; ++n) {
        for (const std::string kind : {"Piece", "Slot"}) {
            const std::string path = "GOPuzzlePanel/" + kind + std::to_string(n);
            // A piece is measured by its Inner picture, a slot by its own object, because that is
            // where each one's image sits.
            const std::string drawn = kind == "Piece" ? path + "/Inner" : path;
            ExpectFitForSmallHands(path, TapRect(driver.Object(drawn)));
        }
    }
}

// --- without the settings store ---------------------------------------------------------------

// A scene built without the store cannot know the body: it says which service is missing, once,
// and leaves the pieces as the scene made them.
TEST(PuzzleWithoutStore, SaysOnceThatTheStoreIsMissingAndCutsNothing) {
    DataFolder data;
    gameDataSerialize record = gameDataSerialize::FirstRunDefaults();
    record.intLevels = 3;
    data.Write(record);
    // Declared before the driver, so lines written while the scene is being built are caught too.
    // The data folder comes earlier still and outlives the driver that uses its path.
    engine::LogCapture log;
    SceneDriver driver(data.Path(), Content::Cooked);
    // Registers a scene holding just the panel and what BuildPuzzleScene adds to it, with no
    // settings store for the controller to find.
    driver.world.RegisterScene("Bare", [](engine::World& w) {
        engine::SceneObject& panel = w.CreateObject("GOPuzzlePanel");
        game::puzzle::BuildPuzzleScene(w, panel, {{960, 540, 0}, {520, 520}});
    });
    driver.Start("Bare");
    // Several frames, so a message repeated on each update would push the count above one.
    driver.Frames(10);
    EXPECT_EQ(log.Count(MissingStoreLine("GOPuzzlePanel")), 1);
    const auto& controller = *driver.Object("GOPuzzlePanel").GetComponent<PuzzleController>();
    EXPECT_EQ(controller.texture, nullptr);
}

} // namespace
