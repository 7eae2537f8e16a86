/*
 * Follows game events from the analytics singleton through the batching service to a fake backend
 * and compares the names and values that arrive. Answers travel through a main-thread queue, so
 * nothing counts as answered until a test drains it. Time comes from the profile fixture's clock,
 * which sent() moves on by one send interval. The turn count and the on/off setting are kept
 * outside the singleton's service, so tests also cover what carries over from an earlier run.
 */
#include "services/LDAnalytics.h"

#include <gtest/gtest.h>

#include "platform/backend/FakeBackendClient.h"
#include "services/BackendAnalytics.h"
#include "tests/data/ProfileFixture.h"

namespace {

using namespace TARN::LUDO;
using namespace ludo::backend;

class AnalyticsTest : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        client_.login("analytics-device", true, nullptr);
        queue_.drain();
    }
    void TearDown() override {
        // The singleton outlives the fixture, so it must drop its pointer to service_ before that
        // member is destroyed.
        LDAnalytics::Instance().Init(nullptr);
        ProfileFixture::TearDown();
    }

    void ready() {
        LDAnalytics::Instance().Init(&service_);
        // Readiness is answered through the queue; events raised before this drain would be lost.
        queue_.drain();
    }

    // Names of the events the backend received, after a send is due.
    std::vector<std::string> sent() {
        clock_.advance(static_cast<double>(BackendAnalytics::kSendInterval.count()));
        service_.tick();
        queue_.drain();
        std::vector<std::string> names;
        for (const auto& event : client_.analyticsEvents())
            names.push_back(event.name + "=" + std::to_string(event.value));
        return names;
    }

    // Declared first because the client and the service are built on it, and it must outlive them
    // both.
    eng::MainThreadQueue queue_;
    FakeBackendClient client_{"LUDO", queue_};
    BackendAnalytics service_{client_, queue_};
};

using Names = std::vector<std::string>;

TEST_F(AnalyticsTest, AWonMatchOfManyTurnsReportsTheWinAndTheTurns) {
    ready();
    auto& analytics = LDAnalytics::Instance();
    analytics.OnMatchStarted(4, false);
    for (int i = 0; i < 37; ++i) analytics.OnTurnStarted();
    // The first number is above the second, so this counts as a win; 50 against 100 in the next
    // test is a loss.
    analytics.OnResultSettled(300, 100);
    EXPECT_EQ(LDAnalytics::GetTurnPlayGame(), 0);
    EXPECT_EQ(sent(),
              (Names{"COUNT PLAYER=4", "COUNT PLAY GAME=1", "NUMBER WIN GAME=1", "COUNT TURN=37"}));
}

TEST_F(AnalyticsTest, OneTurnMatchesAndResumedStartsReportNoTurnsOrSeats) {
    ready();
    auto& analytics = LDAnalytics::Instance();
    analytics.OnTurnStarted();
    analytics.OnResultSettled(50, 100);
    // A resumed match is counted as played, but its seats are not reported again.
    analytics.OnMatchStarted(2, true);
    EXPECT_EQ(sent(), (Names{"NUMBER LOSS GAME=1", "COUNT PLAY GAME=1"}));
}

TEST_F(AnalyticsTest, TurnsOfAMatchCutShortAreReportedWhenTheNextMatchStarts) {
    LDAnalytics::SetTurnPlayGame(12);  // an earlier run ended in the middle of a match
    ready();
    LDAnalytics::Instance().OnMatchStarted(3, false);
    EXPECT_EQ(sent(), (Names{"COUNT TURN=12", "COUNT PLAYER=3", "COUNT PLAY GAME=1"}));
}

TEST_F(AnalyticsTest, NothingIsSentBeforeReadinessOrWithTheSettingOff) {
    auto& analytics = LDAnalytics::Instance();
    analytics.Init(&service_);
    // This event is dropped, not held back: the list is still empty after a full send interval.
    analytics.OnEventSpin(1);  // the readiness answer has not arrived
    queue_.drain();
    EXPECT_TRUE(analytics.IsReady());
    analytics.SetEnabledBySetting(false);
    analytics.OnEventSpin(1);
    EXPECT_FALSE(analytics.IsReady());
    EXPECT_TRUE(sent().empty());

    newRun();  // the setting is kept
    analytics.Init(&service_);
    queue_.drain();
    EXPECT_FALSE(analytics.IsReady());
    analytics.SetEnabledBySetting(true);
    // Switching the setting back on asks for readiness again, so its answer has to be drained
    // before the next event.
    queue_.drain();
    analytics.OnEventSpin(1);
    EXPECT_EQ(sent(), (Names{"COUNT SPIN AROUND=1"}));
}

TEST_F(AnalyticsTest, EventsLeaveInBoundedBatchesAtMostOneRequestAtATime) {
    ready();
    service_.setCollectionEnabled(true);
    for (int i = 0; i < 49; ++i) LDAnalytics::Instance().OnEventSpin(1);
    queue_.drain();
    EXPECT_EQ(client_.analyticsEvents().size(), 0u);  // not due yet
    LDAnalytics::Instance().OnEventSpin(1);           // a full batch is due
    // The queue is not drained in this loop, so the first request stays unanswered and no second
    // one may start. Of the 650 events raised in all, 100 find no room.
    for (int i = 0; i < 600; ++i) LDAnalytics::Instance().OnEventSpin(1);
    EXPECT_EQ(service_.queued(), BackendAnalytics::kMaxQueued);
    EXPECT_EQ(service_.dropped(), 100u);
    queue_.drain();
    EXPECT_EQ(client_.analyticsEvents().size(), BackendAnalytics::kBatchSize);
}

TEST_F(AnalyticsTest, ABatchThatReachedNoServerIsSentLater) {
    ready();
    LDAnalytics::Instance().OnEventWhenWin(1);
    client_.setReachable(false);
    // The interval passes and the send fails, after which the event must be back in the queue.
    sent();
    EXPECT_EQ(service_.queued(), 1u);
    client_.setReachable(true);
    EXPECT_EQ(sent(), (Names{"NUMBER WIN GAME=1"}));
}

}  // namespace
