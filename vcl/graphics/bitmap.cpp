/*
 * Keeps one pixel surface in step with the device context its canvas draws through, and moves
 * images between that surface, files and byte blocks. Resizing, assigning and loading build a
 * complete new surface first, then pass it to SetSurface, which swaps it in, resets the clip and
 * reports the change. Saving picks the format by extension, loading by content.
 */
#include "vcl/graphics/bitmap.h"

#include <algorithm>
#include <cctype>

#include "vcl/graphics/bmp_codec.h"
#include "vcl/graphics/png_codec.h"
#include "vcl/sysutils/file_io.h"

namespace vcl {

namespace {

std::string LowerExtension(const std::string& Path)
{
    const auto dot = Path.rfind('.');
    const auto slash = Path.find_last_of("/\\");
    // A dot before the last separator belongs to a folder: "out.v2/pic" has no extension, while
    // "out.v2/Pic.PNG" yields ".png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string ext = Path.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

}   // namespace

TBitmap::TBitmap()
{
    // The context holds the address of FSurface, so new pixels must be moved into that same
    // member, as SetSurface does.
    FDC.Surface = &FSurface;
    FCanvas.SetHandle(&FDC);
    FCanvas.SetOnChange([this](TObject*) { Changed(); });
}

void TBitmap::SetSize(int AWidth, int AHeight)
{
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    if (AWidth == Width() && AHeight == Height())
        return;
    TPixelSurface resized(AWidth, AHeight);
    const int keepWidth = std::min(AWidth, Width()), keepHeight = std::min(AHeight, Height());
    for (int y = 0; y < keepHeight; ++y)
        std::copy_n(FSurface.Row(y), keepWidth, resized.Row(y));
    SetSurface(std::move(resized));
}

void TBitmap::SetSurface(TPixelSurface&& Pixels)
{
    FSurface = std::move(Pixels);
    // The clip is a copy of the bounds: left as it was, it would cut off drawing in a bitmap that
    // has grown.
    FDC.Clip = FSurface.Bounds();
    Changed();
}

void TBitmap::Assign(const TPersistent* Source)
{
    const auto* source = dynamic_cast<const TBitmap*>(Source);
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    if (source != this)
        SetSurface(TPixelSurface(source->FSurface));
}

void TBitmap::SaveToFile(const std::string& Path) const
{
    const std::string ext = LowerExtension(Path);
    if (ext != ".png" && ext != ".bmp")
        throw EInvalidGraphic(Path + ": unknown image file extension \"" + ext + "\"");
    if (Empty())
        throw EInvalidGraphic(Path + ": an empty bitmap cannot be saved");
    const std::vector<uint8_t> bytes = ext == ".png" ? EncodePng(FSurface) : EncodeBmp(FSurface);
    WriteFileBytes(Path, bytes);
}

void TBitmap::LoadFromFile(const std::string& Path)
{
    const std::vector<uint8_t> bytes = ReadFileBytes(Path);
    // Refused here because LoadFromBytes takes no bytes as a request for an empty bitmap.
    if (bytes.empty())
        throw EInvalidGraphic(Path + ": the file is empty");
    LoadFromBytes(bytes, Path);
}

std::vector<uint8_t> TBitmap::SaveToBytes() const
{
    return Empty() ? std::vector<uint8_t>() : EncodeBmp(FSurface);
}

void TBitmap::LoadFromBytes(std::span<const uint8_t> Data, const std::string& Name)
{
    if (Data.empty()) {
        SetSize(0, 0);
        return;
    }
    // Decoding finishes before SetSurface runs, so an exception leaves the old pixels in place and
    // fires no event.
    if (IsPngData(Data))
        SetSurface(DecodePng(Data, Name));
    else if (IsBmpData(Data))
        SetSurface(DecodeBmp(Data, Name));
    else
        throw EInvalidGraphic(Name + ": not a PNG or BMP image");
}

void TBitmap::DefineProperties(TFiler* Filer)
{
    Filer->DefineBinaryProperty(
        "Data", [this](const std::vector<uint8_t>& Bytes) { LoadFromBytes(Bytes, "the bitmap data of a form"); },
        [this] { return SaveToBytes(); }, !Empty());
}

void TBitmap::Changed()
{
    if (FOnChange)
        FOnChange(this);
}

}   // namespace vcl
