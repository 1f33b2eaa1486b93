#pragma once
// Inside the GDI stand-in: the objects behind the handles and the device context.
#include "gdi.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QTransform>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// Every GDI object; the handle is a pointer to it.
struct HGDIOBJ__ {
    explicit HGDIOBJ__(int type) : objectType(type) {}
    virtual ~HGDIOBJ__() = default;
    HGDIOBJ__(const HGDIOBJ__&) = delete;
    HGDIOBJ__& operator=(const HGDIOBJ__&) = delete;
    int objectType;
    bool stock = false;
    int uses = 0;  // selections in contexts and their saved states
};

namespace KXPlatform::Gdi {

struct PenObject : HGDIOBJ__ {
    PenObject() : HGDIOBJ__(OBJ_PEN) {}
    UINT style = PS_SOLID;  // full style with type, caps and joins
    int width = 0;          // logical units; 0 is one pixel
    COLORREF color = 0;
    bool dcPen = false;     // the DC_PEN stock pen takes the context's pen colour
    std::vector<DWORD> userStyle;
};

struct BrushObject : HGDIOBJ__ {
    BrushObject() : HGDIOBJ__(OBJ_BRUSH) {}
    UINT style = BS_SOLID;
    COLORREF color = 0;
    int hatch = 0;
    QImage pattern;        // BS_PATTERN
    bool patternMono = false;
    bool dcBrush = false;  // the DC_BRUSH stock brush
};

struct FontObject : HGDIOBJ__ {
    FontObject() : HGDIOBJ__(OBJ_FONT) {}
    LOGFONTW logFont;
    // Qt fonts by device scale.
    std::map<double, QFont> cache;
    const QFont& QtFont(double scale);
};

struct BitmapObject : HGDIOBJ__ {
    BitmapObject() : HGDIOBJ__(OBJ_BITMAP) {}
    QImage image;
    bool mono = false;
    HDC__* selectedIn = nullptr;
};

struct RegionObject : HGDIOBJ__ {
    RegionObject() : HGDIOBJ__(OBJ_REGION) {}
    QRegion region;
};

// Handle validation: only live objects answer.
bool IsLive(const HGDIOBJ__* object);
void Register(HGDIOBJ__* object);
template <class T>
T* As(const void* handle, int type)
{
    auto* object = static_cast<HGDIOBJ__*>(const_cast<void*>(handle));
    if (!object || !IsLive(object))
        return nullptr;
    if (object->objectType != type && !(type == OBJ_PEN && object->objectType == OBJ_EXTPEN))
        return nullptr;
    return static_cast<T*>(object);
}
inline RegionObject* AsRegion(HRGN h) { return As<RegionObject>(h, OBJ_REGION); }
inline BitmapObject* AsBitmap(HBITMAP h) { return As<BitmapObject>(h, OBJ_BITMAP); }
inline BrushObject* AsBrush(HBRUSH h) { return As<BrushObject>(h, OBJ_BRUSH); }
inline FontObject* AsFont(HFONT h) { return As<FontObject>(h, OBJ_FONT); }
void AddUse(HGDIOBJ__* object);
void DropUse(HGDIOBJ__* object);

QColor ToQColor(COLORREF c);
// Binary (ROP2) and ternary (ROP3) raster operations on the colour bits.
uint32_t Rop2(int mode, uint32_t pen, uint32_t dest);
uint32_t Rop3(DWORD rop, uint32_t pattern, uint32_t source, uint32_t dest);
// Whether a ROP3 code reads the pattern, the source, the destination.
bool Rop3UsesPattern(DWORD rop);
bool Rop3UsesSource(DWORD rop);
COLORREF FromQRgb(QRgb rgb);
BitmapObject* StockBitmap();
// Qt raster composition mode of a binary raster operation; false for R2_NOP.
bool CompositionOfRop2(int rop2, QPainter::CompositionMode* mode);

enum class DCKind { Screen, Memory, Image, Painter };

struct DCState {
    PenObject* pen = nullptr;
    BrushObject* brush = nullptr;
    FontObject* font = nullptr;
    BitmapObject* bitmap = nullptr;
    COLORREF textColor = 0;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int polyFillMode = ALTERNATE;
    int stretchMode = BLACKONWHITE;
    int arcDirection = AD_COUNTERCLOCKWISE;
    UINT textAlign = TA_LEFT | TA_TOP;
    int charExtra = 0;
    POINT brushOrg{};
    COLORREF dcBrushColor = 0xFFFFFF;
    COLORREF dcPenColor = 0;
    int mapMode = MM_TEXT;
    POINT windowOrg{};
    POINT viewportOrg{};
    SIZE windowExt{1, 1};
    SIZE viewportExt{1, 1};
    std::optional<QRegion> clip;  // device coordinates
    POINT current{};
};

} // namespace KXPlatform::Gdi

struct HDC__ {
    HDC__(KXPlatform::Gdi::DCKind kind);
    ~HDC__();
    HDC__(const HDC__&) = delete;
    HDC__& operator=(const HDC__&) = delete;

    using DCState = KXPlatform::Gdi::DCState;
    KXPlatform::Gdi::DCKind kind;
    DCState st;
    std::vector<DCState> saved;

    QImage* image = nullptr;           // image context
    QPainter* external = nullptr;      // painter context
    std::unique_ptr<QPainter> own;     // painter on the image or the memory bitmap
    QTransform base;                   // painter coordinates at creation
    std::optional<QRegion> baseClip;   // the painter's clip at creation, device coordinates
    std::optional<QRect> updateRect;   // what a paint event asks for, device coordinates
    int dpiX = 96;
    int dpiY = 96;
    int technology = KXPlatform::DT_RASDISPLAY;

    // Path under construction (device coordinates).
    bool pathOpen = false;
    bool pathClosed = false;
    QPainterPath path;

    // Mapping.
    double ScaleX() const { return double(st.viewportExt.cx) / st.windowExt.cx; }
    double ScaleY() const { return double(st.viewportExt.cy) / st.windowExt.cy; }
    QPoint ToDevice(int x, int y) const;
    QPointF ToDeviceF(double x, double y) const;
    QPoint ToLogical(int x, int y) const;
    // The rectangle's device pixels (normalised; right and bottom excluded).
    QRect ToDeviceRect(const RECT& r) const;
    QTransform LogicalToDevice() const;

    // The surface's extent in device coordinates; empty for the screen context.
    QRect Bounds() const;
    // The clip in force (base clip, context clip and bounds).
    QRegion EffectiveClip() const;
    // Whether the device point lies in the clip in force (no region is built
    // while no clip region is set).
    bool ClipContains(const QPoint& point) const;
    bool HasSurface() const;
    // Readable pixels with the offset from device to image coordinates.
    QImage* Pixels(QPoint* offset) const;
    // Replaces the pixels of the device rectangle inside the clip with fn(x, y, old pixel);
    // false when the surface's pixels cannot be read.
    bool ApplyPixels(const QRect& area, const std::function<QRgb(int, int, QRgb)>& fn);
    // Draws paint (device coordinates, copy mode) with the context's mix mode: directly for
    // R2_COPYPEN, else through a layer combined pixel by pixel (or Qt's raster operations on
    // surfaces that cannot be read). bounds limits the layer.
    BOOL DrawWithRop2(const QRect& bounds, const std::function<void(QPainter&)>& paint);
    // A painter in device coordinates, clipped, in copy mode; null without surface.
    QPainter* Painter();
    void EndPainter();

    // Object selection bookkeeping.
    void ReleaseState(DCState& state);
    void UseState(const DCState& state);

    // Pens and brushes as Qt draws them on this context.
    bool PenIsNull() const;
    QColor PenColor() const;
    int PenDeviceWidth() const;
    QPen QtPen() const;
    bool BrushIsNull() const;
    QBrush QtBrush() const;
    QBrush QtBrushOf(const KXPlatform::Gdi::BrushObject* brush) const;
    double FontScale() const { return std::abs(ScaleY()); }
    const QFont& Font();
};
