#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace TARN::LUDO {

// The advertising manager's delegate type: no arguments, no result.
using ShowAdsComplete = std::function<void()>;

// An event any number of handlers attach to; raising runs them in attachment order.
// Attaching returns the ticket that detaches the handler again.
class LDAdsEvent {
public:
    using Ticket = std::uint64_t;

    Ticket Attach(ShowAdsComplete handler) {
        handlers_.emplace_back(++lastTicket_, std::move(handler));
        return lastTicket_;
    }
    void Detach(Ticket ticket) {
        std::erase_if(handlers_, [ticket](const auto& h) { return h.first == ticket; });
    }
    // A handler attached or detached while raising takes effect from the next raise.
    void Raise() const {
        const auto handlers = handlers_;
        for (const auto& [ticket, handler] : handlers) handler();
    }
    std::size_t HandlerCount() const { return handlers_.size(); }
    void Clear() { handlers_.clear(); }

private:
    std::vector<std::pair<Ticket, ShowAdsComplete>> handlers_;
    Ticket lastTicket_ = 0;
};

}  // namespace TARN::LUDO
