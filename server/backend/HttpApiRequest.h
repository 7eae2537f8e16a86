#pragma once

#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>

#include <optional>
#include <string_view>

#include "server/backend/BackendApi.h"

namespace ludo::server {

// The operation one parsed HTTP request asks for: its path, its body and the ticket of
// its "Authorization: Bearer" header. Every operation is a POST; nothing else is one.
// The views point into the request.
inline std::optional<BackendApi::Request> apiRequestOf(
    const boost::beast::http::request<boost::beast::http::string_body>& request,
    std::string_view peer) {
    namespace http = boost::beast::http;
    if (request.method() != http::verb::post) return std::nullopt;
    std::string_view ticket;
    auto authorization = request[http::field::authorization];
    constexpr std::string_view bearer = "Bearer ";
    if (authorization.substr(0, bearer.size()) == bearer)
        ticket = authorization.substr(bearer.size());
    return BackendApi::Request{request.target(), request.body(), ticket, peer};
}

}  // namespace ludo::server
