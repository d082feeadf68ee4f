/*
 * Decodes UTF-8 into code points that remember where they start, cuts them into stretches of one
 * direction, and cuts each stretch where face or script changes. ICU is called only when decoding
 * met a character of a right-to-left block. Positions pass through three index spaces: UTF-16
 * units inside the ICU step, code points in the directional runs, and bytes in the result. Each
 * step maps back to the one before, so no run can begin or end inside a character.
 */
#include "vcl/graphics/text_runs.h"

#include <hb.h>
#include <unicode/ubidi.h>

#include <algorithm>
#include <memory>

namespace vcl {

namespace {

struct TCodePoint {
    char32_t Code = 0;
    size_t Byte = 0;   // where it starts in the text
};

// Characters of the right-to-left blocks (Hebrew, Arabic, Syriac, Thaana,
// N'Ko, their presentation forms and the historic scripts beyond the BMP).
bool IsRightToLeftBlock(char32_t Code)
{
    // Only decides whether the ICU pass is needed; the direction itself comes from ICU. A hit that
    // needs no reordering, such as U+FEFF, just costs that pass.
    return (Code >= 0x0590 && Code <= 0x08FF) || (Code >= 0xFB1D && Code <= 0xFDFF) ||
           (Code >= 0xFE70 && Code <= 0xFEFF) || (Code >= 0x10800 && Code <= 0x10FFF) ||
           (Code >= 0x1E800 && Code <= 0x1EFFF);
}

// A character that belongs to whatever run it stands in.
bool IsNeutralScript(hb_script_t Script)
{
    return Script == HB_SCRIPT_COMMON || Script == HB_SCRIPT_INHERITED || Script == HB_SCRIPT_UNKNOWN;
}

// A character drawn with the face of the character before it: a combining
// mark, a joiner or another format character.
bool FollowsPreviousFace(hb_unicode_funcs_t* Funcs, char32_t Code)
{
    switch (hb_unicode_general_category(Funcs, Code)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_FORMAT: return true;
    default: return false;
    }
}

struct TDirectionalRun {
    size_t First = 0, Last = 0;   // code point indexes, Last excluded
    bool RightToLeft = false;
};

// The runs of one direction in visual order; one left-to-right run when the
// text has no right-to-left character (the common case, without ICU).
std::vector<TDirectionalRun> DirectionalRuns(const std::vector<TCodePoint>& Codes, bool AnyRightToLeft)
{
    // An empty text also leaves here, as the empty run 0 to 0, from which SplitTextRuns makes no
    // run.
    if (!AnyRightToLeft)
        return {{0, Codes.size(), false}};
    std::vector<UChar> utf16;
    std::vector<size_t> codeOf;   // the code point index of each UTF-16 unit
    utf16.reserve(Codes.size());
    codeOf.reserve(Codes.size());
    for (size_t i = 0; i < Codes.size(); ++i) {
        const char32_t c = Codes[i].Code;
        if (c >= 0x10000) {
            // A surrogate pair: U+1E900 less 0x10000 is 0xE900, whose upper bits 0x3A give 0xD83A
            // and lower ten bits 0x100 give 0xDD00. Both units get the same index in codeOf, or
            // every later lookup would be shifted.
            utf16.push_back(static_cast<UChar>(0xD800 + ((c - 0x10000) >> 10)));
            utf16.push_back(static_cast<UChar>(0xDC00 + ((c - 0x10000) & 0x3FF)));
            codeOf.push_back(i);
        } else {
            utf16.push_back(static_cast<UChar>(c));
        }
        codeOf.push_back(i);
    }
    UErrorCode status = U_ZERO_ERROR;
    // ICU keeps a pointer to the text it is given, so utf16 is declared first and outlives bidi.
    std::unique_ptr<UBiDi, decltype(&ubidi_close)> bidi(ubidi_openSized(static_cast<int32_t>(utf16.size()), 0, &status),
                                                        &ubidi_close);
    if (U_SUCCESS(status))
        ubidi_setPara(bidi.get(), utf16.data(), static_cast<int32_t>(utf16.size()), UBIDI_DEFAULT_LTR, nullptr,
                      &status);
    const int32_t count = U_SUCCESS(status) ? ubidi_countRuns(bidi.get(), &status) : 0;
    // When ICU fails, the text still comes out, as one left-to-right run in logical order.
    if (U_FAILURE(status) || count <= 0)
        return {{0, Codes.size(), false}};
    std::vector<TDirectionalRun> runs;
    for (int32_t i = 0; i < count; ++i) {
        int32_t start = 0, length = 0;
        const UBiDiDirection direction = ubidi_getVisualRun(bidi.get(), i, &start, &length);
        if (length <= 0)
            continue;
        const size_t first = codeOf[static_cast<size_t>(start)];
        // Looks up the last unit of the run and steps one code point on. A lone surrogate pair,
        // start 0 and length 2, gives codeOf[1] + 1 = 1, one code point.
        const size_t last = codeOf[static_cast<size_t>(start + length - 1)] + 1;
        runs.push_back({first, last, direction == UBIDI_RTL});
    }
    return runs;
}

}   // namespace

// Pos must be below Text.size(). It moves on by at least one byte, so a loop over the text ends
// whatever the bytes are.
char32_t NextCodePoint(std::string_view Text, size_t& Pos)
{
    const auto lead = static_cast<unsigned char>(Text[Pos++]);
    if (lead < 0x80)
        return lead;
    // Lead bytes 0xC0 and 0xC1 could only begin overlong forms, 0xF5 and up lie beyond U+10FFFF,
    // and 0x80 to 0xBF are continuation bytes.
    const int extra = lead >= 0xF5 ? -1 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
    if (extra < 0 || Pos + static_cast<size_t>(extra) > Text.size())
        return 0xFFFD;
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three extra
    // bytes. E2 82 AC gives 2, then 0x82, then 0x20AC.
    char32_t code = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        const auto next = static_cast<unsigned char>(Text[Pos + static_cast<size_t>(i)]);
        if ((next & 0xC0) != 0x80)
            return 0xFFFD;
        code = code << 6 | (next & 0x3F);
    }
    // The smallest code each length may carry, by the number of extra bytes: E0 80 80 decodes to
    // 0, below 0x800, and is refused as overlong.
    const char32_t least[] = {0, 0x80, 0x800, 0x10000};
    if (code < least[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0xFFFD;
    Pos += static_cast<size_t>(extra);
    return code;
}

std::vector<TTextRun> SplitTextRuns(std::string_view Text, const std::function<int(char32_t Code, int Current)>& FaceOf)
{
    std::vector<TCodePoint> codes;
    codes.reserve(Text.size());
    bool anyRightToLeft = false;
    for (size_t pos = 0; pos < Text.size();) {
        const size_t begin = pos;
        const char32_t code = NextCodePoint(Text, pos);
        anyRightToLeft = anyRightToLeft || IsRightToLeftBlock(code);
        codes.push_back({code, begin});
    }
    // The index after the last code point maps to the end of the text, which closes the last run.
    auto byteOf = [&](size_t Index) { return Index < codes.size() ? codes[Index].Byte : Text.size(); };

    hb_unicode_funcs_t* funcs = hb_unicode_funcs_get_default();
    std::vector<TTextRun> runs;
    for (const TDirectionalRun& directional : DirectionalRuns(codes, anyRightToLeft)) {
        // Logical order inside the stretch; a right-to-left one is laid out from its right end.
        const size_t firstRun = runs.size();
        for (size_t i = directional.First; i < directional.Last; ++i) {
            const char32_t code = codes[i].Code;
            const auto script = hb_unicode_script(funcs, code);
            // Null at the start of each stretch, so a run is never extended across a change of
            // direction.
            TTextRun* current = runs.size() > firstRun ? &runs.back() : nullptr;
            const bool follows = current && FollowsPreviousFace(funcs, code);
            const int face = follows ? current->Face
                                     : FaceOf(code, current && IsNeutralScript(script) ? current->Face : -1);
            // A neutral character joins any script, and a run that is neutral so far takes in any
            // character; the face must still match.
            const bool sameScript = current && (IsNeutralScript(script) ||
                                                IsNeutralScript(static_cast<hb_script_t>(current->Script)) ||
                                                current->Script == script);
            if (current && face == current->Face && sameScript) {
                current->End = byteOf(i + 1);
                // The first character with a real script names the run: "3 a" starts as common and
                // becomes Latin at the "a".
                if (IsNeutralScript(static_cast<hb_script_t>(current->Script)))
                    current->Script = script;
                continue;
            }
            runs.push_back({byteOf(i), byteOf(i + 1), directional.RightToLeft, script, face});
        }
        if (directional.RightToLeft)
            std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(firstRun), runs.end());
    }
    return runs;
}

}   // namespace vcl
