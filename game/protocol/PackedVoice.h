#pragma once

#include <list>
#include <string>

// Boost 1.74's list support forgets to include this itself.
#include <boost/serialization/library_version_type.hpp>
#include <boost/serialization/list.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/tracking.hpp>

namespace tolvek
{

// Encoded voice as it travels: the codec's frames back to back, and the byte
// length of each. The voice chat turns it into the sound layer's packed chunk
// and back; the bytes are the same either way.
class PackedVoice
{
public:
    std::string data;
    std::list<int> frameSizes;

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& data& frameSizes;
    }
};

} // namespace tolvek

// Fixed, so the bytes never depend on what else the program writes through pointers.
BOOST_CLASS_TRACKING(tolvek::PackedVoice, boost::serialization::track_always)
