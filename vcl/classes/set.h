#pragma once
// TSet<E, Count>: a set of the ordinals 0..Count-1 of the enumeration E in
// one byte, bit n for ordinal n, as the toolkit's set properties are stored
// and streamed (a form file writes one as [fsBold, fsItalic]).
#include <cstdint>
#include <initializer_list>

namespace vcl {

template <class E, unsigned Count>
class TSet {
    static_assert(Count >= 1 && Count <= 8, "a TSet holds up to 8 ordinals");

public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> Items)
    {
        for (E item : Items)
            Include(item);
    }

    constexpr bool Contains(E Item) const { return (FBits & Bit(Item)) != 0; }
    constexpr void Include(E Item) { FBits = static_cast<uint8_t>(FBits | Bit(Item)); }
    constexpr void Exclude(E Item) { FBits = static_cast<uint8_t>(FBits & ~Bit(Item)); }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr uint8_t Bits() const { return FBits; }
    // Bits above Count name no ordinal and are dropped.
    static constexpr TSet FromBits(uint8_t Bits)
    {
        TSet set;
        set.FBits = static_cast<uint8_t>(Bits & Mask);
        return set;
    }
    // The union.
    friend constexpr TSet operator+(TSet A, TSet B) { return FromBits(static_cast<uint8_t>(A.FBits | B.FBits)); }
    friend constexpr bool operator==(TSet, TSet) = default;

private:
    static constexpr uint8_t Mask = static_cast<uint8_t>((1u << Count) - 1);
    static constexpr uint8_t Bit(E Item) { return static_cast<uint8_t>((1u << static_cast<unsigned>(Item)) & Mask); }
    uint8_t FBits = 0;
};

} // namespace vcl
