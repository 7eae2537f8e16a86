/*
 * Checks which pictures and colours a board is dressed with, first through the skin loaders alone
 * and then on whole tables. A loader keeps what its chained setters received, and LoadUI turns
 * that state into a picture name, empty when there is none. The DressedBoard tests choose skin,
 * style or setting first, then build a Table, dress it and read the images off its cells, houses
 * and tokens. Those choices live in shared managers, so the fixture resets the style after each
 * test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "board/LDBoardLayout.h"
#include "board/LDChessboradIndex.h"
#include "board/LDColorSymbols.h"
#include "board/LDSkinLoaders.h"
#include "board/LDStyleManager.h"
#include "board/LDUIBoardPictures.h"
#include "core/LDConfig.h"
#include "data/LDDataManager.h"
#include "engine/Image.h"
#include "tests/board/BoardFixture.h"
#include "tests/data/ProfileFixture.h"

namespace TARN::LUDO::testing {
namespace {

constexpr LDSkinEnum kSkins[] = {LDSkinEnum::SKIN_WOOD, LDSkinEnum::SKIN_CANDY,
                                 LDSkinEnum::SKIN_VEGETABLE, LDSkinEnum::CLASSIC};

TEST(SkinLoaders, WoodOnlyLoadersYieldNothingForAnyOtherSkin) {
    for (LDSkinEnum skin : kSkins) {
        // Comparing "not empty" with this flag checks both directions at once: wood must give a
        // picture and the other skins must not.
        const bool wood = skin == LDSkinEnum::SKIN_WOOD;
        SCOPED_TRACE(static_cast<int>(skin));
        auto table = LDLoadSkinTable::Standard();
        auto chess = LDLoadSkinChess::Standard();
        auto curve = LDLoadSkinCurve::Standard();
        auto arrow = LDLoadSkinArrowEndTable::Standard();
        EXPECT_EQ(!table.setSkin(skin).setColor(LDColorTableEnum::BLUE).LoadUI().empty(), wood);
        EXPECT_EQ(!chess.setSkin(skin).setColor(LDColorTableEnum::BLUE).LoadUI().empty(), wood);
        EXPECT_EQ(!curve.setSkin(skin).setJoin(LDJoinChessEnum::JOIN).LoadUI().empty(), wood);
        EXPECT_EQ(!arrow.setSkin(skin).setColor(LDColorTableEnum::RED).LoadUI().empty(), wood);
        // Reuses the skin and the red colour set on the line above, since the setters leave their
        // values in the loader.
        EXPECT_EQ(!arrow.LoadUIBroad4().empty(), wood);
    }
    // Houses, slots and backgrounds come from every skin's own list.
    auto house = LDLoadSkinBoardChess::Standard();
    EXPECT_EQ(house.setSkin(LDSkinEnum::SKIN_CANDY).setColor(LDColorTableEnum::GREEN).LoadUI(),
              "skin/candy/house/3");
    auto slot = LDLoadSkinIdeChess::Standard();
    EXPECT_EQ(slot.setSkin(LDSkinEnum::SKIN_VEGETABLE).setColor(LDColorTableEnum::RED).LoadUI(),
              "skin/vegetable/slot/0");
    // The slot loader still holds red here, so only the skin changes, and the classic skin has no
    // slot picture to give.
    EXPECT_EQ(slot.setSkin(LDSkinEnum::CLASSIC).LoadUI(), "");
}

TEST(SkinLoaders, IndicesFollowTheTableJoinColourAndTimeOfDay) {
    struct Curve {
        int table;
        LDJoinChessEnum join;
        int index;
    };
    // The same join means a different picture on a different table: JOIN_BOTTOM is 1 on table 0
    // but 3 on table 1, and JOIN is 0, 4 or 7 on tables 0, 1 and 2.
    for (const Curve& c : {Curve{0, LDJoinChessEnum::JOIN_BOTTOM, 1},
                           {0, LDJoinChessEnum::JOIN, 0},
                           {1, LDJoinChessEnum::JOIN_TOP, 2},
                           {1, LDJoinChessEnum::JOIN_BOTTOM, 3},
                           {1, LDJoinChessEnum::JOIN, 4},
                           {2, LDJoinChessEnum::JOIN, 7},
                           {3, LDJoinChessEnum::JOIN_TOP, 5},
                           {4, LDJoinChessEnum::NORMAL, 6}})
        EXPECT_EQ(LDLoadSkinCurve::IndexFor(c.table, c.join), c.index) << c.table;

    LDLoadSkinArrowEndTable arrow;
    // Made-up names stand in the list so that the result reveals the index chosen. The order is
    // red, blue, green, yellow, unlike the house list above, where green is entry 3.
    arrow.lsSprite_Skin_Wood_Table_4 = {"a0", "a1", "a2", "a3"};
    arrow.setSkin(LDSkinEnum::SKIN_WOOD);
    EXPECT_EQ(arrow.setColor(LDColorTableEnum::RED).LoadUIBroad4(), "a0");
    EXPECT_EQ(arrow.setColor(LDColorTableEnum::YELLOW).LoadUIBroad4(), "a3");
    EXPECT_EQ(arrow.setColor(LDColorTableEnum::BLUE).LoadUIBroad4(), "a1");
    EXPECT_EQ(arrow.setColor(LDColorTableEnum::GREEN).LoadUIBroad4(), "a2");
    // A colour without an arrow picture yields an empty name instead of an index beyond the four
    // entries.
    EXPECT_EQ(arrow.setColor(LDColorTableEnum::ORANGE).LoadUIBroad4(), "");

    LDLoadSkinBG bg;
    // Day and night are told apart only for the classic skin. The background is still NIGHT when
    // candy and vegetable are asked for below, and they return their own entry regardless.
    bg.lsSprites_Skin = {"day", "night", "wood", "candy", "vegetable"};
    EXPECT_EQ(bg.setSkin(LDSkinEnum::CLASSIC).setBackground(LDBackground::DAY).LoadUI(), "day");
    EXPECT_EQ(bg.setBackground(LDBackground::NIGHT).LoadUI(), "night");
    EXPECT_EQ(bg.setSkin(LDSkinEnum::SKIN_CANDY).LoadUI(), "candy");
    EXPECT_EQ(bg.setSkin(LDSkinEnum::SKIN_VEGETABLE).LoadUI(), "vegetable");

    LDLoadSkinBoardChess wood;
    // The flag alone picks between these two entries; the colour stays purple for both calls.
    wood.lsSprites_Skin_Wood = {"other", "four"};
    wood.setSkin(LDSkinEnum::SKIN_WOOD).setColor(LDColorTableEnum::PURPLE);
    EXPECT_EQ(wood.LoadUI(), "other");
    wood.fourSeats = true;
    EXPECT_EQ(wood.LoadUI(), "four");
}

// A board of the table fixture, on a fresh profile, dressed and coloured as the match
// screen does it.
class DressedBoard : public ProfileFixture {
protected:
    // Pictures are set first and colours second. LoadColors asks for the colour of a seat, and the
    // callback answers with the one that seat's player holds. ui points at the controller of the
    // table dressed last.
    void dress(Table& table) {
        ui = table.boardObject->add<LDUIChessboardController>();
        ui->Dress(table.board);
        ui->LoadColors(table.board, [&](LDTurnEnum seat) {
            return table.players[static_cast<int>(seat)]->PlayerManager.ColorTableEnum;
        });
    }
    // The style manager is shared by the process, so a test that selects STYLE_2 would otherwise
    // change the boards of the tests after it.
    void TearDown() override {
        LDStyleManager::Reset();
        ProfileFixture::TearDown();
    }
    LDUIChessboardController* ui = nullptr;
};

TEST_F(DressedBoard, AnAeroplaneBoardTintsEveryColouredCellWithItsSeatAndUsesNoSkin) {
    LDDataManager::setSkinGame(2);  // candy: ignored off Ludo boards
    Table table(LDRuleEnum::CHINA, 4);
    dress(table);
    int coloured = 0;
    for (LDChessboradIndex* cell : table.board.ListIndex) {
        // Such a cell belongs to no seat, so its ColorEnum must not be used as an index into the
        // players.
        if (cell->ColorEnum == LDTurnEnum::UNKNOW) continue;
        ++coloured;
        const auto* image = cell->gameObject()->get<eng::Image>();
        // The cell names a seat, not a paint. The path goes from seat to player, to the player's
        // table colour, to the first shade in that colour's KEY_COLOR row.
        const auto colour =
            table.players[static_cast<int>(cell->ColorEnum)]->PlayerManager.ColorTableEnum;
        // rfind with position 0 can match only at the start, which makes this a prefix test: npos
        // means the name does not begin with "skin/".
        EXPECT_EQ(image->picture().rfind("skin/", 0), std::string::npos) << image->picture();
        if (cell->IndexType != LDIndexType::STAR) {
            EXPECT_EQ(image->color(), LDConfig::GAMEPLAY::KEY_COLOR[static_cast<int>(colour)][0]);
        }
    }
    // Keeps the test from passing on a board where the loop skipped nearly everything.
    EXPECT_GT(coloured, 40);
}

TEST_F(DressedBoard, ACandyLudoBoardTakesHousesFromCandyAndKeepsPlainTrackPieces) {
    // The skin has to be chosen before the table is built and dressed. The assertion after it
    // confirms that game skin 2 is candy, on which the picture names below depend.
    LDDataManager::setSkinGame(2);
    ASSERT_EQ(LDDataManager::getEnumSkin(), LDSkinEnum::SKIN_CANDY);
    Table table(LDRuleEnum::INDIA, 3);
    dress(table);
    for (LDChessboradIndex* cell : table.board.ListIndex)
        EXPECT_EQ(cell->gameObject()->get<eng::Image>()->picture().rfind("skin/wood", 0),
                  std::string::npos);
    // The house controller sits on the parent of the house's entries, so the search starts from
    // seat 1's first entry and climbs one level.
    auto* house = table.board.ListHouse[1]
                      .List.front()
                      ->gameObject()
                      ->parent()
                      ->get<LDUIChessHouseController>();
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(house->UI->picture(), "skin/candy/house/1");
}

TEST_F(DressedBoard, StarCellsOfTheSecondStyleWithoutASkinAreTinted) {
    // Set before dressing, because the star tint is applied while the board is dressed.
    LDStyleManager::getInstance()->setCurrentStyle(LDStyleEnum::STYLE_2);
    Table table(LDRuleEnum::INDIA, 4);
    dress(table);
    int stars = 0;
    for (LDChessboradIndex* cell : table.board.ListIndex) {
        if (cell->IndexType != LDIndexType::STAR) continue;
        ++stars;
        EXPECT_EQ(cell->gameObject()->get<eng::Image>()->color(),
                  (eng::Color{0.745283f, 0.5914095f, 0.2074137f, 1}));
    }
    EXPECT_GT(stars, 0);
}

// What colour-blind shape a part shows: its picture, or empty when it shows none.
std::string shapeOn(const eng::GameObject* part) {
    const eng::GameObject* symbol = part->findChild(LDColorSymbols::kChildName);
    // A missing symbol and a hidden one give the same empty result, so callers need not know how
    // the shape was switched off.
    if (symbol == nullptr || !symbol->activeSelf()) return {};
    return symbol->get<eng::Image>()->picture();
}

TEST_F(DressedBoard, ColourShapesMarkEveryTokenHouseAndLaneCellWhileTheSettingIsOn) {
    const std::pair<LDRuleEnum, int> boards[] = {
        {LDRuleEnum::INDIA, 5}, {LDRuleEnum::CHINA, 4}, {LDRuleEnum::GERMANY, 4}};
    // The setting is written, a new run is begun and the value is read back before any board is
    // built, so the boards below use the stored value.
    LDDataManager::setColorSymbols(true);
    newRun();
    ASSERT_TRUE(LDDataManager::getColorSymbols()) << "the switch is kept across launches";
    for (const auto& [rule, seats] : boards) {
        SCOPED_TRACE(static_cast<int>(rule));
        Table table(rule, seats);
        dress(table);
        // Collecting into a set exposes duplicates: five seats with two equal shapes would leave
        // four entries and fail the size check.
        std::set<std::string> shapes;
        for (int seat = 0; seat < seats; ++seat) {
            const std::string shape =
                LDColorSymbols::PictureOf(table.players[seat]->PlayerManager.ColorTableEnum);
            shapes.insert(shape);
            for (const LDChessManager* token :
                 table.board.ReturnCurrentListChess(static_cast<LDTurnEnum>(seat)))
                EXPECT_EQ(shapeOn(token->gameObject()), shape);
            const LDListHouse& house = table.board.ListHouse[static_cast<std::size_t>(seat)];
            EXPECT_EQ(shapeOn(house.List.front()->gameObject()->parent()), shape);
        }
        EXPECT_EQ(shapes.size(), static_cast<std::size_t>(seats)) << "one shape per seat";
        // The lane's own TurnEnum finds its player, so the check does not depend on the order of
        // ListEnd.
        for (const LDListIndex& lane : table.board.ListEnd)
            for (const LDChessboradIndex* cell : lane.List) {
                EXPECT_EQ(shapeOn(cell->gameObject()),
                          LDColorSymbols::PictureOf(table.players[static_cast<int>(lane.TurnEnum)]
                                                        ->PlayerManager.ColorTableEnum));
                // Upright however the arm is turned: a turned square would read as a diamond.
                const eng::Vec3 turn =
                    cell->gameObject()->findChild("Symbol")->transform().eulerAngles();
                // std::remainder measures to the nearest full turn, so an angle just below 360
                // comes out near 0 and passes, as an exact 360 does.
                EXPECT_NEAR(std::remainder(turn.z, 360.0), 0, 1e-6);
            }
    }

    // A fresh table is dressed with the setting off, covering both tokens and lane cells.
    LDDataManager::setColorSymbols(false);
    Table plain(LDRuleEnum::INDIA, 4);
    dress(plain);
    for (const LDChessManager* token : plain.board.ReturnListChess())
        EXPECT_EQ(shapeOn(token->gameObject()), "");
    for (const LDListIndex& lane : plain.board.ListEnd)
        for (const LDChessboradIndex* cell : lane.List) EXPECT_EQ(shapeOn(cell->gameObject()), "");
}

TEST_F(DressedBoard, OnlyTheTwoSeatBoardBridgesItsLeapsOverTheMiddle) {
    for (int seats = 2; seats <= 6; ++seats) {
        SCOPED_TRACE(seats);
        Table table(LDRuleEnum::INDIA, seats);
        dress(table);
        std::vector<const eng::GameObject*> bridges;
        // Bridges are siblings of the track cells, so the parent of any one cell leads to them.
        const eng::GameObject* track = table.board.ListIndex.front()->gameObject()->parent();
        for (std::size_t i = 0; i < track->childCount(); ++i)
            if (track->child(i)->name().rfind("Bridge", 0) == 0) bridges.push_back(track->child(i));
        if (seats != 2) {
            EXPECT_TRUE(bridges.empty());
            continue;
        }
        // One across each side of the middle, filling the gap between the arms' inner cells.
        ASSERT_EQ(bridges.size(), 2u);
        for (const eng::GameObject* bridge : bridges) {
            // The inner cells of the two arms are 4 apart from centre to centre. With cells one
            // unit wide, half a cell goes at each end and 3 remain to be bridged.
            EXPECT_NEAR(bridge->transform().size().x, 3, 1e-9);
            EXPECT_NEAR(bridge->transform().localPosition().x, 0, 1e-9);
        }
        // Equal and opposite heights place one bridge on each side of the middle.
        EXPECT_NEAR(bridges[0]->transform().localPosition().y,
                    -bridges[1]->transform().localPosition().y, 1e-9);
    }
}

}  // namespace
}  // namespace TARN::LUDO::testing
