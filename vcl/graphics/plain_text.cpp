/*
 * Finds which entries of a table of nominal glyphs are left alone by a font's layout rules, except
 * for pair kerning. Fonts whose rules cannot be judged glyph by glyph are turned down as a whole
 * first. For the others, a HarfBuzz shaping plan names the lookups that apply, and the input
 * glyphs of each substitution and of each positioning lookup that is not simple are gathered in
 * one set. A character passes when its glyph is outside that set and is not a mark. Doubtful table
 * data counts against the characters.
 */
#include "vcl/graphics/plain_text.h"

#include <hb-aat.h>
#include <hb-ot.h>

#include <memory>

namespace vcl {

namespace {

using TSet = std::unique_ptr<hb_set_t, decltype(&hb_set_destroy)>;

TSet NewSet()
{
    return TSet(hb_set_create(), &hb_set_destroy);
}

// A table's bytes, read big-endian; a read past the end fails the reader,
// and a failed reader's answers are not to be trusted.
class TTableReader {
public:
    // FData points into the blob, so FBlob has to be held as long as the reader is used. A table
    // the face does not have comes back as an empty blob, which Empty reports.
    TTableReader(hb_face_t* Face, hb_tag_t Tag) : FBlob(hb_face_reference_table(Face, Tag), &hb_blob_destroy)
    {
        unsigned length = 0;
        FData = reinterpret_cast<const uint8_t*>(hb_blob_get_data(FBlob.get(), &length));
        FSize = FData ? length : 0;
    }
    bool Empty() const { return FSize == 0; }
    bool Failed() const { return FFailed; }
    uint32_t U16(size_t At) { return Read(At, 2); }
    uint32_t U32(size_t At) { return Read(At, 4); }

private:
    uint32_t Read(size_t At, size_t Bytes)
    {
        // At is compared first so that FSize - At cannot wrap, and At + Bytes is never formed.
        // With 10 bytes, a two-byte read at 9 fails, since only 1 is left.
        if (At > FSize || FSize - At < Bytes) {
            FFailed = true;
            // The failure sticks while reads go on returning 0, so callers can follow a chain of
            // offsets and check Failed once at the end.
            return 0;
        }
        uint32_t value = 0;
        for (size_t i = 0; i < Bytes; ++i)
            value = value << 8 | FData[At + i];
        return value;
    }

    std::unique_ptr<hb_blob_t, decltype(&hb_blob_destroy)> FBlob;
    const uint8_t* FData = nullptr;
    size_t FSize = 0;
    bool FFailed = false;
};

// What a positioning lookup may do to the glyphs of its input.
enum TPositioning { poPairs, poPairsMovingTheSecond, poMarks, poOther };

// The kind of GPOS lookup Index (an extension read through to its subtables).
TPositioning PositioningKind(TTableReader& Gpos, unsigned Index)
{
    constexpr uint32_t Pair = 2, MarkToBase = 4, MarkToMark = 6, Extension = 9;
    const size_t lookups = Gpos.U16(8);
    // Offsets in the list count from the list's own start, after a two-byte count. For a list at
    // 10, lookup 3 has its offset at 10 + 2 + 6 = 18.
    const size_t lookup = lookups + Gpos.U16(lookups + 2 + 2 * size_t{Index});
    const bool extension = Gpos.U16(lookup) == Extension;
    uint32_t type = Gpos.U16(lookup);
    const uint32_t subtables = Gpos.U16(lookup + 4);
    bool movesSecond = false;
    for (uint32_t i = 0; i < subtables; ++i) {
        size_t subtable = lookup + Gpos.U16(lookup + 6 + 2 * size_t{i});
        if (extension) {
            type = Gpos.U16(subtable + 2);
            // The 32-bit offset counts from the extension subtable itself, so type is read before
            // subtable moves on.
            subtable += Gpos.U32(subtable + 4);
        }
        if (type == Pair)
            movesSecond = movesSecond || Gpos.U16(subtable + 6) != 0;   // the second glyph's value format
    }
    // Reads that failed gave zeros, so the type may be wrong. poOther is the careful answer, as it
    // makes the caller rule out the lookup's input glyphs.
    if (Gpos.Failed())
        return poOther;
    if (type == Pair)
        return movesSecond ? poPairsMovingTheSecond : poPairs;
    return type >= MarkToBase && type <= MarkToMark ? poMarks : poOther;
}

// Whether a 'kern' table, where HarfBuzz uses one, only kerns pairs: every
// subtable of format 0 or 2 (a state machine's kerning depends on context).
bool KernsOnlyPairs(hb_face_t* Face)
{
    TTableReader kern(Face, HB_TAG('k', 'e', 'r', 'n'));
    if (kern.Empty())
        return true;
    // Apple's header starts with 1 and has a 32-bit count and subtable lengths; the other has
    // 16-bit ones. The format is in the low byte of the coverage field for Apple, in the high byte
    // otherwise: 0x0201 gives 2 in the latter.
    const bool apple = kern.U16(0) == 1;
    const uint32_t count = apple ? kern.U32(4) : kern.U16(2);
    size_t at = apple ? 8 : 4;
    for (uint32_t i = 0; i < count && !kern.Failed(); ++i) {
        const uint32_t format = apple ? kern.U16(at + 4) & 0xFF : kern.U16(at + 4) >> 8;
        if (format != 0 && format != 2)
            return false;
        at += apple ? kern.U32(at) : kern.U16(at + 2);
    }
    // A failed read yields format 0, which passes the test in the loop, so a truncated table is
    // only turned down here.
    return !kern.Failed();
}

}   // namespace

TPlainSet FindPlainCharacters(hb_font_t* Font, hb_script_t Script, const uint32_t (&Nominal)[PlainCharacters])
{
    hb_face_t* face = hb_font_get_face(Font);
    // The lookups gathered below come from GSUB and GPOS alone, so the effects of Apple's layout
    // tables would go unnoticed.
    if (hb_aat_layout_has_substitution(face) || hb_aat_layout_has_positioning(face) ||
        hb_aat_layout_has_tracking(face) || !KernsOnlyPairs(face))
        return {};
    // The lookups HarfBuzz applies to such a run, as its shaping plan holds them.
    hb_segment_properties_t properties = HB_SEGMENT_PROPERTIES_DEFAULT;
    properties.direction = HB_DIRECTION_LTR;
    properties.script = Script;
    properties.language = hb_language_get_default();
    unsigned coordCount = 0;
    // A variable font may swap lookups at some coordinates, so the plan is made for this instance
    // of the font.
    const int* coords = hb_font_get_var_coords_normalized(Font, &coordCount);
    std::unique_ptr<hb_shape_plan_t, decltype(&hb_shape_plan_destroy)> plan(
        hb_shape_plan_create_cached2(face, &properties, nullptr, 0, coords, coordCount, nullptr),
        &hb_shape_plan_destroy);
    const TSet touched = NewSet(), lookups = NewSet(), input = NewSet();
    const auto collect = [&](hb_tag_t Table, hb_codepoint_t Lookup) {
        hb_set_clear(input.get());
        hb_ot_layout_lookup_collect_glyphs(face, Table, Lookup, nullptr, input.get(), nullptr, nullptr);
        hb_set_union(touched.get(), input.get());
    };
    hb_ot_shape_plan_collect_lookups(plan.get(), HB_OT_TAG_GSUB, lookups.get());
    for (hb_codepoint_t lookup = HB_SET_VALUE_INVALID; hb_set_next(lookups.get(), &lookup);)
        collect(HB_OT_TAG_GSUB, lookup);
    // Collecting adds to the set, so the GSUB indices left in it would be taken for GPOS lookups.
    hb_set_clear(lookups.get());
    hb_ot_shape_plan_collect_lookups(plan.get(), HB_OT_TAG_GPOS, lookups.get());
    TTableReader gpos(face, HB_OT_TAG_GPOS);
    for (hb_codepoint_t lookup = HB_SET_VALUE_INVALID; hb_set_next(lookups.get(), &lookup);) {
        switch (PositioningKind(gpos, lookup)) {
        case poPairs:
        // Marks need no collecting, because glyphs classed as marks are refused at the end.
        case poMarks: break;
        case poPairsMovingTheSecond: return {};
        case poOther: collect(HB_OT_TAG_GPOS, lookup); break;
        }
    }
    TPlainSet plain;
    for (size_t i = 0; i < PlainCharacters; ++i) {
        const hb_codepoint_t glyph = Nominal[i];
        // Glyph 0 means that the font has no glyph for the character.
        plain[i] = glyph != 0 && !hb_set_has(touched.get(), glyph) &&
                   hb_ot_layout_get_glyph_class(face, glyph) != HB_OT_LAYOUT_GLYPH_CLASS_MARK;
    }
    return plain;
}

}   // namespace vcl
