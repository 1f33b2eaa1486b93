// The control's view-tab strip, its four views and the preview report the
// engine's viewers show.
#include "workspace/kx_designer.h"
#include "model/report.h"
#include "platform/gdi/gdi.h"
#include "property/property_inspector.h"
#include "toolkit/module_state.h"
#include "toolkit/panel_painters.h"
#include "toolkit/resource_strings.h"
#include "toolkit/text_layout.h"
#include "workspace/designer_toolbar_wnd.h"
#include "workspace/korvex_report_event.h"
#include "workspace/layout_frame_wnd.h"

#include "kx/com/guid.h"
#include "kx/engine/engine.h"

#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QVBoxLayout>
#include <QWidget>

namespace KXDesign {

namespace {

using namespace KXPlatform;

// Shows one report in four ways behind a strip of tabs: design and page use the design windows,
// print and display use engine viewers in host widgets laid over them. BuildTabs must run first,
// since it sets the strip height and the tab order; OnSize then computes the tab rectangles that
// painting and mouse handling read. SetViewMode selects the tab and, for a viewer, has
// PreparePreviewReport copy the designed report into a separate preview report if m_previewDirty
// is set. The viewers work on that copy.
constexpr UINT kExitSubReportText = 25150;

// Right and bottom are outside, so neighbours never share a point: with tabs at 22 to 82 and 82 to
// 150, x = 82 belongs to the second. An empty rectangle contains nothing.
bool InRect(const RECT& rect, QPoint point)
{
    return point.x() >= rect.left && point.x() < rect.right && point.y() >= rect.top && point.y() < rect.bottom;
}

// An empty rectangle stands for a tab or button that is not shown; layout, painting and hit tests
// rely on this.
bool IsEmpty(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

// A context measuring with the shared user-interface font.
class CMeasureDC {
public:
    CMeasureDC() : m_dc(CreateCompatibleDC(nullptr))
    {
        m_old = SelectObject(m_dc, static_cast<HFONT>(KXReuse::CModuleState::Instance().UIFont()));
    }
    ~CMeasureDC()
    {
        // The previous font goes back before the context is deleted, so the shared font isn't left
        // selected in it. That font is not owned here and must not be deleted.
        SelectObject(m_dc, m_old);
        DeleteDC(m_dc);
    }
    CMeasureDC(const CMeasureDC&) = delete;
    CMeasureDC& operator=(const CMeasureDC&) = delete;
    int TextWidth(const QString& text) const
    {
        // Zeroed so that a failed measurement gives width 0.
        SIZE size{};
        GetTextExtentPoint32W(m_dc, reinterpret_cast<LPCWSTR>(text.utf16()), int(text.size()), &size);
        return size.cx;
    }
    TEXTMETRICW Metrics() const
    {
        TEXTMETRICW metrics{};
        GetTextMetricsW(m_dc, &metrics);
        return metrics;
    }

private:
    HDC m_dc;
    HFONT m_old = nullptr;
};

template <class Viewer>
ComPtr<Viewer> CreateViewerIn(const char16_t* classId, QWidget* host)
{
    CLSID clsid{};
    ComPtr<Viewer> viewer;
    // Any failure gives an empty pointer rather than an error, so users of the viewers test for
    // null throughout.
    if (FAILED(CLSIDFromString(classId, &clsid)) ||
        FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, Viewer::kIID, viewer.ReleaseAndGetVoidAddress())) ||
        !viewer)
        return {};
    viewer->CreateViewerWindow(host);
    QWidget* window = nullptr;
    // The host must already have a layout, which NewViewerHost gives it. Adding the window makes
    // it a child of the host, so it follows the host's size and is deleted with it. If no window
    // is returned, the viewer is still handed back.
    if (SUCCEEDED(viewer->GetViewerWindow(&window)) && window)
        host->layout()->addWidget(window);
    return viewer;
}

QWidget* NewViewerHost(QWidget* parent, const QString& name)
{
    auto* host = new QWidget(parent);
    host->setObjectName(name);
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    // Stays hidden until SetViewMode or OnSize shows the host of the current view.
    host->hide();
    return host;
}

} // namespace

void CKXDesigner::BuildTabs()
{
    const TEXTMETRICW metrics = CMeasureDC().Metrics();
    // With a text height of 16 and no external leading, the strip is 28 pixels high.
    m_stripHeight = metrics.tmHeight + metrics.tmExternalLeading + 12;
    // The order is fixed: SetViewMode sets m_selectedTab to 0 for design, 1 for page, 2 for print
    // and 3 for display. The rectangles stay empty until OnSize fills them.
    m_tabs = {{RECT{}, 25141, kViewModeDesign},
              {RECT{}, 25142, kViewModePage},
              {RECT{}, 25143, kViewModePrint},
              {RECT{}, 25140, kViewModeDisplay}};
}

QRect CKXDesigner::LayoutArea() const
{
    if (!m_window)
        return {};
    QRect area = m_window->rect().adjusted(0, ToolbarHeight(), 0, 0);
    // QRect's bottom is the last row inside. A window 600 high with a toolbar of 30 and a strip of
    // 28 gives rows 30 to 571, a height of 542.
    if (StripExists())
        area.setBottom(area.bottom() - m_stripHeight);
    return area;
}

void CKXDesigner::OnSize()
{
    if (!m_window)
        return;
    if (m_toolbar)
        m_toolbar->setGeometry(0, 0, m_window->width(), m_toolbar->height());
    const QRect area = LayoutArea();
    // With a splitter, the frame's geometry isn't set here; the frame is placed directly only when
    // there is no splitter.
    if (m_mainSplitter)
        m_mainSplitter->setGeometry(area);
    else if (m_layoutFrame)
        m_layoutFrame->setGeometry(area);
    PlaceSplittersOnce();
    if (!StripExists())
        return;
    if (m_displayHost && m_printHost) {
        // Viewers reach to the top of the window, over the designer toolbar, and stop at the strip
        // so the tabs stay clickable.
        const QRect viewerArea = m_window->rect().adjusted(0, 0, 0, -m_stripHeight);
        for (QWidget* host : {m_displayHost.data(), m_printHost.data()}) {
            host->setGeometry(viewerArea);
            host->raise();
        }
        if (m_hostUserMode) {
            m_displayHost->setVisible(m_viewMode == kViewModeDisplay);
            m_printHost->setVisible(m_viewMode == kViewModePrint);
        }
    }
    const CMeasureDC measure;
    const QRect client = m_window->rect();
    // The 1 turns QRect's inclusive bottom into an exclusive edge: a height of 600 and a strip of
    // 28 put the top at 572.
    const int stripTop = client.bottom() + 1 - m_stripHeight;
    int x = client.left() + 22;
    for (ViewTab& tab : m_tabs) {
        // A tab whose bit is missing from m_viewStyle takes no room, yet keeps its place in m_tabs
        // so that the indexes still hold.
        if ((m_viewStyle & tab.viewModeBit) == 0) {
            tab.rect = RECT{};
            continue;
        }
        // A caption 40 wide makes a tab 60 wide; the first then spans 22 to 82 and the next shown
        // tab starts at 82.
        const int width = measure.TextWidth(KXReuse::GetResString(tab.stringId)) + 20;
        tab.rect = RECT{x, stripTop + 2, x + width, client.bottom() + 1 - 2};
        x += width;
    }
    m_window->update(QRect(client.left(), stripTop, client.width(), m_stripHeight));
}

RECT CKXDesigner::ExitButtonRect() const
{
    if (m_subReportStack.empty() || !StripExists())
        return {};
    // Tabs are laid out left to right, so the last one with a rectangle is the rightmost, and the
    // button goes beyond it.
    const ViewTab* last = nullptr;
    for (const ViewTab& tab : m_tabs)
        if (!IsEmpty(tab.rect))
            last = &tab;
    if (!last)
        return {};
    // Measured once and kept, as painting and mouse handling both ask for this rectangle; 0 means
    // not measured yet.
    if (m_exitTextWidth == 0)
        const_cast<CKXDesigner*>(this)->m_exitTextWidth = CMeasureDC().TextWidth(KXReuse::GetResString(kExitSubReportText));
    const int left = last->rect.right + 30;
    return RECT{left, last->rect.top, left + m_exitTextWidth + 20, last->rect.bottom};
}

void CKXDesigner::PaintTabStrip(QPainter& painter)
{
    if (!m_window || !StripExists() || !m_hostUserMode)
        return;
    KXPlatform::CPainterDC paintDC(painter);
    HDC dc = paintDC;
    const QRect client = m_window->rect();
    RECT strip{client.left(), client.bottom() + 1 - m_stripHeight, client.right() + 1, client.bottom() + 1};
    KXReuse::FillPanelLightRect(dc, strip);
    RECT inner{strip.left + 2, strip.top + 2, strip.right - 2, strip.bottom - 2};
    MoveToEx(dc, inner.left, inner.top, nullptr);
    LineTo(dc, inner.right, inner.top);
    HFONT oldFont = SelectObject(dc, static_cast<HFONT>(KXReuse::CModuleState::Instance().UIFont()));
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const UINT textFlags = KXReuse::TextAlignToDrawTextFlags(KXReuse::kAlignMiddleCenter, false, false);
    for (size_t i = 0; i < m_tabs.size(); ++i) {
        RECT rect = m_tabs[i].rect;
        if (IsEmpty(rect))
            continue;
        if (int(i) == m_selectedTab) {
            KXReuse::FillPanelColorRect(dc, rect);
            DrawEdge(dc, &rect, BDR_RAISEDINNER, BF_LEFT | BF_RIGHT | BF_BOTTOM);
        } else {
            // This is a copy, so the inset affects the drawing alone and the whole tab still takes
            // clicks.
            rect.top += 2;
            rect.bottom -= 2;
            DrawEdge(dc, &rect, BDR_RAISEDINNER, BF_RIGHT);
        }
        const QString text = KXReuse::GetResString(m_tabs[i].stringId);
        DrawTextW(dc, reinterpret_cast<LPCWSTR>(text.utf16()), int(text.size()), &rect, textFlags);
    }
    RECT exit = ExitButtonRect();
    if (!IsEmpty(exit)) {
        DrawEdge(dc, &exit, m_exitPressed ? BDR_SUNKENINNER : BDR_RAISEDINNER, BF_RECT);
        const QString text = KXReuse::GetResString(kExitSubReportText);
        DrawTextW(dc, reinterpret_cast<LPCWSTR>(text.utf16()), int(text.size()), &exit, textFlags);
    }
    // Mode and font are put back, so the shared font doesn't stay selected once painting ends.
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}

void CKXDesigner::OnStripMousePress(QPoint point)
{
    for (size_t i = 0; i < m_tabs.size(); ++i) {
        // Hidden tabs are skipped. A press on the tab already selected ends at the return below
        // without setting the view again.
        if (IsEmpty(m_tabs[i].rect) || !InRect(m_tabs[i].rect, point))
            continue;
        // The host hears of a view picked on the strip as of one it put.
        if (int(i) != m_selectedTab)
            put_ViewMode(m_tabs[i].viewModeBit);
        return;
    }
    if (!StripExists() || m_subReportStack.empty() || !InRect(ExitButtonRect(), point))
        return;
    m_exitPressed = true;
    if (m_window) {
        // The grab brings the release here even if the pointer has left the window; without it the
        // button could stay pressed.
        m_window->grabMouse();
        m_window->update();
    }
}

void CKXDesigner::OnStripMouseRelease(QPoint point)
{
    if (!m_exitPressed)
        return;
    // Flag and grab are cleared before ExitSubReportDesign runs, so it doesn't start with the
    // button still held.
    m_exitPressed = false;
    if (m_window)
        m_window->releaseMouse();
    // The button acts on release: letting go elsewhere cancels it and just repaints it raised.
    if (InRect(ExitButtonRect(), point))
        ExitSubReportDesign();
    else if (m_window)
        m_window->update();
}

void CKXDesigner::SetViewMode(long mode)
{
    m_viewMode = mode;
    bool designView = true;
    switch (mode) {
    case kViewModeDesign:
        // If m_viewStyle lacks the tab asked for, the other design tab is marked, though
        // m_viewMode keeps the mode requested. With page alone in the style, design mode marks tab
        // 1.
        m_selectedTab = (m_viewStyle & kViewModeDesign) ? 0 : 1;
        put_AsFormUI(VARIANT_FALSE);
        break;
    case kViewModePage:
        m_selectedTab = (m_viewStyle & kViewModePage) ? 1 : 0;
        put_AsFormUI(VARIANT_TRUE);
        break;
    case kViewModePrint:
        m_selectedTab = 2;
        designView = false;
        // Must come before StartView, so the viewer starts on a report that has been attached and
        // brought up to date.
        PreparePreviewReport();
        if (m_printViewer)
            m_printViewer->StartView();
        break;
    case kViewModeDisplay:
        m_selectedTab = 3;
        designView = false;
        PreparePreviewReport();
        if (m_displayViewer)
            m_displayViewer->StartView();
        break;
    default:
        break;
    }
    if (m_toolbar)
        m_toolbar->setVisible(m_hostUserMode && designView);
    if (m_window) {
        // The viewer hosts lie over the design windows.
        if (m_displayHost)
            m_displayHost->setVisible(m_hostUserMode && mode == kViewModeDisplay);
        if (m_printHost)
            m_printHost->setVisible(m_hostUserMode && mode == kViewModePrint);
        // Focus moves after the hosts are shown or hidden, so that keys go to the view now on top.
        if (designView)
            m_window->setFocus();
        else if (mode == kViewModePrint && m_printHost)
            m_printHost->setFocus();
        else if (m_displayHost)
            m_displayHost->setFocus();
        OnSize();
        m_window->update();
    }
    RefreshCommandState();
}

void CKXDesigner::PreparePreviewReport()
{
    // Ends an edit still open in the inspector before the report is copied.
    if (m_inspector)
        m_inspector->EndEdit(true);
    // The preview report is made on first use and then kept. Viewers that exist by now get it
    // here, later ones in CreateViewers.
    if (!m_previewReport) {
        KXEngine::CreateEngineReport(m_previewReport.ReleaseAndGetAddressOf());
        if (!m_previewReport)
            return;
        if (m_displayViewer)
            m_displayViewer->put_Report(m_previewReport.Get());
        if (m_printViewer)
            m_printViewer->put_Report(m_previewReport.Get());
        // A new preview report has no content yet, so the copy below must run.
        m_previewDirty = true;
        if (m_reportEvent)
            m_reportEvent->Unadvise();
        m_reportEvent = ComPtr<CKorvexReportEvent>(new CKorvexReportEvent(m_previewReport.Get()));
        m_reportEvent->Advise();
    }
    // An unchanged report is not copied again. Without a designed report the dirty flag stays set,
    // so a later call tries again.
    if (!m_previewDirty || !m_report)
        return;
    // Both viewers show the report that Save is about to overwrite, so they are stopped first.
    if (m_displayViewer)
        m_displayViewer->StopView();
    if (m_printViewer)
        m_printViewer->StopView();
    m_report->Save(m_previewReport.Get(), true);
    ++m_previewSaveCount;
    ComPtr<KXEngine::IEngineObject> grid;
    if (SUCCEEDED(m_previewReport->GetDetailGrid(grid.GetAddressOf())) && grid) {
        ComPtr<KXEngine::IEngineObject> recordset;
        if (SUCCEEDED(grid->GetChild(u"Recordset", recordset.GetAddressOf())) && recordset) {
            // From here on the changes go into the preview copy; the designed report keeps its own
            // SkipQuery and connection string.
            recordset->PutBool(u"SkipQuery", VARIANT_FALSE);
            CComBSTR own;
            recordset->GetText(u"ConnectionString", &own);
            QString connection = own.ToQString();
            // A subreport without a connection of its own borrows its parent's, so its preview has
            // a data source.
            if (!m_subReportStack.empty() && connection.isEmpty())
                connection = GetParentConnectionString();
            // The preview report has no file of its own: a relative data
            // source is the designed report's neighbour.
            CComBSTR file;
            if (m_engineReport)
                m_engineReport->get_FileName(&file);
            connection = KXEngine::ResolveConnectionString(connection, file.ToQString());
            recordset->PutText(u"ConnectionString", reinterpret_cast<LPCOLESTR>(connection.utf16()));
        }
        // Left false if the grid can't supply the property.
        VARIANT_BOOL center = VARIANT_FALSE;
        grid->GetBool(u"CenterView", &center);
        if (m_displayViewer)
            m_displayViewer->put_CenterView(center);
    }
    m_previewDirty = false;
}

void CKXDesigner::ReleaseViewers()
{
    // Viewers are stopped and let go of the report before they are released, and the hosts with
    // their windows go last, so no viewer is asked to stop after its window has been deleted.
    for (KXEngine::IEngineViewer* viewer :
         {static_cast<KXEngine::IEngineViewer*>(m_displayViewer.Get()), static_cast<KXEngine::IEngineViewer*>(m_printViewer.Get())})
        if (viewer) {
            viewer->StopView();
            viewer->put_Report(nullptr);
        }
    m_displayViewer.Reset();
    m_printViewer.Reset();
    // Deleting null does nothing, so this also works before the first viewers exist.
    delete m_displayHost.data();
    delete m_printHost.data();
}

void CKXDesigner::CreateViewers()
{
    // The old pair goes first, so repeated calls don't pile up hosts. Without a window, releasing
    // is all that happens.
    ReleaseViewers();
    if (!m_window)
        return;
    m_displayHost = NewViewerHost(m_window, QStringLiteral("KXDisplayViewerHost"));
    m_displayViewer = CreateViewerIn<KXEngine::IDisplayViewer>(KXEngine::kDisplayViewerClassId, m_displayHost);
    if (m_displayViewer) {
        m_displayViewer->put_Setting(KXEngine::kViewerSettingRowNumbers, VARIANT_TRUE);
        m_displayViewer->put_Setting(KXEngine::kViewerSettingToolbar, VARIANT_TRUE);
    }
    m_printHost = NewViewerHost(m_window, QStringLiteral("KXPrintViewerHost"));
    m_printViewer = CreateViewerIn<KXEngine::IPrintViewer>(KXEngine::kPrintViewerClassId, m_printHost);
    if (m_printViewer)
        m_printViewer->put_Setting(KXEngine::kViewerSettingToolbar, VARIANT_TRUE);
    // A preview report from earlier is attached at once, as PreparePreviewReport attaches it only
    // when creating it.
    if (m_previewReport) {
        if (m_displayViewer)
            m_displayViewer->put_Report(m_previewReport.Get());
        if (m_printViewer)
            m_printViewer->put_Report(m_previewReport.Get());
    }
    // The new hosts have no geometry yet; this places them above the strip and shows the one for
    // the current view in user mode.
    OnSize();
}

} // namespace KXDesign
