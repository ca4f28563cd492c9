#include "LossyRelay.h"

#include <array>
#include <functional>

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/random/bernoulli_distribution.hpp>
#include <boost/random/uniform_int_distribution.hpp>

namespace session_processes
{

namespace udp = boost::asio::ip;

// One program's end: the port it sends to for the other program, and where
// that program listens.
class LossyRelay::Side
{
public:
    // Port 0 lets the system pick the relay's port, which portForFirst and portForSecond read back
    // through local_endpoint; program is only where this Side's sends go.
    Side(boost::asio::io_context& io, int programPort)
        : socket(io, udp::udp::endpoint(udp::make_address("127.0.0.1"), 0)),
          program(udp::make_address("127.0.0.1"), static_cast<unsigned short>(programPort))
    {
    }

    void receive(std::function<void(std::shared_ptr<std::string>)> onPacket)
    {
        // Re-arms itself after every completion except an abort, so one call keeps the socket
        // listening until io stops. A failed receive is skipped, not delivered. Each packet is
        // copied into a string of its own because buffer is reused by the next receive.
        socket.async_receive_from(boost::asio::buffer(buffer), sender,
                                  [this, onPacket](const boost::system::error_code& error, std::size_t size) {
                                      if (error == boost::asio::error::operation_aborted)
                                          return;
                                      if (!error)
                                          onPacket(std::make_shared<std::string>(buffer.data(), size));
                                      receive(onPacket);
                                  });
    }

    udp::udp::socket socket;
    udp::udp::endpoint program;

private:
    // 65536 bytes hold any UDP datagram, so none is cut short.
    std::array<char, 65536> buffer;
    udp::udp::endpoint sender;
};

LossyRelay::LossyRelay(int firstPort, int secondPort, const Faults& faults, unsigned seed)
    : random(seed), faults(faults), first(new Side(io, firstPort)), second(new Side(io, secondPort))
{
    first->receive([this](std::shared_ptr<std::string> bytes) { pass(*second, bytes); });
    second->receive([this](std::shared_ptr<std::string> bytes) { pass(*first, bytes); });
    // Started only after both receives are queued, so io.run has work and does not return at once.
    thread = std::thread([this] { io.run(); });
}

LossyRelay::~LossyRelay()
{
    // Stopping abandons pending receives and timers, so copies still waiting out a delay are never
    // sent.
    io.stop();
    thread.join();
}

int LossyRelay::portForFirst() const
{
    return first->socket.local_endpoint().port();
}

int LossyRelay::portForSecond() const
{
    return second->socket.local_endpoint().port();
}

void LossyRelay::hold()
{
    boost::asio::post(io, [this] { holding = true; });
}

void LossyRelay::release()
{
    boost::asio::post(io, [this] {
        holding = false;
        // Held packets go through pass again, so each still faces the loss, duplication and delay
        // draws.
        for (const auto& packet : held)
            pass(*packet.first, packet.second);
        held.clear();
    });
}

// On the relay's thread: the draws come in the packets' order.
void LossyRelay::pass(Side& to, const std::shared_ptr<std::string>& bytes)
{
    if (holding)
    {
        held.emplace_back(&to, bytes);
        return;
    }
    // Per packet the draws come in a fixed order: loss, then duplication, then one delay per copy.
    // With the same seed and the same arrival order, the faults repeat. A lost packet draws
    // nothing more.
    if (boost::random::bernoulli_distribution<>(faults.loss)(random))
    {
        ++lostCount;
        return;
    }
    const int copies = boost::random::bernoulli_distribution<>(faults.duplication)(random) ? 2 : 1;
    repeatedCount += copies - 1;
    for (int copy = 0; copy < copies; ++copy)
    {
        // Both bounds are inclusive; with both at 0, each copy still goes through a timer that
        // expires at once.
        const int delay = boost::random::uniform_int_distribution<>(faults.minDelayMs, faults.maxDelayMs)(random);
        auto timer = std::make_shared<boost::asio::steady_timer>(io, std::chrono::milliseconds(delay));
        // The lambda holds the timer's shared pointer, which keeps the timer alive until it fires.
        // An error, such as the abort when io stops, drops the copy, and send failures are
        // ignored.
        timer->async_wait([timer, bytes, &to](const boost::system::error_code& error) {
            if (error)
                return;
            boost::system::error_code ignored;
            to.socket.send_to(boost::asio::buffer(*bytes), to.program, 0, ignored);
        });
    }
}

} // namespace session_processes
