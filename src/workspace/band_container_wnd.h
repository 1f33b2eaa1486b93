#pragma once
// The band container window that implements the band container of the
// model, with the constants of its layout and tracking.
#include "kx/com/types.h"
#include "model/band_container.h"
#include "toolkit/kx_window_base.h"
#include "workspace/kx_designer.h"

#include <QPointer>
#include <QTimer>

#include <vector>

class QLabel;
class QLineEdit;
class QToolBar;
class QWidget;

namespace KXDesign {

class CDSBandObject;
class CDSDetailGrid;
class CDSObject;
class CDSSection;
class CKXDesigner;
class CColumnNumberBox;
class CDetailGridToolBar;
class CLayoutPanelWnd;

// Margins of the margin drag.
enum MarginKind : int32_t { kMarginNone = 0, kMarginLeft = 1, kMarginRight = 2, kMarginTop = 3, kMarginBottom = 4 };

inline constexpr int kHitZoneWidth = 6;
inline constexpr COLORREF kTrackLineColor = 0x404040;
inline constexpr int kTrackLinePenWidth = 2;
inline constexpr UINT kAutoScrollTimerId = 1;
inline constexpr int kAutoScrollStep = 5;
inline constexpr int kMinAutoScrollPeriod = 10; // milliseconds
inline constexpr int kContainerBottomStrip = 3;
inline constexpr COLORREF kSectionLineColor = 0xE0E0E0;
inline constexpr UINT kObjectToolId = 10003;
inline constexpr int kDetailGridToolbarX = 90;
// The grid's title strip is the toolbar's height plus this.
inline constexpr int kDetailGridTitleExtra = 2;
// Action codes of the toolbar's grid commands.
inline constexpr long kActionSetupDBQuery = 302;
inline constexpr long kActionAutoGenField = 203;
inline constexpr long kActionAutoGenColumn = 202;
inline constexpr long kActionFieldCollection = 306;
inline constexpr long kActionColumnCollection = 305;
inline constexpr long kActionGroupCollection = 304;
inline constexpr long kActionColumnTitleLayout = 307;

// CBandContainerWnd: the window as large as the whole design that holds the
// section windows of the bands. It lays the bands out for normal and page
// design view, paints titles, margins and guide lines, drags margins and
// section heights, and shows the tracking tooltip of the hovered object.
class CBandContainerWnd final : public KXReuse::CKXWindowBase, public IBandContainer, public IDesignViewHost {
public:
    CBandContainerWnd(CKXDesigner* designer, CLayoutPanelWnd* panel);
    ~CBandContainerWnd() override;

    // The ordered band list and the windows of its bands.
    void BuildBandList();
    void RelayoutBands() override;
    void DestroyBandWindows() override;
    void InvalidateBands();
    const std::vector<CDSBandObject*>& GetBands() const { return m_bands; }
    // The next (or previous) band after the first selected one, wrapping.
    void SelectNextBand(bool backwards);
    // An object dragged from the explorer, at a screen point; true when accepted.
    bool DropExplorerObject(CDSObject* object, int screenX, int screenY, bool testOnly);

    int32_t GetDetailGridTop() const { return m_detailGridTop; }
    int32_t GetDetailGridBottom() const { return m_detailGridBottom; }

    // The detail-grid toolbar and its column number box.
    CDetailGridToolBar* GetDetailGridToolbar() const { return m_toolbar; }
    CColumnNumberBox* GetColumnNumberBox() const { return m_columnBox; }
    // Makes the column the grid's current (first shown) one and shows it in the box.
    bool GoToColumn(int index) override;
    // The database button follows kxdoCanModifyDBSettings.
    void UpdateDBButton() override;
    // A toolbar button's command.
    void OnToolbarCommand(UINT command);
    // The grid's column ruler band in container coordinates; empty without one.
    QRect GetColumnRulerStrip() const;
    // Tracking state.
    int32_t GetTrackingMargin() const { return m_trackingMargin; }
    CDSSection* GetResizingBand() const { return m_resizingBand; }
    int32_t GetTrackLinePos() const { return m_trackLinePos; }
    bool IsAutoScrolling() const { return m_autoScrollTimerId != 0; }
    int GetAutoScrollInterval() const { return m_autoScrollTimer.interval(); }
    int GetAutoScrollDirection() const { return m_autoScrollDirection; }
    // One tick of the auto-scroll timer.
    void OnAutoScrollTimer();
    bool IsTooltipShown() const;
    QWidget* GetTooltipWindow() const;

    // The background and the content as a paint draws them.
    void EraseBackground(HDC__* dc);
    void PaintContent(HDC__* dc);

    // IBandContainer
    QWidget* GetContainerWindow() const override { return const_cast<CBandContainerWnd*>(this); }
    void InvalidateContainerRect(const RECT& rect, bool erase) override;
    void InvalidateContainer(bool erase) override;
    bool CommitPendingEdit() override;
    void TakeFocus() override;
    bool HasFocus() const override;
    void OnContainerButtonDown(int button, UINT keyFlags, int x, int y) override;
    void OnContainerSetCursor(int x, int y) override;
    CDSObject* GetHoveredObject() const override { return m_hoveredObject; }
    void SetHoveredObject(CDSObject* object) override { m_hoveredObject = object; }
    void ShowObjectTooltip() override;
    void HideObjectTooltip() override;
    void CancelObjectTooltip() override;

    // IDesignViewHost
    void RebuildBandWindows() override;
    void RepaintBandWindows() override;
    void InvalidateBandContainer(bool erase) override { InvalidateContainer(erase); }

    // KXReuse::CKXWindowBase
    BOOL ProcessWindowMessage(QWidget* window, UINT message, KXReuse::WPARAM wParam, KXReuse::LPARAM lParam,
                              KXReuse::LRESULT& result, DWORD messageMapId = 0) override;
    void OnCreate() override;
    void OnDestroy() override;
    void OnPaint(HDC__* dc) override;
    void OnButtonDown(int button, UINT keyFlags, int x, int y) override;
    void OnButtonUp(int button, UINT keyFlags, int x, int y) override;
    void OnMouseMove(UINT keyFlags, int x, int y) override;
    void OnSetCursor(int x, int y) override;
    void OnKeyDown(UINT keyFlags, UINT virtualKey) override;

private:
    bool IsPageView() const;
    uint32_t Options() const;
    CDSReport* Report() const;
    // The part of the container that the panel shows, in container coordinates.
    QRect VisibleRect() const;
    MarginKind HitTestMargin(int x, int y) const;
    CDSSection* HitTestSectionEdge(int x, int y) const;
    int MarginPosition(MarginKind margin) const;
    void ToggleTrackLine(int pos);
    void TrackMargin(int x, int y);
    void EndMarginDrag(int x, int y);
    void TrackSectionEdge(int x, int y);
    void EndSectionDrag();
    void StopAutoScroll();
    void CancelTracking();
    void ScrollKey(UINT keyFlags, UINT virtualKey);
    void LayoutPageView(int32_t& floatingHeight);
    void DrawPageLines(HDC__* dc);
    // The grid's border lines along its area in page design view.
    void DrawGridBorders(HDC__* dc);
    CDSDetailGrid* Grid() const;
    void CreateDetailGridToolbar();
    // Places the toolbar at (x, y) and shows it when the options allow.
    void PlaceDetailGridToolbar(int x, int y);
    bool IsDetailGridToolbarWanted() const;
    bool DropOnColumnRuler(CDSObject* object, QPoint at, bool testOnly);

    // Fields in their order.
    CDSObject* m_hoveredObject = nullptr;
    QLabel* m_tooltip = nullptr;
    int32_t m_trackLinePos = -1;
    UINT m_autoScrollTimerId = 0;
    int m_autoScrollDirection = 0;
    QTimer m_autoScrollTimer;
    int32_t m_trackingMargin = kMarginNone;
    CKXDesigner* m_designer;
    CLayoutPanelWnd* m_panel;
    CDSSection* m_resizingBand = nullptr;
    std::vector<CDSBandObject*> m_bands;
    CColumnNumberBox* m_columnBox = nullptr;
    // A child window: Qt deletes it with the container.
    CDetailGridToolBar* m_toolbar = nullptr;
    int32_t m_detailGridTop = 0;
    int32_t m_detailGridBottom = 0;
    // Where the layout put the column ruler band.
    int32_t m_columnRulerTop = 0;
    // The line shown by the overlay, to erase it again.
    bool m_trackLineShown = false;
};

// The band container of the designer's view, null without one.
IBandContainer* FindBandContainer(const CKXDesigner* designer);

} // namespace KXDesign
