#pragma once

#include <cstdint>

namespace steam
{

// One registered statistic and its local value.
class SteamStat
{
public:
    static const int INT = 0;
    static const int FLOAT = 1;
    static const int AVERAGE_RATE = 2;

    explicit SteamStat(int type) : type(type) {}

    int type;
    std::int32_t intValue = 0;
    float floatValue = 0;
    float rateCount = 0;
    float rateLength = 1.0f;
};

} // namespace steam
