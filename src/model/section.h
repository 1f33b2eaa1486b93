#pragma once
// CDSSection: a band with its own child window of the band container. Its
// body is divided into band cells that hold the controls; the window paints
// the cells, routes the mouse to the design controller's tracker and current
// interaction state, shows the hover tooltip and offers the resize strip.
#include "model/band_object.h"
#include "model/measure_pair.h"
#include "toolkit/kx_window_base.h"

#include "kx/com/bstr.h"

#include <QTimer>

#include <memory>
#include <vector>

namespace KXDesign {

class CDSBandCell;
class CDSControl;
class IBandContainer;

// Window messages the section window answers itself.
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
inline constexpr UINT WM_MOUSEHOVER = 0x02A1;

// The strip along the top and bottom of a section window that resizes it.
inline constexpr int kResizeStripHeight = 3;
// Hover time before the tooltip of an overflowing text box shows.
inline constexpr int kHoverTimeMs = 500;
inline constexpr UINT kMsgSectionHeightRefused = 24214;

class CDSSection : public CDSBandObject, public KXReuse::CKXWindowBase {
public:
    CDSSection(CDSObject* owner, IDesignHost* designer, bool nested);
    ~CDSSection() override;

    // CDSObject
    ClassTypeCode GetTypeId() const override { return TypeCode::Section; }
    void OnLayoutChanged() override;
    void OnMetricsChanged() override;
    bool HasFont() const override { return true; }
    IFont* GetFont() const override;
    void SetFont(IFont* font) override;
    void LoadFromEngine(KXEngine::IEngineObject* engine, bool full) override;
    void SaveToEngine(KXEngine::IEngineObject* engine, bool full) override;

    // CDSBandObject
    int GetTop() const override;
    int GetTitleHeight() const override;
    int GetHeight() const override;
    bool HasSectionWindow() const override { return true; }
    void MoveTo(int y) override;

    // Virtual operations added by the section, in slot order.
    virtual void UpdateLayout();
    virtual bool IsResizedFromTop() const { return false; }
    virtual bool IsExpanded() const;
    virtual void OnHeightChanged();
    virtual void LayoutCells(bool keepRelative);

    // The window, a visible child of the band container window.
    bool CreateSectionWindow(IBandContainer* container);
    void DestroySectionWindow();
    IBandContainer* GetContainer() const { return m_container; }

    // Cells.
    int GetCellCount() const { return int(m_cells.size()); }
    CDSBandCell* GetCell(int index) const;
    void AddCell(std::unique_ptr<CDSBandCell> cell);
    bool DeleteCellAt(int index);
    void DeleteCell(CDSBandCell* cell);
    int IndexOfCell(const CDSBandCell* cell) const;
    // Section-window coordinates; the first cell in list order holding the point.
    CDSBandCell* CellFromPoint(int x, int y) const;

    // Fields.
    bool CanGrow() const { return m_canGrow != 0; }
    void SetCanGrow(bool on) { m_canGrow = on ? 1 : 0; }
    bool CanShrink() const { return m_canShrink != 0; }
    void SetCanShrink(bool on) { m_canShrink = on ? 1 : 0; }
    bool IsVisible() const { return m_visible != 0; }
    void SetVisible(bool on) { m_visible = on ? 1 : 0; }
    QString BookmarkText() const { return m_bookmarkText.ToQString(); }
    void SetBookmarkText(const QString& text) { AssignText(m_bookmarkText, text); }
    QString FormatScript() const { return m_formatScript.ToQString(); }
    void SetFormatScript(const QString& text) { AssignText(m_formatScript, text); }
    const MeasurePair& Height() const { return m_height; }
    int32_t GetHeightInPixels() const { return m_height.pixels; }
    // Report units, validated: CKXException 24214 for a negative value or one
    // above twice the height of a page division.
    void SetHeight(double units);
    // Pixels (the height drag); true when the height changed.
    bool SetHeightInPixels(int32_t pixels);
    // The check of SetHeight.
    void CheckHeight(double units) const;
    void ConvertUnits(int32_t from, int32_t to);

    // Section-window coordinates.
    bool HitTestResizeStrip(int x, int y) const;
    POINT SectionToContainerPoint(POINT point) const;
    bool IsHoverTrackingRequested() const { return m_hoverTimer.isActive(); }
    int HoverRequestCount() const { return m_hoverRequests; }

    // CKXWindowBase
    BOOL ProcessWindowMessage(QWidget* window, UINT message, KXReuse::WPARAM wParam, KXReuse::LPARAM lParam,
                              KXReuse::LRESULT& result, DWORD messageMapId = 0) override;
    void OnSize(UINT cx, UINT cy) override;
    void OnMouseMove(UINT keyFlags, int x, int y) override;
    void OnSetCursor(int x, int y) override;
    void OnPaint(HDC__* dc) override;
    void OnButtonDown(int button, UINT keyFlags, int x, int y) override;
    void OnButtonUp(int button, UINT keyFlags, int x, int y) override;
    void OnButtonDblClk(int button, UINT keyFlags, int x, int y) override;

protected:
    bool IsPageView() const;
    // The printable width in pixels along the print direction.
    int32_t PrintableWidth() const;
    void SetInitialHeightPixels(int32_t pixels);
    void ClearCells();
    // OnSize's work: the report sections and the float section lay their cells out.
    virtual bool LaysOutCellsOnSize() const { return false; }

    int16_t m_canGrow = 0;
    int16_t m_canShrink = 0;
    int16_t m_visible = 1;
    CComBSTR m_bookmarkText;
    CComBSTR m_formatScript;
    MeasurePair m_height;
    // Owned band cells, in list order.
    std::vector<std::unique_ptr<CDSObject>> m_cells;

private:
    CDSObject* CellObjectFromPoint(int x, int y) const;
    void UpdateHover(CDSObject* cell, int cellX, int cellY);
    void RequestHoverTracking();
    POINT ToCell(CDSObject* cell, int x, int y) const;

    IBandContainer* m_container = nullptr;
    QTimer m_hoverTimer;
    int m_hoverRequests = 0;
};

} // namespace KXDesign
