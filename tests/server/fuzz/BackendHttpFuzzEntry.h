#pragma once

#include <stdlib.h>
#include <boost/asio/buffer.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "server/backend/BackendApi.h"
#include "server/backend/HttpApiRequest.h"
#include "server/backend/SqliteStorage.h"

namespace ludo::test {

// One fuzz input: raw bytes read as pipelined HTTP requests, as the backend's connections
// read them, and the requests answered as one batch by the operations on a real SQLite
// database. A ticket of "@" stands for a valid session, so the fuzzer reaches past the
// login. The answers are returned. Shared by the libFuzzer target and the seed-corpus replay of the
// test suite.
inline std::vector<server::ApiResponse> fuzzBackendHttp(const std::uint8_t* data,
                                                        std::size_t size) {
    namespace http = boost::beast::http;
    using Parser = http::request_parser<http::string_body>;
    struct Backend {
        Backend() {
            char folder[] = "/tmp/backend-fuzz-XXXXXX";
            dir = ::mkdtemp(folder);
            storage = std::make_unique<server::SqliteStorage>(dir + "/backend.sqlite3");
            api = std::make_unique<server::BackendApi>(*storage, settings, [this] { return now; });
            auto login = api->handle("/v1/login",
                                     R"({"titleId":"LUDO","deviceId":"fuzz","createAccount":true})",
                                     {}, "fuzz");
            ticket = nlohmann::json::parse(login.body).value("sessionTicket", "");
        }
        ~Backend() {
            api.reset();
            storage.reset();
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
        server::BackendSettings settings;
        std::string dir;
        double now = 1'000'000;
        std::unique_ptr<server::SqliteStorage> storage;
        std::unique_ptr<server::BackendApi> api;
        std::string ticket;
    };
    static Backend backend;
    backend.now += 1;

    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::unique_ptr<Parser>> parsed;
    std::vector<server::BackendApi::Request> requests;
    constexpr std::size_t kMaxPipelined = 64;
    while (!input.empty() && requests.size() < kMaxPipelined) {
        auto parser = std::make_unique<Parser>();
        parser->body_limit(backend.settings.maxBodyBytes);
        parser->header_limit(16 * 1024);
        parser->eager(true);
        boost::beast::error_code error;
        while (!parser->is_done() && !input.empty()) {
            std::size_t used = parser->put(boost::asio::buffer(input.data(), input.size()), error);
            input.remove_prefix(used);
            if (error == http::error::need_more && used > 0) error = {};
            if (error || used == 0) break;
        }
        if (!parser->is_done()) break;
        auto request = server::apiRequestOf(parser->get(), "fuzz");
        if (request && request->ticket == "@") request->ticket = backend.ticket;
        if (request) requests.push_back(*request);
        parsed.push_back(std::move(parser));
    }
    if (requests.empty()) return {};
    return backend.api->handleBatch(requests);
}

}  // namespace ludo::test
