#pragma once
// The toolkit's drawing interface: renderers draw only through it, never on a
// device context directly.
#include "kx/com/font.h"
#include "kx/com/types.h"
#include "platform/gdi/gdi.h"

namespace KXReuse {

struct PictureHolder;

// Side bits of DrawBorders.
constexpr int kBorderLeft = 1;
constexpr int kBorderTop = 2;
constexpr int kBorderRight = 4;
constexpr int kBorderBottom = 8;

class CDrawDevice {
public:
    virtual ~CDrawDevice();

    virtual BOOL DrawRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    virtual BOOL FrameRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    virtual BOOL DrawRoundRect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t cornerWidth,
                               int32_t cornerHeight) = 0;
    virtual BOOL FrameRoundRect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t cornerWidth,
                                int32_t cornerHeight) = 0;
    virtual BOOL DrawEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    virtual BOOL FrameEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    // Angles in degrees, counter-clockwise from the positive x axis.
    virtual BOOL DrawPie(int32_t cx, int32_t cy, int32_t radius, double startAngle, double endAngle) = 0;
    virtual BOOL FramePie(int32_t cx, int32_t cy, int32_t radius, double startAngle, double endAngle) = 0;
    virtual BOOL DrawArc(int32_t cx, int32_t cy, int32_t radius, double startAngle, double endAngle) = 0;
    virtual BOOL DrawEllipticArc(int32_t left, int32_t top, int32_t width, int32_t height, double startAngle,
                                 double endAngle) = 0;
    virtual BOOL DrawEllipticPie(int32_t left, int32_t top, int32_t width, int32_t height, double startAngle,
                                 double endAngle) = 0;
    virtual BOOL FrameEllipticPie(int32_t left, int32_t top, int32_t width, int32_t height, double startAngle,
                                  double endAngle) = 0;
    virtual BOOL MoveTo(int32_t x, int32_t y) = 0;
    virtual BOOL LineTo(int32_t x, int32_t y) = 0;
    virtual void FillBackground(const RECT* rect, COLORREF color) = 0;
    virtual void FillRect(const RECT* rect, COLORREF color) = 0;
    // A length of -1 means up to the terminating NUL.
    virtual BOOL TextOut(const WCHAR* text, int32_t length, int32_t x, int32_t y) = 0;
    virtual BOOL TextOutRotated(const WCHAR* text, int32_t length, int32_t x, int32_t y, int32_t angle) = 0;
    virtual void DrawAlignedText(const WCHAR* text, int32_t length, const RECT* rect, int16_t align, bool wrap,
                                 bool endEllipsis, bool externalLeading) = 0;
    virtual SIZE DrawSpacedText(const WCHAR* text, int32_t length, const RECT* rect, int16_t orientation, bool wrap,
                                int16_t charSpacing, int16_t lineSpacing) = 0;
    // Returns the number of characters laid out.
    virtual int32_t DrawWrappedText(const WCHAR* text, int32_t length, const RECT* rect, int16_t align, bool wrap,
                                    int16_t charSpacing, int16_t lineSpacing) = 0;
    // angle in tenths of a degree.
    virtual void DrawTextAtAngle(const WCHAR* text, int32_t length, const RECT* rect, int16_t angle) = 0;
    virtual void DrawRichText(const RECT* rect) = 0;
    virtual void ReservedOperation(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g) = 0;
    virtual void DrawPicture(PictureHolder* holder, int32_t alignment, int32_t sizeMode, const RECT* rect,
                             COLORREF backColor, int32_t backStyle, bool offscreen, const RECT* bounds) = 0;
    virtual void PushFont(IFont* font) = 0;
    virtual void PopFont() = 0;
    virtual void PushTextColor(COLORREF color) = 0;
    virtual void PopTextColor() = 0;
    // width in pixels; style a Windows pen style.
    virtual void PushPen(float width, COLORREF color, UINT style) = 0;
    virtual void PopPen() = 0;
    virtual void PushBrush(COLORREF color) = 0;
    virtual void PopBrush() = 0;
    virtual void PushSmallerFont() = 0;
    virtual void PopSmallerFont() = 0;
    // size: points x 10000, the low word of a currency value.
    virtual void PushFontSize(int32_t size) = 0;
    virtual void PopFontSize() = 0;
    // The rectangle is in the context's logical coordinates (no origin offset).
    virtual void PushClipRect(const RECT* rect) = 0;
    virtual void PopClipRect() = 0;
    virtual void ClearClipRects() = 0;
    virtual void MoveOrigin(int32_t dx, int32_t dy) = 0;
    virtual void SetOrigin(int32_t x, int32_t y) = 0;
    // Callers then give coordinates in eighths of a pixel; false when already on.
    virtual bool BeginHighPrecision() = 0;
    virtual void EndHighPrecision() = 0;
    virtual bool IsHighPrecision() = 0;

    // On top of the operations above.
    virtual void DrawBorders(const RECT* rect, float width, COLORREF color, int sides);
    virtual void DrawHorzLine(int32_t y, int32_t x1, int32_t x2, float width, COLORREF color);
    virtual void DrawVertLine(int32_t x, int32_t y1, int32_t y2, float width, COLORREF color);
};

// A geometric pen with flat caps and miter joins; width rounded, at least 1.
KXPlatform::HPEN CreateGeometricPen(float width, COLORREF color, UINT style);

// Selects an object for one scope and selects the previous one again at its end.
class SelectObjectScoped {
public:
    SelectObjectScoped(KXPlatform::HDC dc, KXPlatform::HGDIOBJ object)
        : m_dc(dc), m_previous(KXPlatform::SelectObject(dc, object))
    {
    }
    ~SelectObjectScoped()
    {
        if (m_previous)
            KXPlatform::SelectObject(m_dc, m_previous);
    }
    SelectObjectScoped(const SelectObjectScoped&) = delete;
    SelectObjectScoped& operator=(const SelectObjectScoped&) = delete;
    KXPlatform::HGDIOBJ Previous() const { return m_previous; }

private:
    KXPlatform::HDC m_dc;
    KXPlatform::HGDIOBJ m_previous;
};

// Shape kinds of the shape box.
constexpr int kShapeCircle = 1;
constexpr int kShapeEllipse = 2;
constexpr int kShapeRectangle = 3;
constexpr int kShapeRoundRect = 4;
constexpr int kShapeRoundSquare = 5;
constexpr int kShapeSquare = 6;
constexpr int kShapeLine = 7;

// The largest square centred in the rectangle.
RECT MakeSquare(const RECT& rect);
// Paints a shape box through the device; a fill style of 1 fills it.
void DrawShape(CDrawDevice* device, int kind, const RECT* rect, COLORREF lineColor, UINT lineStyle, float lineWidth,
               COLORREF fillColor, int fillStyle, int lineDirection, int cornerWidth, int cornerHeight);

} // namespace KXReuse
