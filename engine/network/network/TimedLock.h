#pragma once

#include <boost/chrono.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/mutex.hpp>

namespace network
{

// Holds a transport mutex for one scope. A lock that is not had within a
// minute means a thread is stuck: the caller then skips its work rather than
// touch what the mutex guards.
class TimedLock
{
public:
    static constexpr int DEADLINE_SECONDS = 60;

    explicit TimedLock(const boost::shared_ptr<boost::timed_mutex>& mutex)
        : mutex(mutex),
          locked(mutex->try_lock_until(boost::chrono::steady_clock::now() +
                                       boost::chrono::seconds(DEADLINE_SECONDS)))
    {
    }
    ~TimedLock()
    {
        if (locked)
            mutex->unlock();
    }
    TimedLock(const TimedLock&) = delete;
    TimedLock& operator=(const TimedLock&) = delete;

    bool ownsLock() const { return locked; }

private:
    boost::shared_ptr<boost::timed_mutex> mutex;
    bool locked;
};

} // namespace network
