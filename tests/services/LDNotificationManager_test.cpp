#include "services/LDNotificationManager.h"

#include <gtest/gtest.h>

#include "services/DesktopNotifications.h"
#include "tests/data/ProfileFixture.h"

namespace {

using namespace TARN::LUDO;
using namespace std::chrono_literals;

class NotificationTest : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        makeService();
    }
    void TearDown() override {
        LDNotificationManager::Service = nullptr;
        service_.reset();
        ProfileFixture::TearDown();
    }
    // A new run of the game: the service reads its schedule back from the store.
    void makeService() {
        service_ = std::make_unique<DesktopNotifications>(
            *store_, [this](const std::string& title, const std::string& message) {
                shown_.push_back(title + ": " + message);
                return true;
            });
        LDNotificationManager::Service = service_.get();
    }
    void hours(int count) {
        for (int i = 0; i < count; ++i) {
            clock_.advance(3600);
            service_->tick();
        }
    }

    std::unique_ptr<DesktopNotifications> service_;
    std::vector<std::string> shown_;
};

TEST_F(NotificationTest, EachClaimReplacesTheReminderWhichShowsADayAfterTheLastClaim) {
    LDNotify::ConfirmNotification();
    const auto firstId = LDDataManager::getIdentifierDaily();
    hours(20);
    LDNotify::ConfirmNotification();  // the next day's claim, before the reminder showed
    EXPECT_EQ(LDDataManager::getIdentifierDaily(), firstId);
    hours(23);
    EXPECT_TRUE(shown_.empty());
    hours(1);
    EXPECT_EQ(shown_, (std::vector<std::string>{"Dicevale: Did you receive today's gift?"}));
    hours(24);
    EXPECT_EQ(shown_.size(), 2u);  // and then daily
}

TEST_F(NotificationTest, TheScheduleSurvivesARestartAndNeverShowsTwiceADay) {
    LDNotify::ConfirmNotification();
    hours(24);
    ASSERT_EQ(shown_.size(), 1u);
    newRun();
    makeService();
    service_->tick();
    EXPECT_EQ(shown_.size(), 1u);
    // A claim the same day schedules for tomorrow; the game closed for three days shows
    // it once at the next start, not three times.
    LDNotify::ConfirmNotification();
    clock_.advance(3 * 24 * 3600);
    newRun();
    makeService();
    service_->tick();
    service_->tick();
    EXPECT_EQ(shown_.size(), 2u);
    ASSERT_TRUE(service_->nextShowing());
    EXPECT_GT(*service_->nextShowing(), clock_.now());
}

TEST_F(NotificationTest, AChannelTurnedOffIsRegisteredAgainWithANewReminder) {
    LDNotify::ConfirmNotification();
    const auto firstId = LDDataManager::getIdentifierDaily();
    service_->setChannelEnabled(LDNotificationManager::kChannelId, false);
    LDNotify::ConfirmNotification();
    EXPECT_NE(LDDataManager::getIdentifierDaily(), firstId);
    const auto channel = service_->channel(LDNotificationManager::kChannelId);
    ASSERT_TRUE(channel);
    EXPECT_TRUE(channel->enabled);
    EXPECT_EQ(channel->name, "Daily Channel");
    hours(24);
    EXPECT_EQ(shown_.size(), 1u);  // the replaced reminder does not show beside the new one
}

}  // namespace
