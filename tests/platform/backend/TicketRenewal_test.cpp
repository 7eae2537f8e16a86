// A session ticket that runs out is renewed by a new login, against the backend's own
// operations in this process with their clock in the test's hands.
#include <gtest/gtest.h>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/backend/HttpBackendClient.h"
#include "server/backend/BackendApi.h"
#include "server/backend/BackendHttpServer.h"
#include "server/backend/SqliteStorage.h"
#include "tests/support/ServerProcess.h"

namespace {

using namespace ludo::backend;

// Runs the backend's operations over a temporary SQLite file behind a local HTTP server on its own
// thread, and drives them from the test thread through a real client. Client callbacks are
// delivered when wait drains queue_, so every step that needs a result goes through it. The server
// reads its time from now_, which lets the tests expire a ticket by moving a number instead of
// sleeping.
class TicketRenewal : public ::testing::Test {
protected:
    TicketRenewal() {
        ludo::server::BackendSettings settings;
        settings.ticketLifetimeSeconds = 60;
        settings.receiptKey = "test key";
        api_ = std::make_unique<ludo::server::BackendApi>(storage_, settings,
                                                          [this] { return now_.load(); });
        http_ = std::make_unique<ludo::server::BackendHttpServer>(io_, *api_);
        // Port 0 lets the system pick a free port, and start returns the one chosen for the
        // client's configuration.
        port_ = http_->start("127.0.0.1", 0);
        thread_ = std::thread([this] { io_.run(); });
        BackendConfig config;
        config.port = port_;
        config.requestTimeoutSeconds = 5;
        client_ = std::make_unique<HttpBackendClient>(config, queue_);
    }
    // The order matters: the client goes first, while its server and queue still exist. The stop
    // is posted so that it runs on the server's thread, and only then is the work guard released,
    // because without it run could return before that handler is queued. The join keeps the thread
    // from outliving the members it uses.
    ~TicketRenewal() override {
        client_.reset();
        boost::asio::post(io_, [this] { http_->stop(); });
        work_.reset();
        thread_.join();
    }

    template <typename T>
    BackendResult<T> wait(std::optional<BackendResult<T>>& outcome) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!outcome && std::chrono::steady_clock::now() < deadline)
            if (!queue_.drain()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(outcome.has_value());
        // After a timeout the caller still gets a failed result, code -1, rather than reading an
        // empty optional.
        return outcome.value_or(BackendResult<T>(BackendError{-1, "Missing", ""}));
    }

    BackendResult<DataWriteResult> write(const std::string& value) {
        std::optional<BackendResult<DataWriteResult>> outcome;
        client_->updateUserData("KEY", value, [&](const auto& r) { outcome = r; });
        return wait(outcome);
    }

    std::string stored() {
        std::optional<BackendResult<DataMap>> outcome;
        client_->getUserData([&](const auto& r) { outcome = r; });
        auto result = wait(outcome);
        // A failed read and an absent key both give an empty string, so neither can match an
        // expected value such as "2".
        return result.ok() && result.value().count("KEY") ? result.value().at("KEY") : "";
    }

    ludo::testing::TempDir dir_;
    ludo::server::SqliteStorage storage_{dir_.path() + "/backend.sqlite3"};
    // Atomic because the test thread moves it while the server's thread reads it.
    std::atomic<double> now_{1'000'000};
    boost::asio::io_context io_;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work_ =
        boost::asio::make_work_guard(io_);
    std::unique_ptr<ludo::server::BackendApi> api_;
    std::unique_ptr<ludo::server::BackendHttpServer> http_;
    std::uint16_t port_ = 0;
    std::thread thread_;
    eng::MainThreadQueue queue_;
    std::unique_ptr<HttpBackendClient> client_;
};

TEST_F(TicketRenewal, ARequestAfterTheTicketRanOutLogsInAgainAndGoesThrough) {
    std::optional<BackendResult<LoginResult>> login;
    client_->login("device-1", true, [&](const auto& r) { login = r; });
    ASSERT_TRUE(wait(login).ok());
    const std::string player = client_->playerId();
    ASSERT_TRUE(write("1").ok());

    // A ticket issued at 1,000,000 with a lifetime of 60 has run out at 1,000,061.
    now_ = now_ + 61;
    auto renewed = write("2");
    ASSERT_TRUE(renewed.ok()) << renewed.error().code;
    EXPECT_TRUE(renewed.value().applied);
    EXPECT_EQ(stored(), "2");
    EXPECT_EQ(client_->playerId(), player) << "the same account, not a new one";

    // Several requests refused together all go through after one renewal.
    now_ = now_ + 61;
    // All three requests are started before the first wait, so none has delivered its outcome when
    // the next is sent.
    std::optional<BackendResult<DataWriteResult>> a, b;
    std::optional<BackendResult<DataMap>> c;
    client_->updateUserData("KEY", "3", [&](const auto& r) { a = r; });
    client_->updateUserData("OTHER", "4", [&](const auto& r) { b = r; });
    client_->getUserData([&](const auto& r) { c = r; });
    EXPECT_TRUE(wait(a).ok());
    EXPECT_TRUE(wait(b).ok());
    EXPECT_TRUE(wait(c).ok());
    EXPECT_EQ(stored(), "3");
}

}  // namespace
