#pragma once

// A UDP relay between two programs on 127.0.0.1 that loses, repeats, delays
// and so reorders what it passes on, drawn from a seeded generator. Each side
// is told the relay's port for the other: what one side sends to its port
// reaches the other side from the other port.

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/random/mersenne_twister.hpp>

namespace session_processes
{

class LossyRelay
{
public:
    struct Faults
    {
        double loss = 0;
        double duplication = 0;
        // Each packet waits a delay drawn between these; unequal delays reorder.
        int minDelayMs = 0;
        int maxDelayMs = 0;
    };

    // Between the programs listening at these ports.
    LossyRelay(int firstPort, int secondPort, const Faults& faults, unsigned seed);
    ~LossyRelay();
    LossyRelay(const LossyRelay&) = delete;
    LossyRelay& operator=(const LossyRelay&) = delete;

    // Where the first program sends for the second, and the other way round.
    int portForFirst() const;
    int portForSecond() const;
    // From hold to release, what either side sends waits at the relay; the
    // release passes it all on, in the order it came.
    void hold();
    void release();
    // Packets lost and repeated so far.
    int lost() const { return lostCount; }
    int repeated() const { return repeatedCount; }

private:
    class Side;
    void pass(Side& to, const std::shared_ptr<std::string>& bytes);

    boost::asio::io_context io;
    boost::random::mt19937 random;
    Faults faults;
    std::unique_ptr<Side> first;
    std::unique_ptr<Side> second;
    // The relay thread's alone.
    bool holding = false;
    std::vector<std::pair<Side*, std::shared_ptr<std::string>>> held;
    std::atomic<int> lostCount{0};
    std::atomic<int> repeatedCount{0};
    std::thread thread;
};

} // namespace session_processes
