// Sets wider than a byte keep every ordinal; narrow ones stay one byte.
#include <gtest/gtest.h>

#include "vcl/classes/set.h"
#include "vcl/designer/prop_editor.h"

using namespace vcl;

namespace {

enum TWide : uint8_t { w0, w1 = 9, w2 = 31, w3 = 40, w4 = 63 };

TEST(SetTest, StorageFitsTheOrdinals)
{
    static_assert(sizeof(TSet<TWide, 8>) == 1);
    static_assert(sizeof(TPropertyAttributes) == 2);
    static_assert(sizeof(TSet<TWide, 32>) == 4);
    static_assert(sizeof(TSet<TWide, 64>) == 8);

    TPropertyAttributes attributes{paValueList, paReadOnly, paReference};
    EXPECT_TRUE(attributes.Contains(paReference));   // ordinal 11: beyond one byte
    EXPECT_FALSE(attributes.Contains(paDialog));
    EXPECT_EQ(attributes.Bits(), (1u << 0) | (1u << 6) | (1u << 11));
    EXPECT_EQ(TPropertyAttributes::FromBits(0xFFFF).Bits(), 0x0FFF);   // bits above the count drop

    TSet<TWide, 64> wide{w0, w2, w4};
    wide.Exclude(w2);
    EXPECT_TRUE(wide.Contains(w4));
    EXPECT_FALSE(wide.Contains(w2));
    EXPECT_EQ(wide.Bits(), (uint64_t{1} << 63) | 1u);
    EXPECT_EQ((TSet<TWide, 64>{w1, w3} - TSet<TWide, 64>{w3}), (TSet<TWide, 64>{w1}));
    EXPECT_EQ((TSet<TWide, 64>{w1, w3} * TSet<TWide, 64>{w3, w4}), (TSet<TWide, 64>{w3}));
}

}   // namespace
