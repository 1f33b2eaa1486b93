/*
 * Draws shapes, text and pictures on one device context, m_dc, through GDI calls. Drawing methods
 * add m_originX and m_originY to the caller's coordinates first; clip rectangles are not shifted
 * and are kept in device units. Pens, brushes, fonts, text colours and clips live on stacks: a
 * push selects the new state and remembers what it replaced, and a pop puts that back, so pops
 * must mirror pushes in reverse order. Popping an empty stack does nothing. The high-precision
 * mode makes logical units eight times finer and scales the origin with them.
 */
#include "toolkit/dc_device.h"

#include "toolkit/draw_device_hooks.h"
#include "toolkit/text_layout.h"

#include <algorithm>
#include <cmath>

namespace KXReuse {

using namespace KXPlatform;

namespace {

constexpr double kArcPi = 3.141592654;
constexpr double kDegreesToRadians = 0.017453292522222223;

// The centre, then the points giving the start and end directions of an arc.
struct RadialPoints {
    int cx, cy, x0, y0, x1, y1;
};

// Centre of the box and the points in the directions of the two angles.
RadialPoints EllipticPoints(int left, int top, int width, int height, double a0, double a1)
{
    RadialPoints p;
    p.cx = left + width / 2;
    p.cy = top + height / 2;
    // Angles run counter-clockwise from 3 o'clock, so sines are subtracted, y growing downwards.
    // Width serves both axes because Arc and ArcTo use only the direction from the centre. With
    // width 200 and 90 degrees the point is 200 above the centre, even if the ellipse is flatter.
    p.x0 = p.cx + static_cast<int>(width * std::cos(a0 * kDegreesToRadians));
    p.y0 = p.cy - static_cast<int>(width * std::sin(a0 * kDegreesToRadians));
    p.x1 = p.cx + static_cast<int>(width * std::cos(a1 * kDegreesToRadians));
    p.y1 = p.cy - static_cast<int>(width * std::sin(a1 * kDegreesToRadians));
    return p;
}

} // namespace

CDCDevice::~CDCDevice()
{
    // Objects still on the stacks are not deselected: the context may be gone.
    for (const ObjectEntry& entry : m_pens)
        DeleteObject(entry.created);
    for (const ObjectEntry& entry : m_brushes)
        DeleteObject(entry.created);
    for (const FontEntry& entry : m_fonts) {
        if (entry.selected)
            DeleteObject(entry.selected);
        // Only clones made by PushScaledFont are released; a font given to PushFont remains the
        // caller's.
        if (entry.clone && entry.font)
            entry.font->Release();
    }
    for (const SavedFont& saved : m_savedFonts)
        DeleteObject(saved.smaller);
}

// The origin fields hold the negated origin, which is why they are added.
RECT CDCDevice::Shifted(const RECT& rect) const
{
    return RECT{rect.left + m_originX, rect.top + m_originY, rect.right + m_originX, rect.bottom + m_originY};
}

BOOL CDCDevice::DrawRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    return Rectangle(m_dc, left + m_originX, top + m_originY, right + m_originX, bottom + m_originY);
}

BOOL CDCDevice::FrameRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // With the null brush selected, the shared drawing method paints only the pen's outline. The
    // other Frame methods that select this brush work the same way.
    SelectObjectScoped hollow(m_dc, GetStockObject(NULL_BRUSH));
    return DrawRectangle(left, top, right, bottom);
}

BOOL CDCDevice::DrawRoundRect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t cornerWidth,
                              int32_t cornerHeight)
{
    return RoundRect(m_dc, left + m_originX, top + m_originY, right + m_originX, bottom + m_originY, cornerWidth,
                     cornerHeight);
}

BOOL CDCDevice::FrameRoundRect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t cornerWidth,
                               int32_t cornerHeight)
{
    SelectObjectScoped hollow(m_dc, GetStockObject(NULL_BRUSH));
    return DrawRoundRect(left, top, right, bottom, cornerWidth, cornerHeight);
}

BOOL CDCDevice::DrawEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    return Ellipse(m_dc, left + m_originX, top + m_originY, right + m_originX, bottom + m_originY);
}

BOOL CDCDevice::FrameEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    SelectObjectScoped hollow(m_dc, GetStockObject(NULL_BRUSH));
    return DrawEllipse(left, top, right, bottom);
}

BOOL CDCDevice::DrawPie(int32_t cx, int32_t cy, int32_t radius, double startAngle, double endAngle)
{
    const int x = cx + m_originX;
    const int y = cy + m_originY;
    BeginPath(m_dc);
    MoveToEx(m_dc, x, y, nullptr);
    // AngleArc first draws a line from the current position, here the centre, to the start of the
    // arc, which gives the first edge of the slice. It takes a sweep, not an end angle: 30 to 120
    // degrees is passed as 30 and 90.
    AngleArc(m_dc, x, y, static_cast<DWORD>(radius), static_cast<FLOAT>(startAngle),
             static_cast<FLOAT>(endAngle - startAngle));
    KXPlatform::LineTo(m_dc, x, y);
    EndPath(m_dc);
    return StrokeAndFillPath(m_dc);
}

BOOL CDCDevice::FramePie(int32_t cx, int32_t cy, int32_t radius, double startAngle, double endAngle)
{
    SelectObjectScoped hollow(m_dc, GetStockObject(NULL_BRUSH));
    return DrawPie(cx, cy, radius, startAngle, endAngle);
}

BOOL CDCDevice::DrawArc(int32_t cx, int32_t cy, int32_t radius, double startAngle, double endAngle)
{
    const int x = cx + m_originX;
    const int y = cy + m_originY;
    const double radians = startAngle * kArcPi / 180.0;
    // Starting on the arc itself keeps AngleArc from adding a visible line to it. For radius 50
    // and start angle 90 this is the point 50 above the centre.
    MoveToEx(m_dc, x + static_cast<int>(radius * std::cos(radians)), y - static_cast<int>(radius * std::sin(radians)),
             nullptr);
    return AngleArc(m_dc, x, y, static_cast<DWORD>(radius), static_cast<FLOAT>(startAngle),
                    static_cast<FLOAT>(endAngle - startAngle));
}

BOOL CDCDevice::DrawEllipticArc(int32_t left, int32_t top, int32_t width, int32_t height, double startAngle,
                                double endAngle)
{
    const int l = left + m_originX;
    const int t = top + m_originY;
    const RadialPoints p = EllipticPoints(l, t, width, height, startAngle, endAngle);
    // Arc neither uses nor moves the current position, so no MoveToEx is needed.
    return Arc(m_dc, l, t, l + width, t + height, p.x0, p.y0, p.x1, p.y1);
}

BOOL CDCDevice::DrawEllipticPie(int32_t left, int32_t top, int32_t width, int32_t height, double startAngle,
                                double endAngle)
{
    const int l = left + m_originX;
    const int t = top + m_originY;
    const RadialPoints p = EllipticPoints(l, t, width, height, startAngle, endAngle);
    BeginPath(m_dc);
    MoveToEx(m_dc, p.cx, p.cy, nullptr);
    // Like AngleArc, ArcTo joins the current position to the start of the arc, so the path runs
    // from the centre, round the arc and back.
    ArcTo(m_dc, l, t, l + width, t + height, p.x0, p.y0, p.x1, p.y1);
    KXPlatform::LineTo(m_dc, p.cx, p.cy);
    EndPath(m_dc);
    return StrokeAndFillPath(m_dc);
}

BOOL CDCDevice::FrameEllipticPie(int32_t left, int32_t top, int32_t width, int32_t height, double startAngle,
                                 double endAngle)
{
    const int l = left + m_originX;
    const int t = top + m_originY;
    const RadialPoints p = EllipticPoints(l, t, width, height, startAngle, endAngle);
    BeginPath(m_dc);
    MoveToEx(m_dc, p.cx, p.cy, nullptr);
    ArcTo(m_dc, l, t, l + width, t + height, p.x0, p.y0, p.x1, p.y1);
    KXPlatform::LineTo(m_dc, p.cx, p.cy);
    EndPath(m_dc);
    // StrokePath draws only the outline, so no null brush is needed here.
    return StrokePath(m_dc);
}

// The current position belongs to the context, and the arc and pie methods may move it. Call
// MoveTo again before LineTo after using them.
BOOL CDCDevice::MoveTo(int32_t x, int32_t y) { return MoveToEx(m_dc, x + m_originX, y + m_originY, nullptr); }

BOOL CDCDevice::LineTo(int32_t x, int32_t y) { return KXPlatform::LineTo(m_dc, x + m_originX, y + m_originY); }

void CDCDevice::FillBackground(const RECT* rect, COLORREF color)
{
    // White is the paper: nothing to paint.
    if (color == 0xFFFFFF)
        return;
    FillRect(rect, color);
}

// Uses a brush of its own, so the brush stack is not involved. Unlike FillBackground it also
// paints white.
void CDCDevice::FillRect(const RECT* rect, COLORREF color)
{
    if (!rect)
        return;
    HBRUSH brush = CreateSolidBrush(color);
    const RECT shifted = Shifted(*rect);
    KXPlatform::FillRect(m_dc, &shifted, brush);
    DeleteObject(brush);
}

BOOL CDCDevice::TextOut(const WCHAR* text, int32_t length, int32_t x, int32_t y)
{
    if (!text)
        return FALSE;
    return TextOutW(m_dc, x + m_originX, y + m_originY, text, length);
}

BOOL CDCDevice::TextOutRotated(const WCHAR* text, int32_t length, int32_t x, int32_t y, int32_t angle)
{
    if (angle == 0)
        return TextOut(text, length, x, y);
    LOGFONTW lf = GetDCLogFont(m_dc);
    // Escapement is in tenths of a degree: 45 gives 450, and 370 wraps to 10 and gives 100.
    // Negative angles keep their sign.
    lf.lfEscapement = (angle % 360) * 10;
    lf.lfOrientation = lf.lfEscapement;
    HFONT font = CreateFontIndirect(&lf);
    HFONT previous = SelectObject(m_dc, font);
    const BOOL result = TextOut(text, length, x, y);
    // The temporary font must be deselected before it is deleted.
    SelectObject(m_dc, previous);
    DeleteObject(font);
    return result;
}

void CDCDevice::DrawAlignedText(const WCHAR* text, int32_t length, const RECT* rect, int16_t align, bool wrap,
                                bool endEllipsis, bool externalLeading)
{
    if (!rect)
        return;
    const RECT shifted = Shifted(*rect);
    KXReuse::DrawAlignedText(m_dc, text, length, &shifted, align, wrap, endEllipsis, externalLeading);
}

SIZE CDCDevice::DrawSpacedText(const WCHAR* text, int32_t length, const RECT* rect, int16_t orientation, bool wrap,
                               int16_t charSpacing, int16_t lineSpacing)
{
    if (!rect)
        return SIZE{};
    const RECT shifted = Shifted(*rect);
    return KXReuse::DrawSpacedText(m_dc, text, length, &shifted, orientation, wrap, charSpacing, lineSpacing);
}

int32_t CDCDevice::DrawWrappedText(const WCHAR* text, int32_t length, const RECT* rect, int16_t align, bool wrap,
                                   int16_t charSpacing, int16_t lineSpacing)
{
    if (!rect)
        return 0;
    RECT shifted = Shifted(*rect);
    RECT clip;
    // Without a clip the text is laid out in one pass.
    if (!TopClipRect(&clip))
        return KXReuse::DrawWrappedText(m_dc, text, length, &shifted, align, wrap, charSpacing, lineSpacing);

    POINT corners[2] = {{clip.left, clip.top}, {clip.right, clip.bottom}};
    // Clips are stored in device units and the text rectangle is in logical ones, so the corners
    // are converted before they are compared.
    DPtoLP(m_dc, corners, 2);
    const LONG clipTop = corners[0].y;
    const LONG clipBottom = corners[1].y;
    int skipped = 0;
    if (clipTop > shifted.top) {
        // Lay the lines above the clip out (they are clipped away), so that the
        // visible text restarts at the clip top with the first character left.
        RECT above = shifted;
        above.bottom = clipTop - 1;
        bool allDrawn = true;
        // The result is used as the number of characters laid out above the clip, which the second
        // pass leaves out.
        skipped = KXReuse::DrawWrappedText(m_dc, text, length, &above, align, wrap, charSpacing, lineSpacing,
                                           &allDrawn);
        // Everything lay above the clip: nothing is left to show.
        if (allDrawn && skipped == 0 && above.bottom >= above.top)
            return 0;
        shifted.top = clipTop;
    }
    if (clipBottom < shifted.bottom)
        shifted.bottom = clipBottom;
    const WCHAR* rest = text ? text + skipped : text;
    int32_t restLength = length;
    // A negative length is no count and is passed on as it is. Otherwise 120 characters with 45
    // skipped leave 75.
    if (length >= 0)
        restLength = length - skipped;
    return KXReuse::DrawWrappedText(m_dc, rest, restLength, &shifted, align, wrap, charSpacing, lineSpacing);
}

void CDCDevice::DrawTextAtAngle(const WCHAR* text, int32_t length, const RECT* rect, int16_t angle)
{
    if (!rect)
        return;
    const RECT shifted = Shifted(*rect);
    KXReuse::DrawTextAtAngle(m_dc, text, length, &shifted, angle);
}

void CDCDevice::DrawRichText(const RECT* rect)
{
    if (!rect)
        return;
    const RECT shifted = Shifted(*rect);
    // The hook may change the context's state at will; the saved state undoes that. SaveDC gives 0
    // on failure, and then nothing is restored.
    const int saved = SaveDC(m_dc);
    if (auto render = DrawDeviceHooks().renderRichText)
        render(m_dc, &shifted);
    if (saved)
        RestoreDC(m_dc, saved);
}

void CDCDevice::ReservedOperation(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}

void CDCDevice::DrawPicture(PictureHolder* holder, int32_t alignment, int32_t sizeMode, const RECT* rect,
                            COLORREF backColor, int32_t backStyle, bool offscreen, const RECT* bounds)
{
    if (!holder || !rect)
        return;
    const PictureDrawHooks& hooks = DrawDeviceHooks();
    if (!hooks.drawPictureInRect)
        return;
    const RECT shifted = Shifted(*rect);
    RECT shiftedBounds{};
    if (bounds)
        shiftedBounds = Shifted(*bounds);
    // Without this hook the picture is null, and the drawing hook is still called with it.
    IPicture* picture = hooks.getHolderPicture ? hooks.getHolderPicture(holder) : nullptr;
    // Missing bounds are passed on as null, not as the zero rectangle.
    hooks.drawPictureInRect(picture, alignment, sizeMode, m_dc, &shifted, backColor, backStyle, offscreen,
                            bounds ? &shiftedBounds : nullptr);
}

// Pushes an entry even for a null font or when no handle could be made, so each push can be
// matched by a pop. Such an entry has no selected handle and leaves the context as it was. A true
// clone flag means the stack holds a reference to the font.
void CDCDevice::PushFontEntry(IFont* font, bool clone)
{
    FontEntry entry;
    entry.font = font;
    entry.clone = clone;
    if (font) {
        // The entry owns the handle realised from the font's current values.
        HFONT handle = CreateFontFromIFont(font);
        if (handle) {
            entry.selected = handle;
            entry.previous = SelectObject(m_dc, handle);
        }
    }
    m_fonts.push_back(entry);
}

void CDCDevice::PushFont(IFont* font) { PushFontEntry(font, false); }

void CDCDevice::PopFont()
{
    if (m_fonts.empty())
        return;
    const FontEntry entry = m_fonts.back();
    m_fonts.pop_back();
    // Deselects before deleting. The IFont itself is not released here; PopScaledFont does that
    // for its clones.
    if (entry.selected) {
        SelectObject(m_dc, entry.previous);
        DeleteObject(entry.selected);
    }
}

void CDCDevice::PushTextColor(COLORREF color)
{
    ColorEntry entry;
    entry.color = color;
    // Colour 0 leaves the context's colour alone but still takes an entry, and PopTextColor makes
    // the same test, so the pairs stay matched.
    if (color != 0)
        entry.previous = SetTextColor(m_dc, color);
    m_textColors.push_back(entry);
}

void CDCDevice::PopTextColor()
{
    if (m_textColors.empty())
        return;
    const ColorEntry entry = m_textColors.back();
    m_textColors.pop_back();
    if (entry.color != 0)
        SetTextColor(m_dc, entry.previous);
}

// The entry owns the new pen until PopPen or the destructor deletes it.
void CDCDevice::PushPen(float width, COLORREF color, UINT style)
{
    HPEN pen = CreateGeometricPen(width, color, style);
    ObjectEntry entry;
    entry.created = ToGdiObj(pen);
    entry.previous = SelectObject(m_dc, ToGdiObj(pen));
    m_pens.push_back(entry);
}

void CDCDevice::PopPen()
{
    if (m_pens.empty())
        return;
    const ObjectEntry entry = m_pens.back();
    m_pens.pop_back();
    // The old pen goes back first, because an object should not be deleted while it is selected.
    if (entry.previous)
        SelectObject(m_dc, entry.previous);
    DeleteObject(entry.created);
}

void CDCDevice::PushBrush(COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    ObjectEntry entry;
    entry.created = ToGdiObj(brush);
    entry.previous = SelectObject(m_dc, ToGdiObj(brush));
    m_brushes.push_back(entry);
}

void CDCDevice::PopBrush()
{
    if (m_brushes.empty())
        return;
    const ObjectEntry entry = m_brushes.back();
    m_brushes.pop_back();
    if (entry.previous)
        SelectObject(m_dc, entry.previous);
    DeleteObject(entry.created);
}

// Selects a resized copy of the current font: to the given size when toSize is set, otherwise to
// 5/6 of the present one. Undo it with PopScaledFont.
void CDCDevice::PushScaledFont(bool toSize, int32_t size)
{
    if (!m_fonts.empty()) {
        // The topmost entry with an IFont; the bottom entry when none above it has one.
        auto it = m_fonts.rbegin();
        while (it != m_fonts.rend() && !it->font)
            ++it;
        IFont* base = it != m_fonts.rend() ? it->font : m_fonts.front().font;
        IFont* clone = nullptr;
        // Resizing a clone leaves the font below it on the stack unchanged. If cloning fails, a
        // null entry is pushed to keep the pops matched.
        if (base && SUCCEEDED(base->Clone(&clone)) && clone) {
            CY points;
            if (toSize) {
                // CY counts in ten-thousandths, so size does too: 90000 is 9 points.
                points.int64 = static_cast<uint32_t>(size);
            } else {
                base->get_Size(&points);
                // A 12-point font holds 120000 and becomes 100000, which is 10 points.
                points.int64 = points.int64 * 5 / 6;
            }
            clone->put_Size(points);
        }
        PushFontEntry(clone, clone != nullptr);
        return;
    }
    // An empty font stack: the context's own font, 5/6 as high.
    LOGFONTW lf = GetDCLogFont(m_dc);
    // The sign is kept, so a height of -24 becomes -20.
    lf.lfHeight = lf.lfHeight * 5 / 6;
    SavedFont saved;
    saved.smaller = CreateFontIndirect(&lf);
    saved.previous = SelectObject(m_dc, saved.smaller);
    m_savedFonts.push_back(saved);
}

// Picks its stack by the same test as PushScaledFont, so fonts pushed in between must be popped
// first. The top entry's font is released, so that entry has to come from PushScaledFont, not
// PushFont.
void CDCDevice::PopScaledFont()
{
    if (!m_fonts.empty()) {
        // Copied because PopFont removes the entry whose font is still to be released.
        const FontEntry top = m_fonts.back();
        PopFont();
        if (top.font)
            top.font->Release();
        return;
    }
    if (m_savedFonts.empty())
        return;
    const SavedFont saved = m_savedFonts.back();
    m_savedFonts.pop_back();
    SelectObject(m_dc, saved.previous);
    DeleteObject(saved.smaller);
}

void CDCDevice::PushSmallerFont() { PushScaledFont(false, 0); }

void CDCDevice::PopSmallerFont() { PopScaledFont(); }

void CDCDevice::PushFontSize(int32_t size) { PushScaledFont(true, size); }

void CDCDevice::PopFontSize() { PopScaledFont(); }

// The rectangle is in device units; a null rect just asks whether a clip is set.
bool CDCDevice::TopClipRect(RECT* rect) const
{
    if (m_clips.empty())
        return false;
    if (rect)
        *rect = m_clips.back();
    return true;
}

void CDCDevice::SelectClip()
{
    if (m_clips.empty()) {
        // A null region removes clipping from the context altogether.
        SelectClipRgn(m_dc, nullptr);
        return;
    }
    const RECT& top = m_clips.back();
    HRGN region = CreateRectRgn(top.left, top.top, top.right, top.bottom);
    // SelectClipRgn works on a copy of the region and reads it in device units, so the region can
    // be deleted at once.
    SelectClipRgn(m_dc, region);
    DeleteObject(region);
}

void CDCDevice::PushClipRect(const RECT* rect)
{
    // Nothing is pushed for a null rect, so the caller must not pop for it either.
    if (!rect)
        return;
    POINT corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
    LPtoDP(m_dc, corners, 2);
    // The mapping may flip an axis, so the corners are put in order again.
    RECT device{std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
                std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y)};
    if (!m_clips.empty()) {
        RECT both;
        // Each clip is cut to the one below it, so the top entry alone is the clip in force: 0 to
        // 100 followed by 50 to 150 leaves 50 to 100. Without overlap an empty rectangle is
        // pushed, which hides all drawing until it is popped.
        if (!IntersectRect(&both, &device, &m_clips.back()))
            SetRectEmpty(&both);
        device = both;
    }
    m_clips.push_back(device);
    SelectClip();
}

void CDCDevice::PopClipRect()
{
    if (m_clips.empty())
        return;
    m_clips.pop_back();
    SelectClip();
}

void CDCDevice::ClearClipRects()
{
    m_clips.clear();
    SelectClipRgn(m_dc, nullptr);
}

// Moves the origin relative to where it is, while SetOrigin replaces it. From origin 0,
// MoveOrigin(10, 0) makes x = 30 land at 20.
void CDCDevice::MoveOrigin(int32_t dx, int32_t dy)
{
    m_originX -= dx;
    m_originY -= dy;
}

void CDCDevice::SetOrigin(int32_t x, int32_t y)
{
    m_originX = -x;
    m_originY = -y;
}

bool CDCDevice::BeginHighPrecision()
{
    // The mode does not nest. Call EndHighPrecision only after a true result, or an inner user
    // would end the outer one's mode.
    if (m_savedMapMode != 0)
        return false;
    GetWindowExtEx(m_dc, &m_savedWindowExtent);
    // SetMapMode returns the previous mode, or 0 on failure, so this field also serves as the flag
    // that the mode is on.
    m_savedMapMode = SetMapMode(m_dc, MM_ANISOTROPIC);
    if (m_savedMapMode == 0)
        return false;
    // Eight times the window extent over the same viewport makes each unit an eighth as large.
    // Callers must scale their coordinates by 8, and the origin is scaled here to stay in place:
    // -15 becomes -120.
    SetWindowExtEx(m_dc, m_savedWindowExtent.cx * 8, m_savedWindowExtent.cy * 8, nullptr);
    m_originX *= 8;
    m_originY *= 8;
    return true;
}

void CDCDevice::EndHighPrecision()
{
    // Ending a mode that never began would unscale the origin for nothing.
    if (m_savedMapMode == 0)
        return;
    // The extent is restored while the mode is still anisotropic, because fixed mapping modes such
    // as MM_TEXT ignore this call.
    SetWindowExtEx(m_dc, m_savedWindowExtent.cx, m_savedWindowExtent.cy, nullptr);
    SetMapMode(m_dc, m_savedMapMode);
    m_savedMapMode = 0;
    // Integer division drops any remainder from moves made during the mode: -125 becomes -15.
    m_originX /= 8;
    m_originY /= 8;
}

bool CDCDevice::IsHighPrecision() { return m_savedMapMode != 0; }

// One device for the whole process, made on the first call. Its context, origin and stacks are
// shared by all callers, so each must undo its own pushes.
CDCDevice& SharedDCDevice()
{
    static CDCDevice device;
    return device;
}

} // namespace KXReuse
