#pragma once
// Plain text: printable ASCII that a face's layout tables leave alone but
// for kerning between pairs of glyphs. Such a text is laid out from each
// glyph's advance and each pair's kerning, found once per size, to the same
// positions HarfBuzz gives it, without shaping the whole text: a grid
// scrolled through a million rows shows a million texts never seen before.
//
// A character is plain for a face and a script when, for a left-to-right
// run of that script in the default language,
//   - no substitution HarfBuzz applies there may replace its glyph (it is
//     in none of their input sets: a lookup whose input holds only glyphs
//     that are not plain can never match in a plain text),
//   - no positioning does but pair kerning and mark attachment (which moves
//     only marks, and the glyph is no mark),
// and the face has no AAT tables, no contextual 'kern' table and no pair
// kerning that moves the second glyph (which would make the pairs overlap).
// A pair that does more than change the first glyph's advance is found
// when it is measured; the text is then shaped as any other.
#include <hb.h>

#include <bitset>
#include <cstddef>
#include <cstdint>

namespace vcl {

constexpr unsigned char FirstPlainCharacter = 0x20, LastPlainCharacter = 0x7E;
constexpr size_t PlainCharacters = LastPlainCharacter - FirstPlainCharacter + 1;
using TPlainSet = std::bitset<PlainCharacters>;

// The plain characters of Font's face for a run of Script (HB_SCRIPT_LATIN
// or HB_SCRIPT_COMMON); Nominal gives a character's glyph (0: none).
TPlainSet FindPlainCharacters(hb_font_t* Font, hb_script_t Script, const uint32_t (&Nominal)[PlainCharacters]);

}   // namespace vcl
