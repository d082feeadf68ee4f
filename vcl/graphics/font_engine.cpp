#include "vcl/graphics/font_engine.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_MODULE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "vcl/graphics/colors.h"
#include "vcl/graphics/pixel_blend.h"
#include "vcl/sysutils/exceptions.h"

namespace vcl {

namespace {

constexpr int DefaultEmPixels = 11;   // 8 points at 96 pixels per inch
constexpr int MaxPixels = 1000;       // keeps a stray huge Height from exhausting memory

// A rendered glyph: 8-bit coverage, its offset from the pen on the
// baseline (Top counts upward) and the whole-pixel advance.
struct TGlyph {
    int Advance = 0;
    int Left = 0, Top = 0;
    int Width = 0, Height = 0;
    std::vector<uint8_t> Coverage;
};

struct TFaceFile;

// One face at one pixel size, with the styles FreeType synthesizes for it.
struct TSizedFace {
    TFaceFile* File = nullptr;
    FT_Size Size = nullptr;
    bool SynthBold = false, SynthItalic = false;
    TFontMetrics Metrics;
    int UnderlineOffset = 0;     // top of the underline below the baseline
    int UnderlineThickness = 1;
    int StrikeOffset = 0;        // top of the strike-out bar above the baseline
    std::array<const TGlyph*, 128> Ascii{};   // fast path into Glyphs
    std::unordered_map<char32_t, TGlyph> Glyphs;
};

// An opened font file (one face of it) and the sizes made from it.
struct TFaceFile {
    std::string Path;
    int Index = 0;
    FT_Face Face = nullptr;
    FT_Size ActiveSize = nullptr;
    bool IsBold = false, IsItalic = false;
    std::map<std::pair<int, int>, std::unique_ptr<TSizedFace>> Sizes;   // (Height, synth bits)
};

// The file chosen for a name and style, and what is left to synthesize.
struct TFaceChoice {
    TFaceFile* File = nullptr;
    bool SynthBold = false, SynthItalic = false;
};

int StyleSlot(TFontStyles Style)
{
    return (Style.Contains(fsBold) ? 1 : 0) | (Style.Contains(fsItalic) ? 2 : 0);
}

int RoundPixels(FT_Pos Value26_6)
{
    return static_cast<int>((Value26_6 + 32) >> 6);
}

// The next code point of UTF-8 text; a malformed sequence yields U+FFFD for its first byte.
char32_t NextCodePoint(std::string_view Text, size_t& Pos)
{
    const auto lead = static_cast<unsigned char>(Text[Pos++]);
    if (lead < 0x80)
        return lead;
    const int extra = lead >= 0xF5 ? -1 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
    if (extra < 0 || Pos + static_cast<size_t>(extra) > Text.size())
        return 0xFFFD;
    char32_t code = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        const auto next = static_cast<unsigned char>(Text[Pos + static_cast<size_t>(i)]);
        if ((next & 0xC0) != 0x80)
            return 0xFFFD;
        code = code << 6 | (next & 0x3F);
    }
    const char32_t least[] = {0, 0x80, 0x800, 0x10000};
    if (code < least[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0xFFFD;
    Pos += static_cast<size_t>(extra);
    return code;
}

void FillBar(TPixelSurface& Surface, const TRect& Clip, const TRect& Bar, uint32_t Pixel)
{
    const TRect r = Bar.Intersect(Clip);
    for (int y = r.Top; y < r.Bottom; ++y)
        std::fill(Surface.Row(y) + r.Left, Surface.Row(y) + r.Right, Pixel);
}

} // namespace

struct TFontEngine::TImpl {
    TImpl();
    ~TImpl();

    TSizedFace& Resolve(const TFont& Font);
    TFaceChoice Choose(const std::string& Name, TFontStyles Style);
    TFaceChoice LookUp(const std::string& Name, TFontStyles Style);
    TFaceFile& OpenFace(const std::string& Path, int Index);
    TSizedFace& SizeFace(const TFaceChoice& Choice, int Height);
    void SetPixelSize(TSizedFace& Sized, int Height);
    const TGlyph& Glyph(TSizedFace& Sized, char32_t Code);
    void Render(TSizedFace& Sized, char32_t Code, TGlyph& Glyph);
    void DrawGlyph(TPixelSurface& Surface, const TRect& Clip, int X, int Baseline, const TGlyph& Glyph,
                   uint32_t Rgb);

    FT_Library Library = nullptr;
    FcConfig* Config = nullptr;   // created on the first system lookup
    static inline int LiveConfigs = 0;   // of every engine in the process
    TFaceFile* FixedFace = nullptr;
    std::map<std::pair<std::string, int>, std::unique_ptr<TFaceFile>> Faces;
    // Family name -> the choice for each style slot (bold | italic << 1).
    std::map<std::string, std::array<TFaceChoice, 4>, std::less<>> Names;
    TFontEngineStats Stats;

    // The last font resolved, since a canvas measures and draws with one font many times over.
    struct {
        std::string Name;
        int Height = 0;
        int Slot = -1;
        TSizedFace* Face = nullptr;
    } Last;
};

TFontEngine::TImpl::TImpl()
{
    if (FT_Init_FreeType(&Library) != 0)
        throw EOutOfResources("FreeType could not be initialised");
    // The classic interpreter fits stems to whole pixels across as well as
    // down: crisp small text, as a desktop of this look shows it.
    FT_UInt interpreter = TT_INTERPRETER_VERSION_35;
    FT_Property_Set(Library, "truetype", "interpreter-version", &interpreter);
}

TFontEngine::TImpl::~TImpl()
{
    Faces.clear();
    FT_Done_FreeType(Library);   // frees every face and size
    if (Config) {
        FcConfigDestroy(Config);
        // fontconfig's own caches go with the last configuration alive.
        if (--LiveConfigs == 0)
            FcFini();
    }
}

TSizedFace& TFontEngine::TImpl::Resolve(const TFont& Font)
{
    const int slot = StyleSlot(Font.Style());
    if (Last.Face && Last.Slot == slot && Last.Height == Font.Height() && Last.Name == Font.Name())
        return *Last.Face;
    TSizedFace& sized = SizeFace(Choose(Font.Name(), Font.Style()), Font.Height());
    Last.Name = Font.Name();
    Last.Height = Font.Height();
    Last.Slot = slot;
    Last.Face = &sized;
    return sized;
}

TFaceChoice TFontEngine::TImpl::Choose(const std::string& Name, TFontStyles Style)
{
    if (FixedFace)
        return {FixedFace, Style.Contains(fsBold) && !FixedFace->IsBold,
                Style.Contains(fsItalic) && !FixedFace->IsItalic};
    const int slot = StyleSlot(Style);
    auto it = Names.find(Name);
    if (it == Names.end())
        it = Names.emplace(Name, std::array<TFaceChoice, 4>{}).first;
    TFaceChoice& choice = it->second[static_cast<size_t>(slot)];
    if (!choice.File)
        choice = LookUp(Name, Style);
    return choice;
}

// Asks fontconfig for the file of a family and style. The generic sans
// family stands behind the name, so a name no installed face carries (the
// classic "MS Sans Serif") still gets a sans face.
TFaceChoice TFontEngine::TImpl::LookUp(const std::string& Name, TFontStyles Style)
{
    if (!Config) {
        if (!(Config = FcInitLoadConfigAndFonts()))
            throw EOutOfResources("fontconfig could not be initialised");
        ++LiveConfigs;
    }
    ++Stats.FontconfigLookups;
    const bool bold = Style.Contains(fsBold), italic = Style.Contains(fsItalic);
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(), &FcPatternDestroy);
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(Name.c_str()));
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    FcConfigSubstitute(Config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> match(FcFontMatch(Config, pattern.get(), &result),
                                                                  &FcPatternDestroy);
    FcChar8* file = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch)
        throw EOutOfResources("no font file for \"" + Name + "\"");
    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
    FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(match.get(), FC_SLANT, 0, &slant);
    TFaceFile& face = OpenFace(reinterpret_cast<const char*>(file), index);
    return {&face, bold && weight < FC_WEIGHT_DEMIBOLD, italic && slant == FC_SLANT_ROMAN};
}

TFaceFile& TFontEngine::TImpl::OpenFace(const std::string& Path, int Index)
{
    auto& slot = Faces[{Path, Index}];
    if (slot)
        return *slot;
    FT_Face face = nullptr;
    if (FT_New_Face(Library, Path.c_str(), Index, &face) != 0) {
        Faces.erase({Path, Index});
        throw EOutOfResources("cannot open the font file " + Path);
    }
    ++Stats.FacesOpened;
    slot = std::make_unique<TFaceFile>();
    slot->Path = Path;
    slot->Index = Index;
    slot->Face = face;
    slot->ActiveSize = face->size;
    slot->IsBold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    slot->IsItalic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    return *slot;
}

TSizedFace& TFontEngine::TImpl::SizeFace(const TFaceChoice& Choice, int Height)
{
    const int synth = (Choice.SynthBold ? 1 : 0) | (Choice.SynthItalic ? 2 : 0);
    auto& slot = Choice.File->Sizes[{Height, synth}];
    if (slot)
        return *slot;
    auto sized = std::make_unique<TSizedFace>();
    sized->File = Choice.File;
    sized->SynthBold = Choice.SynthBold;
    sized->SynthItalic = Choice.SynthItalic;
    if (FT_New_Size(Choice.File->Face, &sized->Size) != 0) {
        Choice.File->Sizes.erase({Height, synth});
        throw EOutOfResources("cannot size the font file " + Choice.File->Path);
    }
    ++Stats.SizesCreated;
    SetPixelSize(*sized, Height);
    slot = std::move(sized);
    return *slot;
}

// A negative Height is the em height in pixels, a positive one the line height.
void TFontEngine::TImpl::SetPixelSize(TSizedFace& Sized, int Height)
{
    TFaceFile& file = *Sized.File;
    FT_Activate_Size(Sized.Size);
    file.ActiveSize = Sized.Size;
    FT_Size_RequestRec request{};
    request.type = Height > 0 ? FT_SIZE_REQUEST_TYPE_CELL : FT_SIZE_REQUEST_TYPE_NOMINAL;
    const int pixels = std::clamp(Height == 0 ? DefaultEmPixels : Height < 0 ? -Height : Height, 1, MaxPixels);
    request.height = static_cast<FT_Long>(pixels) << 6;
    if (FT_Request_Size(file.Face, &request) != 0 && FT_IS_SCALABLE(file.Face) == 0)
        FT_Select_Size(file.Face, 0);   // a bitmap-only face: its first strike
    const FT_Size_Metrics& m = file.Face->size->metrics;
    Sized.Metrics.Ascent = RoundPixels(m.ascender);
    Sized.Metrics.Descent = RoundPixels(-m.descender);
    if (Sized.Metrics.LineHeight() <= 0)
        Sized.Metrics = {pixels, 0};
    const FT_Fixed yScale = m.y_scale;
    Sized.UnderlineThickness = std::max(1, RoundPixels(FT_MulFix(file.Face->underline_thickness, yScale)));
    Sized.UnderlineOffset = std::max(1, RoundPixels(-FT_MulFix(file.Face->underline_position, yScale)) -
                                            Sized.UnderlineThickness / 2);
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(file.Face, FT_SFNT_OS2));
    Sized.StrikeOffset = os2 && os2->version != 0xFFFF && os2->yStrikeoutPosition > 0
                             ? RoundPixels(FT_MulFix(os2->yStrikeoutPosition, yScale))
                             : Sized.Metrics.Ascent / 3;
}

const TGlyph& TFontEngine::TImpl::Glyph(TSizedFace& Sized, char32_t Code)
{
    if (Code < Sized.Ascii.size() && Sized.Ascii[Code])
        return *Sized.Ascii[Code];
    auto [it, added] = Sized.Glyphs.try_emplace(Code);
    if (added)
        Render(Sized, Code, it->second);
    if (Code < Sized.Ascii.size())
        Sized.Ascii[Code] = &it->second;
    return it->second;
}

// FIXME: a character the face lacks shows the face's missing-glyph box; there is no per-character fallback font.
void TFontEngine::TImpl::Render(TSizedFace& Sized, char32_t Code, TGlyph& Glyph)
{
    TFaceFile& file = *Sized.File;
    if (file.ActiveSize != Sized.Size) {
        FT_Activate_Size(Sized.Size);
        file.ActiveSize = Sized.Size;
    }
    FT_Face face = file.Face;
    if (FT_Load_Glyph(face, FT_Get_Char_Index(face, Code), FT_LOAD_DEFAULT) != 0)
        return;   // an unloadable glyph draws as nothing and takes no room
    FT_GlyphSlot slot = face->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (Sized.SynthItalic)
            FT_GlyphSlot_Oblique(slot);
        if (Sized.SynthBold)
            FT_GlyphSlot_Embolden(slot);
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return;
    ++Stats.GlyphsRendered;
    const FT_Bitmap& bitmap = slot->bitmap;
    Glyph.Advance = RoundPixels(slot->advance.x);
    Glyph.Left = slot->bitmap_left;
    Glyph.Top = slot->bitmap_top;
    Glyph.Width = static_cast<int>(bitmap.width);
    Glyph.Height = static_cast<int>(bitmap.rows);
    Glyph.Coverage.resize(static_cast<size_t>(Glyph.Width) * static_cast<size_t>(Glyph.Height));
    for (int y = 0; y < Glyph.Height; ++y) {
        const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        uint8_t* out = Glyph.Coverage.data() + static_cast<size_t>(y) * static_cast<size_t>(Glyph.Width);
        for (int x = 0; x < Glyph.Width; ++x)
            out[x] = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1) * 255
                                                             : row[x];
    }
}

void TFontEngine::TImpl::DrawGlyph(TPixelSurface& Surface, const TRect& Clip, int X, int Baseline,
                                   const TGlyph& Glyph, uint32_t Rgb)
{
    const TRect box = Bounds(X + Glyph.Left, Baseline - Glyph.Top, Glyph.Width, Glyph.Height);
    const TRect visible = box.Intersect(Clip);
    for (int y = visible.Top; y < visible.Bottom; ++y) {
        const uint8_t* coverage =
            Glyph.Coverage.data() + static_cast<size_t>(y - box.Top) * static_cast<size_t>(Glyph.Width);
        BlendSpan(Surface.Row(y) + visible.Left, coverage + (visible.Left - box.Left),
                  static_cast<size_t>(visible.Width()), Rgb);
    }
}

TFontEngine::TFontEngine() : FImpl(std::make_unique<TImpl>()) {}

TFontEngine::~TFontEngine() = default;

void TFontEngine::UseFixedFontFile(const std::string& Path)
{
    FImpl->FixedFace = &FImpl->OpenFace(Path, 0);
    FImpl->Last = {};
}

void TFontEngine::UseSystemFonts()
{
    FImpl->FixedFace = nullptr;
    FImpl->Last = {};
}

TFontMetrics TFontEngine::Metrics(const TFont& Font)
{
    return FImpl->Resolve(Font).Metrics;
}

int TFontEngine::TextWidth(const TFont& Font, std::string_view Text)
{
    TSizedFace& sized = FImpl->Resolve(Font);
    int width = 0;
    for (size_t pos = 0; pos < Text.size();)
        width += FImpl->Glyph(sized, NextCodePoint(Text, pos)).Advance;
    return width;
}

void TFontEngine::DrawText(TPixelSurface& Surface, const TRect& Clip, TPoint Origin, const TFont& Font,
                           std::string_view Text)
{
    TSizedFace& sized = FImpl->Resolve(Font);
    const TRect clip = Clip.Intersect(Surface.Bounds());
    const uint32_t rgb = ColorToPixel(Font.Color()) & 0x00FFFFFFu;
    const int baseline = Origin.Y + sized.Metrics.Ascent;
    int x = Origin.X;
    for (size_t pos = 0; pos < Text.size();) {
        const TGlyph& glyph = FImpl->Glyph(sized, NextCodePoint(Text, pos));
        if (!clip.IsEmpty())
            FImpl->DrawGlyph(Surface, clip, x, baseline, glyph, rgb);
        x += glyph.Advance;
    }
    const int thickness = sized.UnderlineThickness;
    const uint32_t pixel = 0xFF000000u | rgb;
    if (Font.Style().Contains(fsUnderline)) {
        const int top = baseline + sized.UnderlineOffset;
        FillBar(Surface, clip, {Origin.X, top, x, top + thickness}, pixel);
    }
    if (Font.Style().Contains(fsStrikeOut)) {
        const int top = baseline - sized.StrikeOffset;
        FillBar(Surface, clip, {Origin.X, top, x, top + thickness}, pixel);
    }
}

const TFontEngineStats& TFontEngine::Stats() const
{
    return FImpl->Stats;
}

TFontEngine& FontEngine()
{
    static TFontEngine engine;
    return engine;
}

void UseFixedFontFile(const std::string& Path)
{
    FontEngine().UseFixedFontFile(Path);
}

void UseSystemFonts()
{
    FontEngine().UseSystemFonts();
}

} // namespace vcl
