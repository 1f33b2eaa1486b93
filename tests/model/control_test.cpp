/*
 * Exercises a single design control inside its band cell: defaults, painting, handles, hit
 * testing, dragging, layout, links and saving. A typical test places a control with the fixture's
 * Add, changes a property, then reads back a rectangle or samples pixels of the image made by
 * PaintCell. The fixture is built anew for each test, so the cell starts empty and control indexes
 * start at zero. Rectangles are half open: right and bottom name the first pixel outside. In the
 * layout tests order matters, because controls take their share of the cell in list order and
 * anchors act on a size change that follows docking.
 */
#include "control_fixture.h"

#include "model/kept_control.h"
#include "platform/win/cursors.h"
#include "toolkit/kx_exception.h"

using namespace KXDesign;
using namespace KXPlatform;

namespace {

using ControlTest = ControlFixture;

// A new control copies its back colour from the cell at creation. The default size also shows the
// scale between units and pixels: 2.4 units give 91 pixels, so one unit is about 37.8 pixels.
TEST_F(ControlTest, NewControlStartsWithTheCommonDefaults)
{
    // A COLORREF keeps red in its low byte, so this value is full red and green without blue. A
    // QRgb has the opposite order, hence the Rgb helper in the comparisons below.
    cell->SetBackColor(0x00FFFF); // yellow
    CDSControl* control = cell->CreateControl(ControlType::ShapeBox, true);
    EXPECT_EQ(control->BackColor(), 0x00FFFFu);
    EXPECT_EQ(control->BackStyle(), kBackStyleTransparent);
    EXPECT_EQ(control->ForeColor(), 0x80000008u);
    EXPECT_FLOAT_EQ(control->BorderWidth(), 1.0f);
    EXPECT_EQ(control->Anchor(), 3);
    EXPECT_EQ(control->AlignColumnSide(), kAlignSideBoth);
    EXPECT_EQ(control->PrintType(), kPrintContent);
    EXPECT_TRUE(control->IsVisible());
    EXPECT_DOUBLE_EQ(control->Width().units, 2.4);
    EXPECT_EQ(control->Width().pixels, 91);
    EXPECT_EQ(control->Height().pixels, 19);
    EXPECT_EQ(control->GetTreeImageIndex(), kImageControl);

    // Transparent: a yellow control paints no background until it becomes Normal.
    control->SetBoundsRect(RECT{20, 20, 60, 50});
    EXPECT_EQ(PaintCell().pixel(40, 35), Rgb(TranslateOleColor(0x00FFFF)));
    // The control keeps the yellow it was created with when the cell turns white. Point (40, 35)
    // is inside the control, so it shows the white cell through the transparent control, then the
    // control's own yellow.
    cell->SetBackColor(0xFFFFFF);
    EXPECT_EQ(PaintCell().pixel(40, 35), qRgb(255, 255, 255));
    control->SetBackStyle(kBackStyleNormal);
    EXPECT_EQ(PaintCell().pixel(40, 35), qRgb(255, 255, 0));
}

TEST_F(ControlTest, HandleRectanglesStraddleTheEdges)
{
    CDSControl* control = Add(ControlType::ShapeBox, RECT{10, 10, 30, 40});
    // Handles run row by row from the top left to the bottom right, skipping the middle. Each is 7
    // pixels square: at the left edge 10 it starts at 10 - 4 = 6, at the right edge 30 it starts
    // at 30 - 3 = 27, and in the middle at 20 - 4 = 16. The centre pixel of a corner handle is
    // therefore just outside the control, at 9 or 30 across.
    const POINT corners[kHandleCount] = {{6, 6}, {16, 6}, {27, 6}, {6, 21}, {27, 21}, {6, 37}, {16, 37}, {27, 37}};
    ASSERT_EQ(control->HandleCount(), kHandleCount);
    for (int h = 0; h < kHandleCount; ++h) {
        const RECT r = control->HandleRect(h);
        EXPECT_EQ(r.left, corners[h].x) << h;
        EXPECT_EQ(r.top, corners[h].y) << h;
        EXPECT_EQ(r.right - r.left, 7) << h;
        EXPECT_EQ(r.bottom - r.top, 7) << h;
    }
    // Opposite handles h and 7 - h resize along the same line and so share a cursor, for example 0
    // and 7 or 2 and 5.
    const int cursors[kHandleCount] = {IDC_SIZENWSE, IDC_SIZENS, IDC_SIZENESW, IDC_SIZEWE,
                                       IDC_SIZEWE,   IDC_SIZENESW, IDC_SIZENS, IDC_SIZENWSE};
    for (int h = 0; h < kHandleCount; ++h)
        EXPECT_EQ(CDSControl::HandleCursorId(h), cursors[h]);
}

// The last selected control swaps the two colours of the others, so frame and fill are both
// sampled in both states. The grey cell keeps its background apart from a white handle pixel.
TEST_F(ControlTest, HandlesArePaintedInTheSelectionColours)
{
    cell->SetBackColor(0x808080);
    CDSControl* control = Add(ControlType::ShapeBox, RECT{50, 50, 100, 80});
    control->SetSelectionState(kSelected);
    QImage image = PaintCell();
    const QRgb highlight = Rgb(GetSysColor(COLOR_HIGHLIGHT));
    const QRgb highlightText = Rgb(GetSysColor(COLOR_HIGHLIGHTTEXT));
    // Handle 0 covers (46, 46) to (53, 53): frame, then fill inside.
    EXPECT_EQ(image.pixel(46, 46), highlight);
    EXPECT_EQ(image.pixel(48, 48), highlightText);
    control->SetSelectionState(kSelectedLast);
    image = PaintCell();
    EXPECT_EQ(image.pixel(46, 46), highlightText);
    EXPECT_EQ(image.pixel(48, 48), highlight);
}

TEST_F(ControlTest, HitTestWidensThinControls)
{
    CDSControl* control = Add(ControlType::Line, RECT{10, 20, 13, 60});
    // A 3 pixel wide line is widened to 7 pixels around its centre pixel 11, giving 8 to 14. The
    // height of 40 is not widened, so the checks below find exact limits at top and bottom.
    for (int x = 5; x < 18; ++x)
        EXPECT_EQ(control->HitTest(x, 30), x >= 8 && x <= 14) << x;
    EXPECT_TRUE(control->HitTest(11, 20));
    EXPECT_FALSE(control->HitTest(11, 60)); // bottom excluded
    EXPECT_FALSE(control->HitTest(11, 19));
}

TEST_F(ControlTest, BorderWidthsAndContentRectangle)
{
    struct Case {
        float width;
        int32_t styles;
        int32_t leftPixels, rightPixels;
        RECT content; // of a control from (10, 10) to (30, 40)
    };
    // A width above zero gives at least one pixel, so 0.3 becomes 1, while 2.6 rounds to 3. A side
    // missing from the styles counts as zero whatever the width. The content is inset by one pixel
    // less at the left and top than at the right and bottom: with 3 pixels, 10 becomes 12 but 30
    // becomes 27.
    const Case cases[] = {
        {0.3f, 15, 1, 1, {10, 10, 29, 39}},
        {0.0f, 15, 0, 0, {10, 10, 30, 40}},
        {2.6f, 15, 3, 3, {12, 12, 27, 37}},
        {2.6f, kBorderDrawLeft, 3, 0, {12, 10, 30, 40}},
        {1.0f, 0, 0, 0, {10, 10, 30, 40}},
    };
    CDSControl* control = Add(ControlType::ShapeBox, RECT{10, 10, 30, 40});
    for (const Case& c : cases) {
        control->SetBorderWidth(c.width);
        control->SetBorderStyles(c.styles);
        EXPECT_EQ(control->GetBorderPixelsLeft(), c.leftPixels) << c.width;
        EXPECT_EQ(control->GetBorderPixelsRight(), c.rightPixels) << c.width;
        const RECT content = control->GetContentRect();
        EXPECT_TRUE(EqualRect(&content, &c.content)) << c.width << " " << content.left << "," << content.right;
    }
}

TEST_F(ControlTest, BordersGrowInward)
{
    CDSControl* control = Add(ControlType::ShapeBox, RECT{10, 10, 30, 40});
    control->SetBorderColor(0x0000FF);
    control->SetBorderWidth(2.6f);
    // Two sides are enough to show the direction of growth. The 3 pixel border fills columns 10 to
    // 12 at the left and rows 37 to 39 at the bottom, all within the control's bounds.
    control->SetBorderStyles(kBorderDrawLeft | kBorderDrawBottom);
    const QImage image = PaintCell();
    const QRgb red = qRgb(255, 0, 0);
    for (int x = 10; x < 13; ++x)
        EXPECT_EQ(image.pixel(x, 20), red) << x;
    EXPECT_NE(image.pixel(13, 20), red);
    for (int y = 37; y < 40; ++y)
        EXPECT_EQ(image.pixel(20, y), red) << y;
    EXPECT_NE(image.pixel(20, 36), red);
    EXPECT_NE(image.pixel(29, 20), red); // no right border
}

TEST_F(ControlTest, FreeCellControlsShowTheirEdge)
{
    Add(ControlType::ShapeBox, RECT{10, 10, 30, 40});
    const QImage image = PaintCell();
    const QRgb edge = Rgb(designer->DesignEdgeRgb());
    // The edge lies on the outermost pixels inside the bounds, which are column 29 and row 39
    // because right and bottom are excluded.
    EXPECT_EQ(image.pixel(10, 20), edge);
    EXPECT_EQ(image.pixel(29, 20), edge);
    EXPECT_EQ(image.pixel(20, 10), edge);
    EXPECT_EQ(image.pixel(20, 39), edge);
    EXPECT_NE(image.pixel(20, 20), edge);
}

TEST_F(ControlTest, DragRectStopsAtTheOppositeSide)
{
    CDSControl* control = Add(ControlType::ShapeBox, RECT{10, 10, 30, 30});
    CDesignController* controller = designer->GetController();
    controller->SetPressPoint(POINT{0, 0});
    controller->SetCurrentPoint(POINT{50, 50});
    // The pointer has moved by (50, 50), which would take the left side to 60, past the right side
    // at 30. It stops there, so the rectangle becomes empty instead of inverted.
    RECT r = control->DragRect(0);
    EXPECT_EQ(r.left, 30);
    EXPECT_EQ(r.top, 30);
    EXPECT_EQ(r.right, 30);
    EXPECT_EQ(r.bottom, 30);
    r = control->DragRect(7);
    EXPECT_EQ(r.right, 80);
    EXPECT_EQ(r.bottom, 80);
    // The move is now (-5, 4). An edge handle follows one axis: handle 1 moves the top to 14 and
    // ignores the -5, handle 4 moves the right side to 25 and ignores the 4. The results start
    // from the original bounds again, so DragRect computes a preview and does not move the
    // control.
    controller->SetCurrentPoint(POINT{-5, 4});
    r = control->DragRect(1);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 14);
    EXPECT_EQ(r.right, 30);
    r = control->DragRect(4);
    EXPECT_EQ(r.right, 25);
    EXPECT_EQ(r.top, 10);
}

TEST_F(ControlTest, DockTable)
{
    struct Case {
        int32_t dock;
        RECT expected;
        RECT areaAfter;
    };
    // A 50 x 30 control at (100, 60) in a 400 x 200 cell.
    const Case cases[] = {
        {kDockNone, {100, 60, 150, 90}, {0, 0, 400, 200}},
        {kDockLeft, {0, 0, 50, 200}, {50, 0, 400, 200}},
        {kDockTop, {0, 0, 400, 30}, {0, 30, 400, 200}},
        {kDockRight, {350, 0, 400, 200}, {0, 0, 350, 200}},
        {kDockBottom, {0, 170, 400, 200}, {0, 0, 400, 170}},
        {kDockFill, {0, 0, 400, 200}, {400, 200, 400, 200}},
    };
    for (const Case& c : cases) {
        CDSControl* control = Add(ControlType::ShapeBox, RECT{100, 60, 150, 90});
        control->SuspendUpdates();
        control->SetDock(c.dock);
        control->ResumeUpdates();
        // ArrangeInContainer reads the free area and cuts the docked strip out of it for the next
        // control. A left dock keeps its width of 50, takes the full height and leaves the area
        // starting at 50. Fill leaves an empty area at the bottom right corner.
        RECT area{0, 0, 400, 200};
        control->SuspendUpdates();
        control->ArrangeInContainer(area, 0, 0);
        control->ResumeUpdates();
        const RECT bounds = control->GetBoundsRect();
        EXPECT_TRUE(EqualRect(&bounds, &c.expected)) << c.dock;
        EXPECT_TRUE(EqualRect(&area, &c.areaAfter)) << c.dock;
        control->Delete();
    }
}

TEST_F(ControlTest, DockedControlsShareTheAreaInListOrder)
{
    CDSControl* first = Add(ControlType::ShapeBox, RECT{0, 0, 50, 30});
    CDSControl* second = Add(ControlType::ShapeBox, RECT{0, 0, 50, 40});
    first->SetDock(kDockTop);
    second->SetDock(kDockTop);
    EXPECT_EQ(first->GetBoundsRect().top, 0);
    EXPECT_EQ(second->GetBoundsRect().top, 30);
    // Moving the first control behind the second rearranges the cell at once: the 40 high control
    // now takes the top, and the 30 high one starts at 40.
    first->MoveToLastInCell();
    EXPECT_EQ(cell->IndexOfControl(first), 1);
    EXPECT_EQ(second->GetBoundsRect().top, 0);
    EXPECT_EQ(first->GetBoundsRect().top, 40);

    // Fill takes what remains; a control docked after it gets nothing.
    CDSControl* fill = Add(ControlType::ShapeBox, RECT{10, 10, 20, 20});
    // Anchor and centre are set to show that a fill dock overrides them. The two top docks use 40
    // + 30 = 70 rows, so the fill gets everything from row 70 down.
    fill->SetAnchor(kAnchorRight);
    fill->SetCenter(kCenterBoth);
    fill->SetDock(kDockFill);
    CDSControl* late = Add(ControlType::ShapeBox, RECT{0, 0, 50, 20});
    late->SetDock(kDockLeft);
    const RECT filled = fill->GetBoundsRect();
    const RECT expected{0, 70, 400, 200};
    EXPECT_TRUE(EqualRect(&filled, &expected));
    EXPECT_EQ(late->GetBoundsRect().right - late->GetBoundsRect().left, 0);
    EXPECT_EQ(late->GetBoundsRect().bottom - late->GetBoundsRect().top, 0);
}

TEST_F(ControlTest, AnchorAndCenterFollowTheCellSize)
{
    struct Case {
        int32_t anchor, dock, center;
        RECT expected; // after the cell grows by (40, 20)
    };
    // A 50 x 30 control at (100, 60) in a 400 x 200 cell that becomes 440 x 220.
    const Case cases[] = {
        {kAnchorLeft | kAnchorTop, kDockNone, 0, {100, 60, 150, 90}},
        {kAnchorRight, kDockNone, 0, {140, 60, 190, 90}},
        {kAnchorLeft | kAnchorRight, kDockNone, 0, {100, 60, 190, 90}},
        {kAnchorBottom, kDockNone, 0, {100, 80, 150, 110}},
        {kAnchorTop | kAnchorBottom, kDockNone, 0, {100, 60, 150, 110}},
        {kAnchorRight | kAnchorBottom, kDockNone, 0, {140, 80, 190, 110}},
        {kAnchorRight, kDockLeft, 0, {0, 0, 90, 220}},
        {kAnchorBottom, kDockTop, 0, {0, 0, 440, 50}},
        {kAnchorRight, kDockTop, 0, {0, 0, 440, 30}},
        {kAnchorLeft | kAnchorTop, kDockNone, kCenterHorizontal, {195, 60, 245, 90}},
        {kAnchorLeft | kAnchorTop, kDockNone, kCenterVertical, {100, 95, 150, 125}},
        {kAnchorLeft | kAnchorTop, kDockNone, kCenterBoth, {195, 95, 245, 125}},
    };
    for (const Case& c : cases) {
        cell->SetRect(RECT{0, 0, 400, 200}, false);
        CDSControl* control = Add(ControlType::ShapeBox, RECT{100, 60, 150, 90});
        control->SuspendUpdates();
        control->SetAnchor(c.anchor);
        control->SetDock(c.dock);
        control->SetCenter(c.center);
        control->ResumeUpdates();
        // The anchor then acts on the docked size: a left dock of width 50 with a right anchor
        // grows to 50 + 40 = 90. Along the docked span the anchor adds nothing, so a top dock with
        // a right anchor stays 30 high.
        if (c.dock != kDockNone) // docking happens first, at the old size
            cell->RearrangeControls(0, 0);
        // Passing true lets the growth of (40, 20) reach the controls. A right anchor alone moves
        // the control by 40, left and right together stretch it, and centring ignores the anchor:
        // (440 - 50) / 2 = 195 across, (220 - 30) / 2 = 95 down.
        cell->SetRect(RECT{0, 0, 440, 220}, true);
        const RECT bounds = control->GetBoundsRect();
        EXPECT_TRUE(EqualRect(&bounds, &c.expected))
            << c.anchor << "/" << c.dock << "/" << c.center << ": " << bounds.left << "," << bounds.top << ","
            << bounds.right << "," << bounds.bottom;
        // Left and top anchors without dock or centre are the default, and such a control does not
        // count as arranged. In the table that is the first row alone.
        EXPECT_EQ(control->IsArranged(), c.anchor != 3 || c.dock != 0 || c.center != 0);
        control->Delete();
    }
}

TEST_F(ControlTest, SetBoundsKeepsRightEdgeFromUnitSums)
{
    CDSControl* control = Add(ControlType::ShapeBox, RECT{0, 0, 10, 10});
    control->SetLeftUnits(0.3);
    control->SetWidthUnits(0.3);
    // Left and width of 0.3 units each round down to 11 pixels, but their sum of 0.6 units rounds
    // to 23. Adding the rounded pixels would give 22 and shift the right edge.
    EXPECT_EQ(control->Left().pixels, 11);
    EXPECT_EQ(control->Width().pixels, 11);
    EXPECT_EQ(control->GetBoundsRect().right, 23);
}

// A column stand-in: an attacher with a name, for the links a control saves.
struct FakeColumn : CDSObject, CObjectAttacher {
    FakeColumn(int32_t l, int32_t w) : CDSObject(nullptr, nullptr), CObjectAttacher(this), left(l), width(w) {}
    int32_t left, width;
};

TEST_F(ControlTest, UnknownAlignColumnIsRefused)
{
    CDSControl* control = Add(ControlType::ShapeBox, RECT{0, 0, 50, 20});
    try {
        // A failed attach must leave the link empty, not half set. The exception is caught by hand
        // so that its message can be checked for the missing name.
        control->AttachAlignColumn(QStringLiteral("Nope"));
        FAIL() << "no exception";
    } catch (const KXReuse::CKXException& e) {
        EXPECT_TRUE(e.GetMessage().contains(QStringLiteral("Nope")));
    }
    EXPECT_EQ(control->AlignColumn(), nullptr);
    control->AttachAlignColumn(QString()); // an empty name just clears
    EXPECT_EQ(control->AlignColumn(), nullptr);
}

TEST_F(ControlTest, ObjectPathNamesTheCellAndKind)
{
    Add(ControlType::ShapeBox, RECT{0, 0, 10, 10});
    CDSControl* chart = Add(ControlType::Chart, RECT{0, 0, 10, 10});
    ObjectPath path;
    chart->GetObjectPath(path);
    EXPECT_EQ(path.kind, PathKind::ReportHeaderControl);
    EXPECT_EQ(path.index, 1);
    EXPECT_EQ(path.ownerIndex, 0);
    EXPECT_EQ(path.controlKind, ControlType::Chart);
    EXPECT_EQ(report->FindObjectByPath(path), chart);

    ObjectPath missing = path;
    missing.index = 2;
    EXPECT_EQ(report->FindObjectByPath(missing), nullptr);
    // The path carries the control kind because a position alone cannot say what to build. Index 2
    // is one past the two existing controls, so the lookup fails, and CreateObjectAtPath makes an
    // unnamed control of the given kind.
    missing.controlKind = ControlType::MemoBox;
    CDSObject* created = CreateObjectAtPath(*report, missing);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(static_cast<CDSControl*>(created)->GetControlKind(), ControlType::MemoBox);
    EXPECT_TRUE(static_cast<CDSControl*>(created)->GetName().isEmpty());
}

TEST_F(ControlTest, SavingWritesZeroSizeAndDistinctSecondColumn)
{
    CDSControl* control = Add(ControlType::ShapeBox, RECT{5, 5, 50, 25});
    control->SetWidthUnits(0.01);
    EXPECT_EQ(control->Width().pixels, 0);
    FakeColumn column(0, 10);
    column.SetNameBstr(QStringLiteral("ColA"));
    control->AttachTo(&column, PathKind::Column);
    // The first attach fills the main align column, the second the extra one, here with the same
    // column. In memory both links exist, but Save leaves the second text empty because it would
    // repeat the first.
    control->AttachTo(&column, PathKind::Column);
    EXPECT_EQ(control->AlignColumnEx(), &column);
    ComPtr<KXEngine::IEngineCollection> sections;
    blank->GetCollection(u"Sections", sections.GetAddressOf());
    ComPtr<KXEngine::IEngineObject> section;
    sections->AddOfClass(u"ReportHeader", section.GetAddressOf());
    ComPtr<KXEngine::IEngineCollection> controls;
    section->GetCollection(u"Controls", controls.GetAddressOf());
    ComPtr<KXEngine::IEngineObject> engine;
    controls->AddControl(ControlType::ShapeBox, engine.GetAddressOf());
    control->Save(engine.Get(), true);
    // Starting at -1 keeps an untouched variable from passing as the saved zero. A width that
    // rounds to no pixels is saved as exactly 0, not as 0.01.
    double width = -1;
    engine->GetDouble(u"Width", &width);
    EXPECT_EQ(width, 0.0);
    CComBSTR first, second;
    engine->GetText(u"AlignColumn", &first.m_str);
    engine->GetText(u"AlignColumnEx", &second.m_str);
    EXPECT_EQ(first.ToQString(), QStringLiteral("ColA"));
    EXPECT_TRUE(second.IsEmpty());
    // The column is a local and is destroyed before the fixture's designer. Deleting the control
    // first ends its links while the column still exists.
    control->Delete();
}

} // namespace
