/*
 * Registers the backend's options and two subcommands with a CLI11 parser, then runs whichever
 * subcommand was chosen. add() binds each option to a member by reference, so parsing writes
 * straight into this object, which must stay alive and at the same address until the parse is
 * over. The order is add(), then the parse by the caller, then reporting() or granting() to see
 * what was asked for, and only then report(), grant() or a read of the settings.
 */
#pragma once

#include <CLI/CLI.hpp>

#include <string>

#include "server/SettingRange.h"
#include "server/backend/BackendService.h"
#include "server/backend/BackendSettings.h"

namespace ludo::server {

// The backend's part of ludo-server's command line: its settings and the operator's
// grant-item subcommand (items are never created by a client).
class BackendCommandLine {
public:
    void add(CLI::App& app) {
        app.add_option("--storage", settings.storage,
                       "backend storage: empty for SQLite in --data-dir, or a postgres:// address");
        app.add_option("--title-id", settings.titleId, "title identifier a login must name")
            ->capture_default_str();
        // The upper bound works out at 31,536,000 seconds, which is 365 days.
        app.add_option("--ticket-lifetime", settings.ticketLifetimeSeconds,
                       "seconds a session ticket stays valid")
            ->capture_default_str()
            ->check(settingRange(1, 365 * 86400));
        // A fractional rate is accepted: 0.01 is one request per 100 seconds.
        app.add_option("--backend-rate-limit", settings.requestsPerSecond,
                       "backend requests per second allowed per player")
            ->capture_default_str()
            ->check(settingRange(0.01, 1e9));
        app.add_option("--backend-rate-burst", settings.requestBurst,
                       "backend requests a player may send at once above the rate")
            ->capture_default_str()
            ->check(settingRange(1, 1e9));

        app.add_option("--backend-new-accounts-per-minute", settings.newAccountsPerAddressPerMinute,
                       "backend accounts one peer address may create a minute")
            ->capture_default_str()
            ->check(settingRange(1, 1e9));

        app.add_option("--ads-fill-rate", settings.adsFillRate,
                       "share of advertising requests answered with a house creative")
            ->capture_default_str()
            ->check(CLI::Range(0.0, 1.0));

        // The existence check runs during the parse and only on a path that was given, so leaving
        // the option out passes.
        app.add_option("--promo-file", settings.promoFile,
                       "settings file of the cross-promotion service (none: no such service)")
            ->check(CLI::ExistingFile);
        app.add_option("--promo-public-url", settings.promoPublicUrl,
                       "http(s)://host:port/ the promoted pictures' links start with");

        grant_ = app.add_subcommand("grant-item",
                                    "grant item instances to a player in --data-dir and exit");
        // Required applies only once grant-item itself is on the command line; a normal start
        // needs neither option.
        grant_->add_option("--player", player_, "player identifier")->required();
        grant_->add_option("--item", item_, "item identifier")->required();
        grant_->add_option("--count", count_, "number of instances")
            ->capture_default_str()
            ->check(CLI::Range(1, 1000));

        report_ = app.add_subcommand(
            "report", "print the analytics tallies of --data-dir per day and event, and exit");
    }

    // The null test makes this false, rather than a crash, when add() has not run.
    bool reporting() const { return report_ && report_->parsed(); }
    int report(const std::string& dataDir) const {
        return BackendService::printReport(dataDir, settings.storage);
    }

    bool granting() const { return grant_ && grant_->parsed(); }
    // Uses the same storage setting as the server, so --storage decides which database receives
    // the items.
    int grant(const std::string& dataDir) const {
        return BackendService::grantItems(dataDir, settings.storage, player_, item_, count_);
    }

    BackendSettings settings;

private:
    // Owned by the CLI::App given to add(), so these pointers are valid only while it lives.
    CLI::App* grant_ = nullptr;
    CLI::App* report_ = nullptr;
    std::string player_;
    std::string item_;
    // Stays 1 when --count is omitted.
    int count_ = 1;
};

}  // namespace ludo::server
