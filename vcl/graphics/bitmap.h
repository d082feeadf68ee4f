#pragma once
// An image in memory: a pixel surface with a canvas that draws into it.
// Reads PNG and BMP (1, 4, 8-bit palette, 24 and 32-bit, bottom-up or
// top-down); writes PNG and 24-bit BMP.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "vcl/classes/component.h"
#include "vcl/classes/events.h"
#include "vcl/classes/filer.h"
#include "vcl/graphics/canvas.h"
#include "vcl/graphics/device_context.h"
#include "vcl/sysutils/exceptions.h"

namespace vcl {

// The most pixels a decoded image may have: 64 megapixels (8192 x 8192,
// 256 MB as 32-bit pixels), far beyond any glyph, form or screen, while a
// crafted file cannot make a decode take more memory than a machine spares.
// A larger image is refused as EInvalidGraphic, from files and from a
// form's Data alike.
constexpr long long MaxImagePixels = 1LL << 26;

// Data that is no image this toolkit reads, or a damaged one.
class EInvalidGraphic : public EReadError {
    using EReadError::EReadError;
};

// An image in memory with a canvas that draws into it; reads PNG and BMP, writes both.
class TBitmap : public TPersistent {
public:
    TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const { return FSurface.Width(); }
    void SetWidth(int Value) { SetSize(Value, Height()); }
    int Height() const { return FSurface.Height(); }
    void SetHeight(int Value) { SetSize(Width(), Value); }
    // Keeps the pixels that stay inside the new size; new pixels are white.
    void SetSize(int AWidth, int AHeight);
    bool Empty() const { return Width() == 0 || Height() == 0; }

    // Draws into the pixels; its context covers the whole bitmap.
    TCanvas* Canvas() { return &FCanvas; }
    TPixelSurface& Surface() { return FSurface; }
    const TPixelSurface& Surface() const { return FSurface; }

    // From another TBitmap: a deep copy of its pixels (later drawing on
    // either does not show on the other). The canvas settings stay.
    void Assign(const TPersistent* Source) override;

    // The format by the extension: .png, or .bmp (24-bit). Raises
    // EInvalidGraphic for another extension or an empty bitmap,
    // EOutOfResources when the file cannot be written.
    void SaveToFile(const std::string& Path) const;
    // The format by the file's content. Raises EReadError when the file
    // cannot be read, EInvalidGraphic when it is no image it reads; the
    // bitmap is then unchanged.
    void LoadFromFile(const std::string& Path);

    // The image as the bytes of a 24-bit BMP file, and back (PNG or BMP
    // bytes); how a bitmap travels inside a form file. An empty bitmap is no
    // bytes, and no bytes load as an empty bitmap. Name is used in error messages.
    std::vector<uint8_t> SaveToBytes() const;
    void LoadFromBytes(std::span<const uint8_t> Data, const std::string& Name = "bitmap data");

    // A form file keeps the pixels as the binary property Data (BMP bytes).
    void DefineProperties(TFiler* Filer) override;

    // Fired after a change of size or pixels, canvas drawing included.
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

protected:
    virtual void Changed();

private:
    void SetSurface(TPixelSurface&& Pixels);

    TPixelSurface FSurface;
    TDeviceContext FDC;
    TCanvas FCanvas;
    TNotifyEvent FOnChange;
};

}   // namespace vcl
