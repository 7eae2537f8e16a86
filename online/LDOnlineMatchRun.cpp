/*
 * Plays one online match without a screen, as a single device of a room, and returns what it saw.
 * Play connects a client and steps frames while the room flow finds a room; the announced scene
 * then builds the board, and stepping goes on until the match stops, the device leaves or the
 * real-time limit passes. Client callbacks wait in a queue that the frame loop empties, which lets
 * a run imitate a slow network. At a chosen own turn one fault can be struck, such as a dropped
 * connection or a time away. Turn starts and steps are noted in the returned View.
 */
#include "online/LDOnlineMatchRun.h"

#include <chrono>
#include <deque>
#include <thread>
#include <utility>

#include "board/LDChessManager.h"
#include "board/LDChessboardController.h"
#include "board/LDController.h"
#include "data/LDBetteryManager.h"
#include "data/LDDataManager.h"
#include "engine/GameObject.h"
#include "engine/HeadlessRunner.h"
#include "engine/MainThreadQueue.h"
#include "engine/Random.h"
#include "match/LDGameController.h"
#include "match/LDGameLogicController.h"
#include "match/LDGameSceneBuilder.h"
#include "match/LDPlayerController.h"
#include "match/LDTurnManager.h"
#include "online/LDGameOnlineController.h"
#include "online/LDMultiplayerManager.h"
#include "online/LDRoomsProfile.h"
#include "platform/net/NetworkClient.h"

namespace TARN::LUDO {

namespace {

using ludo::net::Member;

// Where every token stands; the quadrant colours are each device's own choice.
std::string boardText(const LDGameLogicController& match) {
    // Each token adds colour.house:state@index/walk and a space: colour 1, house 0, state 2, index
    // 14 and walk 9 give "1.0:2@14/9 ". Without a board the text is empty.
    std::string out;
    if (match.ChessboardController == nullptr) return out;
    for (const LDChessManager* token : match.ChessboardController->ReturnListChess())
        out += std::to_string(static_cast<int>(token->ColorEnum)) + '.' +
               std::to_string(token->HouseIndex) + ':' +
               std::to_string(static_cast<int>(token->StateEnum)) + '@' +
               std::to_string(token->Index) + '/' + std::to_string(token->CountWalk) + ' ';
    return out;
}

// The match controller of a device: notes the board at every turn start.
class ObservedMatch : public LDGameLogicController {
public:
    // Points into the View of the running Play. While it is null, nothing is noted and own turns
    // are not counted either.
    std::vector<LDOnlineMatchRun::Step>* steps = nullptr;
    // Play compares this with faultTurn to choose the moment of the fault.
    int ownTurns = 0;

    void StartTurn() override {
        // The base runs first, so the seat and board noted below are the ones it leaves behind.
        LDGameLogicController::StartTurn();
        const LDTurnEnum current = LDTurnManager::getInstance()->getCurrentTurn();
        if (current == LDTurnEnum::UNKNOW || steps == nullptr) return;
        // A device that lags has heard steps it has not played yet: the board it shows is
        // the one after the steps played.
        const auto unplayed = static_cast<int>(LDGameOnlineController::QueueActionDice->Count() +
                                               LDGameOnlineController::QueueActionChess->Count());
        // With stepIndex 12 and one throw and one move still queued, the entry is for step 10.
        // Entries from StepObserver carry no board text.
        steps->push_back({LDGameOnlineController::stepIndex - unplayed, boardText(*this),
                          LDMultiplayerManager::Network->networkTime(), false});
        if (CheckTurnUser()) ++ownTurns;
    }
};

// The menu's part of the room flow, as the menu's button manager runs it.
class RoomFlow : public ludo::net::NetworkListener {
public:
    // Set at the first join and not cleared, so the join after a Rejoin fault neither repeats the
    // menu's steps nor ends the run if it fails.
    bool joined = false;
    // Empty until the master's scene load arrives. From then on members coming and going no longer
    // rebuild the seat pairing, which would move seats in a running match.
    std::string scene;
    std::string failure;

    void onConnectedToMaster() override { LDMultiplayerManager::OnConnectedToMaster(); }
    void onJoinedLobby() override { LDMultiplayerManager::OnJoinedLobby(); }
    void onJoinRandomFailed(const std::string&, const std::string&) override {
        LDMultiplayerManager::OnJoinRandomFailed();
    }
    void onJoinRoomFailed(const std::string& code, const std::string&) override {
        if (!joined) failure = code;
    }
    void onJoinedRoom() override {
        if (joined) return;
        joined = true;
        LDMultiplayerManager::OnJoinedRoom();
    }
    void onPlayerEnteredRoom(const Member& member) override {
        if (scene.empty()) LDMultiplayerManager::OnPlayerEnteredRoom(member);
    }
    void onPlayerLeftRoom(const Member&, bool) override {
        if (scene.empty()) LDMultiplayerManager::UpdateListPlayer();
    }
    void onRpc(const std::string& name, const std::vector<ludo::net::Value>& args,
               const ludo::net::RpcInfo&) override {
        LDMultiplayerManager::OnRpc(name, args);
    }
    void onLoadScene(const std::string& name) override { scene = name; }
};

}  // namespace

LDOnlineMatchRun::LDOnlineMatchRun(std::filesystem::path folder) : profile_(std::move(folder)) {}

LDOnlineMatchRun::~LDOnlineMatchRun() = default;

LDOnlineMatchRun::View LDOnlineMatchRun::Play(const Options& options) {
    View view;
    LDController::Instance()->_CallCount = 0;
    LDDataManager::setPlayerChip(options.bet * 20);
    LDDataManager::setPlayerName("Player " + std::to_string(options.seed));

    eng::HeadlessRunner runner(options.framesPerSecond);
    ludo::net::NetworkSettings settings;
    settings.host = options.host;
    settings.port = static_cast<std::uint16_t>(options.port);
    settings.gameVersion = options.gameVersion;
    // The client's callbacks wait here; a slow network holds them back before they run.
    eng::MainThreadQueue heard;
    // Each callback with the time it was taken from the queue above, oldest first, so testing the
    // front is enough.
    std::deque<std::pair<std::chrono::steady_clock::time_point, eng::MainThreadQueue::Task>> held;
    double latency = 0;
    ludo::net::NetworkClient client(settings, heard);
    LDRoomsProfile profile(client);
    RoomFlow flow;
    client.addListener(&flow);
    // Clears the mode and the friend code, so it has to come before both are set below.
    LDMultiplayerManager::Reset();
    LDMultiplayerManager::Network = &client;
    LDDataManager::Network = &profile;

    LDBetteryManager::getInstance();
    // Online mode stays off until OnLoadScene has paired the seats.
    LDBetteryManager::setModeOnline(false);
    LDBetteryManager::setCurrentRule(options.rule);
    LDBetteryManager::setCurrentChessCount(options.chessCountIndex);
    LDBetteryManager::setCurrentBettery(options.bet);
    LDBetteryManager::setCurrentTableIndex(options.seats - 2);
    // Lets the seat act by itself, as nobody is at the controls; the Silent fault takes this away
    // again.
    LDTurnManager::getInstance()->setIsAuto(true);
    // CreateRoom draws its room number from this generator too, so the seed also influences the
    // room's name.
    eng::Random::shared().reseed(options.seed);
    LDMultiplayerManager::setCurrentMode(options.mode);
    LDMultiplayerManager::setCodeJoin(options.friendCode);

    // Null until the scene is built, which is how the main loop tells waiting from playing.
    ObservedMatch* match = nullptr;
    LDGameOnlineController* sync = nullptr;
    // Only registered here; the builder runs inside the loadScene call of the main loop, after the
    // seats are paired.
    runner.runtime().registerScene(LDMultiplayerManager::GAMESCENEONLINE, [&](eng::Runtime& rt) {
        LDGameController* screen = LDGameSceneBuilder::Build(rt, [&](eng::GameObject* object) {
            auto* made = object->add<ObservedMatch>();
            made->PeriodicSave = false;
            made->steps = &view.steps;
            return made;
        });
        screen->LoadTable();
        // Stays null if the screen holds another kind of logic controller; the main loop then
        // reports that there is no board.
        match = dynamic_cast<ObservedMatch*>(screen->GetGameLogicController());
        sync = screen->gameObject()->add<LDGameOnlineController>();
        sync->GameLogicController = match;
        sync->OnLeaveMatch = [&] { view.left = true; };
    });
    LDGameOnlineController::StepObserver = [&](int step, bool sent) {
        if (match != nullptr) view.steps.push_back({step, {}, client.networkTime(), sent});
    };

    // Keeps game time from running ahead of real time multiplied by speed: at speed 4, eight game
    // seconds take at least two real ones. A run that has fallen behind, as after a time away,
    // steps without sleeping until it has caught up.
    auto pace = [&, started = std::chrono::steady_clock::now()] {
        const double real =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        const double ahead = runner.runtime().time().unscaledTime() / options.speed - real;
        if (ahead > 0) std::this_thread::sleep_for(std::chrono::duration<double>(ahead));
    };
    // Callbacks that are due run on this thread before the game step, so the step already sees
    // their effect.
    auto frame = [&] {
        const auto now = std::chrono::steady_clock::now();
        for (eng::MainThreadQueue::Task& task : heard.take())
            held.emplace_back(now, std::move(task));
        // With a latency of 0.5 a callback waits for the first frame at least half a second after
        // it was taken. With 0 it runs in the frame that took it.
        const auto due = now - std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                   std::chrono::duration<double>(latency));
        while (!held.empty() && held.front().first <= due) {
            auto task = std::move(held.front().second);
            held.pop_front();
            task();
        }
        runner.step();
        pace();
    };
    // Blocks without stepping, so game time stands still and callbacks stay unhandled meanwhile.
    // The seconds are real ones, not scaled by speed.
    auto away = [&](double seconds) {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    };

    LDMultiplayerManager::ConnectBestRegion();
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(options.maxRealSeconds);
    bool joinTold = false;
    bool struck = false;
    while (std::chrono::steady_clock::now() < deadline) {
        frame();
        if (!flow.failure.empty()) {
            view.error = "join refused: " + flow.failure;
            break;
        }
        // Told once. In a friend room's creator this user id is the code the others need to join.
        if (flow.joined && !joinTold && options.onJoined) {
            joinTold = true;
            options.onJoined(client.userId());
        }
        if (!flow.scene.empty() && match == nullptr) {
            // Must come before getTurnEnum, which reads the pairing made here.
            LDMultiplayerManager::OnLoadScene();
            view.joined = true;
            view.actor = client.localActorNumber();
            view.seat = LDMultiplayerManager::getTurnEnum(view.actor);
            runner.runtime().loadScene(flow.scene);
            if (match == nullptr) {
                view.error = "no board for the room's setup";
                break;
            }
        }
        if (match == nullptr) {
            LDMultiplayerManager::WaittingStep();
            continue;
        }
        if (match->isStopped || view.left) break;
        // The fault strikes once, on the first pass after own turn number faultTurn has begun; a
        // faultTurn of 0 or less means none.
        if (struck || options.faultTurn <= 0 || match->ownTurns < options.faultTurn) continue;
        struck = true;
        switch (options.fault) {
            case Fault::Drop:
                // The loop itself does not reconnect; it only goes on stepping frames.
                client.disconnect();
                break;
            case Fault::Pause:
                sync->onApplicationPause(true);
                away(options.awaySeconds);
                break;
            case Fault::Rejoin: {
                // Read before leaving, because the join below needs the name.
                const std::string room = client.roomName();
                client.leaveRoom(true);
                // Away only once the server has let it go, or the join below would find
                // the client still leaving and never be sent.
                const auto asked = std::chrono::steady_clock::now();
                // Frames must go on here, since they deliver the client's callbacks; the five
                // seconds keep a missing answer from holding the run forever.
                while (client.connectionState() == ludo::net::ConnectionState::Leaving &&
                       std::chrono::steady_clock::now() - asked < std::chrono::seconds(5))
                    frame();
                away(options.awaySeconds);
                client.joinRoom(room, {});
                break;
            }
            case Fault::MasterLeave:
                // On a device that is not the master the fault is spent without effect, as struck
                // is already set.
                if (!client.isMasterClient()) break;
                sync->KickMe();
                // A few frames between KickMe and leaving let what it set going be handled while
                // the device is still in the room.
                for (int i = 0; i < 10; ++i) frame();
                client.leaveRoom(false);
                view.left = true;
                break;
            case Fault::Slow:
                // Callbacks are held by the real clock, so game seconds are converted: 2 slow
                // seconds at speed 4 hold them for 0.5.
                latency = options.slowSeconds / options.speed;
                break;
            case Fault::Silent:
                // The player stops answering: the device stays connected and keeps the
                // room's clock (a master still times turns out), but its seat never acts.
                LDTurnManager::getInstance()->setIsAuto(false);
                break;
        }
        if (view.left) break;
    }
    // The observer refers to locals of this function and must not outlive it.
    LDGameOnlineController::StepObserver = nullptr;
    if (match != nullptr) {
        // A run ended by the time limit or by leaving still reports its board and seats; finished
        // tells whether the match had stopped.
        view.finished = match->isStopped;
        view.board = boardText(*match);
        for (const LDPlayerController* seat : eng::live(match->ListPlayer))
            view.seats.push_back({seat->PlayerManager.PlayerColorEnum, seat->PlayerManager.WinIndex,
                                  seat->PlayerManager.ChipInGame, seat->PlayerManager.IsLose});
    } else if (view.error.empty()) {
        view.error = flow.joined ? "the match never started" : "no room joined";
    }
    LDTurnManager::getInstance()->setIsAuto(false);
    // The listeners go before the disconnect, so that closing the connection no longer calls into
    // them. The shared pointers are cleared after it, because client and profile end with this
    // function.
    client.removeListener(&flow);
    if (sync != nullptr) client.removeListener(sync);
    client.disconnect();
    LDDataManager::Network = nullptr;
    LDMultiplayerManager::Network = nullptr;
    LDBetteryManager::setModeOnline(false);
    return view;
}

}  // namespace TARN::LUDO
