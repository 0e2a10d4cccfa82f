/*
 * Drives letter tiles and slots with a simulated finger and checks fading, locking, refusal, hints
 * and reset. Build writes the save record, creates the scene and runs its first frame; Show then
 * hands out the letters and lets the fades end, so tests of the fade itself call Build and show
 * pieces one by one. Drag, MoveTo and Up queue pointer actions and advance frames, so tile and
 * slot state can be read straight afterwards. Locks are seen from outside in two ways: slot
 * indices collected in saved, and "Letter Trigger" lines counted in log.
 */
#include "LettersFixture.h"
#include "tests/game/MissingStore.h"

namespace {

// The common layout: slots m, r, r in a row above tiles r, m, r.
const std::vector<PieceAt> kSlots{
    {"m", {400, 700, 0}}, {"r", {700, 700, 0}}, {"r", {1000, 700, 0}}};
// The "m" tile has index 1 but its slot has index 0, so a test can tell a slot index from a tile
// index.
const std::vector<PieceAt> kTiles{
    {"r", {400, 300, 0}}, {"m", {700, 300, 0}}, {"r", {1000, 300, 0}}};

// Distance from the pointer to a dragged tile's position: a finger at (700, 450) holds the tile at
// (705, 470).
constexpr engine::Vec2 kOffset{5, 20};

void ExpectNear(engine::Vec2 actual, engine::Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01F);
    EXPECT_NEAR(actual.y, expected.y, 0.01F);
}

// --- creation and fade-in ---------------------------------------------------------------------

TEST_F(LettersTest, FirstFrameRecordsThePlaceAndHidesEveryPiece) {
    Build(kSlots, kTiles);
    // One index serves both rows, so kSlots must be at least as long as kTiles.
    for (std::size_t i = 0; i < kTiles.size(); ++i) {
        SCOPED_TRACE(i);
        const Letter& tile = Tile(i);
        EXPECT_FALSE(tile.Object().ActiveSelf());
        EXPECT_EQ(tile.CG->Alpha(), 0.0F);
        EXPECT_TRUE(tile.CG->BlocksInput());
        EXPECT_EQ(tile.textLetter->Text(), " ");
        EXPECT_EQ(tile.startPosition, kTiles[i].at);
        EXPECT_EQ(tile.startParent.Get(), driver.world.FindPath("Panel/Tiles"));
        EXPECT_EQ(tile.startSize, (engine::Vec3{1, 1, 1}));
        const LetterSlot& slot = Slot(i);
        EXPECT_FALSE(slot.Object().ActiveSelf());
        EXPECT_EQ(slot.strSlotLetter, "");
        EXPECT_EQ(slot.CG->Alpha(), 0.0F);
        EXPECT_EQ(slot.txtHintLetter->Text(), " ");
    }
}

TEST_F(LettersTest, PiecesFadeInOverAThirdOfASecond) {
    Build(kSlots, kTiles);
    ShowTile(0, "r");
    ShowSlot(0, "m");
    // Just short of a third of a second, so alpha must be high but below 1; the further 0.06 s
    // brings the total to 0.36 s, past the end.
    driver.Seconds(0.3);
    EXPECT_LT(Tile(0).CG->Alpha(), 1.0F);
    EXPECT_LT(Slot(0).CG->Alpha(), 1.0F);
    EXPECT_GT(Tile(0).CG->Alpha(), 0.8F);
    driver.Seconds(0.06);
    EXPECT_EQ(Tile(0).CG->Alpha(), 1.0F);
    EXPECT_EQ(Slot(0).CG->Alpha(), 1.0F);
    EXPECT_EQ(Tile(0).textLetter->Text(), "r");
    EXPECT_EQ(Tile(0).strletter, "r");
    EXPECT_EQ(Tile(0).IDLetter, 0);
    EXPECT_EQ(Slot(0).IDSlot, 0);
    EXPECT_EQ(Slot(0).txtHintLetter->Text(), "m");
}

// --- dragging -------------------------------------------------------------------------------

TEST_F(LettersTest, ATileFollowsThePointerWithItsOffset) {
    Show(kSlots, kTiles);
    // Stops at y 450, well below the slots at y 700, so no contact interferes with the following.
    Drag(1, {{700, 450}}, true);
    ExpectNear(At(Tile(1)), engine::Vec2{700, 450} + kOffset);
    EXPECT_FALSE(Tile(1).CG->BlocksInput()) << "the dragged tile must not catch the pointer";
    // The platform's pointer, not the event's: a pointer placed without a drag event still
    // leads the next move.
    driver.world.GetInput().SetPointerPosition({650, 420});
    // The event carries (0, 0); a tile that followed it would land at (5, 20) instead of (655,
    // 440).
    Tile(1).OnDragMove(engine::PointerEvent{{0, 0}});
    ExpectNear(At(Tile(1)), engine::Vec2{650, 420} + kOffset);
}

TEST_F(LettersTest, AWrongDropSlidesBackAndCanBeDraggedAgainOnlyAfterward) {
    Show(kSlots, kTiles);
    Drag(0, {{400, 700}}); // "r" onto "m"
    EXPECT_TRUE(saved.empty());
    EXPECT_FALSE(Tile(0).boolLocked);
    // Dragging stays disabled for the whole slide home, although the tile already blocks input
    // again.
    EXPECT_TRUE(Tile(0).boolDragDisabled);
    EXPECT_TRUE(Tile(0).CG->BlocksInput());
    driver.Seconds(0.2);
    EXPECT_TRUE(Tile(0).boolDragDisabled);
    EXPECT_GT(At(Tile(0)).y, 300.5F) << "still on its way";
    // 0.37 s after the release the slide is over and dragging is enabled again.
    driver.Seconds(0.17);
    EXPECT_FALSE(Tile(0).boolDragDisabled);
    ExpectNear(At(Tile(0)), {400, 300});
    Drag(0, {{500, 500}}, true);
    ExpectNear(At(Tile(0)), engine::Vec2{500, 500} + kOffset);
    EXPECT_EQ(log.Count("Letter Trigger"), 0);
}

TEST_F(LettersTest, AMatchingSlotTakesTheTileWhileTheFingerIsStillDown) {
    Show(kSlots, kTiles);
    Drag(1, {{400, 700}}, true); // "m" onto "m", finger held
    ASSERT_TRUE(Tile(1).boolLocked);
    EXPECT_TRUE(Tile(1).boolDragDisabled);
    EXPECT_TRUE(Slot(0).boolOccupied);
    // The event carries the slot's index, 0, not the tile's, 1.
    EXPECT_EQ(saved, std::vector<int>{0});
    EXPECT_EQ(log.Count("Letter Trigger"), 1);
    EXPECT_EQ(Tile(1).Object().Parent(), &Slot(0).Object());
    ExpectNear(At(Tile(1)), At(Slot(0)));
    // The finger is still down and moving; a locked tile must not follow it.
    MoveTo({800, 500});
    ExpectNear(At(Tile(1)), At(Slot(0)));
    // Lifting the finger must neither start a slide home nor save a second time, hence the wait
    // before the checks are repeated.
    Up();
    driver.Seconds(0.5);
    ExpectNear(At(Tile(1)), At(Slot(0)));
    EXPECT_EQ(Tile(1).Object().Parent(), &Slot(0).Object());
    EXPECT_EQ(saved, std::vector<int>{0});
}

TEST_F(LettersTest, TwoTilesOfOneLetterEachTakeAFreeSlotOfIt) {
    Show(kSlots, kTiles);
    Drag(0, {{700, 700}}); // the first "r" tile takes the first "r" slot
    EXPECT_EQ(saved, std::vector<int>{1});
    Drag(2, {{700, 700}}, true); // the second cannot enter it
    EXPECT_FALSE(Tile(2).boolLocked);
    EXPECT_EQ(saved, std::vector<int>{1});
    // Same drag, finger never lifted: being refused by an occupied slot does not end the tile's
    // chance to lock elsewhere.
    MoveTo({1000, 700}); // but takes the other one
    EXPECT_TRUE(Tile(2).boolLocked);
    EXPECT_EQ(Tile(2).Object().Parent(), &Slot(2).Object());
    EXPECT_EQ(saved, (std::vector<int>{1, 2}));
    Up();
    EXPECT_EQ(log.Count("Letter Trigger"), 2);
}

TEST_F(LettersTest, ATileSlidingBackOverItsFreeSlotDoesNotLock) {
    // The slot lies between the tile's home at y 300 and the release point at y 900, on the same
    // x.
    Show({{"r", {400, 560, 0}}}, {{"r", {400, 300, 0}}});
    auto& probe = Slot(0).Object().AddComponent<ContactProbe>();
    // Around the slot, let go above it: the way back runs straight through it.
    Drag(0, {{700, 300}, {700, 900}, {400, 900}});
    driver.Seconds(0.4);
    // Exactly one contact shows that the detour outward missed the slot and the way back crossed
    // it. Without this check the test would also pass if the tile never met the slot.
    EXPECT_EQ(probe.touchedBy, std::vector<std::string>{"Letter0"}) << "it did pass over";
    EXPECT_FALSE(Tile(0).boolLocked);
    EXPECT_FALSE(Slot(0).boolOccupied);
    EXPECT_TRUE(saved.empty());
    ExpectNear(At(Tile(0)), {400, 300});
}

TEST_F(LettersTest, ADragBegunDuringTheReturnMovesTheTileOnlyOnceTheReturnIsOver) {
    Show(kSlots, kTiles);
    Drag(0, {{900, 500}});
    driver.Frames(3);
    // The tile is in mid-flight, so the finger must go down where it is drawn now, not at its
    // home.
    const engine::Vec2 caught = engine::DrawnCentre(Tile(0).Object());
    Down(caught);
    MoveTo(caught + engine::Vec2{30, 0}); // a drag begins, and is ignored
    // If the ignored drag recorded the mid-flight place as the start, later returns would end
    // there instead of at (400, 300).
    EXPECT_EQ(Tile(0).startPosition, (engine::Vec3{400, 300, 0}));
    driver.Seconds(0.4);
    ExpectNear(At(Tile(0)), {400, 300});
    // The finger has stayed down since the return, so the same press now leads the tile.
    MoveTo({1200, 400});
    ExpectNear(At(Tile(0)), engine::Vec2{1200, 400} + kOffset);
    Up();
    driver.Seconds(0.4);
    ExpectNear(At(Tile(0)), {400, 300});
}

// --- refusals -------------------------------------------------------------------------------

struct RefusalCase {
    const char* name;
    const char* tileLetter;
    const char* slotLetter;
    // Name given to the slot's object; the OtherName case has equal letters and is refused for
    // this name alone.
    const char* slotName;
};

// GoogleTest finds this overload by argument lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class Refusal : public LettersTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusal, TheTileSlidesBackAndNothingIsSaved) {
    const RefusalCase& c = GetParam();
    Build({{c.slotLetter, {400, 700, 0}}}, {{c.tileLetter, {400, 300, 0}}});
    Slot(0).Object().SetName(c.slotName);
    ShowAll();
    // With the offset the tile sits at (405, 700), practically centred on the slot, so a refusal
    // cannot come from missing it.
    Drag(0, {{400, 680}}, true);
    // Held over the slot for some frames, since a match would lock before the finger lifts.
    driver.Frames(10);
    EXPECT_FALSE(Tile(0).boolLocked);
    EXPECT_FALSE(Slot(0).boolOccupied);
    Up();
    driver.Seconds(0.4);
    ExpectNear(At(Tile(0)), {400, 300});
    EXPECT_TRUE(saved.empty());
    EXPECT_EQ(log.Count("Letter Trigger"), 0);
}

// Letters must match exactly: capitals and accents count as different. The last argument turns
// each case's name into the test name, which GoogleTest requires to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Letters, Refusal,
                         ::testing::Values(RefusalCase{"OtherLetter", "r", "m", "LetterSlot"},
                                           RefusalCase{"Capital", "M", "m", "LetterSlot"},
                                           RefusalCase{"Accent", "é", "e", "LetterSlot"},
                                           RefusalCase{"OtherName", "m", "m", "Slot"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LettersTest, AResetSlotTakesNoTile) {
    Show({{"m", {400, 700, 0}}}, {{"m", {400, 300, 0}}});
    Slot(0).ResetSlot();
    EXPECT_FALSE(Slot(0).Object().ActiveSelf());
    EXPECT_EQ(Slot(0).strSlotLetter, "");
    Drag(0, {{400, 700}});
    EXPECT_TRUE(saved.empty());
}

// --- hints ----------------------------------------------------------------------------------

class Hints : public LettersTest, public ::testing::WithParamInterface<bool> {};

// Hints change only the text shown; the slot matches by its own letter even while it displays a
// space.
TEST_P(Hints, ShowTheLetterOrASpaceAndTheSlotStillTakesOnlyItsOwn) {
    const bool hints = GetParam();
    Show(kSlots, kTiles, hints);
    EXPECT_EQ(Slot(0).txtHintLetter->Text(), hints ? "m" : " ");
    EXPECT_EQ(Slot(1).txtHintLetter->Text(), hints ? "r" : " ");
    Drag(1, {{700, 700}}); // "m" onto "r"
    EXPECT_TRUE(saved.empty());
    // Lets the refused tile reach home first, because it does not follow a finger during its
    // return.
    driver.Seconds(0.4);
    Drag(1, {{400, 700}}); // "m" onto "m"
    EXPECT_EQ(saved, std::vector<int>{0});
}

INSTANTIATE_TEST_SUITE_P(Letters, Hints, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

TEST_F(LettersTest, PlanetInfoShowsTheLetterOpaqueWithHintsOff) {
    Show(kSlots, kTiles, false);
    Slot(0).SetUpForPlanetInfo();
    EXPECT_EQ(Slot(0).txtHintLetter->Text(), "m");
    const engine::Color shown = Slot(0).txtHintLetter->GetColor();
    EXPECT_EQ(shown, game::kSpelledLetterColour);
}

// --- reset ----------------------------------------------------------------------------------

TEST_F(LettersTest, ResetPutsALockedTileHomeHiddenAndReadyForTheNextName) {
    Show(kSlots, kTiles);
    Drag(1, {{400, 700}});
    ASSERT_TRUE(Tile(1).boolLocked);
    driver.Seconds(0.8); // the punch is over
    // Locking made the tile a child of the slot, so the reset has to restore its parent as well as
    // its place and scale.
    Tile(1).ResetLetter();
    const Letter& tile = Tile(1);
    EXPECT_FALSE(tile.Object().ActiveSelf());
    EXPECT_EQ(tile.CG->Alpha(), 0.0F);
    EXPECT_TRUE(tile.CG->BlocksInput());
    EXPECT_EQ(tile.Object().Parent(), driver.world.FindPath("Panel/Tiles"));
    EXPECT_EQ(tile.Object().WorldPosition(), kTiles[1].at);
    EXPECT_EQ(tile.Object().LocalScale(), tile.startSize);
    EXPECT_FALSE(tile.boolLocked);
    EXPECT_FALSE(tile.boolDragDisabled);
    EXPECT_EQ(tile.textLetter->Text(), " ");
    EXPECT_EQ(tile.strletter, "m") << "the letter is kept until the next one";
    // Second round: slot and tile are both reset and given letters anew, and the second 0 in saved
    // proves that the pair can lock again.
    Slot(0).ResetSlot();
    ShowSlot(0, "m");
    Tile(1).Object().SetActive(true);
    Tile(1).SetLetter(1, "m");
    driver.Seconds(0.4);
    Drag(1, {{400, 700}});
    EXPECT_EQ(saved, (std::vector<int>{0, 0}));
}

// --- without the settings store ---------------------------------------------------------------

// A slot in a scene built without the store shows its hint (the game's default) and says which
// service is missing, once however many letters it is given.
TEST(LettersWithoutStore, ASlotShowsItsHintAndSaysOnceThatTheStoreIsMissing) {
    DataFolder data;
    gameDataSerialize record = gameDataSerialize::FirstRunDefaults();
    // The file says hints off, so a visible letter can only come from the default and not from the
    // saved setting.
    record.boolHint = false;
    data.Write(record);
    engine::LogCapture log;
    SceneDriver driver(data.Path());
    driver.world.RegisterScene("Bare", [](engine::World& w) {
        game::AddLetterSlot(w.CreateObject("Panel"), w, {400, 700, 0});
    });
    driver.Start("Bare");
    auto& slot = *driver.Object("Panel/LetterSlot").GetComponent<LetterSlot>();
    slot.SetSlot(0, "m");
    // A second letter makes the slot need the setting again; the text must change while the log
    // line stays single.
    slot.SetSlot(0, "a");
    EXPECT_EQ(slot.txtHintLetter->Text(), "a");
    EXPECT_EQ(log.Count(MissingStoreLine("LetterSlot")), 1);
}

} // namespace
