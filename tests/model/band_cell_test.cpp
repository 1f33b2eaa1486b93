/*
 * Exercises a band cell as the holder of report controls: creating, stacking, hit testing,
 * painting, grid snapping, loading and saving them. The tests start from the fixture's designer,
 * report, header section and cell, act on the cell, and then look at its state, at a painted image
 * or at an engine collection. The storage tests go through LoadControls or LoadWithLinks and back
 * out through SaveControls or Save, so the cell is the only link between input and output. Engine
 * collections count items from 1 while the cell counts its controls from 0.
 */
#include "control_fixture.h"

#include "model/float_section.h"
#include "model/kept_control.h"
#include "model/page_header.h"

#include <QSet>

#include <algorithm>
#include <cmath>

using namespace KXDesign;
using namespace KXPlatform;

namespace {

using BandCellTest = ControlFixture;

// The requests run one after another in the same cell, so the expected names depend on the rows
// before them. Reordering the table or adding a row can change the numbers that follow.
TEST_F(BandCellTest, FactoryMakesEachEngineType)
{
    struct Case {
        // The number handed to CreateControl, which may lie outside the known range of 1 to 12.
        int16_t requested;
        // The kind the control must report afterwards. It differs from the request in the last
        // three rows only.
        int16_t kind;
        ClassTypeCode typeCode;
        const char* name;
    };
    // Requests 0, 13 and -1 still give a control of kind 12, but its name is a bare number without
    // a type prefix. These names have a count of their own: they run 1, 2, 3 although Barcode1 was
    // made just before them.
    const Case cases[] = {
        {1, 1, 0x124, "StaticBox1"},  {2, 2, 0x14, "ShapeBox1"},   {3, 3, 0x224, "SystemVarBox1"},
        {4, 4, 0x324, "FieldBox1"},   {5, 5, 0x424, "SummaryBox1"}, {6, 6, 0x44, "RichTextBox1"},
        {7, 7, 0x34, "PictureBox1"},  {8, 8, 0x524, "MemoBox1"},   {9, 9, 0x64, "SubReport1"},
        {10, 10, 0x54, "Line1"},      {11, 11, 0x74, "Chart1"},    {12, 12, 0x84, "Barcode1"},
        {0, 12, 0x84, "1"},           {13, 12, 0x84, "2"},         {-1, 12, 0x84, "3"},
    };
    for (const Case& c : cases) {
        CDSControl* control = cell->CreateControl(c.requested, true);
        // A new control goes to the end of the list, which is also the top of the stacking order.
        EXPECT_EQ(cell->GetControl(cell->GetControlCount() - 1), control);
        EXPECT_EQ(control->GetControlKind(), c.kind) << c.requested;
        EXPECT_EQ(control->GetTypeId(), c.typeCode) << c.requested;
        EXPECT_EQ(control->GetName(), QString::fromLatin1(c.name)) << c.requested;
        EXPECT_TRUE(IsKindOf(control->GetTypeId(), TypeCode::Control));
    }
    // Twelve known types plus the three requests outside the range.
    EXPECT_EQ(cell->GetControlCount(), 15);
    // Creating controls has to mark the design as changed and the preview as out of date.
    EXPECT_TRUE(designer->IsDirty());
    EXPECT_TRUE(designer->IsPreviewStale());
    // A control of an unnamed request saves as a barcode.
    ComPtr<KXEngine::IEngineObject> section;
    ComPtr<KXEngine::IEngineCollection> sections, controls;
    blank->GetCollection(u"Sections", sections.GetAddressOf());
    sections->AddOfClass(u"ReportHeader", section.GetAddressOf());
    section->GetCollection(u"Controls", controls.GetAddressOf());
    cell->SaveControls(controls.Get());
    LONG count = 0;
    controls->get_Count(&count);
    ASSERT_EQ(count, 15);
    // Items count from 1, so 15 is the last one, the control made for request -1.
    CComVariant last(LONG(15));
    ComPtr<KXEngine::IEngineObject> item;
    controls->Item(&last, item.GetAddressOf());
    CComBSTR className;
    item->get_ClassName(&className);
    EXPECT_EQ(className.ToQString(), QStringLiteral("Barcode"));
}

// The control with the highest index lies on top: it is painted last and found first. Both boxes
// cover (40, 40), so that point tells which one wins, while (15, 15) belongs to the lower box
// alone.
TEST_F(BandCellTest, TopmostControlIsHitAndPaintedFirst)
{
    CDSControl* bottom = Add(ControlType::ShapeBox, RECT{10, 10, 60, 60});
    CDSControl* top = Add(ControlType::ShapeBox, RECT{30, 30, 90, 90});
    bottom->SetBackStyle(kBackStyleNormal);
    // Colours keep red in the low byte, so 0x0000FF is red and 0xFF0000 is blue. The pixel checks
    // below name them in the usual red, green, blue order.
    bottom->SetBackColor(0x0000FF);
    top->SetBackStyle(kBackStyleNormal);
    top->SetBackColor(0xFF0000);
    EXPECT_EQ(cell->ControlFromPoint(40, 40), top);
    EXPECT_EQ(cell->ControlFromPoint(15, 15), bottom);
    EXPECT_EQ(cell->ControlFromPoint(200, 150), nullptr);
    // The third argument is a control to pass over, so the search goes on to the one beneath it.
    EXPECT_EQ(cell->HitTestControl(40, 40, top), bottom);
    EXPECT_EQ(PaintCell().pixel(40, 40), qRgb(0, 0, 255));

    // Index 0 is the bottom of the stack. The move turns the order round, and both the hit test
    // and the painted pixel must follow it.
    cell->MoveControl(top, 0);
    EXPECT_EQ(cell->IndexOfControl(top), 0);
    EXPECT_EQ(cell->ControlFromPoint(40, 40), bottom);
    EXPECT_EQ(PaintCell().pixel(40, 40), qRgb(255, 0, 0));
    // A null control is not an error here; it counts as not found.
    EXPECT_EQ(cell->IndexOfControl(nullptr), -1);

    // Only the blue box is left, and it starts at (30, 30), so (15, 15) no longer hits anything.
    cell->DeleteControl(bottom);
    EXPECT_EQ(cell->GetControlCount(), 1);
    EXPECT_EQ(cell->ControlFromPoint(15, 15), nullptr);
}

// The control runs from (80, 30) to (160, 90), past the 100 by 50 cell on two sides. The three
// pixels lie inside both, beyond the right edge and below the bottom edge, and only the first may
// take the fill.
TEST_F(BandCellTest, PaintingClipsToTheCell)
{
    cell->SetRect(RECT{0, 0, 100, 50}, false);
    CDSControl* control = Add(ControlType::ShapeBox, RECT{80, 30, 160, 90});
    control->SetBackStyle(kBackStyleNormal);
    control->SetBackColor(0x00FF00);
    const QImage image = PaintCell();
    EXPECT_EQ(image.pixel(90, 40), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(120, 40), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(90, 60), qRgb(255, 255, 255));
}

// The grid pitch is not a whole number of pixels. A pitch near 7.56 fits the table: the third line
// at 22.68 rounds to 23, the ninth at 68.04 to 68 and the tenth at 75.6 to 76. A fixed step of 7
// or 8 would drift away from these positions.
TEST_F(BandCellTest, GridDotsSitOnEveryGridLineInside)
{
    struct Case {
        int width;
        // Expected positions counted from the cell's left edge; the loop adds the cell's offset of
        // 20.
        std::vector<int32_t> xs;
    };
    // A line that falls on the cell's width still counts, so width 76 has ten lines and width 75
    // has nine. Width 7 ends before the first line at 8.
    const Case cases[] = {
        {76, {8, 15, 23, 30, 38, 45, 53, 60, 68, 76}},
        {75, {8, 15, 23, 30, 38, 45, 53, 60, 68}},
        {7, {}},
    };
    for (const Case& c : cases) {
        // The cell is placed at (20, 10) and not at the origin, to show that the grid points
        // include the cell's own position.
        cell->SetRect(RECT{20, 10, 20 + c.width, 40}, false);
        std::vector<int32_t> expected;
        for (int32_t x : c.xs)
            expected.push_back(x + 20);
        EXPECT_EQ(cell->GridX(), c.width >= 8 ? expected : std::vector<int32_t>{}) << c.width;
        // The height of 30 alone has room for rows, but without a single column there is no point
        // to draw, so the rows are empty too.
        if (c.width < 8) {
            EXPECT_TRUE(cell->GridY().empty());
        }
    }
    // Rendered: one dot per grid point, none elsewhere.
    cell->SetBackColor(0xFFFFFF);
    cell->SetRect(RECT{20, 10, 96, 40}, false);
    // A fourth row would round to 30, yet at a pitch near 7.56 it lies at 30.24, just past the
    // height, so it is not counted.
    ASSERT_EQ(cell->GridCountY(), 3); // 30 pixels tall: 8, 15, 23
    const QImage image = PaintCell(120, 60);
    const QRgb dot = Rgb(designer->DesignGridRgb());
    // If the dot colour were white, the pixel comparison below could not tell a dot from the
    // background.
    ASSERT_NE(dot, qRgb(255, 255, 255));
    // The same positions as in the table, moved by the cell's left of 20 and, for the rows, its
    // top of 10. The last column, 76, lands on 96, the right edge of the rectangle.
    const QSet<int> xs{28, 35, 43, 50, 58, 65, 73, 80, 88, 96};
    const QSet<int> ys{18, 25, 33};
    // Comparing the two conditions for equality checks both directions at once: a missing dot
    // fails, and so does a dot painted anywhere else in the image.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 120; ++x)
            EXPECT_EQ(image.pixel(x, y) == dot, xs.contains(x) && ys.contains(y)) << x << "," << y;

    report->SetShowGrid(false);
    // ComputeGridPoints takes the show-grid setting into account: with the grid off it leaves no
    // columns, and the former dot at (28, 18) is gone from the painting.
    cell->ComputeGridPoints();
    EXPECT_EQ(cell->GridCountX(), 0);
    const QImage plain = PaintCell(120, 60);
    EXPECT_NE(plain.pixel(28, 18), dot);
}

// The align-to-grid setting is switched off first, since these two commands must snap even then.
// Aligning moves the control and keeps its size; sizing keeps the corner and moves the right and
// bottom edges.
TEST_F(BandCellTest, GridCommandsSnapRegardlessOfAlignToGrid)
{
    report->SetAlignToGrid(false);
    CDSControl* control = Add(ControlType::ShapeBox, RECT{10, 17, 50, 40});
    cell->AlignControlToGrid(control);
    RECT r = control->GetBoundsRect();
    EXPECT_EQ(r.left, 8);
    EXPECT_EQ(r.top, 15);
    EXPECT_EQ(r.right - r.left, 40);
    EXPECT_EQ(r.bottom - r.top, 23);
    // After the move the right edge is at 48, between 45 and 53, so it goes to 45. The bottom
    // edge, 15 + 23 = 38, is on a line already and stays.
    cell->SizeControlToGrid(control);
    r = control->GetBoundsRect();
    EXPECT_EQ(r.left, 8);
    EXPECT_EQ(r.right, 45);
    EXPECT_EQ(r.bottom, 38);
}

// An engine controls collection of a fresh report section.
ComPtr<KXEngine::IEngineCollection> NewControls(KXEngine::IEngineReport* engine, const char16_t* sectionClass)
{
    ComPtr<KXEngine::IEngineCollection> sections, controls;
    ComPtr<KXEngine::IEngineObject> section;
    engine->GetCollection(u"Sections", sections.GetAddressOf());
    sections->AddOfClass(sectionClass, section.GetAddressOf());
    section->GetCollection(u"Controls", controls.GetAddressOf());
    return controls;
}

// The index counts from 1. It has to be within the collection, because the result code of Item is
// not passed on to the caller.
ComPtr<KXEngine::IEngineObject> ItemAt(KXEngine::IEngineCollection* items, LONG index)
{
    CComVariant at(index);
    ComPtr<KXEngine::IEngineObject> item;
    items->Item(&at, item.GetAddressOf());
    return item;
}

// Controls stored without a name get one while loading, with a separate count for each type: two
// field boxes become 1 and 2, and the unnamed static box takes 1 although a StaticBox7 follows it.
TEST_F(BandCellTest, LoadNamesUnnamedControlsInFreeCells)
{
    ComPtr<KXEngine::IEngineReport> source;
    KXEngine::CreateEngineReport(source.GetAddressOf());
    ComPtr<KXEngine::IEngineCollection> controls = NewControls(source.Get(), u"ReportHeader");
    // 4 is a field box and 1 a static box. They are left unnamed on purpose.
    for (LONG type : {4L, 4L, 1L}) {
        ComPtr<KXEngine::IEngineObject> item;
        controls->AddControl(type, item.GetAddressOf());
    }
    ComPtr<KXEngine::IEngineObject> named;
    controls->AddControl(1, named.GetAddressOf());
    named->PutText(u"Name", u"StaticBox7");
    Add(ControlType::ShapeBox, RECT{0, 0, 10, 10}); // replaced by the load
    cell->LoadControls(controls.Get());
    // Four and not five: loading discards the shape box that was in the cell.
    ASSERT_EQ(cell->GetControlCount(), 4);
    EXPECT_EQ(cell->GetControl(0)->GetName(), QStringLiteral("FieldBox1"));
    EXPECT_EQ(cell->GetControl(1)->GetName(), QStringLiteral("FieldBox2"));
    EXPECT_EQ(cell->GetControl(2)->GetName(), QStringLiteral("StaticBox1"));
    EXPECT_EQ(cell->GetControl(3)->GetName(), QStringLiteral("StaticBox7"));
    // The next new static box counts on from the largest number in use.
    EXPECT_EQ(cell->CreateControl(ControlType::StaticBox, true)->GetName(), QStringLiteral("StaticBox8"));
}

// A value of the property's type that differs from the engine's default.
CComVariant Changed(const CComVariant& current, const QString& name, int salt)
{
    // The variant type is kept, so that the engine property gets a value of the type it handed
    // out. The salt is the control type, which makes most values differ from one control to the
    // next as well.
    switch (current.vt) {
    // Text becomes the property's name followed by the salt: Tag on a control of type 5 turns into
    // Tag5.
    case VT_BSTR: return CComVariant(name + QString::number(salt));
    case VT_I4: return CComVariant(LONG(current.lVal + 3 + salt));
    case VT_I2: return CComVariant(SHORT(current.iVal + 2));
    // Replaces the value instead of adding to it. Type 3 gives 0x102033.
    case VT_UI4: return CComVariant(ULONG(0x102030u + ULONG(salt)));
    case VT_R8: return CComVariant(current.dblVal + 1.25);
    case VT_R4: return CComVariant(current.fltVal + 1.25f);
    case VT_BOOL: {
        CComVariant flipped;
        flipped.vt = VT_BOOL;
        // VARIANT_TRUE is -1 and not 1, so the flip picks one of the two constants.
        flipped.boolVal = current.boolVal ? VARIANT_FALSE : VARIANT_TRUE;
        return flipped;
    }
    // Objects and other types come back unchanged. The caller handles the one object property it
    // wants to fill.
    default: return current;
    }
}

// Values of different variant types are never equal, even if their numbers agree. Types without a
// case of their own, such as an empty variant, count as equal once the types match.
bool SameValue(const CComVariant& a, const CComVariant& b)
{
    if (a.vt != b.vt)
        return false;
    switch (a.vt) {
    // A null string and an empty one mean the same text, so both are read as empty before
    // comparing.
    case VT_BSTR: return QString::fromUtf16(a.bstrVal ? a.bstrVal : u"") == QString::fromUtf16(b.bstrVal ? b.bstrVal : u"");
    case VT_I4: return a.lVal == b.lVal;
    case VT_I2: return a.iVal == b.iVal;
    case VT_UI4: return a.ulVal == b.ulVal;
    case VT_R8: return a.dblVal == b.dblVal;
    case VT_R4: return a.fltVal == b.fltVal;
    case VT_BOOL: return a.boolVal == b.boolVal;
    // Objects are compared by identity: the saved control must refer to the very same object, not
    // to a copy of it.
    case VT_UNKNOWN: return a.punkVal == b.punkVal;
    default: return true;
    }
}

// Fills a source collection with one control of each type, changes their properties, loads them
// into the cell, saves them to a second report and compares the two collections item by item. A
// property that the cell forgets to load or save shows up as an unchanged default in the output.
TEST_F(BandCellTest, EveryControlTypeRoundTripsEveryProperty)
{
    // The properties that each control type has, whatever its kind; the HasProperty check below
    // enforces this. The ones special to a kind come from KindPropertyNames.
    static const char16_t* const kCommon[] = {
        u"Tag",         u"Name",         u"Left",      u"Top",          u"Width",        u"Height",
        u"BackStyle",   u"BackColor",    u"ForeColor", u"BorderColor",  u"BorderWidth",  u"BorderStyles",
        u"Anchor",      u"AlignColumnSide", u"Center", u"Dock",         u"Cursor",       u"PrintType",
        u"Visible",     u"CustomDraw",   u"CustomDrawScript"};
    ComPtr<KXEngine::IEngineReport> source, target;
    KXEngine::CreateEngineReport(source.GetAddressOf());
    KXEngine::CreateEngineReport(target.GetAddressOf());
    ComPtr<KXEngine::IEngineCollection> in = NewControls(source.Get(), u"ReportHeader");
    ComPtr<KXEngine::IEngineCollection> out = NewControls(target.Get(), u"ReportHeader");
    ComPtr<KXEngine::IEngineReport> subReport;
    KXEngine::CreateEngineReport(subReport.GetAddressOf());

    // Adding the types in ascending order puts type n at position n, which the later ItemAt calls
    // with a control type rely on.
    for (int16_t type = 1; type <= ControlType::Count; ++type) {
        ComPtr<KXEngine::IEngineObject> item;
        ASSERT_TRUE(SUCCEEDED(in->AddControl(type, item.GetAddressOf())));
        std::vector<const char16_t*> names(std::begin(kCommon), std::end(kCommon));
        for (const char16_t* name : CDSKeptControl::KindPropertyNames(type))
            names.push_back(name);
        for (const char16_t* name : names) {
            ASSERT_EQ(item->HasProperty(name), S_OK) << type << " " << QString::fromUtf16(name).toStdString();
            CComVariant value;
            item->GetProperty(name, &value);
            CComVariant changed = Changed(value, QString::fromUtf16(name), type);
            if (std::u16string_view(name) == u"Report") {
                // Clears the copied value first, so that the type and pointer can then be set by
                // hand.
                changed = CComVariant();
                changed.vt = VT_UNKNOWN;
                changed.punkVal = subReport.Get();
                // The variant releases its object when it is destroyed, and a raw pointer
                // assignment takes no reference, so one is added here to balance that release.
                changed.punkVal->AddRef();
            }
            // An object property that still holds no object has nothing to write and keeps its
            // default.
            if (value.vt != VT_UNKNOWN || changed.punkVal) {
                ASSERT_TRUE(SUCCEEDED(item->PutProperty(name, &changed))) << QString::fromUtf16(name).toStdString();
            }
        }
        if (type == ControlType::Line) {
            // A line's box is the one its end points span.
            double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
            item->GetDouble(u"X1", &x1);
            item->GetDouble(u"X2", &x2);
            item->GetDouble(u"Y1", &y1);
            item->GetDouble(u"Y2", &y2);
            // The loop above changed the end points and the box independently, so they no longer
            // agree. Taking the minimum and the absolute difference works whichever end point
            // comes first.
            item->PutDouble(u"Left", std::min(x1, x2));
            item->PutDouble(u"Width", std::abs(x2 - x1));
            item->PutDouble(u"Top", std::min(y1, y2));
            item->PutDouble(u"Height", std::abs(y2 - y1));
        }
    }
    // The link targets the static and memo boxes resolve by name.
    CDSObject* parameter = report->AddParameter();
    // This is the text that Changed made for the Parameter property of the static box, type 1. The
    // memo box, type 8, refers to FlowTo8 in the same way.
    parameter->SetNameBstr(QStringLiteral("Parameter1"));
    ComPtr<KXEngine::IEngineObject> flowTarget;
    // This second memo box becomes item 13, after the twelve types, and leaves their positions
    // alone.
    in->AddControl(ControlType::MemoBox, flowTarget.GetAddressOf());
    flowTarget->PutText(u"Name", u"FlowTo8");
    // Fonts and the chart's lists.
    FONTDESC desc;
    // The description only points at the face name, so this string has to live until the font is
    // created.
    std::u16string face = u"Courier New";
    desc.lpstrName = face.data();
    // The size counts ten-thousandths of a point: 140000 is 14 points.
    desc.cySize.int64 = 140000;
    desc.sWeight = FW_BOLD;
    ComPtr<IFont> font;
    ASSERT_TRUE(SUCCEEDED(OleCreateFontIndirect(&desc, IID_IFont, font.ReleaseAndGetVoidAddress())));
    ComPtr<KXEngine::IEngineObject> chart = ItemAt(in.Get(), ControlType::Chart);
    chart->PutFont(u"TitleFont", font.Get());
    ComPtr<KXEngine::IEngineCollection> labels;
    chart->GetCollection(u"SeriesLabels", labels.GetAddressOf());
    // Two labels only, fewer than the changed series count, so that the filling up of the missing
    // ones can be checked at the end.
    for (const char16_t* text : {u"North", u"South"}) {
        ComPtr<KXEngine::IEngineObject> label;
        labels->Add(label.GetAddressOf());
        label->PutText(u"Text", text);
    }
    ItemAt(in.Get(), ControlType::MemoBox)->PutFont(u"Font", font.Get());

    cell->LoadControls(in.Get());
    ASSERT_EQ(cell->GetControlCount(), ControlType::Count + 1);
    cell->SaveControls(out.Get());
    LONG count = 0;
    out->get_Count(&count);
    ASSERT_EQ(count, ControlType::Count + 1);
    for (LONG i = 1; i <= count; ++i) {
        ComPtr<KXEngine::IEngineObject> a = ItemAt(in.Get(), i);
        ComPtr<KXEngine::IEngineObject> b = ItemAt(out.Get(), i);
        CComBSTR classA, classB;
        a->get_ClassName(&classA);
        b->get_ClassName(&classB);
        EXPECT_EQ(classA.ToQString(), classB.ToQString());
        std::vector<const char16_t*> names(std::begin(kCommon), std::end(kCommon));
        // The kind comes from the class name and not from the position, since item 13 is a memo
        // box and 13 is no control type.
        for (const char16_t* name : CDSKeptControl::KindPropertyNames(ControlTypeOfEngineClass(classA.ToQString())))
            names.push_back(name);
        for (const char16_t* name : names) {
            CComVariant va, vb;
            a->GetProperty(name, &va);
            b->GetProperty(name, &vb);
            EXPECT_TRUE(SameValue(va, vb)) << classA.ToQString().toStdString() << "." << QString::fromUtf16(name).toStdString();
        }
    }
    ComPtr<KXEngine::IEngineObject> savedChart = ItemAt(out.Get(), ControlType::Chart);
    ComPtr<IFont> title;
    savedChart->GetFont(u"TitleFont", title.GetAddressOf());
    // IsEqual compares what the fonts describe, so a copied font passes as well.
    EXPECT_EQ(title->IsEqual(font.Get()), S_OK);
    ComPtr<KXEngine::IEngineCollection> savedLabels;
    savedChart->GetCollection(u"SeriesLabels", savedLabels.GetAddressOf());
    // One label per series of the (changed) series count; those the engine lacked are empty.
    LONG labelCount = 0, seriesCount = 0;
    savedLabels->get_Count(&labelCount);
    savedChart->GetLong(u"SeriesCount", &seriesCount);
    ASSERT_EQ(labelCount, seriesCount);
    // A third label must exist, or the check for an empty one below would have nothing to read.
    ASSERT_GT(seriesCount, 2);
    CComBSTR second, third;
    ItemAt(savedLabels.Get(), 2)->GetText(u"Text", &second.m_str);
    ItemAt(savedLabels.Get(), 3)->GetText(u"Text", &third.m_str);
    EXPECT_EQ(second.ToQString(), QStringLiteral("South"));
    EXPECT_EQ(third.ToQString(), QString());
    ComPtr<IFont> memoFont;
    ItemAt(out.Get(), ControlType::MemoBox)->GetFont(u"Font", memoFont.GetAddressOf());
    EXPECT_EQ(memoFont->IsEqual(font.Get()), S_OK);
}

// The second argument of Save and LoadWithLinks decides whether the controls take part. Without
// it, only the cell's own properties such as the back colour are read.
TEST_F(BandCellTest, SectionCellLoadsAndSavesItsOwnPart)
{
    cell->SetBackColor(0x123456);
    Add(ControlType::Line, RECT{0, 0, 30, 10});
    ComPtr<KXEngine::IEngineCollection> sections;
    ComPtr<KXEngine::IEngineObject> section;
    blank->GetCollection(u"Sections", sections.GetAddressOf());
    sections->AddOfClass(u"ReportHeader", section.GetAddressOf());
    cell->Save(section.Get(), true);
    OLE_COLOR color = 0;
    section->GetColor(u"BackColor", &color);
    EXPECT_EQ(color, 0x123456u);

    // Colour and control are cleared so that whatever appears afterwards must have come from the
    // load.
    cell->SetBackColor(0);
    cell->DeleteControl(cell->GetControl(0));
    cell->LoadWithLinks(section.Get(), false); // not full: the controls stay as they are
    EXPECT_EQ(cell->BackColor(), 0x123456u);
    EXPECT_EQ(cell->GetControlCount(), 0);
    cell->LoadWithLinks(section.Get(), true);
    ASSERT_EQ(cell->GetControlCount(), 1);
    EXPECT_EQ(cell->GetControl(0)->GetControlKind(), ControlType::Line);
    EXPECT_EQ(cell->GetControlsNode(), header);
    EXPECT_EQ(cell->GetControlPathKind(), PathKind::ReportHeaderControl);
}

// The report header's cell serves as the contrast: it takes the same twelve types without
// exception, so the refusal belongs to the page header and not to cells in general.
TEST_F(BandCellTest, PageHeaderRefusesSubReports)
{
    auto* pageHeader = static_cast<CDSReportSection*>(report->InsertPageHeader());
    CDSBandCell* pageCell = pageHeader->GetCell(0);
    ASSERT_NE(pageCell, nullptr);
    for (int16_t type = 1; type <= ControlType::Count; ++type) {
        EXPECT_EQ(pageCell->CanHoldControlType(type, 0, 0), type != ControlType::SubReport) << type;
        EXPECT_TRUE(cell->CanHoldControlType(type, 0, 0)) << type;
    }
    EXPECT_EQ(pageCell->GetControlPathKind(), PathKind::PageHeaderControl);
    EXPECT_EQ(pageCell->GetPathIndex(), -1);
}

// Controls of the float cell belong to the report's float folder, and their paths carry -1 as
// owner index because no section or cell is named in them.
TEST_F(BandCellTest, FloatCellHoldsTheReportsFloatControls)
{
    auto* floating = static_cast<CDSFloatSection*>(report->FloatSection());
    ASSERT_NE(floating, nullptr);
    CDSBandCell* floatCell = floating->GetCell(0);
    ASSERT_NE(floatCell, nullptr);
    EXPECT_EQ(floatCell->BackColor(), kFloatCellBackColor);
    EXPECT_EQ(floatCell->GetControlsNode(), report->FloatControlsFolder());
    CDSControl* box = floatCell->CreateControl(ControlType::PictureBox, true);
    ObjectPath path;
    box->GetObjectPath(path);
    EXPECT_EQ(path.kind, PathKind::FloatControl);
    EXPECT_EQ(path.ownerIndex, -1);
    // The path must lead back to the same control, not just to one of the same kind.
    EXPECT_EQ(report->FindObjectByPath(path), box);

    ComPtr<KXEngine::IEngineReport> engine;
    KXEngine::CreateEngineReport(engine.GetAddressOf());
    // Here Save is given the engine report itself and not a section, because FloatControls is a
    // collection of the report.
    floatCell->Save(engine.Get(), true);
    ComPtr<KXEngine::IEngineCollection> items;
    engine->GetCollection(u"FloatControls", items.GetAddressOf());
    LONG count = 0;
    items->get_Count(&count);
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(report->IsFloatSectionEmpty());
}

// Leaving the free state cuts the three controls down to one, and returning to it empties the
// cell. The first set of controls does not come back.
TEST_F(BandCellTest, FreeCellChangeRebuildsTheContents)
{
    Add(ControlType::ShapeBox, RECT{0, 0, 10, 10});
    Add(ControlType::Line, RECT{0, 0, 10, 10});
    Add(ControlType::Chart, RECT{0, 0, 10, 10});
    cell->SetFreeCell(false);
    EXPECT_EQ(cell->GetControlCount(), 1);
    EXPECT_EQ(cell->ControlFromPoint(5, 5), nullptr); // a non-free cell hits nothing
    cell->SetFreeCell(true);
    EXPECT_EQ(cell->GetControlCount(), 0);
}

} // namespace

namespace {

// A dropped parameter turns into a static box that is linked to it by name. The last argument of
// the drop call asks for a trial run, which answers whether the drop would work but changes
// nothing.
TEST_F(BandCellTest, DroppedParameterBecomesALinkedStaticBox)
{
    CDSObject* parameter = report->AddParameter();
    parameter->SetNameBstr(QStringLiteral("City"));
    ASSERT_EQ(parameter->GetDragKind(), kDragParameter);
    // The section must be large enough for the point (50, 40); the cell follows the section's new
    // width.
    header->setGeometry(0, 0, 400, 120);
    ASSERT_EQ(cell->GetRect().right, 400);

    EXPECT_TRUE(DropExplorerObjectOnSection(header, parameter, 50, 40, true));
    EXPECT_EQ(cell->GetControlCount(), 0); // the test creates nothing
    // At y = 500 the point lies below the section's height of 120, so even a real drop is refused
    // and leaves the cell empty.
    EXPECT_FALSE(DropExplorerObjectOnSection(header, parameter, 50, 500, false)); // outside the section
    EXPECT_EQ(cell->GetControlCount(), 0);

    ASSERT_TRUE(DropExplorerObjectOnSection(header, parameter, 50, 40, false));
    ASSERT_EQ(cell->GetControlCount(), 1);
    CDSControl* box = cell->GetControl(0);
    EXPECT_EQ(box->GetControlKind(), ControlType::StaticBox);
    // The box starts as 100 by 20 pixels at the drop point and is then snapped by the report's own
    // rule, so the expected value goes through the same call.
    const RECT expected = report->SnapRect(RECT{50, 40, 150, 60});
    const RECT bounds = box->GetBoundsRect();
    EXPECT_TRUE(EqualRect(&bounds, &expected));
    EXPECT_EQ(box->GetSelectionState(), kSelected);
    ComPtr<KXEngine::IEngineObject> saved(box->CreateEngineObject());
    ASSERT_TRUE(saved);
    // The link is read from the saved engine object, which also shows that it is stored under the
    // parameter's name.
    box->Save(saved.Get(), true);
    CComBSTR linked;
    saved->GetText(u"Parameter", &linked.m_str);
    EXPECT_EQ(linked.ToQString(), QStringLiteral("City"));
}

} // namespace
