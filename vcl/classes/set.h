#pragma once
// TSet<E, Count>: a set of the ordinals 0..Count-1 of the enumeration E, bit
// n for ordinal n, as the toolkit's set properties are stored and streamed (a
// form file writes one as [fsBold, fsItalic]). The storage is the smallest
// unsigned integer that holds Count bits: one byte up to 8 ordinals (the
// size a form file and the package's one-byte sets rely on), then 16, 32 or
// 64 bits.
#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace vcl {

namespace set_detail {
template <unsigned Count>
using TSetBits = std::conditional_t<
    (Count <= 8), uint8_t,
    std::conditional_t<(Count <= 16), uint16_t, std::conditional_t<(Count <= 32), uint32_t, uint64_t>>>;
}   // namespace set_detail

template <class E, unsigned Count>
class TSet {
    static_assert(Count >= 1 && Count <= 64, "a TSet holds up to 64 ordinals");

public:
    using TBits = set_detail::TSetBits<Count>;

    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> Items)
    {
        for (E item : Items)
            Include(item);
    }

    constexpr bool Contains(E Item) const { return (FBits & Bit(Item)) != 0; }
    constexpr void Include(E Item) { FBits = static_cast<TBits>(FBits | Bit(Item)); }
    constexpr void Exclude(E Item) { FBits = static_cast<TBits>(FBits & ~Bit(Item)); }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr TBits Bits() const { return FBits; }
    // Bits above Count name no ordinal and are dropped.
    static constexpr TSet FromBits(TBits Bits)
    {
        TSet set;
        set.FBits = static_cast<TBits>(Bits & Mask);
        return set;
    }
    // The union, the difference and the intersection.
    friend constexpr TSet operator+(TSet A, TSet B) { return FromBits(static_cast<TBits>(A.FBits | B.FBits)); }
    friend constexpr TSet operator-(TSet A, TSet B) { return FromBits(static_cast<TBits>(A.FBits & ~B.FBits)); }
    friend constexpr TSet operator*(TSet A, TSet B) { return FromBits(static_cast<TBits>(A.FBits & B.FBits)); }
    friend constexpr bool operator==(TSet, TSet) = default;

private:
    static constexpr TBits Mask = Count == 64 ? static_cast<TBits>(~uint64_t{0})
                                              : static_cast<TBits>((uint64_t{1} << Count) - 1);
    static constexpr TBits Bit(E Item)
    {
        const auto ordinal = static_cast<unsigned>(Item);
        return ordinal < Count ? static_cast<TBits>(uint64_t{1} << ordinal) : TBits{0};
    }
    TBits FBits = 0;
};

}   // namespace vcl
