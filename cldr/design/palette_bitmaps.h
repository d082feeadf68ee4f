#pragma once
// The palette pictures of the package's components: 24 x 24 pixels in the
// 16 VGA colours, on olive, each its own calendar motif:
//   TCALENDARLIGHTED       a calendar leaf: binding rings, a navy title, day
//                          cells with lighted (yellow) and weekend (red) days
//   TFULLCALENDARLIGHT     the leaf tilted, over an edit row and arrows
//   TDBFULLCALENDARLIGHT   the leaf under a grey data window
//   TDBQFULLCALENDARLIGHT  the same, the window showing red rows
#include <cstdint>
#include <string>
#include <vector>

#include "vcl/graphics/device_context.h"

namespace cldr {

enum class TPaletteMotif { CalendarLighted, FullCalendarLight, DBFullCalendarLight, DBQFullCalendarLight };

// The picture's pixels (VGA colours only).
vcl::TPixelSurface PalettePicture(TPaletteMotif Motif);
// The picture as a 4-bit uncompressed BMP file.
std::vector<uint8_t> PaletteBitmap(TPaletteMotif Motif);

}   // namespace cldr
