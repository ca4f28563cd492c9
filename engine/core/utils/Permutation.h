#pragma once

namespace utils
{

// A set of feature flags in one int; its value keys generated shaders and materials.
class Permutation
{
public:
    Permutation() = default;
    Permutation(int flags) : flags(flags) {}
    Permutation(const Permutation&) = default;
    Permutation& operator=(const Permutation&) = default;
    virtual ~Permutation() = default;

    void add(Permutation other) { flags |= other.flags; }
    void remove(Permutation other) { flags &= ~other.flags; }
    // True when any of the other's flags is set, not all of them.
    bool has(Permutation other) const { return (flags & other.flags) != 0; }

    int getValue() const { return flags; }
    bool operator==(const Permutation& other) const { return flags == other.flags; }
    bool operator!=(const Permutation& other) const { return flags != other.flags; }

private:
    int flags = 0;
};

} // namespace utils
