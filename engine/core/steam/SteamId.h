#pragma once

#include <cstdint>

namespace steam
{

// A Steam user id: 64 bits holding the account id (low 32 bits), the account
// instance (20 bits), the account type (4 bits) and the universe (top 8 bits).
class SteamId
{
public:
    // The account types and universes Steam knows; 0 is invalid in both.
    static const unsigned ACCOUNT_TYPE_COUNT = 11;
    static const unsigned UNIVERSE_COUNT = 5;
    static const unsigned ACCOUNT_TYPE_INDIVIDUAL = 1;
    static const unsigned UNIVERSE_PUBLIC = 1;

    SteamId() = default;
    explicit SteamId(std::uint64_t value) : value(value) {}
    SteamId(std::uint32_t accountId, std::uint32_t instance, unsigned accountType, unsigned universe);

    std::uint64_t toUint64() const { return value; }
    std::uint32_t getAccountId() const { return static_cast<std::uint32_t>(value); }
    std::uint32_t getAccountInstance() const { return (value >> 32) & 0xFFFFF; }
    unsigned getAccountType() const { return (value >> 52) & 0xF; }
    unsigned getUniverse() const { return static_cast<unsigned>(value >> 56); }

    // Non-zero, with an account type and a universe that Steam knows.
    bool isValid() const;

    bool operator==(const SteamId& other) const { return value == other.value; }
    bool operator!=(const SteamId& other) const { return value != other.value; }

private:
    std::uint64_t value = 0;
};

} // namespace steam
