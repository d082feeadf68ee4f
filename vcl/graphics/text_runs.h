#pragma once
// Splits a line of UTF-8 text into the runs a shaper takes one at a time:
// right-to-left stretches ordered by the Unicode bidirectional algorithm
// (ICU), then each stretch cut where the face or the script changes. Runs
// come in visual order, left to right on the screen. Marks, joiners and
// characters common to all scripts (spaces, digits, signs) stay in the run
// around them, so a word is shaped as one.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace vcl {

// A stretch of text in one direction and one script, shaped as a whole.
struct TTextRun {
    size_t Begin = 0, End = 0;   // bytes of the text
    bool RightToLeft = false;
    uint32_t Script = 0;   // an ISO 15924 tag as HarfBuzz spells it (hb_script_t)
    int Face = 0;          // what FaceOf answered for the run's characters
};

// FaceOf tells for a character which face draws it (0: the font's own).
// For a character common to all scripts (a space, a digit, a sign) it is
// also told the face of the run it would join (-1 for none, and for every
// other character), so a space, say, may stay in a fallback run.
std::vector<TTextRun> SplitTextRuns(std::string_view Text,
                                    const std::function<int(char32_t Code, int Current)>& FaceOf);

// The next code point of UTF-8 text; a malformed sequence yields U+FFFD for its first byte.
char32_t NextCodePoint(std::string_view Text, size_t& Pos);

}   // namespace vcl
