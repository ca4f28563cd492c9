#pragma once

#include <cstdint>

namespace steam
{

// A Steam user's 64-bit id: account id in the low 32 bits, then the account
// instance (20 bits), the account type (4 bits) and the universe (8 bits).
class CSteamID
{
public:
    CSteamID() = default;
    explicit CSteamID(std::uint64_t bits) : bits(bits) {}
    CSteamID(std::uint32_t accountId, std::uint32_t instance, std::uint32_t accountType,
             std::uint32_t universe);

    std::uint64_t ConvertToUint64() const { return bits; }
    std::uint32_t GetAccountID() const { return static_cast<std::uint32_t>(bits); }
    std::uint32_t GetUnAccountInstance() const { return (bits >> 32) & 0xFFFFF; }
    std::uint32_t GetEAccountType() const { return (bits >> 52) & 0xF; }
    std::uint32_t GetEUniverse() const { return static_cast<std::uint32_t>(bits >> 56); }

    // Non-zero, with a known account type and universe.
    bool IsValid() const;

    bool operator==(const CSteamID& other) const { return bits == other.bits; }
    bool operator!=(const CSteamID& other) const { return bits != other.bits; }
    bool operator<(const CSteamID& other) const { return bits < other.bits; }

private:
    std::uint64_t bits = 0;
};

// An ordinary player's id in the public universe.
CSteamID individualSteamId(std::uint32_t accountId);

} // namespace steam
