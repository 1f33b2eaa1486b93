// The designer as a host embeds it: created by ProgID, given a report file
// loaded into an engine report, activated into a shown window and driven by
// real mouse and key events through the window system, down to the engine
// report that Post writes.
#include "editing/undo_manager.h"
#include "model/band_cell.h"
#include "model/control.h"
#include "model/field_box.h"
#include "model/page_header.h"
#include "model/picture_box.h"
#include "model/report.h"
#include "model/report_header.h"
#include "model/section.h"
#include "model/selection_set.h"
#include "model/static_box.h"
#include "tests/support/designer_window.h"
#include "tests/support/test_environment.h"
#include "tests/workspace/engine_report_builder.h"
#include "toolkit/module_state.h"
#include "workspace/band_container_wnd.h"
#include "workspace/kx_designer.h"

#include "kx/com/connection_point.h"
#include "kx/designer.h"
#include "kx/designer_enums.h"
#include "kx/engine/engine.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace KXDesign;

namespace {

// Both the text check and the measured ink width use this string, so it must stay short enough for
// the title box on one line.
constexpr const char16_t* kTitle = u"Quarterly Sales";

ComPtr<KXEngine::IEngineObject> AddObject(KXEngine::IEngineCollection* collection, const char16_t* className)
{
    ComPtr<KXEngine::IEngineObject> object;
    // EXPECT records a failure and goes on, since ASSERT cannot be used in a function that returns
    // a value.
    EXPECT_EQ(collection->AddOfClass(className, object.GetAddressOf()), S_OK);
    return object;
}

// A page header and a report header holding a static box and a field box,
// saved as a report file and read back into a new engine report.
ComPtr<KXEngine::IEngineReport> BuildReportFile(const QString& path)
{
    // The sections and controls are written through the engine's own properties, with no designer
    // involved, so the loading tests do not depend on the designer's saving.
    ComPtr<KXEngine::IEngineReport> writer;
    EXPECT_EQ(KXEngine::CreateEngineReport(writer.GetAddressOf()), S_OK);
    writer->PutDouble(u"LeftMargin", 1.5);
    // The top margin is larger than the page header's height of 1.5, which leaves room for that
    // band above the report header when the page view places both on the paper.
    writer->PutDouble(u"TopMargin", 2);
    ComPtr<KXEngine::IEngineCollection> sections;
    EXPECT_EQ(writer->GetCollection(u"Sections", sections.GetAddressOf()), S_OK);
    ComPtr<KXEngine::IEngineObject> pageHeader = AddObject(sections.Get(), u"PageHeader");
    pageHeader->PutDouble(u"Height", 1.5);
    ComPtr<KXEngine::IEngineObject> reportHeader = AddObject(sections.Get(), u"ReportHeader");
    reportHeader->PutText(u"Name", u"ReportHeader1");
    // The height must leave empty space under the two controls. The tests drag out new controls
    // there, 40 pixels below the title, and click there to select the band.
    reportHeader->PutDouble(u"Height", 5);
    ComPtr<KXEngine::IEngineObject> title =
        KXTest::AddEngineControl(reportHeader.Get(), 1, u"StaticBox1", 1, 0.6, 7, 1.2);
    title->PutText(u"Text", kTitle);
    CComBSTR face(QStringLiteral("DejaVu Sans"));
    FONTDESC desc;
    desc.lpstrName = face.m_str;
    // The currency value is scaled by 10000, so 180000 / 10000 gives 18.
    desc.cySize.int64 = 180000; // 18 points
    desc.sWeight = FW_BOLD;
    ComPtr<IFont> font;
    EXPECT_EQ(OleCreateFontIndirect(&desc, IID_IFont, font.ReleaseAndGetVoidAddress()), S_OK);
    EXPECT_EQ(title->PutFont(u"Font", font.Get()), S_OK);
    // The type number 4 has to give a field box and 1 a static box, as the casts in SetUp check.
    // This control is added second and therefore gets index 1.
    ComPtr<KXEngine::IEngineObject> field =
        KXTest::AddEngineControl(reportHeader.Get(), 4, u"FieldBox1", 9, 0.6, 3, 0.8);
    field->PutText(u"DataField", u"Amount");

    // The writer is released on return. Tests work on the report read from the file, so a value
    // lost in saving shows up as a failure.
    return KXTest::SaveAndReload(writer.Get(), path);
}

std::string Text(const RECT& r)
{
    // Rectangles are compared as strings so that a failed check prints both of them readably.
    // RECT{20, 10, 220, 40} becomes "(20,10,220,40)".
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

// The host's event sink: the DISPIDs of the events, in order.
class EventLog final : public ComObjectImpl<IDispatch> {
public:
    // The log is never cleared, so a check that an event has not happened must come before the
    // step that is expected to raise it.
    HRESULT Invoke(DISPID id, WORD, DISPPARAMS*, VARIANT*) override
    {
        ids.push_back(id);
        return S_OK;
    }
    bool Has(DISPID id) const { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
    std::vector<DISPID> ids;
};

// The geometry of a control and of its band, as the comparisons read it.
struct Geometry {
    // One string for each control, its name followed by its bounds, in the order of the cell. A
    // renamed, moved, added or reordered control therefore makes two geometries differ.
    std::vector<std::string> controls;
    int32_t headerHeight = 0;
    bool operator==(const Geometry&) const = default;
};

// The fixture loads a report from a file, activates the designer on it in a shown host and keeps
// pointers into the live design. Tests act through real input or the public interface and then
// compare the model, the windows or the rendered pixels.
class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KXTest::ResetScriptableServices();
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath(QStringLiteral("sales.kxf"));
        engine = BuildReportFile(path);
        designer = KXTest::CreateDesignerByProgId();
        ASSERT_TRUE(designer);
        // The report is set before activation, so the section windows searched for below already
        // belong to the loaded design.
        ASSERT_EQ(designer->put_Report(engine.Get()), S_OK);
        host.resize(900, 700);
        host.show();
        // Input sent to the top-level window and the focus checks need a window that is really on
        // screen, so the test waits for it here.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        ASSERT_EQ(designer.As<IKXControl>()->Activate(&host), S_OK);
        ASSERT_EQ(designer.As<IKXControl>()->GetWindow(&window), S_OK);
        host.activateWindow();
        QApplication::processEvents();
        impl = static_cast<CKXDesigner*>(designer.Get());
        selection = impl->GetController()->GetSelectionSet();
        header = KXTest::FindDesignerWindow<CDSReportHeader>(window);
        pageHeader = KXTest::FindDesignerWindow<CDSPageHeader>(window);
        container = KXTest::FindDesignerWindow<CBandContainerWnd>(window);
        ASSERT_NE(container, nullptr);
        // The cast compares both pointers as the same interface type, because a base class pointer
        // may differ in address from the widget's own.
        ASSERT_EQ(impl->ViewHost(), static_cast<IDesignViewHost*>(container));
        ASSERT_NE(header, nullptr);
        ASSERT_NE(pageHeader, nullptr);
        ASSERT_TRUE(header->isVisible());
        cell = header->GetCell(0);
        ASSERT_NE(cell, nullptr);
        // The tests count on exactly two controls: title at index 0, field at 1, so that a newly
        // inserted one is found at 2.
        ASSERT_EQ(cell->GetControlCount(), 2);
        title = dynamic_cast<CDSStaticBox*>(cell->GetControl(0));
        field = dynamic_cast<CDSFieldBox*>(cell->GetControl(1));
        ASSERT_NE(title, nullptr);
        ASSERT_NE(field, nullptr);
    }
    void TearDown() override
    {
        // Reached even when SetUp stopped early. Deactivation has to happen here because members
        // are destroyed in reverse order, so the host would go before the designer.
        if (designer)
            designer.As<IKXControl>()->Deactivate();
    }

    // Real input goes through the top-level window, as the window system delivers it.
    QWindow* Top() const { return host.windowHandle(); }
    QPoint InTop(QWidget* widget, QPoint at) const { return widget->mapTo(&host, at); }
    void Press(QWidget* w, QPoint at, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        // The point is given relative to the widget but sent to the top-level window, which finds
        // the receiver by position. A widget that covers the point would get the press instead.
        QTest::mousePress(Top(), Qt::LeftButton, m, InTop(w, at));
    }
    void MoveTo(QWidget* w, QPoint at) { QTest::mouseMove(Top(), InTop(w, at)); }
    void Release(QWidget* w, QPoint at, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::mouseRelease(Top(), Qt::LeftButton, m, InTop(w, at));
    }
    void Click(QWidget* w, QPoint at, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        Press(w, at, m);
        Release(w, at, m);
    }
    void Drag(QWidget* w, QPoint from, QPoint to)
    {
        // The moves give the gesture intermediate positions instead of one jump, and the last one
        // lands exactly on the target before the release. QPoint division rounds, so a drag by
        // (13, 7) passes through (4, 2) and (9, 5).
        Press(w, from);
        MoveTo(w, from + (to - from) / 3);
        MoveTo(w, from + (to - from) * 2 / 3);
        MoveTo(w, to);
        Release(w, to);
    }
    // The key goes to whichever widget has the focus, so a test clicks into a band first.
    void Key(Qt::Key key, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(Top(), key, m); }

    // A control's centre and corners in its section window.
    static QPoint Centre(const CDSControl* control)
    {
        // These are section window coordinates, as the mouse helpers expect, and not the cell
        // coordinates that GetBoundsRect uses.
        const RECT r = control->GetSectionRect();
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    std::vector<QString> SelectedNames() const
    {
        LONG count = 0;
        designer->GetObjectCount(&count);
        std::vector<QString> names;
        for (LONG i = 0; i < count; ++i) {
            // A fresh string for each pass, because the call writes into its address and would
            // otherwise overwrite a string still held. Tests that expect several names sort the
            // result first and so do not depend on the selection order.
            CComBSTR name;
            designer->GetObjectName(i, &name);
            names.push_back(name.ToQString());
        }
        return names;
    }
    // The assertion leaves only this helper. The test itself goes on after a failed action.
    void Do(LONG action) { ASSERT_EQ(designer->DoAction(action), S_OK); }
    Geometry Current() const { return GeometryOf(impl); }
    // Static, with the designer as a parameter, so that the same reading can be taken from other
    // designers and compared. The design must have a report header, because the first one is used
    // unchecked.
    static Geometry GeometryOf(CKXDesigner* d)
    {
        Geometry g;
        auto* section = static_cast<CDSSection*>(d->GetReport()->ReportHeaders().front().get());
        CDSBandCell* c = section->GetCell(0);
        for (int i = 0; i < c->GetControlCount(); ++i)
            g.controls.push_back(c->GetControl(i)->GetName().toStdString() + Text(c->GetControl(i)->GetBoundsRect()));
        g.headerHeight = section->GetHeightInPixels();
        return g;
    }
    CDSReport* Report() const { return impl->GetReport(); }
    KXSelectionObjectType SelectedType() const
    {
        // Starts at zero, so a call that writes nothing does not leave a random type.
        KXSelectionObjectType kind{};
        designer->GetObjectType(&kind);
        return kind;
    }
    // A control's bounds in the control window.
    QRect InWindow(const CDSControl* control) const
    {
        // A QRect made from two points includes both corner pixels, while a RECT excludes its
        // right and bottom edge. Edges at 10 and 20 therefore give a width of 11, and callers
        // shrink the result before they count ink.
        const RECT r = control->GetSectionRect();
        return QRect(header->mapTo(window, QPoint(r.left, r.top)), header->mapTo(window, QPoint(r.right, r.bottom)));
    }
    // The dark pixels of the rendered control window inside a rectangle, and where they lie.
    static int InkIn(const QImage& image, const QRect& area, QRect* inked = nullptr)
    {
        // The loops include the last row and column, as QRect counts them. Pixels outside the
        // image are skipped silently, so a caller that needs the whole area must check it first.
        // Dark means a grey value below 64 on a scale of 0 to 255, so mid-grey at 128 is not ink.
        // The pointer must start at an empty rectangle, since each dark pixel is united with what
        // it already holds.
        int ink = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.rect().contains(x, y) && qGray(image.pixel(x, y)) < 64) {
                    ++ink;
                    if (inked)
                        *inked |= QRect(x, y, 1, 1);
                }
        return ink;
    }
    // The fixed format makes pixels read alike on each platform. Widget coordinates match image
    // pixels when the device pixel ratio is 1.
    QImage Grab() const { return window->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // The directory and the report file in it are deleted together with the fixture.
    QTemporaryDir folder;
    QString path;
    ComPtr<KXEngine::IEngineReport> engine;
    ComPtr<IKXDesigner> designer;
    QWidget host;
    // This pointer and the raw ones below are borrowed from the designer and its design. They must
    // not be used after deactivation.
    QWidget* window = nullptr;
    CKXDesigner* impl = nullptr;
    CSelectionSet* selection = nullptr;
    CDSSection* header = nullptr;
    CDSSection* pageHeader = nullptr;
    CBandContainerWnd* container = nullptr;
    CDSBandCell* cell = nullptr;
    CDSStaticBox* title = nullptr;
    CDSFieldBox* field = nullptr;
};

TEST_F(EndToEndTest, LoadsTheReportFileIntoBandWindows)
{
    EXPECT_EQ(title->GetText(), QString::fromUtf16(kTitle));
    EXPECT_EQ(field->GetDataFieldName(), QStringLiteral("Amount"));
    // Page header above the report header, both inside the control window.
    EXPECT_LT(pageHeader->mapTo(window, QPoint(0, 0)).y(), header->mapTo(window, QPoint(0, 0)).y());
    // The section's model height and the height of its window must be the same number of pixels,
    // as later tests use either one.
    EXPECT_EQ(header->GetHeightInPixels(), header->height());
    // The order is from top to bottom. The file holds only two sections, and the float section of
    // the report comes last in the list.
    EXPECT_EQ(container->GetBands(), (std::vector<CDSBandObject*>{pageHeader, header, dynamic_cast<CDSBandObject*>(Report()->FloatSection())}));
    EXPECT_TRUE(header->isVisible());
    EXPECT_TRUE(pageHeader->isVisible());
}

TEST_F(EndToEndTest, TitleTextIsInkInsideItsBounds)
{
    const QImage image = Grab();
    const QRect bounds = InWindow(title);
    // InkIn ignores pixels outside the image, so a box partly out of view would only look like
    // missing ink.
    ASSERT_TRUE(image.rect().contains(bounds));
    QRect inked;
    // Eighteen-point bold text leaves a wide band of ink in the box.
    EXPECT_GT(InkIn(image, bounds.adjusted(1, 1, -1, -1), &inked), 200);
    // As wide as the title set in its font (24 pixels high at 96 dpi), within a glyph's side bearings.
    QFont font(QStringLiteral("DejaVu Sans"));
    // 18 points at 96 dpi are 18 * 96 / 72 = 24 pixels.
    font.setPixelSize(24);
    font.setBold(true);
    const int advance = QFontMetrics(font).horizontalAdvance(QString::fromUtf16(kTitle));
    // The width comparison holds only when the text fits on one line, so the fit is checked first,
    // with 4 pixels to spare.
    ASSERT_LT(advance, bounds.width() - 4);
    EXPECT_NEAR(inked.width(), advance, 6);
    // The range lies around the font size of 24, so text that wrapped to a second line or was
    // drawn far too small would fail.
    EXPECT_GT(inked.height(), 12);
    EXPECT_LT(inked.height(), 30);
    // The box's own face stays clear around the text: no ink in its last pixel rows.
    EXPECT_EQ(InkIn(image, QRect(bounds.left() + 1, bounds.bottom() - 2, bounds.width() - 2, 2)), 0);
}

TEST_F(EndToEndTest, ClickSelectsAndDragMovesWithUndoAndRedo)
{
    Click(header, Centre(title));
    EXPECT_EQ(SelectedNames(), std::vector<QString>{QStringLiteral("StaticBox1")});
    EXPECT_TRUE(selection->Contains(title));

    const RECT before = title->GetBoundsRect();
    const QPoint from = Centre(title);
    Drag(header, from, from + QPoint(30, 0));
    const RECT moved = title->GetBoundsRect();
    // A single control snaps to the grid, so the expected left edge is the snapped one and not
    // simply 30 further. The drag has no vertical part, and the top is expected unchanged.
    const LONG left = Report()->SnapX(before.left + 30);
    EXPECT_EQ(Text(moved), Text(RECT{left, before.top, left + (before.right - before.left), before.bottom}));
    // If snapping led back to the old position, the check above would pass without any move. This
    // one rules that out.
    EXPECT_NE(moved.left, before.left);
    EXPECT_EQ(SelectedNames(), std::vector<QString>{QStringLiteral("StaticBox1")});

    Do(kxdaEditUndo);
    EXPECT_EQ(Text(title->GetBoundsRect()), Text(before));
    Do(kxdaEditRedo);
    EXPECT_EQ(Text(title->GetBoundsRect()), Text(moved));

    // The window paints the text where the box now is.
    const QImage image = Grab();
    const QRect now = InWindow(title);
    QRect inked;
    EXPECT_GT(InkIn(image, now.adjusted(1, 1, -1, -1), &inked), 200);
    EXPECT_GE(inked.left(), now.left());
}

TEST_F(EndToEndTest, ModifierClicksAndMultipleMoveReachTheHost)
{
    // Connected before the first click, so that the events of the selection changes are in the
    // log.
    ComPtr<EventLog> events(new EventLog);
    DWORD cookie = 0;
    ASSERT_EQ(AtlAdvise(designer.Get(), events.Get(), DIID__IKXDesignerEvents, &cookie), S_OK);
    Click(header, Centre(title));
    EXPECT_EQ(SelectedType(), kxdssControlSingle);
    Click(header, Centre(field), Qt::ControlModifier);
    EXPECT_EQ(SelectedType(), kxdssControlMulti);
    std::vector<QString> names = SelectedNames();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<QString>{QStringLiteral("FieldBox1"), QStringLiteral("StaticBox1")}));
    EXPECT_TRUE(events->Has(KXDesignerEventId::InspectorChange));
    // Selecting must not count as an edit. The check stands before the drag, which does raise the
    // event.
    EXPECT_FALSE(events->Has(KXDesignerEventId::DataChange));

    // Several controls move by the pointer's distance, off the grid, as one step.
    const RECT a = title->GetBoundsRect();
    const RECT b = field->GetBoundsRect();
    // The press lands on a control that is already selected and has no modifier, so it must keep
    // both selected for the drag to move them together.
    const QPoint from = Centre(field);
    Drag(header, from, from + QPoint(13, 7));
    EXPECT_EQ(Text(title->GetBoundsRect()), Text(RECT{a.left + 13, a.top + 7, a.right + 13, a.bottom + 7}));
    EXPECT_EQ(Text(field->GetBoundsRect()), Text(RECT{b.left + 13, b.top + 7, b.right + 13, b.bottom + 7}));
    EXPECT_EQ(SelectedType(), kxdssControlMulti);
    EXPECT_TRUE(events->Has(KXDesignerEventId::DataChange));
    VARIANT_BOOL dirty = VARIANT_FALSE;
    designer->get_Dirty(&dirty);
    EXPECT_EQ(dirty, VARIANT_TRUE);
    // One undo has to bring back both controls.
    Do(kxdaEditUndo);
    EXPECT_EQ(Text(title->GetBoundsRect()), Text(a));
    EXPECT_EQ(Text(field->GetBoundsRect()), Text(b));

    // A click beside the controls selects the band itself.
    const RECT t = title->GetSectionRect();
    // The point is just inside the title's left edge but 60 pixels below it, on bare band.
    Click(header, QPoint(t.left + 2, t.bottom + 60));
    EXPECT_EQ(SelectedType(), kxdssReportHeader);
    EXPECT_EQ(selection->Objects(), std::vector<CDSObject*>{header});
    // The test made this connection itself, and TearDown knows nothing of it.
    EXPECT_EQ(AtlUnadvise(designer.Get(), DIID__IKXDesignerEvents, cookie), S_OK);
}

TEST_F(EndToEndTest, MarqueeSelectsBothControls)
{
    const RECT a = title->GetSectionRect();
    const RECT b = field->GetSectionRect();
    // The corners lie 10 pixels beside and 8 pixels above and below the area that holds both
    // controls, so the marquee encloses them entirely.
    const QPoint from(std::min(a.left, b.left) - 10, std::min(a.top, b.top) - 8);
    const QPoint to(std::max(a.right, b.right) + 10, std::max(a.bottom, b.bottom) + 8);
    // A press on a control would start a move instead of a marquee.
    ASSERT_EQ(cell->ControlFromPoint(from.x(), from.y()), nullptr);
    const Geometry before = Current();
    Drag(header, from, to);
    std::vector<QString> names = SelectedNames();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<QString>{QStringLiteral("FieldBox1"), QStringLiteral("StaticBox1")}));
    EXPECT_EQ(Current(), before); // a marquee moves nothing
}

TEST_F(EndToEndTest, InsertsAFieldBoxByDraggingItsRectangle)
{
    const RECT t = title->GetSectionRect();
    const QPoint from(t.left + 4, t.bottom + 40);
    const QPoint to(from + QPoint(120, 30));
    // The drag must end above the strip at the band's lower edge, where a press resizes the band.
    ASSERT_LT(to.y(), header->height() - kResizeStripHeight);
    // The number 4 selects a field box, as the cast below confirms.
    ASSERT_EQ(designer->PrepareInsertControl(4), S_OK);
    VARIANT_BOOL inserting = VARIANT_FALSE;
    designer->get_IsInsertingControl(&inserting);
    EXPECT_EQ(inserting, VARIANT_TRUE);
    Drag(header, from, to);
    ASSERT_EQ(cell->GetControlCount(), 3);
    auto* created = dynamic_cast<CDSFieldBox*>(cell->GetControl(2));
    ASSERT_NE(created, nullptr);
    const QString name = created->GetName();
    EXPECT_FALSE(name.isEmpty());
    EXPECT_NE(name, QStringLiteral("FieldBox1"));
    EXPECT_EQ(SelectedNames(), std::vector<QString>{name});
    // Where the rectangle was dragged, snapped as the report snaps.
    const RECT c = cell->GetRect();
    // The drag was in section coordinates but bounds count from the cell, so the cell's origin is
    // subtracted from each corner before snapping. The start is the upper left corner, which keeps
    // the rectangle the right way round.
    const RECT expected = Report()->SnapRect(RECT{from.x() - c.left, from.y() - c.top, to.x() - c.left, to.y() - c.top});
    EXPECT_EQ(Text(created->GetBoundsRect()), Text(expected));
    designer->get_IsInsertingControl(&inserting);
    // Insert mode ends after one control.
    EXPECT_EQ(inserting, VARIANT_FALSE);

    Do(kxdaEditUndo);
    EXPECT_EQ(cell->GetControlCount(), 2);
    // The pointers are compared, not the contents: undo must leave the original objects in place,
    // because the fixture still holds them.
    EXPECT_EQ(cell->GetControl(0), title);
    EXPECT_EQ(cell->GetControl(1), field);
}

TEST_F(EndToEndTest, PictureBoxWithANegativeIndexShowsTheEnginesBuiltInImage)
{
    const RECT t = title->GetSectionRect();
    const QPoint from(t.left + 4, t.bottom + 40);
    ASSERT_EQ(designer->PrepareInsertControl(7), S_OK);
    Drag(header, from, from + QPoint(64, 32));
    ASSERT_EQ(cell->GetControlCount(), 3);
    auto* box = dynamic_cast<CDSPictureBox*>(cell->GetControl(2));
    ASSERT_NE(box, nullptr);
    // Two pixels in from each side, so that the edge of the box does not count as ink.
    const QRect inside = InWindow(box).adjusted(2, 2, -2, -2);
    // Measured before an index is set, as the base value for the comparisons below.
    const int grid = InkIn(Grab(), inside); // the design grid's dots
    // A ticked box has more ink than an empty one; an index the engine lacks shows nothing.
    std::vector<int> ink;
    for (int16_t index : {-1, -2, -99}) {
        box->SetImageIndex(index);
        box->SetSizeMode(kPictureSizeModeStretch);
        ink.push_back(InkIn(Grab(), inside));
    }
    // The entries follow the order of the indexes: -1 must show more ink than -2, -2 more than the
    // bare grid, and -99 exactly as much as the grid.
    EXPECT_GT(ink[0], ink[1]);
    EXPECT_GT(ink[1], grid);
    EXPECT_EQ(ink[2], grid);
}

TEST_F(EndToEndTest, ResizeStripDragGrowsTheBand)
{
    const int height = header->GetHeightInPixels();
    // The last pixel row of the band, inside the strip that takes the resize.
    const QPoint edge(header->width() / 2, header->height() - 1);
    Press(header, edge);
    EXPECT_EQ(container->GetResizingBand(), header);
    // The points are relative to the band's top, which stays where it is while the lower edge
    // moves.
    MoveTo(header, edge + QPoint(0, 10));
    MoveTo(header, edge + QPoint(0, 20));
    Release(header, edge + QPoint(0, 20));
    EXPECT_EQ(container->GetResizingBand(), nullptr);
    // The edge goes where the pointer is: pressed on the strip's last row, one above the edge.
    EXPECT_EQ(header->GetHeightInPixels(), edge.y() + 20);
    // A band of 200 pixels is pressed at row 199 and ends at 219, so it grows by 19 and not by 20.
    EXPECT_EQ(header->height(), edge.y() + 20);
    // The whole drag with its several moves is a single undo step.
    EXPECT_EQ(impl->GetController()->GetUndoManager()->GetCount(), 1);
    Do(kxdaEditUndo);
    EXPECT_EQ(header->GetHeightInPixels(), height);
    EXPECT_EQ(header->height(), height);
}

TEST_F(EndToEndTest, ArrowKeysMoveTheSelectedControl)
{
    Click(header, Centre(field));
    ASSERT_EQ(SelectedNames(), std::vector<QString>{QStringLiteral("FieldBox1")});
    // The press gave the band container the keyboard.
    EXPECT_EQ(QApplication::focusWidget(), container);
    const RECT start = field->GetBoundsRect();
    Key(Qt::Key_Right);
    const RECT right = field->GetBoundsRect();
    EXPECT_GT(right.left, start.left);
    // Snapping an edge that is already on the grid changes nothing, so this proves that the step
    // ended on the grid.
    EXPECT_EQ(Report()->SnapX(right.left), right.left);
    EXPECT_EQ(right.right - right.left, start.right - start.left);
    EXPECT_EQ(right.top, start.top);
    Key(Qt::Key_Down);
    EXPECT_GT(field->GetBoundsRect().top, start.top);
    Key(Qt::Key_Up);
    Key(Qt::Key_Left);
    // Each arrow key must exactly reverse its opposite, or the control would drift.
    EXPECT_EQ(Text(field->GetBoundsRect()), Text(start));
    // Ctrl moves by one pixel, off the grid.
    Key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(field->GetBoundsRect().left, start.left + 1);
    // The four steps before cancelled each other out, so undoing the Ctrl step alone is enough to
    // be back at the start.
    Do(kxdaEditUndo);
    EXPECT_EQ(Text(field->GetBoundsRect()), Text(start));

    // Tab walks the band's controls, wrapping, instead of moving the focus on.
    Key(Qt::Key_Tab);
    // The field box is the last control in the cell, so the first Tab wraps round to the title at
    // index 0.
    EXPECT_EQ(SelectedNames(), std::vector<QString>{QStringLiteral("StaticBox1")});
    Key(Qt::Key_Tab);
    EXPECT_EQ(SelectedNames(), std::vector<QString>{QStringLiteral("FieldBox1")});
    EXPECT_EQ(QApplication::focusWidget(), container);
}

TEST_F(EndToEndTest, TabOnASelectedBandStepsThroughTheBands)
{
    // A click on the empty part of a band selects the band.
    Click(pageHeader, QPoint(100, pageHeader->height() / 2));
    ASSERT_EQ(SelectedType(), kxdssPageHeader);
    Key(Qt::Key_Tab);
    // With a band selected, Tab goes to the next band down instead of to a control, and Shift
    // reverses the direction.
    EXPECT_EQ(SelectedType(), kxdssReportHeader);
    EXPECT_TRUE(selection->Contains(header));
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(SelectedType(), kxdssPageHeader);
    EXPECT_EQ(QApplication::focusWidget(), container);
}

// What the module's start-up made, as the shipped designer sees it.
TEST_F(EndToEndTest, TheModuleLoadedTheSharedDrawingState)
{
    const KXReuse::CModuleState& module = KXReuse::CModuleState::Instance();
    ASSERT_TRUE(module.IsLoaded());
    EXPECT_NE(module.MeasuringDC(), nullptr);
    EXPECT_NE(module.UIFont(), nullptr);
    EXPECT_NE(module.RichEditLibrary(), nullptr);
    // The expected separators are read by the same function from the current locale, so the test
    // does not depend on the machine's regional settings.
    const KXReuse::LocaleSeparators read = KXReuse::ReadLocaleSeparators(
        QLocale::system(), QLocale(), QLocale::system(), module.CurrentLanguage(), nullptr);
    EXPECT_EQ(module.Separators().decimal, read.decimal);
    EXPECT_EQ(module.Separators().thousands, read.thousands);
    EXPECT_EQ(module.Separators().date, read.date);
    EXPECT_EQ(module.Separators().time, read.time);
    // Two empty strings would also be equal, so the comparisons above need this check.
    EXPECT_FALSE(module.Separators().decimal.isEmpty());
    EXPECT_FALSE(module.Separators().date.isEmpty());
}

TEST_F(EndToEndTest, PageViewPlacesTheBandsOnThePaperAndTakesTheSameGestures)
{
    ASSERT_EQ(designer->put_AsFormUI(VARIANT_TRUE), S_OK);
    // The bands are placed anew in the page view, so queued events run before their positions are
    // read.
    QApplication::processEvents();
    ASSERT_EQ(impl->ViewMode(), kViewModePage);
    const int left = Report()->LeftMargin().pixels;
    const int top = Report()->TopMargin().pixels;
    ASSERT_GT(left, 0);
    EXPECT_EQ(header->geometry().topLeft(), QPoint(left, top));
    // The report header starts at the top margin and the page header ends there, so its top is the
    // margin less its own height.
    EXPECT_EQ(pageHeader->geometry().topLeft(), QPoint(left, top - pageHeader->height()));

    Click(header, Centre(title));
    EXPECT_EQ(SelectedNames(), std::vector<QString>{QStringLiteral("StaticBox1")});
    const RECT before = title->GetBoundsRect();
    const QPoint from = Centre(title);
    Drag(header, from, from + QPoint(30, 0));
    const LONG moved = Report()->SnapX(before.left + 30);
    EXPECT_EQ(Text(title->GetBoundsRect()), Text(RECT{moved, before.top, moved + (before.right - before.left), before.bottom}));

    const int height = header->GetHeightInPixels();
    const QPoint edge(header->width() / 2, header->height() - 1);
    Drag(header, edge, edge + QPoint(0, 20));
    EXPECT_EQ(header->GetHeightInPixels(), edge.y() + 20);
    // Undo takes back the latest edit first, so the height returns before the title's position.
    Do(kxdaEditUndo);
    EXPECT_EQ(header->GetHeightInPixels(), height);
    Do(kxdaEditUndo);
    EXPECT_EQ(Text(title->GetBoundsRect()), Text(before));
}

TEST_F(EndToEndTest, PostWritesTheEditsForASecondDesigner)
{
    Click(header, Centre(title));
    const QPoint from = Centre(title);
    Drag(header, from, from + QPoint(30, 0));
    // Read after the drag, because the new control is placed relative to where the title is now.
    const RECT t = title->GetSectionRect();
    ASSERT_EQ(designer->PrepareInsertControl(4), S_OK);
    Drag(header, QPoint(t.left + 4, t.bottom + 40), QPoint(t.left + 124, t.bottom + 70));
    ASSERT_EQ(cell->GetControlCount(), 3);
    const QPoint edge(header->width() / 2, header->height() - 1);
    Drag(header, edge, edge + QPoint(0, 20));
    // The insertion left the new control selected, so the field must be clicked before the arrow
    // key can move it.
    Click(header, Centre(field));
    Key(Qt::Key_Down);
    const Geometry edited = Current();
    // Guards the comparisons below against two geometries that are equal only because they are
    // empty.
    ASSERT_NE(edited, Geometry{});

    VARIANT_BOOL dirty = VARIANT_FALSE;
    designer->get_Dirty(&dirty);
    EXPECT_EQ(dirty, VARIANT_TRUE);
    ASSERT_EQ(designer->Post(), S_OK);

    // The second designer loads the same engine report, so it can show the edits only if Post
    // wrote them there.
    ComPtr<IKXDesigner> second = KXTest::CreateDesignerByProgId();
    ASSERT_EQ(second->put_Report(engine.Get()), S_OK);
    QWidget otherHost;
    otherHost.resize(900, 700);
    ASSERT_EQ(second.As<IKXControl>()->Activate(&otherHost), S_OK);
    EXPECT_EQ(GeometryOf(static_cast<CKXDesigner*>(second.Get())), edited);
    // Deactivated here because the second host is destroyed at the end of the test before the
    // designer is.
    second.As<IKXControl>()->Deactivate();

    // Saved again and read from the file, the edits are still there.
    CComBSTR file(path);
    VARIANT_BOOL ok = VARIANT_FALSE;
    // This overwrites the file that SetUp made, so the report read next comes from the edited
    // state.
    ASSERT_EQ(engine->SaveToFile(file, &ok), S_OK);
    ComPtr<KXEngine::IEngineReport> reread;
    KXEngine::CreateEngineReport(reread.GetAddressOf());
    ASSERT_EQ(reread->LoadFromFile(file, &ok), S_OK);
    ASSERT_EQ(ok, VARIANT_TRUE);
    // Made directly and never activated: comparing the geometry needs only the loaded design, not
    // a window.
    CKXDesigner third;
    third.LoadDesign(reread.Get());
    EXPECT_EQ(GeometryOf(&third), edited);
}

} // namespace
