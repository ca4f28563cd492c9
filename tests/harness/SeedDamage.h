#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace harness
{

// A fuzzer's saved seeds replayed with their damage: every prefix of each
// seed, then each seed with one bit flipped, from byte firstFlipped on (the
// bytes before it choose the input's kind, which the fuzzer covers anyway).
// The description names the damage for a failure message.
inline void forEachSeedAndDamage(
    const std::vector<std::string>& seeds, std::size_t firstFlipped,
    const std::function<void(const std::string& input, const std::string& description)>& use)
{
    for (const std::string& seed : seeds)
    {
        for (std::size_t size = 0; size <= seed.size(); ++size)
            use(seed.substr(0, size), "cut to " + std::to_string(size));
        for (std::size_t i = firstFlipped; i < seed.size(); ++i)
            for (int bit = 0; bit < 8; ++bit)
            {
                std::string damaged = seed;
                damaged[i] = static_cast<char>(damaged[i] ^ (1 << bit));
                use(damaged, "bit " + std::to_string(bit) + " of byte " + std::to_string(i) + " flipped");
            }
    }
}

} // namespace harness
