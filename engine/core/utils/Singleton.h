#pragma once

#include <boost/shared_ptr.hpp>

namespace utils
{

// Process-wide object reached through getInstance. The engine's singletons make
// their first call during static initialisation, so they exist before main runs
// and later calls from other threads only copy the pointer.
template <class T>
class Singleton
{
public:
    static boost::shared_ptr<T> getInstance()
    {
        if (!instance)
            instance.reset(new T());
        return instance;
    }

private:
    static boost::shared_ptr<T> instance;
};

template <class T>
boost::shared_ptr<T> Singleton<T>::instance;

} // namespace utils
