#pragma once

// Records that exercise every shape the archive carries: nested records by
// value and by shared pointer, lists, vectors (also of bools), pointer lists,
// enums, 64-bit ints and both address kinds.

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include <boost/serialization/library_version_type.hpp> // list.hpp needs it first
#include <boost/serialization/list.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/shared_ptr.hpp>

#include "engine/core/utils/PointerList.h"
#include "engine/network/network/AsioUdpAddress.h"
#include "engine/network/network/Sendable.h"
#include "engine/network/network/SteamUdpAddress.h"

namespace wire_test
{

enum Colour
{
    RED,
    GREEN,
    BLUE
};

struct Point
{
    virtual ~Point() = default;
    float x = 0, y = 0, z = 0;

    template <class Archive>
    void serialize(Archive& archive, const unsigned int)
    {
        archive& x& y& z;
    }
    bool operator==(const Point& o) const { return x == o.x && y == o.y && z == o.z; }
};

// Sent whole and also held through shared pointers, so it is tracked.
struct Tracked : public network::Sendable
{
    static const int LABEL = 98;
    int label() const override { return LABEL; }
    std::int32_t value = 0;

    template <class Archive>
    void serialize(Archive& archive, const unsigned int)
    {
        archive& value;
    }
};

struct Composite : public network::Sendable
{
    static const int LABEL = 99;
    int label() const override { return LABEL; }

    std::string name;
    std::int32_t number = 0;
    std::int64_t big = 0;
    float ratio = 0;
    bool flag = false;
    Colour colour = RED;
    Point point;
    boost::shared_ptr<Point> first;
    boost::shared_ptr<Point> second;
    std::list<std::int32_t> ids;
    std::vector<std::int32_t> scores;
    std::vector<bool> allowed;
    utils::PointerList<Point> points;
    std::vector<boost::shared_ptr<Tracked>> tracked;
    boost::shared_ptr<network::AsioUdpAddress> asio;
    boost::shared_ptr<network::SteamUdpAddress> steam;

    template <class Archive>
    void serialize(Archive& archive, const unsigned int)
    {
        archive& name& number& big& ratio& flag& colour& point& first& second& ids& scores& allowed& points& tracked&
            asio& steam;
    }
};

} // namespace wire_test
