/*
 * Puts the toolkit's drawing interface on top of one GDI device context. Fonts, text colours,
 * pens, brushes and clip rectangles each have a stack whose entries keep what a later pop needs,
 * so painting is a nest of pushes, drawing calls and pops. The stacks, the origin offset and the
 * saved mapping state live in the device and not in the context, so they outlast a change of
 * context. The depth accessors let a painter compare the stacks before and after its work.
 */
#pragma once
// The draw device over a device context, shared by the whole module: a caller
// stores its context in the shared instance before it paints through it.
#include "toolkit/draw_device.h"

#include <deque>
#include <vector>

namespace KXReuse {

// A painter should leave every stack as deep as it found it: the instance is shared, so an entry
// left behind is still there for the next painter. Comparing a depth accessor before and after a
// paint shows such an imbalance.
class CDCDevice : public CDrawDevice {
public:
    CDCDevice() = default;
    ~CDCDevice() override;
    // Not copyable, because the stacks hold raw GDI handles and a second device with the same
    // entries would track the same pens, brushes and fonts.
    CDCDevice(const CDCDevice&) = delete;
    CDCDevice& operator=(const CDCDevice&) = delete;

    // The context drawn on; the device never creates or releases it.
    void SetDC(KXPlatform::HDC dc) { m_dc = dc; }
    // Hands out the raw handle. Objects selected directly through it are not recorded on the
    // stacks, so the caller has to restore them before the next push or pop.
    KXPlatform::HDC DC() const { return m_dc; }

    BOOL DrawRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    BOOL FrameRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    BOOL DrawRoundRect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t cornerWidth,
                       int32_t cornerHeight) override;
    BOOL FrameRoundRect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t cornerWidth,
                        int32_t cornerHeight) override;
    BOOL DrawEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    BOOL FrameEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    // Centre and radius, not a box. With angles counted counter-clockwise from the positive x
    // axis, 0 to 90 is the upper right quarter.
    BOOL DrawPie(int32_t cx, int32_t cy, int32_t radius, double startAngle, double endAngle) override;
    BOOL FramePie(int32_t cx, int32_t cy, int32_t radius, double startAngle, double endAngle) override;
    BOOL DrawArc(int32_t cx, int32_t cy, int32_t radius, double startAngle, double endAngle) override;
    // The box is given by corner and size here, while DrawEllipse takes right and bottom: a box
    // from x 10 to x 60 passes a width of 50, not 60.
    BOOL DrawEllipticArc(int32_t left, int32_t top, int32_t width, int32_t height, double startAngle,
                         double endAngle) override;
    BOOL DrawEllipticPie(int32_t left, int32_t top, int32_t width, int32_t height, double startAngle,
                         double endAngle) override;
    BOOL FrameEllipticPie(int32_t left, int32_t top, int32_t width, int32_t height, double startAngle,
                          double endAngle) override;
    BOOL MoveTo(int32_t x, int32_t y) override;
    BOOL LineTo(int32_t x, int32_t y) override;
    void FillBackground(const RECT* rect, COLORREF color) override;
    void FillRect(const RECT* rect, COLORREF color) override;
    BOOL TextOut(const WCHAR* text, int32_t length, int32_t x, int32_t y) override;
    BOOL TextOutRotated(const WCHAR* text, int32_t length, int32_t x, int32_t y, int32_t angle) override;
    void DrawAlignedText(const WCHAR* text, int32_t length, const RECT* rect, int16_t align, bool wrap,
                         bool endEllipsis, bool externalLeading) override;
    SIZE DrawSpacedText(const WCHAR* text, int32_t length, const RECT* rect, int16_t orientation, bool wrap,
                        int16_t charSpacing, int16_t lineSpacing) override;
    int32_t DrawWrappedText(const WCHAR* text, int32_t length, const RECT* rect, int16_t align, bool wrap,
                            int16_t charSpacing, int16_t lineSpacing) override;
    void DrawTextAtAngle(const WCHAR* text, int32_t length, const RECT* rect, int16_t angle) override;
    // Goes through the table of DrawDeviceHooks, so nothing appears until the rich-text module has
    // filled in its entry.
    void DrawRichText(const RECT* rect) override;
    void ReservedOperation(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g) override;
    void DrawPicture(PictureHolder* holder, int32_t alignment, int32_t sizeMode, const RECT* rect,
                     COLORREF backColor, int32_t backStyle, bool offscreen, const RECT* bounds) override;
    void PushFont(IFont* font) override;
    void PopFont() override;
    void PushTextColor(COLORREF color) override;
    void PopTextColor() override;
    void PushPen(float width, COLORREF color, UINT style) override;
    void PopPen() override;
    void PushBrush(COLORREF color) override;
    void PopBrush() override;
    void PushSmallerFont() override;
    void PopSmallerFont() override;
    // A 9 point font is passed as 90000. Pair it with PopFontSize.
    void PushFontSize(int32_t size) override;
    void PopFontSize() override;
    // Takes logical coordinates, whereas TopClipRect answers in device coordinates, so a rectangle
    // read there cannot simply be pushed again when the context maps the two differently.
    void PushClipRect(const RECT* rect) override;
    void PopClipRect() override;
    void ClearClipRects() override;
    void MoveOrigin(int32_t dx, int32_t dy) override;
    void SetOrigin(int32_t x, int32_t y) override;
    // While this is on, a position of 10 pixels is passed as 80. A caller that gets false did not
    // start the mode and should leave EndHighPrecision to the one that did.
    bool BeginHighPrecision() override;
    void EndHighPrecision() override;
    bool IsHighPrecision() override;

    // State, for painters that check their pairing.
    POINT OriginOffset() const { return POINT{m_originX, m_originY}; }
    // Counts entries, including those that selected no font, so it follows the pushes and not the
    // fonts really selected.
    size_t FontDepth() const { return m_fonts.size(); }
    size_t TextColorDepth() const { return m_textColors.size(); }
    size_t PenDepth() const { return m_pens.size(); }
    size_t BrushDepth() const { return m_brushes.size(); }
    size_t ClipDepth() const { return m_clips.size(); }
    // Covers just the smaller or resized fonts pushed while the font stack was empty; clones made
    // on top of a pushed font are entries of m_fonts and show in FontDepth.
    size_t SmallerFontDepth() const { return m_savedFonts.size(); }
    // The clip rectangle in force, in device coordinates; false when none.
    bool TopClipRect(RECT* rect) const;

private:
    struct FontEntry {
        KXPlatform::HFONT selected = nullptr;  // 0 when the entry selected nothing
        KXPlatform::HFONT previous = nullptr;
        // A raw interface pointer: copying an entry takes no reference of its own.
        IFont* font = nullptr;
        bool clone = false;  // a smaller or resized clone the device made
    };
    struct ColorEntry {
        COLORREF color = 0;  // 0: the entry changed nothing
        COLORREF previous = 0;
    };
    // Shared by pens and brushes. GDI objects should not be deleted while selected, so previous
    // has to go back into the context before created is deleted.
    struct ObjectEntry {
        KXPlatform::HGDIOBJ created = nullptr;
        KXPlatform::HGDIOBJ previous = nullptr;
    };
    // What PushSmallerFont or PushFontSize did on an empty font stack.
    struct SavedFont {
        KXPlatform::HFONT smaller = nullptr;
        KXPlatform::HFONT previous = nullptr;
    };

    // Returns a new rectangle and leaves the caller's untouched.
    RECT Shifted(const RECT& rect) const;
    void PushScaledFont(bool toSize, int32_t size);
    void PopScaledFont();
    void PushFontEntry(IFont* font, bool clone);
    void SelectClip();

    KXPlatform::HDC m_dc = nullptr;
    int32_t m_originX = 0;
    int32_t m_originY = 0;
    // A single slot together with the window extent below, not a stack, so just one saved mapping
    // can be held at a time.
    int32_t m_savedMapMode = 0;
    SIZE m_savedWindowExtent{};
    // Nested smaller fonts on an empty font stack each keep the font they replaced.
    std::vector<SavedFont> m_savedFonts;
    std::deque<FontEntry> m_fonts;
    std::deque<ColorEntry> m_textColors;
    std::deque<ObjectEntry> m_pens;
    std::deque<ObjectEntry> m_brushes;
    std::deque<RECT> m_clips;
};

// The module's one device.
CDCDevice& SharedDCDevice();

} // namespace KXReuse
