/*
 * Sends blocking HTTP requests over a TCP connection that is kept between calls. An engaged socket
 * means a connection believed usable: failures and answers that end keep-alive empty it, and the
 * next request then connects anew. Network failures are not thrown but come back as a response
 * with status 0, which request also uses to decide on its single retry.
 */
#include "tests/support/TestHttpClient.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <optional>

namespace ludo::testing {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

struct TestHttpClient::Impl {
    explicit Impl(std::uint16_t port) : port(port) {}

    bool connect() {
        // emplace destroys any earlier socket, closing it, before making the new one.
        socket.emplace(io);
        beast::error_code error;
        socket->connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port), error);
        if (error) socket.reset();
        return socket.has_value();
    }

    TestResponse read() {
        beast::error_code error;
        http::response<http::string_body> response;
        http::read(*socket, buffer, response, error);
        if (error) {
            socket.reset();
            // Bytes left from a broken connection must not be read as the start of the next
            // answer.
            buffer.clear();
            return {};
        }
        TestResponse result{static_cast<int>(response.result_int()), response.body(),
                            std::string(response[http::field::retry_after])};
        if (!response.keep_alive()) socket.reset();
        return result;
    }

    // Declared before the socket, which refers to it and so must be destroyed first.
    asio::io_context io;
    std::uint16_t port;
    std::optional<tcp::socket> socket;
    // Kept across reads because a read may take in more bytes than one response needs.
    beast::flat_buffer buffer;
};

TestHttpClient::TestHttpClient(std::uint16_t port) : impl_(std::make_unique<Impl>(port)) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
TestHttpClient::~TestHttpClient() = default;

TestResponse TestHttpClient::post(const std::string& path, const std::string& body,
                                  const std::string& ticket) {
    return request("POST", path, body, ticket);
}

TestResponse TestHttpClient::request(const std::string& method, const std::string& path,
                                     const std::string& body, const std::string& ticket) {
    http::request<http::string_body> request{http::string_to_verb(method), path, 11};
    request.set(http::field::host, "127.0.0.1");
    request.set(http::field::content_type, "application/json");
    if (!ticket.empty()) request.set(http::field::authorization, "Bearer " + ticket);
    request.body() = body;
    // Derives Content-Length from the body, so it has to follow the assignment above.
    request.prepare_payload();
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Only a reused connection earns a second attempt, since the server may have closed it
        // while idle. Its failure empties the socket, so the second pass is always fresh and its
        // result final. With no socket at the start, the first pass already decides.
        bool fresh = !impl_->socket;
        if (fresh && !impl_->connect()) return {};
        beast::error_code error;
        http::write(*impl_->socket, request, error);
        if (!error) {
            auto response = impl_->read();
            if (response.status || fresh) return response;
        } else {
            impl_->socket.reset();
            if (fresh) return {};
        }
        // A kept-alive connection the server closed: try once on a new one.
    }
    return {};
}

TestResponse TestHttpClient::raw(const std::string& bytes) {
    // Starts on a new connection so that earlier requests cannot affect how the bytes are
    // received. There is no retry: a failed connect or write gives status 0.
    impl_->socket.reset();
    if (!impl_->connect()) return {};
    beast::error_code error;
    asio::write(*impl_->socket, asio::buffer(bytes), error);
    if (error) return {};
    return impl_->read();
}

}  // namespace ludo::testing
