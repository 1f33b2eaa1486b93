#pragma once
// CDSControl: the base of the report controls placed in band cells. It holds
// what every control shares (geometry, colours, borders, arrangement, column
// alignment, print and cursor settings, custom draw), loads and saves it,
// paints the common parts, and supplies the selection handles.
#include "model/measure_pair.h"
#include "model/object.h"
#include "model/object_link.h"

#include "kx/com/bstr.h"
#include "kx/com/types.h"

#include <memory>

struct HDC__;

namespace KXDesign {

class CDSBandCell;

// BackStyle.
inline constexpr int32_t kBackStyleNormal = 1;
inline constexpr int32_t kBackStyleTransparent = 2;
// BorderStyles bits.
inline constexpr int32_t kBorderDrawLeft = 1;
inline constexpr int32_t kBorderDrawTop = 2;
inline constexpr int32_t kBorderDrawRight = 4;
inline constexpr int32_t kBorderDrawBottom = 8;
// Anchor bits.
inline constexpr int32_t kAnchorLeft = 1;
inline constexpr int32_t kAnchorTop = 2;
inline constexpr int32_t kAnchorRight = 4;
inline constexpr int32_t kAnchorBottom = 8;
// Center.
inline constexpr int32_t kCenterNone = 0;
inline constexpr int32_t kCenterHorizontal = 1;
inline constexpr int32_t kCenterVertical = 2;
inline constexpr int32_t kCenterBoth = 3;
// Dock.
inline constexpr int32_t kDockNone = 0;
inline constexpr int32_t kDockLeft = 1;
inline constexpr int32_t kDockTop = 2;
inline constexpr int32_t kDockRight = 3;
inline constexpr int32_t kDockBottom = 4;
inline constexpr int32_t kDockFill = 5;
// AlignColumnSide.
inline constexpr int32_t kAlignSideLeft = 1;
inline constexpr int32_t kAlignSideRight = 2;
inline constexpr int32_t kAlignSideBoth = 3;
// PrintType.
inline constexpr int32_t kPrintForm = 1;
inline constexpr int32_t kPrintContent = 2;

// Selection handles: 0 top-left, 1 top-middle, 2 top-right, 3 middle-left,
// 4 middle-right, 5 bottom-left, 6 bottom-middle, 7 bottom-right.
inline constexpr int kHandleCount = 8;
inline constexpr int kHandleSize = 7;
// The room of the handles around a control that a repaint covers.
inline constexpr int kHandleMargin = 7;

// How a handle moves the sides of a rectangle.
struct ResizeHandleEntry {
    int cursor;                // cursor id
    bool left, top, right, bottom; // the sides the handle drags
};
extern const ResizeHandleEntry ResizeHandleTable[kHandleCount];
// The bounds with the sides of the handle moved by (dx, dy); a side never
// crosses the opposite side.
RECT AdjustRectByHandle(const RECT& bounds, int handle, int dx, int dy);

// What the detail grid gives a column-aligned control: a column's left edge
// and width in pixels, and the grid's column line width. Installed by the
// detail grid; without it AlignToColumns leaves the control where it is.
struct ColumnAlignHooks {
    bool (*columnSpan)(CDSObject* column, int32_t* left, int32_t* width) = nullptr;
    float (*gridLineWidth)(CDSReport& report) = nullptr;
};
void SetColumnAlignHooks(const ColumnAlignHooks& hooks);
const ColumnAlignHooks& GetColumnAlignHooks();

class CDSControl : public CDSObject, public CObjectAttachee {
public:
    CDSControl(CDSBandCell* cell, int16_t controlKind);
    ~CDSControl() override;

    // CDSObject
    ClassTypeCode GetTypeId() const override { return TypeCode::Control; }
    KXEngine::IEngineObject* CreateEngineObject() override;
    void GetObjectPath(ObjectPath& path) const override;
    int GetTreeImageIndex() const override { return kImageControl; }
    void Select(bool addToSelection) override;
    void Refresh() override;
    void LoadFromEngine(KXEngine::IEngineObject* engine, bool full) override;
    void SaveToEngine(KXEngine::IEngineObject* engine, bool full) override;
    void AfterLoadLinks() override { ReattachAll(); }
    void BeforeLoadLinks() override { DetachAll(); }
    void Delete() override;
    void OnLayoutChanged() override { OnGeometryChanged(); }
    void Invalidate() override { InvalidateArea(); }

    // CObjectAttachee
    void OnAttacherGone(CObjectAttacher* attacher) override;
    void AttachTo(CObjectAttacher* attacher, int32_t attacherKind) override;
    void ReattachAll() override;
    void DetachAll() override;

    // Virtual operations added by the control, in slot order.
    virtual RECT DragRect(int handle);
    virtual void DrawFrame(HDC__* dc, bool resizing, int handle, const RECT& rect);
    virtual void ArrangeInContainer(RECT& area, int dx, int dy);
    virtual int HandleCount() const { return kHandleCount; }
    virtual RECT HandleRect(int handle) const;
    virtual bool IsShapeOrLine() const { return false; }
    virtual bool IsTextBox() const { return false; }
    virtual bool HitTest(int x, int y) const;
    virtual void SetHandleCursor(int handle);
    virtual void BeginQuickEdit() {}
    virtual void EditAction() {}
    virtual bool IsTextOverflowing() const { return false; }
    virtual QString GetDesignText() const { return {}; }
    virtual void DrawContent(const RECT& content) { (void)content; }
    virtual void Draw(const RECT& rect);
    virtual void DrawHandles();

    // The cell and the kind.
    CDSBandCell* GetCell() const { return m_cell; }
    int16_t GetControlKind() const { return m_controlKind; }

    // Geometry (pixels relative to the cell).
    const MeasurePair& Left() const { return m_left; }
    const MeasurePair& Top() const { return m_top; }
    const MeasurePair& Width() const { return m_width; }
    const MeasurePair& Height() const { return m_height; }
    void SetLeftPixels(int32_t value);
    void SetTopPixels(int32_t value);
    void SetWidthPixels(int32_t value);
    void SetHeightPixels(int32_t value);
    void SetLeftUnits(double value);
    void SetTopUnits(double value);
    void SetWidthUnits(double value);
    void SetHeightUnits(double value);
    RECT GetBoundsRect() const;
    void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height);
    void SetBoundsRect(const RECT& rect);
    void ConvertUnits(int32_t from, int32_t to);
    void OnGeometryChanged();
    int32_t GetUpdateSuspendCount() const { return m_updateSuspend; }
    void SuspendUpdates() { ++m_updateSuspend; }
    void ResumeUpdates() { --m_updateSuspend; }

    RECT GetSectionRect() const;
    RECT GetContentRect() const;
    int32_t GetBorderPixelsLeft() const { return BorderPixels(kBorderDrawLeft); }
    int32_t GetBorderPixelsTop() const { return BorderPixels(kBorderDrawTop); }
    int32_t GetBorderPixelsRight() const { return BorderPixels(kBorderDrawRight); }
    int32_t GetBorderPixelsBottom() const { return BorderPixels(kBorderDrawBottom); }
    bool IsArranged() const;
    bool IsColumnAligned() const { return m_extras && (m_extras->alignColumn.IsSet() || m_extras->alignColumnEx.IsSet()); }
    void AlignToColumns();
    void InvalidateArea();
    void PaintInCell();
    void MoveToLastInCell();
    IFont* GetContainerFont() const;

    // Properties. Setters store and repaint; the caller records undo first.
    int32_t BackStyle() const { return m_backStyle; }
    void SetBackStyle(int32_t value);
    OLE_COLOR BackColor() const { return m_backColor; }
    void SetBackColor(OLE_COLOR value);
    OLE_COLOR ForeColor() const { return m_foreColor; }
    void SetForeColor(OLE_COLOR value);
    float BorderWidth() const { return m_borderWidth; }
    void SetBorderWidth(float value);
    OLE_COLOR BorderColor() const { return m_borderColor; }
    void SetBorderColor(OLE_COLOR value);
    int32_t BorderStyles() const { return m_borderStyles; }
    void SetBorderStyles(int32_t value);
    int32_t Cursor() const { return m_cursor; }
    void SetCursor(int32_t value) { m_cursor = value; }
    int32_t PrintType() const { return m_printType; }
    void SetPrintType(int32_t value) { m_printType = value; }
    bool IsVisible() const { return m_visible != 0; }
    void SetVisible(bool on) { m_visible = on ? 1 : 0; }
    bool CustomDraw() const { return m_customDraw != 0; }
    void SetCustomDraw(bool on) { m_customDraw = on ? 1 : 0; }
    QString GetCustomDrawScript() const { return m_extras ? m_extras->customDrawScript.ToQString() : QString(); }
    void SetCustomDrawScript(const QString& text);
    int32_t AlignColumnSide() const { return m_alignColumnSide; }
    void SetAlignColumnSide(int32_t value);
    int32_t Anchor() const { return m_anchor; }
    void SetAnchor(int32_t value);
    int32_t Center() const { return m_center; }
    void SetCenter(int32_t value);
    int32_t Dock() const { return m_dock; }
    void SetDock(int32_t value);

    // Column links.
    CDSObject* AlignColumn() const { return m_extras ? m_extras->alignColumn.Target() : nullptr; }
    CDSObject* AlignColumnEx() const { return m_extras ? m_extras->alignColumnEx.Target() : nullptr; }
    QString GetAlignColumnName() const { return m_extras ? m_extras->alignColumn.TargetName() : QString(); }
    QString GetAlignColumnExName() const { return m_extras ? m_extras->alignColumnEx.TargetName() : QString(); }
    // By name: empty clears; an unknown name throws 24012.
    void AttachAlignColumn(const QString& name);
    void AttachAlignColumnEx(const QString& name);

    // The cursor a handle shows.
    static int HandleCursorId(int handle);

protected:
    CDSReport* Report() const;
    double ScaleX() const;
    double ScaleY() const;
    void FinishGeometryChange(const RECT& before);
    int32_t BorderPixels(int32_t side) const;
    void AttachColumnLink(CSingleLink& link, const QString& name);

    // What most controls leave empty, made when first set: a large report
    // keeps a pointer per control instead.
    struct Extras {
        explicit Extras(CObjectAttachee* referrer) : alignColumn(referrer), alignColumnEx(referrer) {}
        CSingleLink alignColumn;
        CSingleLink alignColumnEx;
        CComBSTR customDrawScript;
    };
    Extras& MakeExtras();

    CDSBandCell* m_cell;
    int32_t m_backStyle = kBackStyleTransparent;
    OLE_COLOR m_backColor = 0;
    OLE_COLOR m_foreColor = 0x80000008;
    float m_borderWidth = 1.0f;
    OLE_COLOR m_borderColor = 0;
    int32_t m_borderStyles = 0;
    int32_t m_cursor = 0;
    int32_t m_printType = kPrintContent;
    int16_t m_visible = 1;
    int16_t m_customDraw = 0;
    std::unique_ptr<Extras> m_extras;
    int32_t m_alignColumnSide = kAlignSideBoth;
    int32_t m_anchor = kAnchorLeft | kAnchorTop;
    int32_t m_center = kCenterNone;
    int32_t m_dock = kDockNone;
    MeasurePair m_left;
    MeasurePair m_top;
    MeasurePair m_width;
    MeasurePair m_height;
    int16_t m_controlKind;
    int32_t m_updateSuspend = 0;
};

} // namespace KXDesign
