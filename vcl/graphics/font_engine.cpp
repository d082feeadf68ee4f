#include "vcl/graphics/font_engine.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_MODULE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "vcl/graphics/colors.h"
#include "vcl/graphics/pixel_blend.h"
#include "vcl/graphics/pixel_stores.h"
#include "vcl/graphics/plain_text.h"
#include "vcl/graphics/text_runs.h"
#include "vcl/sysutils/exceptions.h"

namespace vcl {

namespace {

constexpr int DefaultEmPixels = 11;   // 8 points at 96 pixels per inch
constexpr int MaxPixels = 1000;       // keeps a stray huge Height from exhausting memory
constexpr size_t FastGlyphs = 512;    // glyph indexes looked up without hashing
constexpr size_t MaxCachedTextBytes = 2048;   // longer texts are shaped on every use
constexpr size_t MaxFallbackEntries = 1 << 16;

// A rendered glyph: 8-bit coverage and its offset from the pen on the
// baseline (Top counts upward).
struct TGlyph {
    int Left = 0, Top = 0;
    int Width = 0, Height = 0;
    uint64_t LastUse = 0;
    std::vector<uint8_t> Coverage;
};

struct TFaceFile;
struct TSizedFace;

// One glyph of a shaped line: which face, which glyph, where its pen stands
// (pixels from the line's left end; Y counts upward from the baseline).
struct TShapedGlyph {
    TSizedFace* Face = nullptr;
    uint32_t Index = 0;
    int X = 0, Y = 0;
    int Pen = 0, Advance = 0;      // the pen before the glyph and what the glyph moves it
    uint32_t Cluster = 0;          // the byte of the text where its characters begin
    bool RightToLeft = false;
};

struct TShapedLine {
    std::vector<TShapedGlyph> Glyphs;
    int Width = 0;
    uint64_t LastUse = 0;
    size_t Bytes = 0;   // what keeping it costs, text, glyphs and carets
    // CaretPositions' answer, kept once asked for: an edit asks at every
    // size change and paint.
    std::vector<int> Carets;
};

// A text's ink (the box its glyphs and bars touch, relative to the line
// box's top-left corner) blended over one background colour.
struct TInkId {
    const void* NameKey = nullptr;   // TFont::NameKey
    int Height = 0;
    uint32_t Style = 0, Rgb = 0, Background = 0;
    friend bool operator==(const TInkId&, const TInkId&) = default;
};

// A text's first eight bytes and its length in one word (TextHead); for a
// text of up to seven bytes (a day number, a day's name) equal heads mean
// equal texts.
constexpr size_t HeadBytes = 7;

// Up to eight bytes shifted into Start, the first one highest.
uint64_t PackedBytes(std::string_view Bytes, uint64_t Start)
{
    for (const char byte : Bytes.substr(0, 8))
        Start = Start << 8 | static_cast<uint8_t>(byte);
    return Start;
}

uint64_t TextHead(std::string_view Text)
{
    return PackedBytes(Text, Text.size());
}

struct TInk : TTextInk {
    TInkId Id;
    std::string Text;
    uint64_t Head = 0;   // TextHead(Text)
    uint64_t LastUse = 0;

    bool Holds(const TInkId& AId, std::string_view AText, uint64_t AHead) const
    {
        return Id == AId && Head == AHead && (AText.size() <= HeadBytes || Text == AText);
    }
};

// A slot of the table in front of the inks, which finds a text drawn a
// moment ago with one probe and no key to build (TextInk): a grid asks for
// a day number's ink at every cell, and the probe in place of the map's
// look-up takes about a tenth off a 209 x 209 month view's repaint. It has
// a slot for each ink the engine keeps (MaxInks), so that a drag through
// every size of a calendar finds most of its texts there too.
struct TRecentInk {
    uint64_t Hash = 0;
    TInk* Ink = nullptr;
};
constexpr size_t RecentInks = 4096;

uint64_t MixBits(uint64_t H)
{
    H ^= H >> 33;
    H *= 0xff51afd7ed558ccdULL;
    H ^= H >> 33;
    return H;
}

// Multiplied and added up, then mixed once: a probe's hash is a short chain.
uint64_t HashInk(const TInkId& Id, std::string_view Text, uint64_t Head)
{
    constexpr uint64_t Odd = 0x9E3779B97F4A7C15ULL;
    uint64_t h = reinterpret_cast<uintptr_t>(Id.NameKey) ^ (uint64_t{static_cast<uint32_t>(Id.Height)} << 32 | Id.Style);
    h = h * Odd ^ (uint64_t{Id.Rgb} << 32 | Id.Background);
    h = h * Odd ^ Head;
    // The bytes after the head, eight a round.
    for (size_t at = 8; at < Text.size(); at += 8)
        h = h * Odd ^ PackedBytes(Text.substr(at), 0);
    return MixBits(h);
}

// Plain texts' advances and pair kerning at one size (26.6), found on
// first use (plain_text.h).
struct TPlainMetrics {
    static constexpr int16_t Unmeasured = INT16_MIN, NotPairwise = INT16_MIN + 1;
    std::array<int32_t, PlainCharacters> Advance{};
    // What a pair's kerning adds to its first glyph's advance, by first and
    // second character; for a run of Common (0) and of Latin (1) script.
    std::array<std::vector<int16_t>, 2> Kerning;
};

// What plain texts need of a font file: each plain character's glyph, and
// which characters are plain in a run of Common (0) and of Latin (1) script.
struct TPlainFile {
    uint32_t Glyphs[PlainCharacters] = {};
    std::array<std::optional<TPlainSet>, 2> Plain;
};

// Inks are kept for short texts only (a label, a day number), within a budget.
constexpr size_t MaxInkTextBytes = 64;
constexpr size_t MaxInkBytes = size_t{16} << 20;
constexpr size_t MaxInks = 4096;

// Texts met lately, by hash: a cache keeps a text only when it comes again
// within as many texts as the ink cache holds, since a grid scrolled
// through a million rows shows a million texts once each (or again only
// thousands of texts later), which would only push out those that repeat.
// A text coming back sooner (a month view's day numbers, a drag through
// every size of a calendar) is kept. The table has room for four times
// that many, so that few notes are lost to other texts' slots; a hash
// collision merely keeps a text early.
class TSeenTexts {
public:
    // Whether the text of Hash was met within the last Reach texts; it is noted as met now.
    bool SeenBefore(uint64_t Hash)
    {
        TSlot& slot = FSlots[Hash % FSlots.size()];
        const uint32_t tag = static_cast<uint32_t>(Hash >> 32) | 1;   // 0 is an empty slot
        const bool seen = slot.Tag == tag && FNow - slot.When <= Reach;   // unsigned: right across a wrap
        slot = {tag, FNow++};
        return seen;
    }

private:
    static constexpr uint32_t Reach = MaxInks;
    struct TSlot {
        uint32_t Tag = 0, When = 0;
    };
    std::array<TSlot, size_t{4} * Reach> FSlots{};
    uint32_t FNow = 0;
};

struct TTextHash {
    using is_transparent = void;
    size_t operator()(std::string_view Text) const { return std::hash<std::string_view>{}(Text); }
};

// One face at one pixel size, with the styles FreeType synthesizes for it.
struct TSizedFace {
    TFaceFile* File = nullptr;
    FT_Size Size = nullptr;
    hb_font_t* Shaper = nullptr;   // made on the first text shaped
    int Height = 0;                // the font height it was made for, clamped
    bool SynthBold = false, SynthItalic = false;
    uint64_t LastUse = 0;
    TFontMetrics Metrics;
    int UnderlineOffset = 0;     // top of the underline below the baseline
    int UnderlineThickness = 1;
    int StrikeOffset = 0;        // top of the strike-out bar above the baseline
    FT_Pos BoldExtra = 0;        // what synthetic bold adds to each advance (26.6)
    size_t GlyphBytes = 0;
    std::array<TGlyph*, FastGlyphs> Fast{};   // into Glyphs
    std::unordered_map<uint32_t, TGlyph> Glyphs;
    std::unordered_map<std::string, TShapedLine, TTextHash, std::equal_to<>> Lines;
    std::unique_ptr<TPlainMetrics> Plain;

    TSizedFace() = default;
    TSizedFace(const TSizedFace&) = delete;
    TSizedFace& operator=(const TSizedFace&) = delete;
    ~TSizedFace();
};

// An opened font file (one face of it).
struct TFaceFile {
    std::string Path;
    int Index = 0;
    FT_Face Face = nullptr;
    FT_Size ActiveSize = nullptr;
    bool IsBold = false, IsItalic = false;
    std::unique_ptr<TPlainFile> Plain;
};

TSizedFace::~TSizedFace()
{
    if (Shaper)
        hb_font_destroy(Shaper);
    if (Size) {
        if (File->ActiveSize == Size)
            File->ActiveSize = nullptr;
        FT_Done_Size(Size);
    }
}

// A sized face is found by what it renders: the file, the clamped height and
// the synthesized styles, so heights past the clamp share one size.
struct TSizeKey {
    const TFaceFile* File = nullptr;
    int Height = 0;
    int Synth = 0;
    auto operator<=>(const TSizeKey&) const = default;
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

// Zero is the default size; otherwise the sign (cell or em height) is kept
// and the magnitude clamped, in wide arithmetic so INT_MIN is no trap.
int ClampHeight(int Height)
{
    if (Height == 0)
        return -DefaultEmPixels;
    const int64_t pixels = std::clamp<int64_t>(Height < 0 ? -int64_t{Height} : Height, 1, MaxPixels);
    return static_cast<int>(Height < 0 ? -pixels : pixels);
}

int ClampToInt(int64_t Value)
{
    return static_cast<int>(std::clamp<int64_t>(Value, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

// The glyph's coverage over Box, blended in Rgb where Box meets Visible.
// Kept out of line: inlined into the text loop, its registers spill.
[[gnu::noinline]] void BlendCoverage(TPixelSurface& Surface, const TRect& Box, const TRect& Visible,
                                     const uint8_t* Coverage, uint32_t Rgb)
{
    const TSpanBlend blend(Rgb);
    for (int y = Visible.Top; y < Visible.Bottom; ++y) {
        const uint8_t* coverage = Coverage + static_cast<size_t>(y - Box.Top) * static_cast<size_t>(Box.Width());
        blend(Surface.Row(y) + Visible.Left, coverage + (Visible.Left - Box.Left), static_cast<size_t>(Visible.Width()));
    }
}

void FillBar(TPixelSurface& Surface, const TRect& Clip, const TRect& Bar, uint32_t Pixel)
{
    FillBlock(BlockOf(Surface, Bar.Intersect(Clip)), Pixel);
}

using TFcPattern = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;

// The installed face that best answers Pattern, once the configuration's
// and the default substitutions are made in it; empty when there is none.
TFcPattern MatchFont(FcConfig& Config, FcPattern* Pattern)
{
    FcConfigSubstitute(&Config, Pattern, FcMatchPattern);
    FcDefaultSubstitute(Pattern);
    FcResult result = FcResultNoMatch;
    return TFcPattern(FcFontMatch(&Config, Pattern, &result), &FcPatternDestroy);
}

} // namespace


struct TFontEngine::TImpl {
    TImpl();
    ~TImpl();

    TSizedFace& Resolve(const TFont& Font);
    TFaceChoice Choose(const std::string& Name, TFontStyles Style);
    TFaceChoice LookUp(const std::string& Name, TFontStyles Style);
    FcConfig& Fontconfig();
    TFaceFile& OpenFace(const std::string& Path, int Index);
    TSizedFace& SizeFace(const TFaceChoice& Choice, int Height);
    void EvictOldestSize(const TSizedFace& Keep);
    void SetPixelSize(TSizedFace& Sized);
    void Activate(TSizedFace& Sized);

    // Shaping: a line from the cache, or laid out now (into Scratch when too
    // long to keep, or seen for the first time).
    TShapedLine& Shape(TSizedFace& Sized, std::string_view Text);
    bool SeenBefore(const TSizedFace& Sized, std::string_view Text);
    TShapedLine Layout(TSizedFace& Sized, std::string_view Text);
    bool LayOutPlain(TSizedFace& Sized, std::string_view Text, TShapedLine& Line);
    const TPlainSet& PlainSet(TSizedFace& Sized, int Script);
    TPlainMetrics& PlainMetrics(TSizedFace& Sized);
    int PairKerning(TSizedFace& Sized, TPlainMetrics& Metrics, int Script, size_t First, size_t Second);
    int MeasurePair(TSizedFace& Sized, const TPlainMetrics& Metrics, int Script, size_t First, size_t Second);
    hb_font_t* Shaper(TSizedFace& Face);
    void ShapeRun(TSizedFace& Face, std::string_view Text, const TTextRun& Run, int64_t& X, TShapedLine& Line);
    TFaceFile* FallbackFile(char32_t Code);
    void TrimLines(TSizedFace& Sized);
    bool TrimAllLines();   // false when there was nothing to drop
    size_t DropLinesBefore(TSizedFace& Sized, uint64_t Cut);
    void ForgetShapedLines();

    const TGlyph& Glyph(TSizedFace& Sized, uint32_t Index);
    void Render(TSizedFace& Sized, uint32_t Index, TGlyph& Glyph);
    void EvictGlyphs(const TGlyph& Keep);
    void DrawGlyph(TPixelSurface& Surface, const TRect& Clip, int X, int Baseline, const TGlyph& Glyph,
                   uint32_t Rgb);
    void UpdateCacheStats();
    void TrimInks();
    const TTextInk* KeptOrNewInk(TFontEngine& Engine, const TFont& Font, std::string_view Text, const TInkId& Id,
                                 uint64_t Head, uint64_t Hash);

    FT_Library Library = nullptr;
    FcConfig* Config = nullptr;   // created on the first system lookup
    static inline int LiveConfigs = 0;   // of every engine in the process
    TFaceFile* FixedFace = nullptr;
    std::map<std::pair<std::string, int>, std::unique_ptr<TFaceFile>> Faces;
    // Family name -> the choice for each style slot (bold | italic << 1).
    std::map<std::string, std::array<TFaceChoice, 4>, std::less<>> Names;
    std::map<TSizeKey, std::unique_ptr<TSizedFace>> Sizes;
    // Character -> the file fontconfig proposes for it (nullptr: none has it).
    std::unordered_map<char32_t, TFaceFile*> Fallbacks;
    hb_buffer_t* Buffer = nullptr;
    TShapedLine Scratch;          // the last line not cached
    std::string ScratchText;      // and the text and size it holds
    const TSizedFace* ScratchFace = nullptr;
    TSeenTexts SeenLines;   // texts shaped
    TFontCacheLimits Limits;
    uint64_t Clock = 0;           // use counter behind every LastUse
    uint64_t CallStart = 0;       // Clock when the current call began: sizes used since stay
    size_t GlyphBytes = 0;        // coverage over every size
    size_t LineBytes = 0;         // shaped lines over every size
    TFontEngineStats Stats;
    // Font, colours and text (InkKey) -> the text's ink over the background.
    std::unordered_map<std::string, TInk, TTextHash, std::equal_to<>> Inks;
    std::string InkKey;          // reused, so a look-up does not allocate
    std::array<TRecentInk, RecentInks> Recent{};   // by HashInk; emptied with the inks they point at
    TSeenTexts SeenInks;   // texts asked for an ink
    size_t InkBytes = 0;

    // The last font resolved, since a canvas measures and draws with one font many times over.
    struct {
        const void* NameKey = nullptr;   // TFont::NameKey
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
    Buffer = hb_buffer_create();
}

TFontEngine::TImpl::~TImpl()
{
    hb_buffer_destroy(Buffer);
    Sizes.clear();   // before the faces they size
    Faces.clear();
    FT_Done_FreeType(Library);   // frees every face
    if (Config) {
        FcConfigDestroy(Config);
        // fontconfig's own caches go with the last configuration alive.
        if (--LiveConfigs == 0)
            FcFini();
    }
}

TSizedFace& TFontEngine::TImpl::Resolve(const TFont& Font)
{
    CallStart = Clock;   // every engine call begins here
    const int slot = StyleSlot(Font.Style());
    if (Last.Face && Last.Slot == slot && Last.Height == Font.Height() && Last.NameKey == Font.NameKey()) {
        Last.Face->LastUse = ++Clock;
        return *Last.Face;
    }
    TSizedFace& sized = SizeFace(Choose(Font.Name(), Font.Style()), Font.Height());
    Last.NameKey = Font.NameKey();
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

FcConfig& TFontEngine::TImpl::Fontconfig()
{
    if (!Config) {
        if (!(Config = FcInitLoadConfigAndFonts()))
            throw EOutOfResources("fontconfig could not be initialised");
        ++LiveConfigs;
    }
    return *Config;
}

// Asks fontconfig for the file of a family and style. The generic sans
// family stands behind the name, so a name no installed face carries (the
// classic "MS Sans Serif") still gets a sans face.
TFaceChoice TFontEngine::TImpl::LookUp(const std::string& Name, TFontStyles Style)
{
    FcConfig& config = Fontconfig();
    ++Stats.FontconfigLookups;
    const bool bold = Style.Contains(fsBold), italic = Style.Contains(fsItalic);
    TFcPattern pattern(FcPatternCreate(), &FcPatternDestroy);
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(Name.c_str()));
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    const TFcPattern match = MatchFont(config, pattern.get());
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
    const int height = ClampHeight(Height);
    const TSizeKey key{Choice.File, height, (Choice.SynthBold ? 1 : 0) | (Choice.SynthItalic ? 2 : 0)};
    auto& slot = Sizes[key];
    if (slot) {
        slot->LastUse = ++Clock;
        return *slot;
    }
    auto sized = std::make_unique<TSizedFace>();
    sized->File = Choice.File;
    sized->Height = height;
    sized->SynthBold = Choice.SynthBold;
    sized->SynthItalic = Choice.SynthItalic;
    sized->LastUse = ++Clock;
    if (FT_New_Size(Choice.File->Face, &sized->Size) != 0) {
        Sizes.erase(key);
        throw EOutOfResources("cannot size the font file " + Choice.File->Path);
    }
    ++Stats.SizesCreated;
    SetPixelSize(*sized);
    slot = std::move(sized);
    TSizedFace& made = *slot;
    if (Sizes.size() > static_cast<size_t>(std::max(Limits.Sizes, 1)))
        EvictOldestSize(made);
    UpdateCacheStats();
    return made;
}

// The size used longest ago goes, with its glyphs; none that the current
// call uses (a line's own and fallback sizes). Shaped lines of other sizes
// may point at it (as their fallback), so every shaped line goes too.
void TFontEngine::TImpl::EvictOldestSize(const TSizedFace& Keep)
{
    auto oldest = Sizes.end();
    for (auto it = Sizes.begin(); it != Sizes.end(); ++it) {
        const bool inUse = it->second.get() == &Keep || it->second->LastUse > CallStart;
        if (!inUse && (oldest == Sizes.end() || it->second->LastUse < oldest->second->LastUse))
            oldest = it;
    }
    if (oldest == Sizes.end())
        return;
    ForgetShapedLines();
    GlyphBytes -= oldest->second->GlyphBytes;
    if (Last.Face == oldest->second.get())
        Last = {};
    Sizes.erase(oldest);
    ++Stats.SizesEvicted;
}

void TFontEngine::TImpl::Activate(TSizedFace& Sized)
{
    TFaceFile& file = *Sized.File;
    if (file.ActiveSize != Sized.Size) {
        FT_Activate_Size(Sized.Size);
        file.ActiveSize = Sized.Size;
    }
}

// A negative Height is the em height in pixels, a positive one the line height.
void TFontEngine::TImpl::SetPixelSize(TSizedFace& Sized)
{
    TFaceFile& file = *Sized.File;
    Activate(Sized);
    FT_Size_RequestRec request{};
    request.type = Sized.Height > 0 ? FT_SIZE_REQUEST_TYPE_CELL : FT_SIZE_REQUEST_TYPE_NOMINAL;
    const int pixels = Sized.Height < 0 ? -Sized.Height : Sized.Height;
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
    // As FT_GlyphSlot_Embolden widens each glyph.
    if (Sized.SynthBold)
        Sized.BoldExtra = FT_MulFix(file.Face->units_per_EM, yScale) / 24;
}

// ---- shaping

TShapedLine& TFontEngine::TImpl::Shape(TSizedFace& Sized, std::string_view Text)
{
    const bool cacheable = Text.size() <= MaxCachedTextBytes;
    if (cacheable) {
        if (auto it = Sized.Lines.find(Text); it != Sized.Lines.end()) {
            it->second.LastUse = ++Clock;
            return it->second;
        }
    }
    // Measured and then drawn, a text is asked for twice in a row.
    if (ScratchFace == &Sized && ScratchText == Text)
        return Scratch;
    TShapedLine line = Layout(Sized, Text);
    if (!cacheable || !SeenBefore(Sized, Text)) {
        Scratch = std::move(line);
        ScratchText = Text;
        ScratchFace = &Sized;
        return Scratch;
    }
    line.Glyphs.shrink_to_fit();
    line.Bytes = sizeof(TShapedLine) + 2 * Text.size() + line.Glyphs.size() * sizeof(TShapedGlyph);
    if (Sized.Lines.size() >= static_cast<size_t>(std::max(Limits.LinesPerSize, 1)))
        TrimLines(Sized);
    // Halving by count may free too little where lines differ in size.
    while (LineBytes + line.Bytes > Limits.LineBytes) {
        if (!TrimAllLines())
            break;
    }
    line.LastUse = ++Clock;
    LineBytes += line.Bytes;
    Stats.CachedLineBytes = LineBytes;
    return Sized.Lines.emplace(std::string(Text), std::move(line)).first->second;
}

// Whether Text was shaped on Sized before (and notes that it now was).
bool TFontEngine::TImpl::SeenBefore(const TSizedFace& Sized, std::string_view Text)
{
    return SeenLines.SeenBefore(MixBits(std::hash<std::string_view>{}(Text) ^ reinterpret_cast<uintptr_t>(&Sized)));
}

// Runs in visual order, each shaped with its face; the pen advances in
// whole pixels per glyph, as the glyphs are drawn.
TShapedLine TFontEngine::TImpl::Layout(TSizedFace& Sized, std::string_view Text)
{
    ++Stats.LinesShaped;
    TShapedLine line;
    if (LayOutPlain(Sized, Text, line))
        return line;
    std::vector<TSizedFace*> faces{&Sized};
    const bool wantsBold = Sized.SynthBold || Sized.File->IsBold;
    const bool wantsItalic = Sized.SynthItalic || Sized.File->IsItalic;
    const auto faceOf = [&](char32_t Code, int Current) -> int {
        // A space inside a fallback run stays there when that face has it:
        // one run, one shaping. Digits and signs keep the font's own look.
        const bool space = Code == ' ' || Code == 0xA0 || Code == 0x3000;
        if (space && Current > 0 && FT_Get_Char_Index(faces[static_cast<size_t>(Current)]->File->Face, Code) != 0)
            return Current;
        if (Code < 0x20 || FT_Get_Char_Index(Sized.File->Face, Code) != 0)
            return 0;
        TFaceFile* file = FallbackFile(Code);
        if (!file || file == Sized.File)
            return 0;
        for (size_t i = 1; i < faces.size(); ++i) {
            if (faces[i]->File == file)
                return static_cast<int>(i);
        }
        faces.push_back(&SizeFace({file, wantsBold && !file->IsBold, wantsItalic && !file->IsItalic}, Sized.Height));
        return static_cast<int>(faces.size() - 1);
    };
    const std::vector<TTextRun> runs = SplitTextRuns(Text, faceOf);
    line.Glyphs.reserve(Text.size());
    int64_t x = 0;
    for (const TTextRun& run : runs)
        ShapeRun(*faces[static_cast<size_t>(run.Face)], Text, run, x, line);
    line.Width = ClampToInt(x);
    return line;
}

// The face's HarfBuzz font, its size active.
hb_font_t* TFontEngine::TImpl::Shaper(TSizedFace& Face)
{
    Activate(Face);
    if (!Face.Shaper) {
        Face.Shaper = hb_ft_font_create(Face.File->Face, nullptr);   // takes the active size's scale
        hb_ft_font_set_load_flags(Face.Shaper, FT_LOAD_DEFAULT);     // hinted advances, as drawn
    }
    return Face.Shaper;
}

void TFontEngine::TImpl::ShapeRun(TSizedFace& Face, std::string_view Text, const TTextRun& Run, int64_t& X,
                                  TShapedLine& Line)
{
    Shaper(Face);
    // The whole text goes in as context (Arabic joins across a run's ends); the run is what is shaped.
    const auto length = static_cast<int>(std::min<size_t>(Text.size(), std::numeric_limits<int>::max()));
    if (Run.End > static_cast<size_t>(length))
        return;
    hb_buffer_clear_contents(Buffer);
    hb_buffer_add_utf8(Buffer, Text.data(), length, static_cast<unsigned>(Run.Begin),
                       static_cast<int>(Run.End - Run.Begin));
    hb_buffer_set_direction(Buffer, Run.RightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(Buffer, static_cast<hb_script_t>(Run.Script));
    hb_buffer_set_language(Buffer, hb_language_get_default());
    hb_shape(Face.Shaper, Buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(Buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(Buffer, &count);
    for (unsigned i = 0; i < count; ++i) {
        const hb_glyph_position_t& p = positions[i];
        const int advance = RoundPixels(p.x_advance + (p.x_advance != 0 ? Face.BoldExtra : 0));
        Line.Glyphs.push_back({&Face, infos[i].codepoint, ClampToInt(X + RoundPixels(p.x_offset)),
                               RoundPixels(p.y_offset), ClampToInt(X), advance, infos[i].cluster, Run.RightToLeft});
        X += advance;
    }
}

// ---- plain texts (plain_text.h)

namespace {

size_t PlainIndex(char Character)
{
    return static_cast<unsigned char>(Character) - FirstPlainCharacter;
}

hb_script_t PlainScript(int Script)
{
    return Script == 1 ? HB_SCRIPT_LATIN : HB_SCRIPT_COMMON;
}

} // namespace

// A plain text laid out from its glyphs' advances and its pairs' kerning,
// as ShapeRun lays out the run of it HarfBuzz would shape; false, with Line
// left empty, for any other text.
bool TFontEngine::TImpl::LayOutPlain(TSizedFace& Sized, std::string_view Text, TShapedLine& Line)
{
    bool letters = false;   // a run of Latin script then, else of Common
    for (const char c : Text) {
        const auto code = static_cast<unsigned char>(c);
        if (code < FirstPlainCharacter || code > LastPlainCharacter)
            return false;
        letters = letters || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
    }
    const int script = letters ? 1 : 0;
    const TPlainSet& plain = PlainSet(Sized, script);
    for (const char c : Text) {
        if (!plain[PlainIndex(c)])
            return false;
    }
    TPlainMetrics& metrics = PlainMetrics(Sized);
    const uint32_t* glyphs = Sized.File->Plain->Glyphs;
    std::vector<TShapedGlyph> laid;
    laid.reserve(Text.size());
    int64_t x = 0;
    for (size_t i = 0; i < Text.size(); ++i) {
        const size_t character = PlainIndex(Text[i]);
        int32_t advance = metrics.Advance[character];
        if (i + 1 < Text.size()) {
            const int kerning = PairKerning(Sized, metrics, script, character, PlainIndex(Text[i + 1]));
            if (kerning == TPlainMetrics::NotPairwise)
                return false;
            advance += kerning;
        }
        const int pixels = RoundPixels(advance + (advance != 0 ? Sized.BoldExtra : 0));
        const int pen = ClampToInt(x);
        laid.push_back({&Sized, glyphs[character], pen, 0, pen, pixels, static_cast<uint32_t>(i), false});
        x += pixels;
    }
    Line.Glyphs = std::move(laid);
    Line.Width = ClampToInt(x);
    return true;
}

const TPlainSet& TFontEngine::TImpl::PlainSet(TSizedFace& Sized, int Script)
{
    TFaceFile& file = *Sized.File;
    if (!file.Plain) {
        file.Plain = std::make_unique<TPlainFile>();
        for (size_t i = 0; i < PlainCharacters; ++i)
            file.Plain->Glyphs[i] = FT_Get_Char_Index(file.Face, static_cast<FT_ULong>(FirstPlainCharacter + i));
    }
    std::optional<TPlainSet>& plain = file.Plain->Plain[static_cast<size_t>(Script)];
    if (!plain)
        plain = FindPlainCharacters(Shaper(Sized), PlainScript(Script), file.Plain->Glyphs);
    return *plain;
}

TPlainMetrics& TFontEngine::TImpl::PlainMetrics(TSizedFace& Sized)
{
    if (!Sized.Plain) {
        hb_font_t* shaper = Shaper(Sized);
        Sized.Plain = std::make_unique<TPlainMetrics>();
        for (size_t i = 0; i < PlainCharacters; ++i)
            Sized.Plain->Advance[i] = hb_font_get_glyph_h_advance(shaper, Sized.File->Plain->Glyphs[i]);
    }
    return *Sized.Plain;
}

int TFontEngine::TImpl::PairKerning(TSizedFace& Sized, TPlainMetrics& Metrics, int Script, size_t First,
                                    size_t Second)
{
    std::vector<int16_t>& pairs = Metrics.Kerning[static_cast<size_t>(Script)];
    if (pairs.empty())
        pairs.assign(PlainCharacters * PlainCharacters, TPlainMetrics::Unmeasured);
    int16_t& kerning = pairs[First * PlainCharacters + Second];
    if (kerning == TPlainMetrics::Unmeasured)
        kerning = static_cast<int16_t>(MeasurePair(Sized, Metrics, Script, First, Second));
    return kerning;
}

// The pair shaped alone: what it adds to the first glyph's advance, or
// NotPairwise where it does anything else.
int TFontEngine::TImpl::MeasurePair(TSizedFace& Sized, const TPlainMetrics& Metrics, int Script, size_t First,
                                    size_t Second)
{
    const char text[2] = {static_cast<char>(FirstPlainCharacter + First),
                          static_cast<char>(FirstPlainCharacter + Second)};
    hb_buffer_clear_contents(Buffer);
    hb_buffer_add_utf8(Buffer, text, 2, 0, 2);
    hb_buffer_set_direction(Buffer, HB_DIRECTION_LTR);
    hb_buffer_set_script(Buffer, PlainScript(Script));
    hb_buffer_set_language(Buffer, hb_language_get_default());
    hb_shape(Shaper(Sized), Buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(Buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(Buffer, &count);
    const uint32_t* glyphs = Sized.File->Plain->Glyphs;
    if (count != 2 || infos[0].codepoint != glyphs[First] || infos[1].codepoint != glyphs[Second] ||
        infos[1].cluster != 1)
        return TPlainMetrics::NotPairwise;
    const hb_glyph_position_t &first = positions[0], &second = positions[1];
    const int64_t kerning = int64_t{first.x_advance} - Metrics.Advance[First];
    const bool firstAdvanceOnly = first.x_offset == 0 && first.y_offset == 0 && second.x_offset == 0 &&
                                  second.y_offset == 0 && second.x_advance == Metrics.Advance[Second];
    if (!firstAdvanceOnly || kerning <= TPlainMetrics::NotPairwise || kerning > INT16_MAX)
        return TPlainMetrics::NotPairwise;
    return static_cast<int>(kerning);
}

// The file fontconfig ranks first for a character: its character set
// outranks the family there, so a face that has it wins.
TFaceFile* TFontEngine::TImpl::FallbackFile(char32_t Code)
{
    if (auto it = Fallbacks.find(Code); it != Fallbacks.end())
        return it->second;
    if (Fallbacks.size() >= MaxFallbackEntries)
        Fallbacks.clear();
    ++Stats.FallbackLookups;
    TFaceFile* found = nullptr;
    FcConfig& config = Fontconfig();
    TFcPattern pattern(FcPatternCreate(), &FcPatternDestroy);
    std::unique_ptr<FcCharSet, decltype(&FcCharSetDestroy)> chars(FcCharSetCreate(), &FcCharSetDestroy);
    FcCharSetAddChar(chars.get(), Code);
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, chars.get());
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    const TFcPattern match = MatchFont(config, pattern.get());
    FcChar8* file = nullptr;
    FcCharSet* has = nullptr;
    if (match && FcPatternGetString(match.get(), FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetCharSet(match.get(), FC_CHARSET, 0, &has) == FcResultMatch && FcCharSetHasChar(has, Code)) {
        int index = 0;
        FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
        try {
            found = &OpenFace(reinterpret_cast<const char*>(file), index);
        } catch (const EOutOfResources&) {
            found = nullptr;   // an unreadable file: the character keeps the font's own box
        }
    }
    Fallbacks.emplace(Code, found);
    return found;
}

// The older half of a size's shaped lines goes.
void TFontEngine::TImpl::TrimLines(TSizedFace& Sized)
{
    std::vector<uint64_t> uses;
    uses.reserve(Sized.Lines.size());
    for (const auto& [text, line] : Sized.Lines)
        uses.push_back(line.LastUse);
    auto middle = uses.begin() + static_cast<std::ptrdiff_t>(uses.size() / 2);
    std::nth_element(uses.begin(), middle, uses.end());
    LineBytes -= DropLinesBefore(Sized, *middle);
}

// The older half of all shaped lines goes, when together they hold too much.
bool TFontEngine::TImpl::TrimAllLines()
{
    std::vector<uint64_t> uses;
    for (const auto& [key, sized] : Sizes) {
        for (const auto& [text, line] : sized->Lines)
            uses.push_back(line.LastUse);
    }
    if (uses.empty())
        return false;
    auto middle = uses.begin() + static_cast<std::ptrdiff_t>(uses.size() / 2);
    std::nth_element(uses.begin(), middle, uses.end());
    const uint64_t cut = uses.size() == 1 ? *middle + 1 : *middle;
    for (auto& [key, sized] : Sizes)
        LineBytes -= DropLinesBefore(*sized, cut);
    return true;
}

// Drops the lines last used before Cut; gives the bytes they held.
size_t TFontEngine::TImpl::DropLinesBefore(TSizedFace& Sized, uint64_t Cut)
{
    size_t dropped = 0;
    std::erase_if(Sized.Lines, [&](const auto& Entry) {
        const bool old = Entry.second.LastUse < Cut;
        dropped += old ? Entry.second.Bytes : 0;
        return old;
    });
    return dropped;
}

void TFontEngine::TImpl::ForgetShapedLines()
{
    for (auto& [key, sized] : Sizes)
        sized->Lines.clear();
    Scratch = {};
    ScratchFace = nullptr;
    LineBytes = 0;
}

// ---- glyphs

const TGlyph& TFontEngine::TImpl::Glyph(TSizedFace& Sized, uint32_t Index)
{
    TGlyph* glyph = Index < FastGlyphs ? Sized.Fast[Index] : nullptr;
    if (!glyph) {
        auto [it, added] = Sized.Glyphs.try_emplace(Index);
        glyph = &it->second;
        if (Index < FastGlyphs)
            Sized.Fast[Index] = glyph;
        if (added) {
            Render(Sized, Index, *glyph);
            const size_t bytes = glyph->Coverage.size() + sizeof(TGlyph);
            Sized.GlyphBytes += bytes;
            GlyphBytes += bytes;
            glyph->LastUse = ++Clock;
            if (GlyphBytes > Limits.GlyphBytes)
                EvictGlyphs(*glyph);
            UpdateCacheStats();
        }
    }
    glyph->LastUse = ++Clock;
    return *glyph;
}

// Least recently drawn glyphs go until a quarter of the budget is free;
// Keep, the one being drawn, stays.
void TFontEngine::TImpl::EvictGlyphs(const TGlyph& Keep)
{
    struct TEntry {
        uint64_t LastUse;
        TSizedFace* Face;
        uint32_t Index;
    };
    std::vector<TEntry> entries;
    for (auto& [key, sized] : Sizes) {
        for (const auto& [index, glyph] : sized->Glyphs) {
            if (&glyph != &Keep)
                entries.push_back({glyph.LastUse, sized.get(), index});
        }
    }
    std::sort(entries.begin(), entries.end(), [](const TEntry& A, const TEntry& B) { return A.LastUse < B.LastUse; });
    const size_t target = Limits.GlyphBytes / 4 * 3;
    for (const TEntry& entry : entries) {
        if (GlyphBytes <= target)
            break;
        auto it = entry.Face->Glyphs.find(entry.Index);
        const size_t bytes = it->second.Coverage.size() + sizeof(TGlyph);
        entry.Face->GlyphBytes -= bytes;
        GlyphBytes -= bytes;
        if (entry.Index < FastGlyphs)
            entry.Face->Fast[entry.Index] = nullptr;
        entry.Face->Glyphs.erase(it);
        ++Stats.GlyphsEvicted;
    }
}

void TFontEngine::TImpl::Render(TSizedFace& Sized, uint32_t Index, TGlyph& Glyph)
{
    Activate(Sized);
    FT_Face face = Sized.File->Face;
    if (FT_Load_Glyph(face, Index, FT_LOAD_DEFAULT) != 0)
        return;   // an unloadable glyph draws as nothing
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
    const int64_t left = int64_t{X} + Glyph.Left, top = int64_t{Baseline} - Glyph.Top;
    if (left >= Clip.Right || left + Glyph.Width <= Clip.Left || top >= Clip.Bottom || top + Glyph.Height <= Clip.Top)
        return;
    const TRect box = Bounds(static_cast<int>(left), static_cast<int>(top), Glyph.Width, Glyph.Height);
    BlendCoverage(Surface, box, box.Intersect(Clip), Glyph.Coverage.data(), Rgb);
}

void TFontEngine::TImpl::UpdateCacheStats()
{
    Stats.CachedSizes = static_cast<int>(Sizes.size());
    Stats.CachedGlyphBytes = GlyphBytes;
    Stats.CachedLineBytes = LineBytes;
}

TFontEngine::TFontEngine() : FImpl(std::make_unique<TImpl>()) {}

TFontEngine::~TFontEngine() = default;

void TFontEngine::UseFixedFontFile(const std::string& Path)
{
    FImpl->FixedFace = &FImpl->OpenFace(Path, 0);
    FImpl->Last = {};
    FImpl->Inks.clear();
    FImpl->Recent = {};
    FImpl->InkBytes = 0;
}

void TFontEngine::UseSystemFonts()
{
    FImpl->FixedFace = nullptr;
    FImpl->Last = {};
    FImpl->Inks.clear();
    FImpl->Recent = {};
    FImpl->InkBytes = 0;
}

void TFontEngine::SetCacheLimits(const TFontCacheLimits& Limits)
{
    FImpl->Limits = Limits;
}

TFontMetrics TFontEngine::Metrics(const TFont& Font)
{
    return FImpl->Resolve(Font).Metrics;
}

int TFontEngine::TextWidth(const TFont& Font, std::string_view Text)
{
    if (Text.empty())
        return 0;
    return FImpl->Shape(FImpl->Resolve(Font), Text).Width;
}

namespace {

// Where a caret stands before each byte of Text, shaped as Line.
std::vector<int> LineCarets(const TShapedLine& Line, std::string_view Text)
{
    std::vector<int> positions(Text.size() + 1, 0);
    // Each cluster's span on screen and direction, by the byte it begins at,
    // in a flat list sorted by that byte (glyphs come in text or reverse order).
    struct TSpan {
        uint32_t Cluster;
        int Left, Right;
        bool RightToLeft;
    };
    std::vector<TSpan> clusters;
    clusters.reserve(Line.Glyphs.size());
    for (const TShapedGlyph& g : Line.Glyphs)
        clusters.push_back({g.Cluster, g.Pen, g.Pen + g.Advance, g.RightToLeft});
    std::stable_sort(clusters.begin(), clusters.end(),
                     [](const TSpan& A, const TSpan& B) { return A.Cluster < B.Cluster; });
    size_t merged = 0;
    for (const TSpan& span : clusters) {
        if (merged > 0 && clusters[merged - 1].Cluster == span.Cluster) {
            TSpan& into = clusters[merged - 1];
            into.Left = std::min(into.Left, span.Left);
            into.Right = std::max(into.Right, span.Right);
            into.RightToLeft = span.RightToLeft;
        } else {
            clusters[merged++] = span;
        }
    }
    clusters.resize(merged);
    bool lastRightToLeft = false;
    int lastLeft = 0, lastRight = 0;
    for (size_t c = 0; c < clusters.size(); ++c) {
        const TSpan& span = clusters[c];
        const size_t begin = std::min<size_t>(span.Cluster, Text.size());
        const size_t end = c + 1 == clusters.size() ? Text.size() : std::min<size_t>(clusters[c + 1].Cluster, Text.size());
        // The cluster's characters share its width evenly.
        int count = 0;
        for (size_t pos = begin; pos < end; ++count)
            NextCodePoint(Text, pos);
        const int width = span.Right - span.Left;
        int i = 0;
        for (size_t pos = begin; pos < end; ++i) {
            const size_t start = pos;
            NextCodePoint(Text, pos);
            const int offset = width * i / std::max(count, 1);
            std::fill(positions.begin() + static_cast<std::ptrdiff_t>(start),
                      positions.begin() + static_cast<std::ptrdiff_t>(std::min(pos, end)),
                      span.RightToLeft ? span.Right - offset : span.Left + offset);
        }
        lastRightToLeft = span.RightToLeft;
        lastLeft = span.Left;
        lastRight = span.Right;
    }
    positions.back() = lastRightToLeft ? lastLeft : lastRight;
    return positions;
}

} // namespace

std::vector<int> TFontEngine::CaretPositions(const TFont& Font, std::string_view Text)
{
    if (Text.empty())
        return std::vector<int>(1, 0);
    TShapedLine& line = FImpl->Shape(FImpl->Resolve(Font), Text);
    if (!line.Carets.empty())
        return line.Carets;
    std::vector<int> carets = LineCarets(line, Text);
    // Kept with a cached line while the lines' budget has room for them.
    const size_t bytes = carets.size() * sizeof(int);
    if (&line != &FImpl->Scratch && FImpl->LineBytes + bytes <= FImpl->Limits.LineBytes) {
        line.Bytes += bytes;
        FImpl->LineBytes += bytes;
        FImpl->Stats.CachedLineBytes = FImpl->LineBytes;
        line.Carets = carets;
    }
    return carets;
}

void TFontEngine::DrawText(TPixelSurface& Surface, const TRect& Clip, TPoint Origin, const TFont& Font,
                           std::string_view Text)
{
    TSizedFace& sized = FImpl->Resolve(Font);
    const TRect clip = Clip.Intersect(Surface.Bounds());
    const uint32_t rgb = Font.Pixel() & 0x00FFFFFFu;
    const int baseline = ClampToInt(int64_t{Origin.Y} + sized.Metrics.Ascent);
    const TShapedLine& line = Text.empty() ? TShapedLine{} : FImpl->Shape(sized, Text);
    if (!clip.IsEmpty()) {
        for (const TShapedGlyph& g : line.Glyphs) {
            const int x = ClampToInt(int64_t{Origin.X} + g.X);
            FImpl->DrawGlyph(Surface, clip, x, ClampToInt(int64_t{baseline} - g.Y), FImpl->Glyph(*g.Face, g.Index),
                             rgb);
        }
    }
    const int right = ClampToInt(int64_t{Origin.X} + line.Width);
    const int thickness = sized.UnderlineThickness;
    const uint32_t pixel = 0xFF000000u | rgb;
    if (Font.Style().Contains(fsUnderline)) {
        const int top = ClampToInt(int64_t{baseline} + sized.UnderlineOffset);
        FillBar(Surface, clip, {Origin.X, top, right, ClampToInt(int64_t{top} + thickness)}, pixel);
    }
    if (Font.Style().Contains(fsStrikeOut)) {
        const int top = ClampToInt(int64_t{baseline} - sized.StrikeOffset);
        FillBar(Surface, clip, {Origin.X, top, right, ClampToInt(int64_t{top} + thickness)}, pixel);
    }
}

// The older half of the inks dropped.
void TFontEngine::TImpl::TrimInks()
{
    std::vector<uint64_t> uses;
    uses.reserve(Inks.size());
    for (const auto& [key, ink] : Inks)
        uses.push_back(ink.LastUse);
    const auto middle = uses.begin() + static_cast<std::ptrdiff_t>(uses.size() / 2);
    std::nth_element(uses.begin(), middle, uses.end());
    const uint64_t cut = *middle;
    Recent = {};
    for (auto it = Inks.begin(); it != Inks.end();) {
        if (it->second.LastUse < cut) {
            InkBytes -= it->second.Pixels.size() * sizeof(uint32_t);
            it = Inks.erase(it);
        } else {
            ++it;
        }
    }
}

const TTextInk* TFontEngine::TextInk(const TFont& Font, std::string_view Text, uint32_t Background)
{
    if (Text.empty() || Text.size() > MaxInkTextBytes || (Background >> 24) != 0xFF)
        return nullptr;
    const TFontStyles style = Font.Style();
    const TInkId id{Font.NameKey(), Font.Height(), static_cast<uint32_t>(style.Bits()),
                    Font.Pixel() & 0x00FFFFFFu, Background};
    const uint64_t head = TextHead(Text), hash = HashInk(id, Text, head);
    TRecentInk& recent = FImpl->Recent[hash % RecentInks];
    if (recent.Ink && recent.Hash == hash && recent.Ink->Holds(id, Text, head)) {
        recent.Ink->LastUse = ++FImpl->Clock;
        return recent.Ink;
    }
    return FImpl->KeptOrNewInk(*this, Font, Text, id, head, hash);
}

// TextInk's path for a text not in the front table: the ink kept under its
// key, or made now. Apart, so that the probe above stays a short function.
const TTextInk* TFontEngine::TImpl::KeptOrNewInk(TFontEngine& Engine, const TFont& Font, std::string_view Text,
                                                 const TInkId& Id, uint64_t Head, uint64_t Hash)
{
    InkKey.assign(reinterpret_cast<const char*>(&Id.NameKey), sizeof Id.NameKey);
    for (const uint32_t part : {static_cast<uint32_t>(Id.Height), Id.Style, Id.Rgb, Id.Background})
        InkKey.append(reinterpret_cast<const char*>(&part), sizeof part);
    InkKey.append(Text);
    if (auto it = Inks.find(std::string_view(InkKey)); it != Inks.end()) {
        it->second.LastUse = ++Clock;
        Recent[Hash % RecentInks] = {Hash, &it->second};
        return &it->second;
    }
    if (!SeenInks.SeenBefore(Hash))
        return nullptr;   // a first showing: drawn without an ink
    // The box every glyph and bar of the line touches, relative to the line box.
    TSizedFace& sized = Resolve(Font);
    const TShapedLine& line = Shape(sized, Text);
    const int ascent = sized.Metrics.Ascent;
    TRect box;
    auto add = [&box](const TRect& R) {
        if (!R.IsEmpty())
            box = box.IsEmpty() ? R : TRect{std::min(box.Left, R.Left), std::min(box.Top, R.Top),
                                             std::max(box.Right, R.Right), std::max(box.Bottom, R.Bottom)};
    };
    for (const TShapedGlyph& g : line.Glyphs) {
        const TGlyph& glyph = Glyph(*g.Face, g.Index);
        add(Bounds(g.X + glyph.Left, ascent - g.Y - glyph.Top, glyph.Width, glyph.Height));
    }
    const int thickness = sized.UnderlineThickness;
    if (Font.Style().Contains(fsUnderline))
        add({0, ascent + sized.UnderlineOffset, line.Width, ascent + sized.UnderlineOffset + thickness});
    if (Font.Style().Contains(fsStrikeOut))
        add({0, ascent - sized.StrikeOffset, line.Width, ascent - sized.StrikeOffset + thickness});
    if (static_cast<long long>(box.Width()) * box.Height() > static_cast<long long>(MaxInkBytes / 64))
        return nullptr;   // a huge text: drawn the ordinary way
    TInk made;
    made.Id = Id;
    made.Text = Text;
    made.Head = Head;
    made.LineWidth = line.Width;
    made.LineHeight = sized.Metrics.LineHeight();
    made.Background = Id.Background;
    made.Left = box.Left;
    made.Top = box.Top;
    made.Width = box.Width();
    made.Height = box.Height();
    if (!box.IsEmpty()) {
        TPixelSurface ink(made.Width, made.Height, Id.Background);
        Engine.DrawText(ink, ink.Bounds(), {-box.Left, -box.Top}, Font, Text);
        made.Pixels = std::move(ink.Pixels());
    }
    const size_t bytes = made.Pixels.size() * sizeof(uint32_t);
    if (Inks.size() >= MaxInks || InkBytes + bytes > MaxInkBytes)
        TrimInks();
    InkBytes += bytes;
    made.LastUse = ++Clock;
    TInk& kept = Inks.emplace(InkKey, std::move(made)).first->second;
    Recent[Hash % RecentInks] = {Hash, &kept};   // the trim above may have emptied the slot
    return &kept;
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
