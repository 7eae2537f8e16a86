/*
 * Builds the board's cells and tokens, works out the moves a dice result allows, and records the
 * move that is chosen. SuggestAWay tests a seat's tokens with Check, traces the path with FindAWay
 * and leaves the result on the token's controller. ChessRun later copies that prepared move into
 * the token's record and updates the cells it left and reached, then looks for a win. A record's
 * Index points into the track or into the seat's lane depending on StateEnum, so state, index and
 * cell occupancy have to change together. LoadLayout has to come before LoadChessBoard, because
 * tokens are seated in the houses it makes.
 */
#include "board/LDChessboardController.h"

#include <algorithm>
#include <string>

#include "board/LDBoardHooks.h"
#include "board/LDChessController.h"
#include "board/LDDiceController.h"
#include "board/LDUIBoardPictures.h"
#include "core/LDConfig.h"
#include "data/LDBetteryManager.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Runtime.h"

namespace TARN::LUDO {

using ACTION = LDEnumActionEmojiChat::ACTION;
using eng::GameObject;

// The constants depend only on the rule set and the table, so they are read again only when
// one of the two has changed.
const LDChessboardController::Constants& LDChessboardController::constants() const {
    // The addresses of the current rule and table are looked up once and kept; later calls read
    // through them, so a changed value is noticed without another lookup.
    if (constants_.currentRule == nullptr) {
        constants_.currentRule = &*LDBetteryManager::RuleCurrent;
        constants_.currentTable = &*LDBetteryManager::TableCurrent;
    }
    const LDRuleEnum rule = *constants_.currentRule;
    const int table = *constants_.currentTable;
    // The valid flag covers the first call, when the stored rule and table could match by chance
    // while the lists are still empty.
    if (constants_.valid && constants_.rule == rule && constants_.table == table) return constants_;
    const std::vector<int> maxes = LDConfig::GAMEPLAY::KEY_INDEX_MAX();
    const std::vector<std::vector<int>> starts = LDConfig::GAMEPLAY::KEY_INDEX_START();
    // An unknown table leaves max at 0 and start empty, so a later start.at() throws instead of
    // reading a wrong cell. The start lists are indexed by the same table number and need to be at
    // least as long as the max list.
    const bool known = table >= 0 && table < static_cast<int>(maxes.size());
    constants_.valid = true;
    constants_.rule = rule;
    constants_.table = table;
    constants_.max = known ? maxes[table] : 0;
    constants_.start = known ? starts[table] : std::vector<int>{};
    constants_.startRun = LDConfig::GAMEPLAY::KEY_INDEX_START_RUN();
    constants_.fly = LDConfig::GAMEPLAY::KEY_INDEX_FLY();
    // The reference points at the member, which is refilled in place: values read through it
    // change once the rule or table differs and constants() is called again.
    return constants_;
}

void LDChessboardController::awake() {
    if (!WayChessController) WayChessController = gameObject()->add<LDWayChessController>();
}

// The lists hold raw pointers to components of the parts destroyed just below, so they are emptied
// first. ListChess goes as well, because its tokens hang under ChessContainer.
void LDChessboardController::LoadLayout(const LDBoardLayout& layout) {
    ListChess.clear();
    ListIndex.clear();
    ListEnd.clear();
    ListHouse.clear();
    for (GameObject* part : {trackRoot_, lanesRoot_, housesRoot_, ChessContainer})
        if (part != nullptr) part->destroy();
    // A screen puts the board's parts (with their pictures) under a scaled root; a bare
    // board gets them made here.
    GameObject* root = gameObject()->findChild("ChessboardRoot");
    // A match that is not a direct child of this object is refused, and the board's own object
    // then serves as the root.
    if (root == nullptr || root->parent() != gameObject()) root = gameObject();
    trackRoot_ = root->childOrNew("Track");
    lanesRoot_ = root->childOrNew("Lanes");
    housesRoot_ = root->childOrNew("Houses");
    ChessContainer = root->childOrNew("ChessContainer");
    // The index stored on a cell is its place within its own list: track cells count along the
    // track, lane cells restart at 0 in their lane. Track cells carry UNKNOW as their lane owner.
    auto makeCell = [](const LDCellLayout& cellLayout, GameObject* parent, int index,
                       LDTurnEnum laneOwner) {
        GameObject* object = parent->childOrNew("Index" + std::to_string(index));
        auto* cell = object->add<LDChessboradIndex>();
        cell->ApplyLayout(cellLayout);
        cell->CellIndex = index;
        cell->LaneOwner = laneOwner;
        return cell;
    };
    // Push order matters, because the position in ListIndex is the track index that token records,
    // start cells and fly cells refer to.
    for (std::size_t i = 0; i < layout.Track.size(); ++i)
        ListIndex.push_back(
            makeCell(layout.Track[i], trackRoot_, static_cast<int>(i), LDTurnEnum::UNKNOW));
    for (std::size_t seat = 0; seat < layout.Lanes.size(); ++seat) {
        LDListIndex lane;
        // The seat number is a first label; LoadIndexHorse overwrites it with the colour that sits
        // there and sorts the lanes by it.
        lane.TurnEnum = static_cast<LDTurnEnum>(seat);
        GameObject* parent = lanesRoot_->childOrNew("Lane" + std::to_string(seat));
        for (std::size_t i = 0; i < layout.Lanes[seat].size(); ++i)
            lane.List.push_back(
                makeCell(layout.Lanes[seat][i], parent, static_cast<int>(i), lane.TurnEnum));
        ListEnd.push_back(std::move(lane));
    }
    for (std::size_t seat = 0; seat < layout.Houses.size(); ++seat) {
        LDListHouse house;
        house.TurnEnum = static_cast<LDTurnEnum>(seat);
        GameObject* parent = housesRoot_->childOrNew("House" + std::to_string(seat));
        for (std::size_t i = 0; i < layout.Houses[seat].size(); ++i) {
            const LDHouseSlotLayout& slotLayout = layout.Houses[seat][i];
            GameObject* object = parent->childOrNew("Slot" + std::to_string(i));
            object->transform().setLocalPosition(slotLayout.Position);
            object->transform().setSize(eng::Vec2{slotLayout.Size, slotLayout.Size});
            auto* slot = object->add<LDChessHouseIndex>();
            slot->NeedFlip = slotLayout.NeedFlip;
            slot->SortingLayerRoot = slotLayout.SortingLayerRoot;
            slot->SortingLayer = slotLayout.SortingLayer;
            house.List.push_back(slot);
        }
        ListHouse.push_back(std::move(house));
    }
}

// ---------------------------------------------------------------- board model

void LDChessboardController::LoadChessBoard() {
    // LoadIndexHorse enlarges ListChess by the number of seats instead of replacing it, so entries
    // left from an earlier load would stay in the list without this clear.
    ListChess.clear();
    LoadIndexHorse();
}

void LDChessboardController::LoadIndexHorse() {
    // Every token is replaced, so no cell may keep one of the old ones.
    SetBlankAllIndex();
    if (ChessContainer == nullptr)
        ChessContainer = runtime().createObject("ChessContainer", gameObject());
    for (std::size_t i = 0; i < ChessContainer->childCount(); ++i)
        ChessContainer->child(i)->destroy();
    const std::vector<LDTurnEnum> seats = LDBoardHooks::TurnOrder();
    const auto& counts = LDConfig::GAMEPLAY::KEY_COUNT_CHESS;
    const int countIndex = LDBetteryManager::getCurrentChessCount();
    // A count index outside the table falls back to the last entry, which needs the table to have
    // at least one.
    const int count = countIndex >= 0 && countIndex < static_cast<int>(counts.size())
                          ? counts[countIndex]
                          : counts.back();
    // A board laid out for fewer seats than the turn order seats only the seats it has.
    const std::size_t seated = std::min({seats.size(), ListHouse.size(), ListEnd.size()});
    // Gives one entry per seat after the clear in LoadChessBoard; the entries are filled by seat
    // value further down, not in loop order.
    ListChess.resize(ListChess.size() + seated);
    // Here i is a place in the turn order. Houses and lanes are still in layout order and are
    // taken by i, while the finished token list is filed under the seat's own value.
    for (std::size_t i = 0; i < seated; ++i) {
        LDTurnEnum colour = seats[i];
        auto colourTable = static_cast<LDColorTableEnum>(i);
        if (GameLogicController != nullptr)
            GameLogicController->SeatColours(i, colour, colourTable);
        LDListChess list;
        // A house with fewer slots than the configured token count limits the tokens, so List[a]
        // below stays in range.
        const int slots = std::min(count, static_cast<int>(ListHouse[i].List.size()));
        for (int a = 0; a < slots; ++a) {
            GameObject* object = runtime().createObject("Chess", ChessContainer);
            LDChessManager* token = object->add<LDChessManager>();
            auto* controller = object->add<LDChessController>();
            controller->ChessManager = token;
            // Pressing a token whose move is offered to the person chooses that move; the
            // button lives on the token's own object.
            controller->button = object->add<eng::Button>();
            // The listener keeps a raw controller pointer, which relies on button and controller
            // belonging to the same object and going away together.
            controller->button->addListener([controller] { controller->OnClick(); });
            LDChessHouseIndex* slot = ListHouse[i].List[a];
            object->transform().setPosition(slot->transform().position());
            token->IndexMP = static_cast<int>(i);
            token->HouseIndex = a;
            token->ColorEnum = colour;
            token->ColorTable = colourTable;
            // WAIT, CountWalk -1 and the default Index 0 form the one combination
            // IsRecordConsistent accepts for a token in its house.
            token->StateEnum = LDChessStateEnum::WAIT;
            token->CountWalk = -1;
            slot->SettingSpriteOnIndex(token);
            // The record and the button are already attached to the controller at this point, so
            // linking the token to the board finds both.
            token->Controller()->LoadChessUI(this);
            LDUIChessboardController::DressToken(*token);
            list.List.push_back(token);
        }
        // Relabels the i-th house and lane with the colour seated there, so that sorting makes
        // position equal seat value. With colours 2, 0, 3, 1 the second house is labelled 0 and
        // moves to the front, where ReturnCurrentListHouse looks for seat 0.
        ListHouse[i].TurnEnum = colour;
        ListEnd[i].TurnEnum = colour;
        const auto at = static_cast<std::size_t>(seats[i]);
        // A seat value can exceed the number of seats: value 2 with two entries grows the list to
        // three, and an unused entry in between stays empty.
        if (at >= ListChess.size()) ListChess.resize(at + 1);
        ListChess[at] = std::move(list);
    }
    // std::sort needs a strict order; the compare functions never answer "equal", so the
    // sort goes by seat directly and keeps equal seats in place.
    std::stable_sort(
        ListHouse.begin(), ListHouse.end(),
        [](const LDListHouse& a, const LDListHouse& b) { return a.TurnEnum < b.TurnEnum; });
    std::stable_sort(
        ListEnd.begin(), ListEnd.end(),
        [](const LDListIndex& a, const LDListIndex& b) { return a.TurnEnum < b.TurnEnum; });
}

// Tokens come out ordered by seat value, then by house slot. The result is a copy, so a caller may
// change the board while looping over it.
std::vector<LDChessManager*> LDChessboardController::ReturnListChess() const {
    std::vector<LDChessManager*> all;
    for (const LDListChess& seat : ListChess)
        all.insert(all.end(), seat.List.begin(), seat.List.end());
    return all;
}

const std::vector<LDChessManager*>& LDChessboardController::ReturnCurrentListChess(
    LDTurnEnum turnEnum) const {
    // Throws for a seat value without an entry. The result refers to the live list, so it must not
    // be kept across a reload of the tokens.
    return ListChess.at(static_cast<std::size_t>(turnEnum)).List;
}

const std::vector<LDChessHouseIndex*>& LDChessboardController::ReturnCurrentListHouse(
    LDTurnEnum turnEnum) const {
    return ListHouse.at(static_cast<std::size_t>(turnEnum)).List;
}

const std::vector<LDChessboradIndex*>& LDChessboardController::ReturnCurrentListEnd(
    LDTurnEnum turnEnum) const {
    return ListEnd.at(static_cast<std::size_t>(turnEnum)).List;
}

void LDChessboardController::HideAllChess() {
    for (LDChessManager* token : ReturnListChess()) token->gameObject()->setActive(false);
}

void LDChessboardController::ShowAllChess() {
    for (LDChessManager* token : ReturnListChess()) token->gameObject()->setActive(true);
}

void LDChessboardController::ListChessFocus(LDTurnEnum turnEnum, bool isFocus) {
    for (LDChessManager* token : ReturnCurrentListChess(turnEnum))
        token->Controller()->Focus(isFocus);
}

void LDChessboardController::SetBlankAllIndex() {
    for (LDChessboradIndex* cell : ListIndex) cell->SetBlank();
    for (LDListIndex& lane : ListEnd)
        for (LDChessboradIndex* cell : lane.List) cell->SetBlank();
}

// Cells marked isSafe can hold several tokens at once (PlaceChess appends to their list), so these
// are the ones whose tokens are arranged again.
void LDChessboardController::ResetMiniChess() {
    for (LDChessboradIndex* cell : ListIndex)
        if (cell->isSafe) cell->MiniChess();
}

void LDChessboardController::AnimationEndIndex() {
    // The effect needs both its template and a cell to appear at; when either is absent nothing is
    // created.
    if (EndEffect == nullptr || EndIndex == nullptr) return;
    GameObject* effect =
        runtime().instantiate(*EndEffect, EndIndex->transform().position(), EndIndex.get());
    effect->transform().setLocalEulerAngles(eng::Vec3{-50, 0, 0});
}

int LDChessboardController::HouseCompareSort(const LDListHouse& a, const LDListHouse& b) {
    return a.TurnEnum > b.TurnEnum ? 1 : -1;
}

int LDChessboardController::EndCompareSort(const LDListIndex& a, const LDListIndex& b) {
    return a.TurnEnum > b.TurnEnum ? 1 : -1;
}

// Turns a record into its cell. The same Index means a track cell in RUN and a lane cell in
// IN_STABLE or END, so the state has to be current when this is called. A token in the house has
// no cell and yields null, which PlaceChess uses as its sign to go to the house.
LDChessboradIndex* LDChessboardController::CellOf(const LDChessManager* chessManager) const {
    switch (chessManager->StateEnum) {
        case LDChessStateEnum::RUN:
            return ListIndex.at(chessManager->Index);
        case LDChessStateEnum::IN_STABLE:
        case LDChessStateEnum::END:
            return ReturnCurrentListEnd(chessManager->ColorEnum).at(chessManager->Index);
        default:
            return nullptr;
    }
}

// ---------------------------------------------------------------- preparing moves

void LDChessboardController::SuggestAWay(LDTurnEnum turnEnum) {
    // GERMANY shares the INDIA branch here, because both look at the occupant of the start cell;
    // their differences come later, in Check and FindAWay.
    if (LDBetteryManager::getCurrentRule() == LDRuleEnum::CHINA)
        SuggestAWayChina(turnEnum);
    else
        SuggestAWayIndia(turnEnum);
}

void LDChessboardController::SuggestAWayIndia(LDTurnEnum turnEnum) {
    suggestAWay(turnEnum, false);
}

void LDChessboardController::SuggestAWayChina(LDTurnEnum turnEnum) {
    suggestAWay(turnEnum, true);
}

// Prepares a move for each token of the seat that has one and leaves the others as they were. An
// offer from an earlier throw is not withdrawn here, so it has to be cleared beforehand or it
// would still count as a move.
void LDChessboardController::suggestAWay(LDTurnEnum turnEnum, bool startAlwaysFree) {
    const int dice = Dice != nullptr ? Dice->Result : -1;
    const Constants& rules = constants();
    for (LDChessManager* token : ReturnCurrentListChess(turnEnum)) {
        if (token->StateEnum == LDChessStateEnum::WAIT) {
            // A token leaves the house on a 6 and on no other result.
            if (dice != 6) continue;
            // With a free start the occupant of the start cell is not examined, so tokens can
            // gather there and starting does not kick.
            if (startAlwaysFree) {
                SuggestStartRun(token, LDChessNextStateEnum::START);
                continue;
            }
            // The start cell is chosen by the seat's position in the player list, not by its
            // colour.
            const LDChessboradIndex* start = ListIndex.at(rules.start.at(token->IndexMP));
            const LDChessManager* occupant = start->isFill ? start->FirstOccupant() : nullptr;
            // An empty start cell gives a plain start and an opposing token there gives a kick. A
            // token of the same colour matches neither branch, so the start is blocked and nothing
            // is offered.
            if (occupant == nullptr)
                SuggestStartRun(token, LDChessNextStateEnum::START);
            else if (occupant->ColorEnum != token->ColorEnum)
                SuggestStartRun(token, LDChessNextStateEnum::KICK);
            continue;
        }
        // Finished tokens match neither state and get no move. The check has to pass before
        // FindAWay, which reads lane cells by index without testing for overshoot itself.
        if (token->StateEnum == LDChessStateEnum::RUN ||
            token->StateEnum == LDChessStateEnum::IN_STABLE) {
            if (CheckCanRunNomal(token, dice)) FindAWay(dice, token);
        }
    }
}

// NextStep is appended to, not replaced, so the token must arrive with an empty path.
// NextCountWalk is not set either; AcceptChessStart writes the count 0 itself.
void LDChessboardController::SuggestStartRun(LDChessManager* chessManager,
                                             LDChessNextStateEnum chessNextStateEnum) {
    const Constants& rules = constants();
    LDChessController* controller = chessManager->Controller();
    controller->ChessStateEnum = LDChessStateEnum::RUN;
    controller->ChessNextStateEnum = chessNextStateEnum;
    controller->NextIndex = rules.start.at(chessManager->IndexMP);
    controller->NextStep.push_back(ListIndex.at(controller->NextIndex));
    controller->AcceptRun();
}

bool LDChessboardController::CheckCanRunNomal(LDChessManager* chessManager, int step) const {
    return Check(chessManager->Index, chessManager->CountWalk, step, chessManager);
}

bool LDChessboardController::Check(int index, int countwalk, int step,
                                   LDChessManager* chessManager) const {
    switch (LDBetteryManager::getCurrentRule()) {
        case LDRuleEnum::CHINA:
            return CheckChina(index, countwalk, step, chessManager);
        case LDRuleEnum::GERMANY:
            return CheckGermany(index, countwalk, step, chessManager);
        default:
            return CheckIndia(index, countwalk, step, chessManager);
    }
}

// The lane begins at max - 1 walked steps and its last cell is at max + 4. If max were 52, a token
// at 53 could take a 3 and finish at 56, but a 4 would overshoot and is refused.
bool LDChessboardController::CheckIndia(int index, int countwalk, int step,
                                        LDChessManager* chessManager) const {
    const int max = constants().max;
    if (countwalk + step > max + 4) return false;
    // For results 1 to 6 the stride equals the step; a lower value is tested as one step.
    const int stride = step < 2 ? 1 : step;
    int next = index + stride;
    // The track is a loop, so passing its last index continues at 0: with max 52, index 50 and a 4
    // give 54, which becomes 2. A single subtraction is enough because a step is shorter than the
    // loop.
    if (next > max - 1) next -= max;
    return CheckKickOrRunIndia(next, countwalk + stride, chessManager);
}

// Looks at the destination alone; tokens standing on the way do not block. A lane cell must be
// unfilled, while a track cell may also hold an opposing token, which is then kicked.
bool LDChessboardController::CheckKickOrRunIndia(int index, int countwalk,
                                                 LDChessManager* chessManager) const {
    const int max = constants().max;
    if (countwalk >= max - 1)
        return !ReturnCurrentListEnd(chessManager->ColorEnum).at(countwalk - (max - 1))->isFill;
    const LDChessboradIndex* cell = ListIndex.at(index);
    // The occupant is read without a null test, so a track cell marked isFill has to have a first
    // occupant.
    return !cell->isFill || cell->FirstOccupant()->ColorEnum != chessManager->ColorEnum;
}

// Here the lane begins at max and has four cells, so the last reachable count is max + 3. If max
// were 40, a token at 41 could take a 2 and reach 43, but not a 3.
bool LDChessboardController::CheckGermany(int index, int countwalk, int step,
                                          LDChessManager* chessManager) const {
    const int max = constants().max;
    if (countwalk + step >= max + 4) return false;
    const int stride = step < 2 ? 1 : step;
    int next = index + stride;
    if (next >= max) next -= max;
    return CheckKickOrRunGermany(next, countwalk + stride, chessManager);
}

bool LDChessboardController::CheckKickOrRunGermany(int index, int countwalk,
                                                   LDChessManager* chessManager) const {
    const int max = constants().max;
    // Counts from max upward are lane cells, so max itself maps to lane cell 0, one step later
    // than in CheckKickOrRunIndia.
    if (countwalk >= max)
        return !ReturnCurrentListEnd(chessManager->ColorEnum).at(countwalk - max)->isFill;
    const LDChessboradIndex* cell = ListIndex.at(index);
    return !cell->isFill || cell->FirstOccupant()->ColorEnum != chessManager->ColorEnum;
}

// Overshooting the last lane cell is the single reason to refuse; occupied cells do not block,
// whichever colour holds them.
bool LDChessboardController::CheckChina(int, int countwalk, int step, LDChessManager*) const {
    return countwalk + step <= constants().max + 4;
}

bool LDChessboardController::CheckKickOrRunChina(int, int, LDChessManager*) const {
    // Aeroplane tokens may end anywhere: on their own stack, or on an opposing one to kick.
    return true;
}

void LDChessboardController::FindAWay(int step, LDChessManager* chessManager) {
    switch (LDBetteryManager::getCurrentRule()) {
        case LDRuleEnum::CHINA:
            FindAWayChina(step, chessManager);
            break;
        case LDRuleEnum::GERMANY:
            FindAWayGermany(step, chessManager);
            break;
        default:
            FindAWayIndia(step, chessManager);
            break;
    }
}

// The last argument is the walk count of the first lane cell. It has to agree with the boundary in
// CheckKickOrRunIndia, or the traced path would end on a different cell from the one that was
// tested.
void LDChessboardController::FindAWayIndia(int step, LDChessManager* chessManager) {
    findAWayPlain(step, chessManager, constants().max - 1);
}

// The lane starts one step later here, matching CheckKickOrRunGermany.
void LDChessboardController::FindAWayGermany(int step, LDChessManager* chessManager) {
    findAWayPlain(step, chessManager, constants().max);
}

// Runs while a kick is being prepared, before the person has chosen it. For the person's own token
// it also switches the way colour, which makes ChangeColorSuggestChess use red.
void LDChessboardController::reactToKick(LDChessManager* mover, LDChessManager* victim) {
    if (GameLogicController != nullptr) {
        GameLogicController->ActionEmojiChat(ACTION::HORSE_KICKED_FUNNY, mover->ColorEnum);
        GameLogicController->ActionEmojiChat(ACTION::HORSE_KICKED_ANGRY, victim->ColorEnum);
    }
    if (CheckIsUser(mover) && WayChessController) WayChessController->setIsColor(true);
}

void LDChessboardController::reactToFinish(LDChessManager* mover) {
    // The match decides through TakeFirstFinish whether this finish counts as the first; on a
    // false answer no reaction is sent.
    if (GameLogicController == nullptr || !GameLogicController->TakeFirstFinish()) return;
    GameLogicController->ActionEmojiChat(ACTION::HORSE_FIRST_FINISH, mover->ColorEnum);
}

// Writes the complete move before calling AcceptRun, so that the offer is made with path, states,
// index and count already in place.
void LDChessboardController::offer(LDChessManager* chessManager,
                                   std::vector<LDChessboradIndex*> path, LDChessStateEnum state,
                                   LDChessNextStateEnum next, int index, int countWalk) {
    LDChessController* controller = chessManager->Controller();
    controller->NextStep = std::move(path);
    controller->ChessStateEnum = state;
    controller->ChessNextStateEnum = next;
    controller->NextIndex = index;
    controller->NextCountWalk = countWalk;
    controller->AcceptRun();
}

// Walks cell by cell from the recorded position, collecting each cell passed but not the one the
// token stands on. With max 52 and laneStart 51, a token at 49 walked that throws a 4 passes one
// track cell and lane cells 0, 1 and 2. It is offered NextIndex 2 and NextCountWalk 53.
void LDChessboardController::findAWayPlain(int step, LDChessManager* chessManager, int laneStart) {
    const int max = constants().max;
    const auto& lane = ReturnCurrentListEnd(chessManager->ColorEnum);
    int index = chessManager->Index;
    const int countWalk = chessManager->CountWalk;
    std::vector<LDChessboradIndex*> path;
    path.reserve(step > 0 ? step : 0);
    // Starting values only; the last step of the walk replaces both.
    LDChessStateEnum state = LDChessStateEnum::WAIT;
    LDChessNextStateEnum next = LDChessNextStateEnum::KICK;
    for (int k = 1; k <= step; ++k) {
        const int walked = countWalk + k;
        const bool last = k == step;
        if (walked < laneStart) {
            if (++index >= max) index -= max;
            LDChessboradIndex* cell = ListIndex.at(index);
            path.push_back(cell);
            // Cells passed on the way go into the path and nothing more; states and reactions
            // depend on the last cell alone.
            if (!last) continue;
            LDChessManager* occupant = cell->isFill ? cell->FirstOccupant() : nullptr;
            // Only an opposing occupant makes this a kick. Own tokens on a filled track cell were
            // already refused by the check that precedes this walk.
            if (occupant != nullptr && occupant->ColorEnum != chessManager->ColorEnum) {
                reactToKick(chessManager, occupant);
                state = LDChessStateEnum::RUN;
                next = LDChessNextStateEnum::KICK;
            } else {
                state = LDChessStateEnum::RUN;
                next = LDChessNextStateEnum::RUN;
            }
        } else {
            // From here on index counts lane cells instead of track cells, and that is the meaning
            // it keeps when it is offered as NextIndex.
            index = walked - laneStart;
            path.push_back(lane.at(index));
            if (!last) continue;
            // Decides between finishing and merely standing in the lane; what counts as finishing
            // depends on the rule.
            if (CheckCanEnd(lane, index)) {
                state = LDChessStateEnum::END;
                next = LDChessNextStateEnum::END;
                reactToFinish(chessManager);
            } else {
                state = LDChessStateEnum::IN_STABLE;
                next = LDChessNextStateEnum::IN_STABLE;
            }
        }
    }
    offer(chessManager, std::move(path), state, next, index, countWalk + step);
}

// The colour of the first token stands for the whole stack. The test for an empty list also guards
// front(), both here and in the kick that follows a true answer.
bool LDChessboardController::holdsOpponent(const LDChessboradIndex* cell,
                                           const LDChessManager* mover) const {
    return cell->isFill && !cell->ChessManagers.empty() &&
           cell->ChessManagers.front()->ColorEnum != mover->ColorEnum;
}

// Walks like findAWayPlain, then may carry the token further when it lands on a cell of its own
// colour: by four steps, by twelve from the fly cell, or by both. These extra steps count in index
// and countWalk, so the offered count can exceed the recorded count plus the dice.
void LDChessboardController::FindAWayChina(int step, LDChessManager* chessManager) {
    const Constants& rules = constants();
    const int max = rules.max;
    const auto seat = static_cast<std::size_t>(chessManager->ColorEnum);
    const std::vector<int>& startRun = rules.startRun;
    const std::vector<int>& fly = rules.fly;
    const auto& lane = ReturnCurrentListEnd(chessManager->ColorEnum);
    int index = chessManager->Index;
    int countWalk = chessManager->CountWalk;
    // A token on its start cell counts its steps from startRun instead. With startRun 10, a 3
    // passes 11 and 12 and lands on 13.
    if (seat < rules.start.size() && seat < startRun.size() && index == rules.start[seat])
        index = startRun[seat];
    // The fallback -1 equals no track index, so a seat without a fly cell cannot fly.
    const int flyCell = seat < fly.size() ? fly[seat] : -1;
    std::vector<LDChessboradIndex*> path;
    // Two more places than the dice needs, one for the jump and one for the flight, since each
    // adds a single cell to the path.
    path.reserve(step > 0 ? step + 2 : 2);
    LDChessStateEnum state = LDChessStateEnum::WAIT;
    LDChessNextStateEnum next = LDChessNextStateEnum::KICK;

    // May be called only for a cell that holdsOpponent accepted, because it reads the first token
    // of the stack.
    auto kick = [&](LDChessboradIndex* cell) {
        reactToKick(chessManager, cell->ChessManagers.front());
        state = LDChessStateEnum::RUN;
        next = LDChessNextStateEnum::KICK;
    };
    auto run = [&] {
        state = LDChessStateEnum::RUN;
        next = LDChessNextStateEnum::RUN;
    };
    // Compares the colour painted on the cell with the token's colour; who stands on the cell
    // plays no part.
    auto own = [&](const LDChessboradIndex* cell) {
        return cell->ColorEnum == chessManager->ColorEnum;
    };

    for (int k = 1; k <= step; ++k) {
        ++index;
        ++countWalk;
        const bool last = k == step;
        // The lane begins at max - 1 walked steps, as in the INDIA rule.
        if (countWalk < max - 1) {
            if (index >= max) index -= max;
            path.push_back(ListIndex.at(index));
            if (!last) continue;
            LDChessboradIndex* landing = ListIndex.at(index);
            // An opposing token on the landing cell settles the move as a kick there, so it is
            // tested before the colour of the cell and no jump follows.
            if (holdsOpponent(landing, chessManager)) {
                kick(landing);
            } else if (own(landing) && index == flyCell) {
                // The flight comes first here, then a jump of four if the cell reached has the
                // token's colour. When the flight is refused near the lane, index stays on the
                // landing cell, and the jump is still tried from there.
                FindFlyNextColor(index, countWalk, chessManager, path);
                LDChessboradIndex* flown = ListIndex.at(index);
                // The cell reached by the flight is tested for an opponent before going on, so a
                // kick there ends the move without the further jump.
                if (holdsOpponent(flown, chessManager)) {
                    kick(flown);
                } else if (own(flown)) {
                    FindNextColor(index, countWalk, chessManager, path);
                    LDChessboradIndex* jumped = ListIndex.at(index);
                    if (holdsOpponent(jumped, chessManager))
                        kick(jumped);
                    else
                        run();
                } else {
                    run();
                }
            } else if (own(landing)) {
                // The other order: jump first, then fly if the jump ended on the fly cell. A
                // refused jump leaves index on the landing cell, which is not the fly cell in this
                // branch, so the move ends as a plain run.
                FindNextColor(index, countWalk, chessManager, path);
                LDChessboradIndex* jumped = ListIndex.at(index);
                // The jump target is tested before the flight, so an opponent there is kicked and
                // the token does not fly on.
                if (holdsOpponent(jumped, chessManager)) {
                    kick(jumped);
                } else if (own(jumped) && index == flyCell) {
                    FindFlyNextColor(index, countWalk, chessManager, path);
                    LDChessboradIndex* flown = ListIndex.at(index);
                    if (holdsOpponent(flown, chessManager))
                        kick(flown);
                    else
                        run();
                } else {
                    run();
                }
            } else {
                run();
            }
        } else {
            // The same as countWalk - (max - 1): with max 52, a count of 53 gives lane cell 2.
            // Overshoot has been refused by CheckChina, so the index stays within the lane.
            index = countWalk - max + 1;
            path.push_back(lane.at(index));
            if (!last) continue;
            if (CheckCanEnd(lane, index)) {
                state = LDChessStateEnum::END;
                next = LDChessNextStateEnum::END;
                reactToFinish(chessManager);
            } else {
                state = LDChessStateEnum::IN_STABLE;
                next = LDChessNextStateEnum::IN_STABLE;
            }
        }
    }
    // Index and countWalk are passed as they stand after jumps and flights, so the record and the
    // displayed path end on the same cell.
    offer(chessManager, std::move(path), state, next, index, countWalk);
}

namespace {

// Moves index and count together, so that the record stays consistent with the distance from the
// start. One subtraction suffices as long as index starts on the loop and the advance is shorter
// than it.
void advanceOnLoop(int& index, int& countwalk, int by, int max) {
    index += by;
    if (index >= max) index -= max;
    countwalk += by;
}

}  // namespace

// Jumps four cells unless that would reach the lane. With max 52 a token at 46 walked jumps to 50,
// but one at 47 stays, since 51 is already the first lane cell. On a refusal index, count and path
// are untouched.
void LDChessboardController::FindNextColor(int& index, int& countwalk, LDChessManager*,
                                           std::vector<LDChessboradIndex*>& listWay) const {
    const int max = constants().max;
    if (countwalk + 4 >= max - 1) return;
    advanceOnLoop(index, countwalk, 4, max);
    // Only the target joins the path, so the three cells between are skipped in the walk.
    listWay.push_back(ListIndex.at(index));
}

// Works like FindNextColor with twelve steps: if max is 52, a count of 38 may fly to 50, while 39
// may not.
void LDChessboardController::FindFlyNextColor(int& index, int& countwalk, LDChessManager*,
                                              std::vector<LDChessboradIndex*>& listWay) const {
    const int max = constants().max;
    if (countwalk + 12 >= max - 1) return;
    advanceOnLoop(index, countwalk, 12, max);
    listWay.push_back(ListIndex.at(index));
}

bool LDChessboardController::CheckCanEnd(const std::vector<LDChessboradIndex*>& listend,
                                         int index) const {
    if (LDBetteryManager::getCurrentRule() == LDRuleEnum::GERMANY)
        return CheckCanEndGermany(listend, index);
    return CheckCanEndIndia(listend, index);
}

bool LDChessboardController::CheckCanEndIndia(const std::vector<LDChessboradIndex*>& listend,
                                              int index) const {
    // Finishing means standing on the last lane cell: in a lane of six, index 5 passes and index 4
    // does not.
    return index + 1 == static_cast<int>(listend.size());
}

bool LDChessboardController::CheckCanEndGermany(const std::vector<LDChessboradIndex*>& listend,
                                                int index) const {
    // Finishing means that no free cell lies beyond. In a lane of four, index 1 passes when cells
    // 2 and 3 are filled; the last cell passes at once because the loop has nothing to test.
    for (std::size_t i = static_cast<std::size_t>(index) + 1; i < listend.size(); ++i)
        if (!listend[i]->isFill) return false;
    return true;
}

// ---------------------------------------------------------------- questions

bool LDChessboardController::CheckListHouseCanRun(LDTurnEnum turnEnum) const {
    // This and the following questions read the prepared moves, so their answers hold after
    // SuggestAWay and until those moves are cleared.
    return NumberHorseCanRun(turnEnum) > 0;
}

int LDChessboardController::NumberHorseCanRun(LDTurnEnum turnEnum) const {
    int count = 0;
    for (const LDChessManager* token : ReturnCurrentListChess(turnEnum))
        if (token->Controller()->CanRunMove()) ++count;
    return count;
}

std::vector<LDChessManager*> LDChessboardController::ReturnCurrentListChessCanRun(
    LDTurnEnum turnEnum) const {
    std::vector<LDChessManager*> movable;
    for (LDChessManager* token : ReturnCurrentListChess(turnEnum))
        if (token->Controller()->CanRunMove()) movable.push_back(token);
    return movable;
}

// Compares the walked counts of the tokens that can move. With none or one the answer is true;
// front() is reached only inside the loop, so an empty list is no problem.
bool LDChessboardController::AllHorseCanRunSame(LDTurnEnum turnEnum) const {
    const std::vector<LDChessManager*> movable = ReturnCurrentListChessCanRun(turnEnum);
    for (const LDChessManager* token : movable)
        if (token->CountWalk != movable.front()->CountWalk) return false;
    return true;
}

bool LDChessboardController::IsHorseCanStart(LDTurnEnum turnEnum) const {
    for (const LDChessManager* token : ReturnCurrentListChessCanRun(turnEnum))
        if (token->Controller()->ChessNextStateEnum == LDChessNextStateEnum::START) return true;
    return false;
}

bool LDChessboardController::IsHorseInStart(LDTurnEnum turnEnum) const {
    // A count of 0 in RUN is a token still on its start cell. Waiting tokens have -1, so they are
    // not mistaken for one.
    for (const LDChessManager* token : ReturnCurrentListChessCanRun(turnEnum))
        if (token->StateEnum == LDChessStateEnum::RUN && token->CountWalk == 0) return true;
    return false;
}

bool LDChessboardController::IsCanKick(LDTurnEnum turnEnum) const {
    return NumberCanKick(turnEnum) > 0;
}

int LDChessboardController::NumberCanKick(LDTurnEnum turnEnum) const {
    int count = 0;
    for (const LDChessManager* token : ReturnCurrentListChessCanRun(turnEnum))
        if (token->Controller()->ChessNextStateEnum == LDChessNextStateEnum::KICK) ++count;
    return count;
}

// A question that also acts: with two or more kicks it denies the other moves and answers false,
// leaving the choice among the kicks. With exactly one kick it answers true and changes no offer.
bool LDChessboardController::IsHorseCanKick(LDTurnEnum turnEnum) {
    const int kicks = NumberCanKick(turnEnum);
    if (kicks >= 2) DenyChessNoKick(turnEnum);
    return kicks == 1;
}

void LDChessboardController::DenyChessNoKick(LDTurnEnum turnEnum) {
    // Loops over a copy of the movable tokens, so DenyRun may alter a token's prepared move
    // without disturbing the loop.
    for (LDChessManager* token : ReturnCurrentListChessCanRun(turnEnum))
        if (token->Controller()->ChessNextStateEnum != LDChessNextStateEnum::KICK)
            token->Controller()->DenyRun();
}

bool LDChessboardController::CheckChessAllInTable(const std::vector<LDChessManager*>& list) {
    // An empty list answers true, here and in CheckChessAllWait, so a seat without tokens
    // satisfies both.
    return std::all_of(list.begin(), list.end(), [](const LDChessManager* token) {
        return token->StateEnum == LDChessStateEnum::IN_STABLE ||
               token->StateEnum == LDChessStateEnum::END;
    });
}

bool LDChessboardController::CheckChessAllWait(const std::vector<LDChessManager*>& list) {
    return std::all_of(list.begin(), list.end(), [](const LDChessManager* token) {
        return token->StateEnum == LDChessStateEnum::WAIT;
    });
}

bool LDChessboardController::CheckIsUser(const LDChessManager* chessManager) const {
    // Without a match no colour belongs to the person, so the reactions reserved for the person's
    // tokens stay off.
    return GameLogicController != nullptr &&
           GameLogicController->IsUserColour(chessManager->ColorEnum);
}

// ---------------------------------------------------------------- recording a move

void LDChessboardController::ChessRun(LDChessManager* chessManager) {
    // A token without a prepared move has nothing to record.
    if (chessManager->Controller()->NextIndex == -1) return;
    // StateEnum still describes where the token stands before the move, which selects the kind of
    // cell it must leave. The called method then overwrites it with the prepared state. A finished
    // token has nothing to record and leaves here.
    switch (chessManager->StateEnum) {
        case LDChessStateEnum::IN_STABLE:
            AcceptInStable(chessManager);
            break;
        case LDChessStateEnum::RUN:
            AcceptChessRun(chessManager);
            break;
        case LDChessStateEnum::WAIT:
            AcceptChessStart(chessManager);
            break;
        default:
            return;
    }
    const LDRuleEnum rule = LDBetteryManager::getCurrentRule();
    // Has to come after the move is recorded, since the newly filled lane cell may complete
    // another token, and before CheckStopGame, which counts finished tokens.
    if (rule == LDRuleEnum::GERMANY) CheckEnd(chessManager);
    // Online, under rules other than INDIA, a result other than 6 passes the turn on here; after a
    // 6 the turn is not advanced at this point.
    if (rule != LDRuleEnum::INDIA && LDBetteryManager::getModeOnline() &&
        (Dice == nullptr || Dice->Result != 6)) {
        if (GameLogicController != nullptr) {
            GameLogicController->ResetTurnCount(chessManager->ColorEnum);
            GameLogicController->AdvanceTurn();
        }
    }
    // Both remaining checks read the seat's states after the move, so they cannot be moved above
    // the recording.
    CheckAnimation(chessManager);
    CheckStopGame(chessManager);
}

namespace {

// Overwrites Index, so the cell being left has to be blanked before this call and the new one
// filled after it.
void copyPreparedMove(LDChessManager* chessManager) {
    const LDChessController* controller = chessManager->Controller();
    chessManager->Index = controller->NextIndex;
    chessManager->CountWalk = controller->NextCountWalk;
    chessManager->StateEnum = controller->ChessStateEnum;
}

}  // namespace

void LDChessboardController::AcceptInStable(LDChessManager* chessManager) {
    const auto& lane = ReturnCurrentListEnd(chessManager->ColorEnum);
    // Index is still the old lane cell here; after the copy the same expression names the new one.
    lane.at(chessManager->Index)->SetBlank(chessManager);
    copyPreparedMove(chessManager);
    lane.at(chessManager->Index)->SetFill(chessManager);
}

void LDChessboardController::AcceptChessRun(LDChessManager* chessManager) {
    ListIndex.at(chessManager->Index)->SetBlank(chessManager);
    copyPreparedMove(chessManager);
    // The prepared index is a lane cell for END and IN_STABLE and a track cell for RUN and KICK,
    // so the next state decides which list is filled.
    const LDChessNextStateEnum next = chessManager->Controller()->ChessNextStateEnum;
    if (next == LDChessNextStateEnum::END || next == LDChessNextStateEnum::IN_STABLE)
        ReturnCurrentListEnd(chessManager->ColorEnum)
            .at(chessManager->Index)
            ->SetFill(chessManager);
    else
        ListIndex.at(chessManager->Index)->SetFill(chessManager);
}

// A starting token comes from the house and has no cell to blank. The count is set to 0 directly,
// because SuggestStartRun leaves NextCountWalk alone.
void LDChessboardController::AcceptChessStart(LDChessManager* chessManager) {
    const LDChessController* controller = chessManager->Controller();
    chessManager->Index = controller->NextIndex;
    chessManager->CountWalk = 0;
    chessManager->StateEnum = controller->ChessStateEnum;
    ListIndex.at(chessManager->Index)->SetFill(chessManager);
}

// Tokens that stopped in the lane can finish without moving, once the cells beyond them fill up.
// If a single token waits on cell 2 of a four-cell lane and another lands on cell 3, the waiting
// one becomes END here.
void LDChessboardController::CheckEnd(LDChessManager* chessManager) {
    const auto& lane = ReturnCurrentListEnd(chessManager->ColorEnum);
    for (LDChessManager* token : ReturnCurrentListChess(chessManager->ColorEnum)) {
        if (token->StateEnum != LDChessStateEnum::IN_STABLE) continue;
        for (int i = static_cast<int>(lane.size()) - 1; i > token->Index; --i)
            if (!lane[i]->isFill) return;
        token->StateEnum = LDChessStateEnum::END;
    }
}

void LDChessboardController::CheckAnimation(LDChessManager* chessManager) {
    if (!CheckIsAboutToWin(chessManager) || !CheckIsUser(chessManager)) return;
    if (GameLogicController == nullptr) return;
    const std::vector<int> emoji = LDConfig::GAMEPLAY::KEY_EMOJI_WIN();
    // Picks one entry of the configured list at random, which needs that list to be non-empty.
    GameLogicController->ActionEmoji(
        emoji[eng::Random::shared().range(0, static_cast<std::int32_t>(emoji.size()))]);
}

// True when one token stands in the lane and the rest have finished. A token on the track or in
// the house answers false at once, and a seat with everything finished also gets false because the
// count stays 0.
bool LDChessboardController::CheckIsAboutToWin(LDChessManager* chessManager) const {
    int inLane = 0;
    for (const LDChessManager* token : ReturnCurrentListChess(chessManager->ColorEnum)) {
        if (token->StateEnum == LDChessStateEnum::END) continue;
        if (token->StateEnum != LDChessStateEnum::IN_STABLE) return false;
        ++inLane;
    }
    return inLane == 1;
}

void LDChessboardController::CheckStopGame(LDChessManager* chessManager) {
    if (CheckIsWin(chessManager) && GameLogicController != nullptr)
        GameLogicController->WinGame(chessManager);
}

bool LDChessboardController::CheckIsWin(LDChessManager* chessManager) const {
    const auto& tokens = ReturnCurrentListChess(chessManager->ColorEnum);
    // The seat wins when none of its tokens is in a state other than END, which is why finished
    // states have to be settled before this is asked.
    return std::all_of(tokens.begin(), tokens.end(), [](const LDChessManager* token) {
        return token->StateEnum == LDChessStateEnum::END;
    });
}

void LDChessboardController::NextTurn() {
    if (GameLogicController != nullptr) GameLogicController->StartTurn();
    ResetMiniChess();
}

void LDChessboardController::ClearSuggestChess(LDTurnEnum turnEnum) {
    for (LDChessManager* token : ReturnCurrentListChess(turnEnum)) token->Controller()->Reset();
}

void LDChessboardController::DenyRunChess(LDTurnEnum turnEnum) {
    for (LDChessManager* token : ReturnCurrentListChess(turnEnum)) token->Controller()->DenyRun();
}

void LDChessboardController::Kick(LDChessManager* chessManagerKick, LDChessManager* chessManager) {
    // Passes the two colours to the match and does nothing else; no cell or token record changes
    // in this method.
    if (GameLogicController != nullptr)
        GameLogicController->Kick(chessManagerKick->ColorEnum, chessManager->ColorEnum);
}

void LDChessboardController::ChinaAllChessDie(LDTurnEnum turnEnum) {
    for (LDChessManager* token : ReturnCurrentListChess(turnEnum)) {
        // Tokens in the house and finished ones are spared; those on the track or in the lane go
        // back.
        if (token->StateEnum != LDChessStateEnum::RUN &&
            token->StateEnum != LDChessStateEnum::IN_STABLE)
            continue;
        // The cell has to be found while state and index still describe it; once the state is
        // WAIT, CellOf would return null.
        CellOf(token)->SetBlank(token);
        token->CountWalk = -1;
        token->StateEnum = LDChessStateEnum::WAIT;
        // A token in the house always records cell 0.
        token->Index = 0;
        token->Controller()->AnimationDie();
    }
}

// ---------------------------------------------------------------- dice queries

std::vector<int> LDChessboardController::GetDesireIncludeDice(LDTurnEnum turnEnum) const {
    // Starts with the six faces and strikes out those that would land one of the seat's tokens on
    // a track cell held by its own colour. The result can be empty when the tokens block one
    // another enough.
    std::vector<int> faces{1, 2, 3, 4, 5, 6};
    for (LDChessManager* token : ReturnCurrentListChess(turnEnum))
        for (int face = 1; face <= 6; ++face)
            if (CheckNoRun_Lucky(token, face))
                faces.erase(std::remove(faces.begin(), faces.end(), face), faces.end());
    return faces;
}

std::vector<int> LDChessboardController::GetDesireLuckyDice(LDTurnEnum turnEnum) const {
    std::vector<int> faces;
    for (LDChessManager* token : ReturnCurrentListChess(turnEnum)) {
        // For a token in the house the lucky face is 6, the one that lets it start. It is added
        // once however many tokens wait.
        if (token->StateEnum == LDChessStateEnum::WAIT) {
            if (!CheckIsHas(faces, 6)) faces.push_back(6);
            continue;
        }
        // A finished token has no move left to be lucky with.
        if (token->StateEnum == LDChessStateEnum::END) continue;
        // A face is lucky when it lands on an opposing token or finishes this one. Faces are
        // listed in the order they are found, not sorted, and the membership test keeps out
        // duplicates.
        for (int face = 1; face <= 6; ++face)
            if (!CheckIsHas(faces, face) &&
                (CheckKick_Lucky(token, face) || CheckEnd_Lucky(token, face)))
                faces.push_back(face);
    }
    return faces;
}

bool LDChessboardController::CheckIsHas(const std::vector<int>& result, int k) {
    return std::find(result.begin(), result.end(), k) != result.end();
}

bool LDChessboardController::CheckNoRun_Lucky(LDChessManager* chessManager, int step) const {
    return CheckNoRunStep_Lucky(chessManager->Index, chessManager->CountWalk, step, chessManager);
}

bool LDChessboardController::CheckKick_Lucky(LDChessManager* chessManager, int step) const {
    return CheckKickStep_Lucky(chessManager->Index, chessManager->CountWalk, step, chessManager);
}

bool LDChessboardController::CheckEnd_Lucky(LDChessManager* chessManager, int step) const {
    return CheckEndStep_Lucky(chessManager->Index, chessManager->CountWalk, step, chessManager);
}

int LDChessboardController::stepTrack(int index, int step, const LDChessManager* chessManager,
                                      int max) const {
    const auto seat = static_cast<std::size_t>(chessManager->ColorEnum);
    // An index beyond the loop belongs to a start cell lying off it; steps are then counted from
    // startRun, as in FindAWayChina.
    if (index >= max) {
        const std::vector<int>& startRun = constants().startRun;
        if (seat < startRun.size()) index = startRun[seat];
    }
    int next = index + step;
    // For a token in the lane this number is not a real track position, but the callers drop it
    // through onTrackPart before reading a cell.
    if (next > max - 1) next -= max;
    return next;
}

bool LDChessboardController::onTrackPart(int countwalk, int max) const {
    // Ludo and Aeroplane enter the lane one step earlier than Don't Get Angry.
    const int lastOnTrack =
        LDBetteryManager::getCurrentRule() == LDRuleEnum::GERMANY ? max - 1 : max - 2;
    return countwalk >= 0 && countwalk <= lastOnTrack;
}

bool LDChessboardController::CheckNoRunStep_Lucky(int index, int countwalk, int step,
                                                  LDChessManager* chessManager) const {
    // A waiting token walks nowhere, and in CHINA own tokens do not block a cell, so in both cases
    // no face is ruled out.
    if (chessManager->StateEnum == LDChessStateEnum::WAIT ||
        LDBetteryManager::getCurrentRule() == LDRuleEnum::CHINA)
        return false;
    const int max = constants().max;
    return CheckNoWay_Lucky(stepTrack(index, step, chessManager, max), countwalk + step,
                            chessManager);
}

bool LDChessboardController::CheckKickStep_Lucky(int index, int countwalk, int step,
                                                 LDChessManager* chessManager) const {
    const int max = constants().max;
    // Tests the cell the dice reaches directly; a kick that would come after a CHINA jump or
    // flight is not found here.
    return CheckKickWay_Lucky(stepTrack(index, step, chessManager, max), countwalk + step,
                              chessManager);
}

bool LDChessboardController::CheckEndStep_Lucky(int index, int countwalk, int step,
                                                LDChessManager* chessManager) const {
    return CheckEndWay_Lucky(index, countwalk + step, chessManager);
}

bool LDChessboardController::CheckNoWay_Lucky(int index, int countwalk,
                                              LDChessManager* chessManager) const {
    const int max = constants().max;
    // The count is tested before the cell is read, because index is a valid track position only
    // while the walk ends on the track.
    if (countwalk > max + 4 || !onTrackPart(countwalk, max)) return false;
    const LDChessboradIndex* cell = ListIndex.at(index);
    return cell->isFill && cell->FirstOccupant()->ColorEnum == chessManager->ColorEnum;
}

bool LDChessboardController::CheckKickWay_Lucky(int index, int countwalk,
                                                LDChessManager* chessManager) const {
    const int max = constants().max;
    // Targets in the lane are dropped, since kicks happen on the track.
    if (countwalk > max + 4 || !onTrackPart(countwalk, max)) return false;
    const LDChessboradIndex* cell = ListIndex.at(index);
    return cell->isFill && cell->FirstOccupant()->ColorEnum != chessManager->ColorEnum;
}

bool LDChessboardController::CheckEndWay_Lucky(int index, int countwalk,
                                               LDChessManager* chessManager) const {
    (void)index;
    const int max = constants().max;
    // The last lane cell has to be hit exactly: with max 52 a token at 53 finishes with a 3, and a
    // 2 or a 4 does not count.
    if (LDBetteryManager::getCurrentRule() != LDRuleEnum::GERMANY) return countwalk == max + 4;
    // Don't Get Angry finishes on a free lane cell with every cell beyond it filled.
    if (countwalk < max || countwalk > max + 3) return false;
    const auto& lane = ReturnCurrentListEnd(chessManager->ColorEnum);
    const int cell = countwalk - max;
    // The cell must be free as well, because CheckCanEndGermany looks only at the cells beyond it.
    return !lane.at(cell)->isFill && CheckCanEndGermany(lane, cell);
}

// ---------------------------------------------------------------- positions

void LDChessboardController::PlaceChess(LDChessManager* chessManager, LDChessStateEnum state,
                                        int index, int countWalk) {
    // Sets a token's position directly, without a prepared move. The cell it stood on before is
    // not blanked here, so the caller has to clear old occupancy first or that cell would go on
    // holding the token.
    chessManager->StateEnum = state;
    // For WAIT the passed index and count are ignored, so the record gets the house values 0 and
    // -1 that IsRecordConsistent expects.
    chessManager->Index = state == LDChessStateEnum::WAIT ? 0 : index;
    chessManager->CountWalk = state == LDChessStateEnum::WAIT ? -1 : countWalk;
    LDChessboradIndex* cell = CellOf(chessManager);
    if (cell == nullptr) {
        const auto& house = ReturnCurrentListHouse(chessManager->ColorEnum);
        // A HouseIndex without a slot leaves the picture where it is; the record has still been
        // set to WAIT.
        if (chessManager->HouseIndex >= 0 &&
            chessManager->HouseIndex < static_cast<int>(house.size())) {
            const LDChessHouseIndex* slot = house[chessManager->HouseIndex];
            chessManager->transform().setPosition(slot->transform().position());
            // Full size is restored because the token may have been shrunk while it shared a cell.
            chessManager->Mini(1);
            slot->SettingSpriteOnIndex(chessManager);
        }
        return;
    }
    if (cell->isSafe) {
        cell->ChessManagers.push_back(chessManager);
        // Outside CHINA a shared cell is not marked filled here, so the move checks see it as free
        // and its tokens neither block nor get kicked. In CHINA the mark is needed, because
        // holdsOpponent requires it.
        if (LDBetteryManager::getCurrentRule() == LDRuleEnum::CHINA) cell->isFill = true;
        cell->SettingSpriteOnIndex(chessManager);
        // Comes after the token has joined the list, so that it is included when the cell arranges
        // its tokens.
        cell->MiniChess();
    } else if (LDBetteryManager::getCurrentRule() != LDRuleEnum::CHINA) {
        cell->isFill = true;
        cell->ChessManager = chessManager;
        chessManager->transform().setPosition(cell->transform().position());
        chessManager->Mini(1);
        cell->SettingSpriteOnIndex(chessManager);
    }
}

// Tests whether state, index and walked count describe the same place. It changes nothing and
// answers false for a mismatch.
bool LDChessboardController::IsRecordConsistent(const LDChessManager* chessManager) const {
    const Constants& rules = constants();
    const int max = rules.max;
    const int walked = chessManager->CountWalk;
    const int index = chessManager->Index;
    const bool germany = rules.rule == LDRuleEnum::GERMANY;
    const int laneStart = germany ? max : max - 1;
    // Four lane cells cover the counts max to max + 3; six cover max - 1 to max + 4. Both agree
    // with the overshoot limits in CheckGermany and CheckIndia.
    const int laneLength = germany ? 4 : 6;
    switch (chessManager->StateEnum) {
        case LDChessStateEnum::WAIT:
            return walked == -1 && index == 0;
        case LDChessStateEnum::RUN: {
            if (walked < 0 || walked >= laneStart) return false;
            if (chessManager->IndexMP < 0 ||
                chessManager->IndexMP >= static_cast<int>(rules.start.size()))
                return false;
            const int start = rules.start[chessManager->IndexMP];
            // When the start cell lies off the loop, a token stands on it at count 0 and is
            // measured from startRun afterwards. With startRun 10 and max 52, a count of 45 must
            // be at index 3, since 55 wraps once.
            if (rules.rule == LDRuleEnum::CHINA && start >= max) {
                if (walked == 0) return index == start;
                const auto seat = static_cast<std::size_t>(chessManager->ColorEnum);
                if (seat >= rules.startRun.size()) return false;
                return index == (rules.startRun[seat] + walked) % max;
            }
            // With start 39 and max 52, a token that has walked 20 must be at index 7, because 59
            // wraps past the end of the loop.
            return index == (start + walked) % max;
        }
        case LDChessStateEnum::IN_STABLE:
            // The last lane cell is excluded, because a token there is finished and must be END:
            // with max 52 and six cells, counts 51 to 55 are valid here and 56 is not.
            return walked >= laneStart && walked < laneStart + laneLength - 1 &&
                   index == walked - laneStart;
        case LDChessStateEnum::END:
            // In GERMANY a finished token may stand on any of the four lane cells, since the lane
            // fills from its far end. The other rules finish on the last cell alone, index 5.
            if (germany) return walked >= max && walked <= max + 3 && index == walked - max;
            return walked == max + 4 && index == laneLength - 1;
    }
    // Reached when the stored state is none of the four handled above, which makes the record
    // invalid.
    return false;
}

// ---------------------------------------------------------------- destination tint

void LDChessboardController::ChangeColorSuggestChess(eng::Image* image) {
    if (!WayChessController) return;
    // Red marks a destination where the person's token would kick, as set by reactToKick during
    // preparation; otherwise the destination is green.
    const eng::Color tint =
        WayChessController->IsColor() ? eng::Color{1, 0, 0, 1} : eng::Color{0, 1, 0, 1};
    WayChessController->ChangeColorWayChess(image, tint);
}

void LDChessboardController::ReturnColorSuggestChess() {
    if (WayChessController) WayChessController->ReturnColorWayChess();
}

}  // namespace TARN::LUDO
