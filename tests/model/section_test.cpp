/*
 * Exercises report sections through a real designer and report, with a test container that stands
 * in for the band window and real Qt widgets for the section windows. A typical case adds a
 * section, creates its window, places it with MoveTo and then reads back geometry, pixels,
 * selection or height. Mouse events go to a section window, which hands them either to the
 * container, for height drags and focus, or to the controller's current interaction state, which a
 * recording state counts. The fixture's paper, margin and container sizes feed most of the
 * expected coordinates, so changing one there shifts numbers in several tests.
 */
#include "model/band_object.h"
#include "model/float_section.h"
#include "model/kept_object.h"
#include "model/page_footer.h"
#include "model/page_header.h"
#include "model/report.h"
#include "model/report_footer.h"
#include "model/report_header.h"
#include "model/section.h"
#include "platform/gdi/gdi.h"
#include "toolkit/expand_box.h"
#include "toolkit/kx_exception.h"
#include "toolkit/resource_strings.h"
#include "workspace/band_container_wnd.h"
#include "workspace/design_controller.h"
#include "workspace/drag_tracker.h"
#include "workspace/kx_designer.h"
#include "workspace/layout_state_base.h"

#include "kx/engine/engine.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

using namespace KXDesign;
using namespace KXPlatform;

namespace {

// A real mouse event delivered to the window.
void Mouse(QWidget* window, QEvent::Type type, Qt::MouseButton button, QPoint at)
{
    // A Qt release event reports the buttons still held after it, so the released button must not
    // appear in the held set. A press does include its own button.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(at), QPointF(window->mapToGlobal(at)), button, held, Qt::NoModifier);
    // Delivery is synchronous and goes straight to the given window, even when another widget has
    // grabbed the mouse. Tests must therefore pick the receiver themselves: the section for a
    // press, the container for the release that ends a height drag.
    QApplication::sendEvent(window, &event);
}

// The band container as the sections see it, over a real window.
class TestContainer : public QWidget, public IDesignViewHost, public IBandContainer {
public:
    // IDesignViewHost
    void DestroyBandWindows() override {}
    void RebuildBandWindows() override {}
    void RepaintBandWindows() override {}
    void InvalidateBandContainer(bool) override {}
    // IBandContainer
    QWidget* GetContainerWindow() const override { return const_cast<TestContainer*>(this); }
    void RelayoutBands() override { ++relayouts; }
    void InvalidateContainerRect(const RECT&, bool) override {}
    void InvalidateContainer(bool) override {}
    // Setting commitSucceeds to false plays a pending edit that refuses to close, which must stop
    // a press on a section from going further.
    bool CommitPendingEdit() override { return commitSucceeds; }
    void TakeFocus() override { focused = true; }
    bool HasFocus() const override { return focused; }
    void OnContainerButtonDown(int button, UINT, int x, int y) override
    {
        // The coordinates arrive in container space, not in the space of the section window that
        // was pressed.
        containerPresses.push_back({button, x, y});
        grabMouse(); // the height drag holds the mouse until the release
    }
    void OnContainerSetCursor(int, int) override { ++cursorRequests; }
    CDSObject* GetHoveredObject() const override { return hovered; }
    void SetHoveredObject(CDSObject* object) override { hovered = object; }
    void ShowObjectTooltip() override { tooltipShown = true; }
    void HideObjectTooltip() override { tooltipShown = false; }
    // Unlike HideObjectTooltip, cancelling also forgets the hovered object.
    void CancelObjectTooltip() override { tooltipShown = false, hovered = nullptr; }

    struct Press {
        int button, x, y;
    };
    std::vector<Press> containerPresses;
    // Not owned. While this is null, a release only gives the mouse back and changes no height.
    CDSSection* dragged = nullptr;
    int relayouts = 0;
    int cursorRequests = 0;
    bool commitSucceeds = true;
    bool focused = false;
    bool tooltipShown = false;
    CDSObject* hovered = nullptr;

protected:
    // The release ends the height drag: new height = line position - window top.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The grab taken in OnContainerButtonDown is given back first, whether or not a section is
        // being dragged. With the window top at y 18, a release at y 98 gives 98 - 18 = 80 pixels.
        releaseMouse();
        if (dragged)
            dragged->SetHeightInPixels(event->position().toPoint().y() - dragged->pos().y());
    }
};

// Records what the section windows hand to the interaction state.
class RecordingState : public CLayoutStateBase {
public:
    using CLayoutStateBase::CLayoutStateBase;
    void BeginDrag() override { ++beginDrags; }
    void DrawTracking() override { ++feedbackDraws; }
    void EndDrag(CDSObject*, int, int) override { ++endDrags; }
    void ButtonDown(CDSObject*, UINT, int, int) override { ++buttonDowns; }
    void ButtonUp(CDSObject*, UINT, int, int) override { ++buttonUps; }
    // feedbackDraws is read by parity: the same call both shows and erases the drag feedback, so
    // an odd count means it is on screen and an even count means it is gone.
    int beginDrags = 0, feedbackDraws = 0, endDrags = 0, buttonDowns = 0, buttonUps = 0;
};

// Members are destroyed in reverse order, so the designer goes before the container it was given
// as view host.
class SectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The report pointer comes from the designer and can be read only after LoadDesign. A test
        // that loads another design must fetch it again.
        designer = std::make_unique<CKXDesigner>();
        KXEngine::CreateEngineReport(blank.GetAddressOf());
        designer->LoadDesign(blank.Get());
        report = designer->GetReport();
        designer->SetViewHost(&container);
        // Titles are expected in English unless a test switches this on.
        designer->SetAsNativeUI(false);
        // The 900 pixel width is what the title strip spans; the section windows take their width
        // from the paper instead.
        container.resize(900, 700);
        container.show();
        // A4 portrait with 2 cm side margins, 1 cm top and bottom.
        report->PaperWidth().SetPixelsX(794, *report);
        // These pixel sizes give a printable width of 794 - 76 - 76 = 642 and a page length of
        // 1123, the figures behind the geometry and height limit checks.
        report->PaperLength().SetPixelsY(1123, *report);
        report->LeftMargin().SetPixelsX(76, *report);
        report->RightMargin().SetPixelsX(76, *report);
        report->TopMargin().SetPixelsY(38, *report);
        report->BottomMargin().SetPixelsY(38, *report);
    }
    void TearDown() override
    {
        // The list holds plain pointers, so a section passed to Show must still exist here. That
        // is why a section living on a test's stack is not shown through Show, and why the test
        // that reloads the design does not call it. The windows go before the view host is
        // detached.
        for (CDSSection* section : windows)
            section->DestroySectionWindow();
        designer->SetViewHost(nullptr);
    }
    CDSReportHeader* AddHeader(const QString& name)
    {
        auto* header = static_cast<CDSReportHeader*>(report->AddReportHeader());
        header->SetNameBstr(name);
        return header;
    }
    void Show(CDSSection* section, int y)
    {
        // A failed ASSERT leaves only this helper, not the calling test, which then runs on with a
        // section that was neither listed nor moved.
        ASSERT_TRUE(section->CreateSectionWindow(&container));
        windows.push_back(section);
        section->MoveTo(y);
    }

    TestContainer container;
    ComPtr<KXEngine::IEngineReport> blank;
    std::unique_ptr<CKXDesigner> designer;
    CDSReport* report = nullptr;
    std::vector<CDSSection*> windows;
};

// Returns the message of a CKXException raised by the call. Without an exception it returns a
// marker text, so a missing refusal shows up as a readable mismatch. Exceptions of other types
// pass through.
QString MessageOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const KXReuse::CKXException& e) {
        return e.GetMessage();
    }
    return QStringLiteral("<no exception>");
}

TEST_F(SectionTest, KindsAnswerTheirTables)
{
    auto* header = static_cast<CDSReportSection*>(report->AddReportHeader());
    auto* footer = static_cast<CDSReportSection*>(report->AddReportFooter());
    auto* pageHeader = static_cast<CDSReportSection*>(report->InsertPageHeader());
    auto* pageFooter = static_cast<CDSReportSection*>(report->InsertPageFooter());
    // Added last so that the second report header gets index 1 although a footer and page bands
    // were added in between: the index counts within one kind, not over the report.
    auto* second = static_cast<CDSReportSection*>(report->AddReportHeader());
    struct Row {
        CDSReportSection* section;
        ClassTypeCode type;
        ObjectPath path;
        int32_t controlKind;
        bool holdsSubReport;
    };
    // The repeatable kinds carry an index in their path, while page header and page footer use the
    // path without one. Only the report header and footer accept control type 9; control type 4 is
    // accepted by all of them.
    const Row rows[] = {
        {header, 0x1122, MakePath(5, 0), 22, true},   {second, 0x1122, MakePath(5, 1), 22, true},
        {footer, 0x2122, MakePath(6, 0), 23, true},   {pageHeader, 0x3122, MakePath(3), 20, false},
        {pageFooter, 0x4122, MakePath(4), 21, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.section->GetTypeId(), row.type);
        ObjectPath path;
        row.section->GetObjectPath(path);
        EXPECT_EQ(path, row.path) << std::hex << row.type;
        EXPECT_EQ(row.section->GetIndex(), row.path.index);
        EXPECT_EQ(row.section->GetControlPathKind(), row.controlKind);
        EXPECT_EQ(row.section->CanHoldControlType(9), row.holdsSubReport);
        EXPECT_TRUE(row.section->CanHoldControlType(4));
        EXPECT_EQ(row.section->GetTreeImageIndex(), kImageSection);
        EXPECT_EQ(row.section->Height().pixels, 50);
        // True here without any call to Show, so adding a band while a view host is set is enough
        // to give it a window.
        EXPECT_TRUE(row.section->HasSectionWindow());
    }
    EXPECT_EQ(report->FloatSection()->GetTypeId(), 0x522);
    auto* floating = static_cast<CDSFloatSection*>(report->FloatSection());
    // The float section starts at height 0, unlike the 50 pixels of the other bands checked above.
    EXPECT_EQ(floating->GetHeight(), 0);
    EXPECT_EQ(floating->GetControlPathKind(), 28);
    EXPECT_EQ(floating->GetDisplayName(), QStringLiteral("FloatSection"));
}

TEST_F(SectionTest, TitleAndDisplayNames)
{
    CDSReportHeader* header = AddHeader(QStringLiteral("RH1"));
    EXPECT_EQ(header->GetTitleText(), QStringLiteral("ReportHeader:RH1"));
    EXPECT_EQ(header->GetDisplayName(), QStringLiteral("ReportHeader:RH1"));
    designer->SetAsNativeUI(true);
    EXPECT_EQ(header->GetTitleText(), QStringLiteral("报表头:RH1"));
    // With an empty name the colon goes too, leaving just the kind's title.
    header->SetNameBstr(QString());
    EXPECT_EQ(header->GetTitleText(), QStringLiteral("报表头"));
    designer->SetAsNativeUI(false);
    auto* pageFooter = static_cast<CDSPageFooter*>(report->InsertPageFooter());
    EXPECT_EQ(pageFooter->GetDisplayName(), QStringLiteral("PageFooter"));
}

TEST_F(SectionTest, PlacementAndHeightsInNormalView)
{
    CDSReportHeader* header = AddHeader(QStringLiteral("RH1"));
    Show(header, 10);
    // MoveTo takes the top of the whole band. The window sits below the 18 pixel title strip, so y
    // is 10 + 18 = 28, and its width is 794 - 152 = 642.
    EXPECT_EQ(header->geometry(), QRect(0, 28, 794 - 152, 50));
    EXPECT_TRUE(header->isVisible());
    EXPECT_EQ(header->GetTitleHeight(), 18);
    EXPECT_EQ(header->GetTop(), 10);
    // The band height includes the title: 18 + 50 = 68, which puts the band's bottom at 10 + 68 =
    // 78.
    EXPECT_EQ(header->GetHeight(), 68);
    const RECT title = header->GetTitleRect();
    EXPECT_EQ(title.left, 0);
    EXPECT_EQ(title.right, 900);
    EXPECT_EQ(title.top, 10);
    EXPECT_EQ(title.bottom, 28);
    EXPECT_EQ(header->GetBandRect().bottom, 78);
    EXPECT_FALSE(header->IsResizedFromTop());

    // Collapsed: the title strip alone, the window hidden.
    const int relayouts = container.relayouts;
    header->SetExpanded(false);
    EXPECT_EQ(container.relayouts, relayouts + 1);
    // Setting the same state again must not ask for another relayout.
    header->SetExpanded(false);
    EXPECT_EQ(container.relayouts, relayouts + 1);
    // The container here only counts relayout requests, so the test has to place the band itself
    // before the collapsed height and hidden window can be checked.
    header->MoveTo(10);
    EXPECT_EQ(header->GetHeight(), 18);
    EXPECT_FALSE(header->isVisible());
}

TEST_F(SectionTest, PlacementInPageView)
{
    CDSReportHeader* header = AddHeader(QStringLiteral("RH1"));
    auto* pageHeader = static_cast<CDSPageHeader*>(report->InsertPageHeader());
    auto* footer = static_cast<CDSReportFooter*>(report->AddReportFooter());
    // Collapsed on purpose before the switch: page view must show the band expanded whatever its
    // state in the design view.
    header->SetExpanded(false);
    Show(header, 38);
    designer->SetViewMode(kViewModePage);
    header->MoveTo(38);
    EXPECT_EQ(header->GetTitleHeight(), 0);
    EXPECT_TRUE(header->IsExpanded());
    // Page view has no title strip, so the window starts at the given y of 38 itself, and it is
    // moved right by the 76 pixel left margin.
    EXPECT_EQ(header->geometry(), QRect(76, 38, 794 - 152, 50));
    EXPECT_TRUE(header->isVisible());
    EXPECT_EQ(header->GetTop(), 38);
    EXPECT_EQ(header->GetHeight(), 50);
    // No title strip: a click cannot collapse the band.
    const RECT title = header->GetTitleRect();
    EXPECT_TRUE(IsRectEmpty(&title));
    EXPECT_FALSE(header->HandleTitleClick(80, 38));
    // Which edge resizes the band depends on both kind and view: page header and report footer use
    // the top edge in page view, but not after the return to design view.
    EXPECT_TRUE(pageHeader->IsResizedFromTop());
    EXPECT_TRUE(footer->IsResizedFromTop());
    EXPECT_FALSE(header->IsResizedFromTop());
    designer->SetViewMode(kViewModeDesign);
    EXPECT_FALSE(pageHeader->IsResizedFromTop());
    EXPECT_FALSE(footer->IsResizedFromTop());
}

TEST_F(SectionTest, CollapseBoxAndTitleClicks)
{
    CDSReportHeader* header = AddHeader(QStringLiteral("RH1"));
    Show(header, 0);
    const RECT box = header->GetCollapseBoxRect();
    EXPECT_EQ(box.left, 0);
    // The 11 pixel box is centred in the 18 pixel strip: (18 - 11) / 2 = 3 with integer division.
    EXPECT_EQ(box.top, 3);
    EXPECT_EQ(box.right - box.left, 11);
    EXPECT_EQ(box.bottom - box.top, 11);

    // Built with the last argument true, which moves its collapse box 32 pixels to the right. It
    // lives on the stack, so its window is destroyed here rather than in TearDown.
    CDSSection nested(report, designer.get(), true);
    ASSERT_TRUE(nested.CreateSectionWindow(&container));
    nested.MoveTo(0);
    EXPECT_EQ(nested.GetCollapseBoxRect().left, box.left + 32);
    nested.DestroySectionWindow();

    // The box toggles; elsewhere in the title the band is selected.
    EXPECT_TRUE(header->HandleTitleClick(5, 8));
    EXPECT_FALSE(header->GetExpanded());
    EXPECT_TRUE(header->HandleTitleClick(5, 8));
    EXPECT_TRUE(header->GetExpanded());
    EXPECT_EQ(header->GetSelectionState(), kNotSelected);
    EXPECT_TRUE(header->HandleTitleClick(200, 8));
    EXPECT_NE(header->GetSelectionState(), kNotSelected);
    EXPECT_TRUE(header->GetExpanded());
    EXPECT_FALSE(header->HandleTitleClick(200, 30));
}

TEST(ExpandBox, CentredAndDrawn)
{
    // Integer centring of an 11 pixel box: (20 - 11) / 2 = 4 from the left and (18 - 11) / 2 = 3
    // from the top.
    const RECT centred = KXReuse::CenterExpandBoxRect(RECT{0, 0, 20, 18});
    EXPECT_EQ(centred.left, 4);
    EXPECT_EQ(centred.top, 3);
    EXPECT_EQ(centred.right, 15);
    EXPECT_EQ(centred.bottom, 14);

    for (bool collapsed : {false, true}) {
        QImage image(20, 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        HDC dc = CreateImageDC(&image);
        // Right and bottom are exclusive, so a box from 2 to 13 has its last frame pixel at 12 and
        // its middle at 7. That makes (13, 13) the first pixel that must stay white.
        KXReuse::DrawExpandBox(dc, RECT{2, 2, 13, 13}, collapsed, false, false);
        DeleteDC(dc);
        const QRgb ink = qRgb(GetRValue(GetSysColor(COLOR_WINDOWTEXT)), GetGValue(GetSysColor(COLOR_WINDOWTEXT)),
                              GetBValue(GetSysColor(COLOR_WINDOWTEXT)));
        EXPECT_EQ(image.pixel(2, 2), ink);     // frame
        EXPECT_EQ(image.pixel(12, 12), ink);   // frame, last pixel
        EXPECT_EQ(image.pixel(13, 13), qRgb(255, 255, 255));
        EXPECT_EQ(image.pixel(4, 7), ink);     // bar from left + 2
        EXPECT_EQ(image.pixel(10, 7), ink);    // to right - 2
        EXPECT_EQ(image.pixel(3, 7), qRgb(255, 255, 255));
        EXPECT_EQ(image.pixel(7, 4) == ink, collapsed); // the vertical bar only when collapsed
        EXPECT_EQ(image.pixel(7, 10) == ink, collapsed);
    }
}

// COLORREF and QRgb store red and blue in opposite order, and qRgb adds full alpha, which is also
// what an RGB32 image returns from pixel(). Comparing the raw values would fail.
QRgb Rgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

TEST_F(SectionTest, TitleBarPixels)
{
    CDSReportHeader* header = AddHeader(QStringLiteral("RH1"));
    Show(header, 0);
    // Each call paints on a fresh white image, so a pixel that is still white was not touched by
    // this drawing.
    auto render = [&] {
        QImage image(900, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        HDC dc = CreateImageDC(&image);
        header->DrawTitleBar(dc);
        DeleteDC(dc);
        return image;
    };
    const RECT box = header->GetCollapseBoxRect();
    // With the band at y 0 the box spans 0 to 11 by 3 to 14, so the middle is (5, 8).
    const int midX = (box.left + box.right) / 2;
    const int midY = (box.top + box.bottom) / 2;

    header->SetExpanded(false);
    QImage image = render();
    EXPECT_EQ(image.pixel(box.left, box.top), Rgb(GetSysColor(COLOR_WINDOWTEXT)));
    EXPECT_EQ(image.pixel(midX, box.top + 2), Rgb(GetSysColor(COLOR_WINDOWTEXT))); // plus sign
    EXPECT_EQ(image.pixel(box.left + 2, midY), Rgb(GetSysColor(COLOR_WINDOWTEXT)));
    EXPECT_EQ(image.pixel(0, 30), qRgb(255, 255, 255)); // below the strip: untouched
    // The title text is drawn right of the box.
    bool ink = false;
    // Looks for a single pixel in the exact text colour, starting 8 pixels past the box so that
    // the box's own lines cannot count as text.
    for (int x = box.right + 8; x < 200 && !ink; ++x)
        for (int y = 0; y < 18 && !ink; ++y)
            ink = image.pixel(x, y) == Rgb(GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_TRUE(ink);

    header->SetExpanded(true);
    header->SetSelectionState(kSelected);
    image = render();
    EXPECT_EQ(image.pixel(600, 9), Rgb(GetSysColor(COLOR_ACTIVECAPTION)));
    EXPECT_EQ(image.pixel(box.left, box.top), Rgb(GetSysColor(COLOR_HIGHLIGHTTEXT)));
    // Expanded, the upper half of the vertical bar shows the caption background, where the
    // collapsed box had ink.
    EXPECT_EQ(image.pixel(midX, box.top + 2), Rgb(GetSysColor(COLOR_ACTIVECAPTION))); // minus only

    // In page view there is no title to draw.
    designer->SetViewMode(kViewModePage);
    image = render();
    EXPECT_EQ(image.pixel(600, 9), qRgb(255, 255, 255));
    designer->SetViewMode(kViewModeDesign);
}

TEST_F(SectionTest, HeightLimitsAndMessages)
{
    CDSReportHeader* header = AddHeader(QStringLiteral("RH1"));
    const QString refused = KXReuse::GetResString(24214);
    EXPECT_EQ(refused, QStringLiteral("设定了不合理的属性值，属性不能保存"));
    header->SetHeight(0.0);
    EXPECT_EQ(header->Height().pixels, 0);
    EXPECT_EQ(MessageOf([&] { header->SetHeight(-0.1); }), refused);
    // A refused height throws before anything is stored, so the previous 0 remains.
    EXPECT_DOUBLE_EQ(header->Height().units, 0.0);

    // Twice one page division is the most: 2246 pixels for an A4 length.
    const int32_t limit = 2 * report->PageDivisionHeight();
    EXPECT_EQ(limit, 2246);
    const double scale = report->PixelsPerUnitY();
    header->SetHeight(limit / scale);
    EXPECT_EQ(header->Height().pixels, limit);
    // The limit itself is accepted and one pixel more is refused, which pins the comparison as
    // inclusive.
    EXPECT_EQ(MessageOf([&] { header->SetHeight((limit + 1) / scale); }), refused);
    EXPECT_EQ(header->Height().pixels, limit);
    report->SetPageDivideCount(2);
    // More divisions make each one shorter, so even 2245 pixels is now too much. The stored 2246
    // is not cut down: the limit is applied when a height is set, not when the division changes.
    EXPECT_EQ(MessageOf([&] { header->SetHeight((limit - 1) / scale); }), refused);
    EXPECT_EQ(header->Height().pixels, limit);

    // Pixels from the height drag: dirty and preview stale when changed.
    designer->SetDirty(false);
    // The result tells whether the height changed. The dirty flag is cleared before each call so
    // that its effect can be seen alone.
    EXPECT_TRUE(header->SetHeightInPixels(40));
    EXPECT_TRUE(designer->IsDesignDirty());
    EXPECT_TRUE(designer->IsPreviewStale());
    EXPECT_EQ(header->GetHeightInPixels(), 40);
    EXPECT_NEAR(header->Height().units, 40 / scale, 1e-9);
    designer->SetDirty(false);
    EXPECT_FALSE(header->SetHeightInPixels(40));
    EXPECT_FALSE(designer->IsDesignDirty()) << "an unchanged height marks nothing";
    EXPECT_EQ(header->GetHeightInPixels(), 40);
}

TEST_F(SectionTest, ResizeStripPressDragsTheHeight)
{
    // The argument is ignored; it only lets the three states be made with a short call.
    auto states = [&](int) { return std::make_unique<RecordingState>(designer.get()); };
    auto usual = states(0);
    // The raw pointer is taken before ownership moves to the controller, which keeps the state
    // alive for the counts read below.
    RecordingState* state = usual.get();
    designer->GetController()->SetStates(std::move(usual), states(1), states(2));
    designer->GetController()->SetState(kStateUsual);

    CDSReportHeader* header = AddHeader(QStringLiteral("RH1"));
    Show(header, 0); // window at y 18, 50 high
    // The strip is 3 pixels deep at both ends: rows 0 to 2 and 47 to 49 of a 50 pixel window. The
    // pairs 2/3 and 47/46 test both borders.
    EXPECT_TRUE(header->HitTestResizeStrip(5, 2));
    EXPECT_TRUE(header->HitTestResizeStrip(5, 47));
    EXPECT_FALSE(header->HitTestResizeStrip(5, 3));
    EXPECT_FALSE(header->HitTestResizeStrip(5, 46));

    // A press 2 pixels below the top goes to the band container, not to the state.
    Mouse(header, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(5, 2));
    ASSERT_EQ(container.containerPresses.size(), 1u);
    EXPECT_EQ(container.containerPresses[0].x, 5);
    // Window row 2 plus the window top of 18 gives container row 20; the press on row 48 below
    // becomes 66 in the same way.
    EXPECT_EQ(container.containerPresses[0].y, 20);
    EXPECT_TRUE(container.focused);
    EXPECT_EQ(state->buttonDowns, 0);
    // No section is set as dragged yet, so this release just frees the mouse before the next
    // press.
    Mouse(&container, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(5, 20));

    // From the bottom strip down to y 98 of the container: 80 pixels high.
    container.dragged = header;
    Mouse(header, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(5, 48));
    ASSERT_EQ(container.containerPresses.size(), 2u);
    EXPECT_EQ(container.containerPresses[1].y, 66);
    // Read between press and release, so the one extra relayout can only come from the new height.
    const int relayouts = container.relayouts;
    Mouse(&container, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(5, 98));
    EXPECT_EQ(header->Height().pixels, 80);
    EXPECT_EQ(container.relayouts, relayouts + 1);
    header->MoveTo(0);
    EXPECT_EQ(header->GetHeight(), 98);
    EXPECT_TRUE(designer->IsDesignDirty());

    // A refused pending edit ends the press at once.
    container.commitSucceeds = false;
    Mouse(header, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(5, 2));
    EXPECT_EQ(container.containerPresses.size(), 2u);
    container.commitSucceeds = true;

    // Cursor requests over the strip are the container's.
    header->OnSetCursor(5, 1);
    // The count is over the whole test, so the presses above must not have asked for a cursor
    // themselves.
    EXPECT_EQ(container.cursorRequests, 1);
}

TEST_F(SectionTest, CaptureLossEndsTheDrag)
{
    auto usual = std::make_unique<RecordingState>(designer.get());
    RecordingState* state = usual.get();
    designer->GetController()->SetStates(std::move(usual), std::make_unique<RecordingState>(designer.get()),
                                         std::make_unique<RecordingState>(designer.get()));
    designer->GetController()->SetState(kStateUsual);
    CDSReportHeader* header = AddHeader(QStringLiteral("RH1"));
    Show(header, 0);
    CDesignController& controller = *designer->GetController();

    CDSObject pressedCell(header, designer.get());
    BeginTrack(controller, &pressedCell, 10, 10);
    // One pixel on both axes is not yet a drag, while two pixels on a single axis are. Another
    // object than the pressed one never passes, even 30 pixels away.
    EXPECT_FALSE(IsBeyondDragThreshold(controller, &pressedCell, 11, 11));
    EXPECT_TRUE(IsBeyondDragThreshold(controller, &pressedCell, 12, 10));
    EXPECT_FALSE(IsBeyondDragThreshold(controller, header, 40, 40));
    StartDrag(controller, header);
    TrackTo(controller, 30, 20);
    EXPECT_TRUE(header->HasCapture());
    EXPECT_TRUE(controller.IsDragging());
    EXPECT_EQ(state->beginDrags, 1);
    EXPECT_EQ(state->feedbackDraws % 2, 1); // feedback shown

    // Another window takes the mouse.
    QWidget other(&container);
    other.show();
    other.grabMouse();
    // Qt may not report the loss to the section when another widget grabs the mouse. If the
    // section still believes it has the capture, the message is sent by hand, so the same cleanup
    // runs either way.
    if (header->HasCapture())
        header->SendMessage(KXReuse::WM_CAPTURECHANGED, 0, 0);
    other.releaseMouse();
    EXPECT_FALSE(controller.IsDragging());
    // The pressed cell is a local object, so the controller must have dropped its pointer before
    // this test returns.
    EXPECT_EQ(controller.GetPressedBandCell(), nullptr);
    EXPECT_EQ(state->feedbackDraws % 2, 0); // erased
    EXPECT_EQ(state->endDrags, 0);           // nothing completed
    EXPECT_EQ(GetTrackCaptureWindow(), nullptr);

    // A release that follows reaches the state as a plain click without a cell.
    container.focused = true;
    Mouse(header, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(30, 20));
    EXPECT_EQ(state->endDrags, 0);
    EXPECT_EQ(state->buttonUps, 1);
}

TEST_F(SectionTest, PressOutsideCellsSelectsTheSection)
{
    auto* pageHeader = static_cast<CDSPageHeader*>(report->InsertPageHeader());
    Show(pageHeader, 0);
    // The selection is checked only for a band without cells, since with cells the point might
    // fall on one. Row 20 is also clear of the resize strips.
    if (pageHeader->GetCellCount() == 0) {
        Mouse(pageHeader, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(20, 20));
        EXPECT_NE(pageHeader->GetSelectionState(), kNotSelected);
    }
    // Right-button releases and releases without focus are ignored.
    auto usual = std::make_unique<RecordingState>(designer.get());
    RecordingState* state = usual.get();
    designer->GetController()->SetStates(std::move(usual), nullptr, nullptr);
    designer->GetController()->SetState(kStateUsual);
    container.focused = true;
    // Each release breaks one condition only: this one has focus but the wrong button, the next
    // has the right button but no focus.
    Mouse(pageHeader, QEvent::MouseButtonRelease, Qt::RightButton, QPoint(20, 20));
    container.focused = false;
    Mouse(pageHeader, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(20, 20));
    EXPECT_EQ(state->buttonUps, 0);
}

TEST_F(SectionTest, WindowMessages)
{
    CDSReportHeader* header = AddHeader(QStringLiteral("RH1"));
    Show(header, 0);
    // A result of 1 tells the caller that the background has been dealt with.
    EXPECT_EQ(header->SendMessage(WM_ERASEBKGND, 0, 0), 1);
    EXPECT_EQ(header->SendMessage(WM_CTLCOLORSTATIC, 0, 0),
              reinterpret_cast<KXReuse::LRESULT>(GetSysColorBrush(COLOR_WINDOW)));
    // Cleared first so that the flag can only come from the section passing its focus on to the
    // container.
    container.focused = false;
    header->SendMessage(KXReuse::WM_SETFOCUS, 0, 0);
    EXPECT_TRUE(container.focused);
    header->SendMessage(WM_MOUSEHOVER, 0, 0);
    EXPECT_TRUE(container.tooltipShown);
}

TEST_F(SectionTest, LoadSaveKeepsEverySectionProperty)
{
    // Values are set away from the ones a new section would have where possible, so a property
    // lost on the way shows up. The footer leaves some untouched to check that they do not pick up
    // the header's values.
    auto* header = AddHeader(QStringLiteral("Head"));
    header->SetCanGrow(true);
    header->SetCanShrink(true);
    header->SetVisible(false);
    header->SetBookmarkText(QStringLiteral("mark"));
    header->SetFormatScript(QStringLiteral("x = 1;"));
    header->SetHeight(2.5);
    header->SetKeepTogether(false);
    header->SetNewPage(3);
    header->SetRepeatOnPage(true);
    header->SetTag(QStringLiteral("t1"));
    auto* footer = static_cast<CDSReportFooter*>(report->AddReportFooter());
    footer->SetNameBstr(QStringLiteral("Foot"));
    footer->SetPrintAtBottom(true);
    footer->SetNewPage(2);
    footer->SetHeight(1.25);
    auto* pageHeader = static_cast<CDSPageHeader*>(report->InsertPageHeader());
    pageHeader->SetHeight(0.75);
    pageHeader->SetFormatScript(QStringLiteral("ph"));
    auto* pageFooter = static_cast<CDSPageFooter*>(report->InsertPageFooter());
    pageFooter->SetCanGrow(true);

    ComPtr<KXEngine::IEngineReport> saved;
    KXEngine::CreateEngineReport(saved.GetAddressOf());
    report->Save(saved.Get(), true);
    // Detached before loading so that replacing the design does not reach the container. The
    // section pointers above belong to the earlier design and are not used after this.
    designer->SetViewHost(nullptr);
    designer->LoadDesign(saved.Get());
    report = designer->GetReport();

    ASSERT_EQ(report->ReportHeaders().size(), 1u);
    auto* h = dynamic_cast<CDSReportHeader*>(report->ReportHeaders()[0].get());
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->GetName(), QStringLiteral("Head"));
    EXPECT_EQ(h->GetTag(), QStringLiteral("t1"));
    EXPECT_TRUE(h->CanGrow());
    EXPECT_TRUE(h->CanShrink());
    EXPECT_FALSE(h->IsVisible());
    EXPECT_EQ(h->BookmarkText(), QStringLiteral("mark"));
    EXPECT_EQ(h->FormatScript(), QStringLiteral("x = 1;"));
    EXPECT_DOUBLE_EQ(h->Height().units, 2.5);
    // The stored unit value returns exactly, while the pixel height is worked out as a whole
    // number: 2.5 cm is about 94.5 pixels and gives 94.
    EXPECT_EQ(h->Height().pixels, 94);
    EXPECT_FALSE(h->KeepTogether());
    EXPECT_EQ(h->NewPage(), 3);
    EXPECT_TRUE(h->RepeatOnPage());
    ASSERT_EQ(report->ReportFooters().size(), 1u);
    auto* f = dynamic_cast<CDSReportFooter*>(report->ReportFooters()[0].get());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetName(), QStringLiteral("Foot"));
    EXPECT_TRUE(f->PrintAtBottom());
    EXPECT_EQ(f->NewPage(), 2);
    EXPECT_TRUE(f->KeepTogether());
    EXPECT_FALSE(f->RepeatOnPage());
    EXPECT_DOUBLE_EQ(f->Height().units, 1.25);
    auto* ph = dynamic_cast<CDSPageHeader*>(report->PageHeader());
    ASSERT_NE(ph, nullptr);
    EXPECT_DOUBLE_EQ(ph->Height().units, 0.75);
    EXPECT_EQ(ph->FormatScript(), QStringLiteral("ph"));
    auto* pf = dynamic_cast<CDSPageFooter*>(report->PageFooter());
    ASSERT_NE(pf, nullptr);
    EXPECT_TRUE(pf->CanGrow());
    EXPECT_TRUE(pf->IsVisible());

    // Saved again, the engine text is the same.
    ComPtr<KXEngine::IEngineReport> again;
    KXEngine::CreateEngineReport(again.GetAddressOf());
    report->Save(again.Get(), true);
    // Comparing the text of both saves also covers properties that have no check of their own
    // above.
    EXPECT_EQ(CaptureEngineObject(again.Get()), CaptureEngineObject(saved.Get()));
}

TEST_F(SectionTest, ConvertUnitsKeepsPixels)
{
    CDSReportHeader* header = AddHeader(QStringLiteral("RH1"));
    // 2.54 cm is exactly one inch, so after the switch the units must read 1.0 while the pixel
    // height, and with it the layout, stays as it was.
    header->SetHeight(2.54);
    const int32_t pixels = header->Height().pixels;
    report->SetUnit(kUnitInch);
    EXPECT_NEAR(header->Height().units, 1.0, 1e-9);
    EXPECT_EQ(header->Height().pixels, pixels);
}

} // namespace
