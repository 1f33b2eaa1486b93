// The shape, line, picture, rich text and sub-report controls: what the
// factory makes, defaults, load and save through the engine, the line's end
// points, handles and hit test, and their design-view painting on images.
#include "control_fixture.h"

#include "editing/undo_manager.h"
#include "model/image_list.h"
#include "model/line.h"
#include "model/picture_box.h"
#include "model/rich_text_box.h"
#include "model/shape_box.h"
#include "model/sub_report.h"
#include "platform/com/ole_picture.h"
#include "platform/gdi/gdi.h"
#include "platform/win/posted_message.h"
#include "toolkit/dc_device.h"
#include "toolkit/kx_exception.h"
#include "toolkit/module_state.h"
#include "toolkit/pictures.h"
#include "toolkit/rich_text.h"

#include "kx/com/variant.h"

#include <QImage>
#include <QWidget>

#include <cmath>
#include <string>
#include <vector>

using namespace KXDesign;
using namespace KXPlatform;

namespace {

// An OLE_COLOR keeps red in its lowest byte and blue in its third, so 0x00C00000 is blue at 0xC0.
// QImage orders the bytes the other way round, so the two must not be compared directly.
constexpr OLE_COLOR kInk = 0x00C00000;  // blue
constexpr OLE_COLOR kFill = 0x0000C000; // green

// Turns a COLORREF into Qt's byte order before it is compared with image pixels: kInk, 0x00C00000,
// comes out as 0xFF0000C0. The alpha is 255, which the comparisons here mask off.
QRgb RgbOf(COLORREF color) { return qRgb(GetRValue(color), GetGValue(color), GetBValue(color)); }

// The pixels that differ from white, within a part of the image.
QRect InkBox(const QImage& image, const QRect& within = QRect(0, 0, 400, 200))
{
    // A null QRect united with another rectangle yields that other rectangle, so the first inked
    // pixel sets the box and later ones widen it. With no ink the box stays null and isEmpty() is
    // true.
    QRect box;
    // QRect's bottom() and right() are the last row and column inside it, hence the <= in both
    // loops. The part asked for must lie within the image.
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Compares type first and then value, with no conversion: a VT_I2 5 and a VT_I4 5 count as
// different. A property whose stored type changes on saving therefore fails the defaults test.
bool SameValue(const CComVariant& a, const CComVariant& b)
{
    if (a.vt != b.vt)
        return false;
    switch (a.vt) {
    case VT_BSTR:
        // A null BSTR is a valid empty string in COM, so null and u"" are made equal here.
        return QString::fromUtf16(a.bstrVal ? a.bstrVal : u"") == QString::fromUtf16(b.bstrVal ? b.bstrVal : u"");
    case VT_I4: return a.lVal == b.lVal;
    case VT_I2: return a.iVal == b.iVal;
    case VT_UI4: return a.ulVal == b.ulVal;
    case VT_R8: return a.dblVal == b.dblVal;
    case VT_BOOL: return a.boolVal == b.boolVal;
    // Types not listed are unequal even to themselves, VT_EMPTY included. Two reads that both left
    // their variant empty thus fail instead of agreeing by accident.
    default: return false;
    }
}

// The number of differing pixels and the first of them.
std::string Difference(const QImage& a, const QImage& b)
{
    // Walks the size of the first image, so the second must be at least as large. Equal images
    // give an empty string; callers compare with "" so that a failure prints the message itself.
    int count = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                // The post-increment is zero just once, at the first mismatch in row order,
                // topmost and then leftmost.
                if (count++ == 0)
                    first = QPoint(x, y);
            }
    if (count == 0)
        return {};
    return std::to_string(count) + " pixels differ, first at " + std::to_string(first.x()) + "," +
           std::to_string(first.y()) + ": " + std::to_string(a.pixel(first) & 0xFFFFFF) + " vs " +
           std::to_string(b.pixel(first) & 0xFFFFFF);
}

// Masks the alpha on both sides, since only the colour counts, and adds each comparison as 0 or 1.
int CountColor(const QImage& image, QRgb color)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF);
    return n;
}

// Draws into a white image of the fixture's size through the shared device,
// after the one-pixel edge frame a free cell draws around a control (when given).
template <class Paint>
QImage DrawDirect(Paint paint, const RECT* frame = nullptr, COLORREF edge = 0)
{
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the DC's life before the image is returned, so nothing is still
        // drawing on the image when the caller reads it.
        CImageDC dc(image);
        KXReuse::CDCDevice& device = KXReuse::SharedDCDevice();
        // The device is shared by the whole module. Its earlier DC is remembered here and put back
        // after painting, as otherwise the device would keep pointing at a DC that dies with this
        // block.
        const HDC previous = device.DC();
        device.SetDC(dc);
        if (frame) {
            const RECT& r = *frame;
            // RECT's right and bottom are exclusive, so those two strips start one pixel inside.
            // For {20, 20, 120, 80} the right strip is column 119 and the bottom one row 79.
            const RECT edges[4] = {{r.left, r.top, r.left + 1, r.bottom},
                                   {r.left, r.top, r.right, r.top + 1},
                                   {r.right - 1, r.top, r.right, r.bottom},
                                   {r.left, r.bottom - 1, r.right, r.bottom}};
            for (const RECT& e : edges)
                device.FillRect(&e, edge);
        }
        // Runs after the frame, so the control's own drawing may cover the edge, as the expected
        // order of painting requires. The callback gets both the device and the raw DC because the
        // drawing helpers take one or the other.
        paint(device, static_cast<HDC>(dc));
        device.SetDC(previous);
    }
    return image;
}

// Adds to the control fixture an engine report with one header section, whose control collection
// serves as storage. Tests save design controls into engine controls made there and load them
// back, or fill such a control by hand and load from it.
class GraphicControlsTest : public ControlFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since the report used on the next line belongs to it.
        // The grid is switched off because whatever it draws would count as ink in the pixel
        // comparisons.
        ControlFixture::SetUp();
        report->SetShowGrid(false);
        KXEngine::CreateEngineReport(engine.GetAddressOf());
        ComPtr<KXEngine::IEngineCollection> sections;
        engine->GetCollection(u"Sections", sections.GetAddressOf());
        ComPtr<KXEngine::IEngineObject> section;
        sections->AddOfClass(u"ReportHeader", section.GetAddressOf());
        section->GetCollection(u"Controls", controls.GetAddressOf());
    }
    void TearDown() override
    {
        // The dialog hooks are installed through free functions and so outlive the fixture object.
        // Empty ones are put back so that a later test does not run this test's dialogs.
        SetPictureBoxEditHooks({});
        SetRichTextBoxEditHooks({});
    }

    template <class T>
    T* Make(int16_t type, RECT bounds)
    {
        // A factory that makes another class gives null here. The expectation records that but
        // does not stop the test, so the caller still receives the null pointer.
        auto* control = dynamic_cast<T*>(Add(type, bounds));
        EXPECT_NE(control, nullptr) << type;
        return control;
    }

    // A new engine control of the type in the fixture's engine report.
    ComPtr<KXEngine::IEngineObject> NewEngineControl(int16_t type)
    {
        // Each call adds one more control to the same header section. The engine controls of a
        // test therefore pile up there, and each starts with the engine's defaults.
        ComPtr<KXEngine::IEngineObject> control;
        controls->AddControl(type, control.GetAddressOf());
        return control;
    }

    // Saves the control and loads what was saved into a new control of its type.
    template <class T>
    T* RoundTrip(T* control)
    {
        // Goes through a fresh engine control, so the copy can know only what Save wrote. The copy
        // is made in the same cell as the original, which stays unchanged and can be compared with
        // it afterwards.
        ComPtr<KXEngine::IEngineObject> saved = NewEngineControl(control->GetControlKind());
        control->Save(saved.Get(), true);
        auto* copy = dynamic_cast<T*>(cell->CreateControl(control->GetControlKind(), false));
        EXPECT_NE(copy, nullptr);
        if (copy)
            copy->LoadWithLinks(saved.Get(), true);
        return copy;
    }

    // A report of the test's own, apart from the reports the designer holds. It is kept for the
    // whole test alongside the collection taken from its header section.
    ComPtr<KXEngine::IEngineReport> engine;
    ComPtr<KXEngine::IEngineCollection> controls;
};

TEST_F(GraphicControlsTest, FactoryMakesEachClassWithItsNames)
{
    struct Case {
        int16_t type;
        ClassTypeCode typeCode;
        const char* english;
        const char16_t* chinese;
        bool shapeOrLine;
    };
    // The last column sets the shape and the line apart from the three boxes. The Chinese names
    // are compared as UTF-16, independent of any locale.
    const Case cases[] = {
        {ControlType::ShapeBox, 0x14, "ShapeBox", u"图形框", true},
        {ControlType::RichTextBox, 0x44, "RichTextBox", u"RTF文本框", false},
        {ControlType::PictureBox, 0x34, "PictureBox", u"图像框", false},
        {ControlType::SubReport, 0x64, "SubReport", u"子报表", false},
        {ControlType::Line, 0x54, "Line", u"线段", true},
    };
    for (const Case& c : cases) {
        CDSControl* control = Add(c.type, RECT{0, 0, 20, 20});
        EXPECT_EQ(control->GetTypeId(), c.typeCode) << c.english;
        EXPECT_EQ(control->GetTypeNameEnglish(), QString::fromLatin1(c.english));
        EXPECT_EQ(control->GetTypeNameLocal(), QString::fromUtf16(c.chinese));
        EXPECT_EQ(control->IsShapeOrLine(), c.shapeOrLine) << c.english;
        EXPECT_FALSE(control->HasFont());
        EXPECT_EQ(control->GetTreeImageIndex(), kImageControl);
        // Five controls of different types are added in a row and each name still ends in 1, so
        // the numbering runs separately for each type name.
        EXPECT_EQ(control->GetName(), QString::fromLatin1(c.english) + QStringLiteral("1"));
    }
    // The table above checks what an object reports at run time; these lines pin the class
    // constants to the same codes, so the two cannot drift apart.
    EXPECT_EQ(CDSShapeBox::StaticTypeId, 0x14u);
    EXPECT_EQ(CDSLine::StaticTypeId, 0x54u);
    EXPECT_EQ(CDSPictureBox::StaticTypeId, 0x34u);
    EXPECT_EQ(CDSRichTextBox::StaticTypeId, 0x44u);
    EXPECT_EQ(CDSSubReport::StaticTypeId, 0x64u);
}

TEST_F(GraphicControlsTest, DefaultsMatchTheEngineDefaults)
{
    auto* shape = Make<CDSShapeBox>(ControlType::ShapeBox, RECT{0, 0, 20, 20});
    EXPECT_EQ(shape->ShapeType(), kShapeTypeRoundRect);
    EXPECT_EQ(shape->PenColor(), 0u);
    EXPECT_EQ(shape->PenStyle(), kPenStyleSolid);
    EXPECT_EQ(shape->PenWidth(), 1.0f);
    EXPECT_EQ(shape->FillColor(), 0u);
    EXPECT_EQ(shape->FillStyle(), kFillStyleTransparent);
    EXPECT_EQ(shape->LineDirection(), 2);
    EXPECT_EQ(shape->CornerDx(), 4);
    EXPECT_EQ(shape->CornerDy(), 4);

    auto* line = Make<CDSLine>(ControlType::Line, RECT{0, 0, 20, 20});
    EXPECT_EQ(line->PenColor(), 0u);
    EXPECT_EQ(line->PenStyle(), 0);
    EXPECT_EQ(line->PenWidth(), 1.0f);
    // The rectangle runs from top left to bottom right, so end point 1 is the top left corner and
    // both direction flags are set.
    EXPECT_TRUE(line->XFlag());
    EXPECT_TRUE(line->YFlag());

    auto* picture = Make<CDSPictureBox>(ControlType::PictureBox, RECT{0, 0, 20, 20});
    EXPECT_EQ(picture->Alignment(), kPictureAlignmentCenter);
    EXPECT_EQ(picture->SizeMode(), kPictureSizeModeZoom);
    EXPECT_FALSE(picture->Transparent());
    EXPECT_EQ(picture->ExtraValue(), 0.0f);
    EXPECT_EQ(picture->ImageIndex(), 0);
    EXPECT_FALSE(picture->GetPicture());
    EXPECT_EQ(picture->DataField(), nullptr);

    auto* rich = Make<CDSRichTextBox>(ControlType::RichTextBox, RECT{0, 0, 20, 20});
    EXPECT_FALSE(rich->CanGrow());
    EXPECT_FALSE(rich->CanShrink());
    EXPECT_TRUE(rich->GetRTF().isEmpty());

    auto* sub = Make<CDSSubReport>(ControlType::SubReport, RECT{0, 0, 20, 20});
    // The sub-report can grow by default, unlike the rich text box above.
    EXPECT_TRUE(sub->CanGrow());
    EXPECT_FALSE(sub->CanShrink());
    EXPECT_TRUE(sub->GetReportFile().isEmpty());
    EXPECT_EQ(sub->GetSubReportEngineReport(), nullptr);

    // The defaults saved are the engine's own: nothing differs from a new engine control.
    struct Default {
        CDSControl* control;
        std::vector<const char16_t*> names;
    };
    // The line's coordinates are left out because they follow from its rectangle and would differ
    // from a new engine control's for that reason alone.
    const Default defaults[] = {
        {shape, {u"ShapeType", u"PenColor", u"PenStyle", u"PenWidth", u"FillColor", u"FillStyle", u"LineDirection",
                 u"CornerDx", u"CornerDy"}},
        {line, {u"PenColor", u"PenStyle", u"PenWidth"}},
        {picture, {u"Alignment", u"SizeMode", u"ImageIndex", u"Transparent", u"ExtraValue", u"DataField"}},
        {rich, {u"CanGrow", u"CanShrink", u"DataField", u"RTF"}},
        {sub, {u"CanGrow", u"CanShrink", u"ReportFile"}},
    };
    for (const Default& d : defaults) {
        // One engine control is left untouched and the other receives the saved design control, so
        // any default that differs between the two sides shows up as a differing property.
        ComPtr<KXEngine::IEngineObject> fresh = NewEngineControl(d.control->GetControlKind());
        ComPtr<KXEngine::IEngineObject> saved = NewEngineControl(d.control->GetControlKind());
        d.control->Save(saved.Get(), true);
        for (const char16_t* name : d.names) {
            // Declared inside the loop so that each property starts with two empty variants and no
            // value is carried over from the one before.
            CComVariant a, b;
            fresh->GetProperty(name, &a);
            saved->GetProperty(name, &b);
            EXPECT_TRUE(SameValue(a, b)) << QString::fromUtf16(name).toStdString();
        }
    }
}

TEST_F(GraphicControlsTest, ShapeBoxRoundTripsEveryProperty)
{
    auto* shape = Make<CDSShapeBox>(ControlType::ShapeBox, RECT{10, 10, 60, 40});
    // Each value set here differs from the default checked in the test above. A property missing
    // from Save or Load would come back as its default and fail.
    shape->SetShapeType(kShapeTypeEllipse);
    shape->SetPenColor(0x112233);
    shape->SetPenStyle(kPenStyleDashDot);
    shape->SetPenWidth(2.5f);
    shape->SetFillColor(0x445566);
    shape->SetFillStyle(kFillStyleNormal);
    shape->SetLineDirection(5);
    shape->SetCornerDx(9);
    // A negative corner size must keep its sign through the engine; nothing clamps it to zero.
    shape->SetCornerDy(-3);
    ComPtr<KXEngine::IEngineObject> saved = NewEngineControl(ControlType::ShapeBox);
    shape->Save(saved.Get(), true);
    // Looks at the engine control itself, before the round trip. A wrong property name used by
    // both Save and Load would cancel out in the copy but not here.
    LONG direction = 0;
    saved->GetLong(u"LineDirection", &direction);
    EXPECT_EQ(direction, 5);

    auto* copy = RoundTrip(shape);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->ShapeType(), kShapeTypeEllipse);
    EXPECT_EQ(copy->PenColor(), 0x112233u);
    EXPECT_EQ(copy->PenStyle(), kPenStyleDashDot);
    EXPECT_EQ(copy->PenWidth(), 2.5f);
    EXPECT_EQ(copy->FillColor(), 0x445566u);
    EXPECT_EQ(copy->FillStyle(), kFillStyleNormal);
    EXPECT_EQ(copy->LineDirection(), 5);
    EXPECT_EQ(copy->CornerDx(), 9);
    EXPECT_EQ(copy->CornerDy(), -3);
    const RECT a = shape->GetBoundsRect(), b = copy->GetBoundsRect();
    EXPECT_TRUE(EqualRect(&a, &b));
}

TEST_F(GraphicControlsTest, PictureAndRichTextBoxesRoundTripAndKeepUnknownFieldNames)
{
    auto* picture = Make<CDSPictureBox>(ControlType::PictureBox, RECT{0, 0, 40, 40});
    picture->SetAlignment(kPictureAlignmentBottomRight);
    picture->SetSizeMode(kPictureSizeModeStretch);
    // The index is signed: a negative one selects an image built into the engine, so the sign has
    // to survive saving.
    picture->SetImageIndex(-2);
    picture->SetTransparent(true);
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    ComPtr<IPicture> own = CreatePictureFromImage(image);
    picture->SetPicture(own.Get());
    // The box refers to the very object it was given. The pointer comparisons further down rely on
    // this to show that the picture passes through the engine without being copied.
    EXPECT_EQ(picture->GetPicture().Get(), own.Get());

    // The float the engine carries and a field name no field has come back unchanged.
    ComPtr<KXEngine::IEngineObject> source = NewEngineControl(ControlType::PictureBox);
    // Saving first fills the engine control with the box's current state. The two values are then
    // written over it, so the load changes just those and keeps the picture, alignment and the
    // rest.
    picture->Save(source.Get(), true);
    source->PutDouble(u"ExtraValue", 0.75);
    source->PutText(u"DataField", u"Photo");
    picture->LoadWithLinks(source.Get(), true);
    // 0.75 is exact in both float and double, so the narrowing on load loses nothing and plain
    // equality will do.
    EXPECT_EQ(picture->ExtraValue(), 0.75f);
    // The link is null because the report has no such field, yet the name is kept as text. Saving
    // can then write it back, and a report designed without its data source does not lose its
    // bindings.
    EXPECT_EQ(picture->DataField(), nullptr);
    EXPECT_EQ(picture->GetDataFieldName(), QStringLiteral("Photo"));

    auto* copy = RoundTrip(picture);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Alignment(), kPictureAlignmentBottomRight);
    EXPECT_EQ(copy->SizeMode(), kPictureSizeModeStretch);
    EXPECT_EQ(copy->ImageIndex(), -2);
    EXPECT_TRUE(copy->Transparent());
    EXPECT_EQ(copy->ExtraValue(), 0.75f);
    EXPECT_EQ(copy->GetDataFieldName(), QStringLiteral("Photo"));
    EXPECT_EQ(copy->GetPicture().Get(), own.Get());

    // Loading replaces the held picture; a box without one saves none.
    copy->SetPicture(nullptr);
    // From here the copy has no picture but still carries the name "Photo". Loading its saved
    // state into the first box must clear the picture and leave the name as it is.
    EXPECT_FALSE(copy->GetPicture());
    ComPtr<KXEngine::IEngineObject> empty = NewEngineControl(ControlType::PictureBox);
    copy->Save(empty.Get(), true);
    picture->LoadWithLinks(empty.Get(), true);
    EXPECT_FALSE(picture->GetPicture());
    EXPECT_EQ(picture->GetDataFieldName(), QStringLiteral("Photo"));

    // Setting a field by name refuses an unknown one and keeps the link as it was.
    EXPECT_THROW(picture->AttachDataField(QStringLiteral("Nothing")), KXReuse::CKXException);
    // An empty name is not an unknown one: it removes the link without throwing, and the
    // unresolved name goes with it.
    picture->AttachDataField(QString());
    EXPECT_TRUE(picture->GetDataFieldName().isEmpty());

    auto* rich = Make<CDSRichTextBox>(ControlType::RichTextBox, RECT{0, 0, 40, 40});
    rich->SetCanGrow(true);
    rich->SetCanShrink(true);
    rich->SetRTF(QStringLiteral("{\\rtf1 Hello}"));
    ComPtr<KXEngine::IEngineObject> richSource = NewEngineControl(ControlType::RichTextBox);
    // Save has to come before the field name is put in, as it writes the DataField property too
    // and would overwrite it.
    rich->Save(richSource.Get(), true);
    richSource->PutText(u"DataField", u"Notes");
    auto* richCopy = dynamic_cast<CDSRichTextBox*>(cell->CreateControl(ControlType::RichTextBox, false));
    ASSERT_NE(richCopy, nullptr);
    richCopy->LoadWithLinks(richSource.Get(), true);
    EXPECT_TRUE(richCopy->CanGrow());
    EXPECT_TRUE(richCopy->CanShrink());
    EXPECT_EQ(richCopy->GetRTF(), QStringLiteral("{\\rtf1 Hello}"));
    EXPECT_EQ(richCopy->GetDataFieldName(), QStringLiteral("Notes"));
    // The second trip saves from a control that knows the field only as unresolved text, which is
    // where the name would be lost if Save wrote just the linked field.
    auto* again = RoundTrip(richCopy);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetDataFieldName(), QStringLiteral("Notes"));
    EXPECT_EQ(again->GetRTF(), QStringLiteral("{\\rtf1 Hello}"));
    EXPECT_THROW(again->AttachDataField(QStringLiteral("Nothing")), KXReuse::CKXException);
    // The refused name has replaced nothing: the earlier, equally unknown name is still there
    // because it came from a load, which does not refuse unknown names.
    EXPECT_EQ(again->GetDataFieldName(), QStringLiteral("Notes"));
}

TEST_F(GraphicControlsTest, SubReportKeepsItsEngineReportByReference)
{
    auto* sub = Make<CDSSubReport>(ControlType::SubReport, RECT{0, 0, 80, 40});
    ComPtr<KXEngine::IEngineReport> nested;
    KXEngine::CreateEngineReport(nested.GetAddressOf());
    ComPtr<KXEngine::IEngineObject> source = NewEngineControl(ControlType::SubReport);
    // Both values are the opposite of a new sub-report's, so the checks below cannot pass on
    // defaults.
    source->PutBool(u"CanGrow", VARIANT_FALSE);
    source->PutBool(u"CanShrink", VARIANT_TRUE);
    source->PutText(u"ReportFile", u"orders.kxf");
    CComVariant value;
    value.vt = VT_UNKNOWN;
    value.punkVal = nested.Get();
    // The variant releases its punkVal when it is destroyed, so it needs a reference of its own.
    // Without this call the nested report would be released once too often.
    nested->AddRef();
    ASSERT_EQ(source->PutProperty(u"Report", &value), S_OK);

    sub->LoadWithLinks(source.Get(), true);
    EXPECT_FALSE(sub->CanGrow());
    EXPECT_TRUE(sub->CanShrink());
    EXPECT_EQ(sub->GetReportFile(), QStringLiteral("orders.kxf"));
    // Compares pointers: the control holds the engine report it was loaded with, not a copy of its
    // content.
    EXPECT_EQ(sub->GetSubReportEngineReport(), nested.Get());

    // Saved without ever being opened: the very report it was loaded with.
    ComPtr<KXEngine::IEngineObject> saved = NewEngineControl(ControlType::SubReport);
    sub->Save(saved.Get(), true);
    CComVariant back;
    saved->GetProperty(u"Report", &back);
    // The test stops here if the type is wrong, since the next line reads a member of the
    // variant's union that is valid for VT_UNKNOWN only.
    ASSERT_EQ(back.vt, VT_UNKNOWN);
    EXPECT_EQ(back.punkVal, static_cast<IUnknown*>(nested.Get()));
    // Starts as the opposite of the expected value, so a read that fails and leaves the variable
    // alone cannot pass.
    VARIANT_BOOL grow = VARIANT_TRUE;
    saved->GetBool(u"CanGrow", &grow);
    EXPECT_EQ(grow, VARIANT_FALSE);

    // A load without a report releases the held one.
    sub->LoadWithLinks(NewEngineControl(ControlType::SubReport).Get(), true);
    // The new engine control has no report and the default CanGrow, so both values loaded earlier
    // are replaced: the pointer becomes null and the flag true again.
    EXPECT_EQ(sub->GetSubReportEngineReport(), nullptr);
    EXPECT_TRUE(sub->CanGrow());
}

TEST_F(GraphicControlsTest, OpeningASubReportMakesItsReportAndEntersItsDesign)
{
    auto* sub = Make<CDSSubReport>(ControlType::SubReport, RECT{0, 0, 80, 40});
    ASSERT_EQ(designer->SubReportDepth(), 0u);
    sub->OpenForDesign(); // the design is rebuilt: sub is gone
    // From here on the checks go through the designer, never through the control. The current
    // engine report must exist and differ from the outer one, which GetEngineReport still returns.
    EXPECT_EQ(designer->SubReportDepth(), 1u);
    ASSERT_NE(designer->GetCurrentEngineReport(), nullptr);
    EXPECT_NE(designer->GetCurrentEngineReport(), designer->GetEngineReport());
}

TEST_F(GraphicControlsTest, EditActionOpensTheSubReportAfterTheCurrentInput)
{
    QWidget parent;
    ASSERT_EQ(designer->Activate(&parent), S_OK);
    // The control is made in the designer's own report, fetched after activation, so that opening
    // the sub-report acts on the design the designer is showing.
    CDSReport* live = designer->GetReport();
    ASSERT_NE(live, nullptr);
    auto* section = static_cast<CDSReportSection*>(live->AddReportHeader());
    auto* sub = dynamic_cast<CDSSubReport*>(section->GetCell(0)->CreateControl(ControlType::SubReport, true));
    ASSERT_NE(sub, nullptr);
    sub->EditAction();
    // Opening rebuilds the design and destroys the control. Doing that directly would delete the
    // object while its own EditAction is still running, so the depth must still be zero here.
    EXPECT_EQ(designer->SubReportDepth(), 0u); // posted, not yet handled
    // Delivers the posted request. Afterwards the sub-report pointer is dangling and must not be
    // used.
    ProcessPostedMessages();
    EXPECT_EQ(designer->SubReportDepth(), 1u);
    // The designer is detached while its parent widget still exists; the widget is destroyed when
    // the test returns.
    designer->Deactivate();
}

// What the installed dialog hooks saw and answer.
struct DialogScript {
    bool answer = false;
    ComPtr<IPicture> picture;
    QString rtf;
    // Recorded for comparison only and holds no reference, unlike the picture to answer with.
    IPicture* started = nullptr;
    QString startedText;
    // The names of the hooks in the order in which they ran, which is what the test checks.
    std::vector<std::string> calls;
};
// Global because the hooks below capture nothing: this is how they get their answer from the test
// and report back to it.
DialogScript g_script;

TEST_F(GraphicControlsTest, EditActionsRunTheInstalledDialogs)
{
    auto* box = Make<CDSPictureBox>(ControlType::PictureBox, RECT{0, 0, 40, 40});
    auto* rich = Make<CDSRichTextBox>(ControlType::RichTextBox, RECT{0, 0, 40, 40});
    // Without a dialog the edit actions do nothing.
    box->EditAction();
    rich->EditAction();
    EXPECT_FALSE(box->GetPicture());

    PictureBoxEditHooks pictureHooks;
    // The picture parameter goes both ways. It arrives holding the box's current picture and is
    // replaced only when the scripted answer is yes, as with a dialog closed by OK.
    pictureHooks.editPicture = [](CDSPictureBox*, QWidget*, ComPtr<IPicture>* picture) {
        g_script.calls.push_back("edit");
        g_script.started = picture->Get();
        if (g_script.answer)
            *picture = g_script.picture;
        return g_script.answer;
    };
    // Stores the picture directly and makes no undo record. What matters here is that the control
    // leaves the change to this hook and calls it only after an accepted edit.
    pictureHooks.setPictureWithUndo = [](CDSPictureBox* b, IPicture* picture) {
        g_script.calls.push_back("set");
        b->SetPicture(picture);
    };
    pictureHooks.focusLayoutView = [](CDSPictureBox*) { g_script.calls.push_back("focus"); };
    SetPictureBoxEditHooks(pictureHooks);
    RichTextBoxEditHooks richHooks;
    // Works as the picture hook does: the text comes in as the current RTF and is overwritten only
    // on an accepted edit.
    richHooks.editRTF = [](CDSRichTextBox*, QWidget*, QString* rtf) {
        g_script.calls.push_back("edit");
        g_script.startedText = *rtf;
        if (g_script.answer)
            *rtf = g_script.rtf;
        return g_script.answer;
    };
    richHooks.setRTFWithUndo = [](CDSRichTextBox* b, const QString& rtf) {
        g_script.calls.push_back("set");
        b->SetRTF(rtf);
    };
    richHooks.focusLayoutView = [](CDSRichTextBox*) { g_script.calls.push_back("focus"); };
    SetRichTextBoxEditHooks(richHooks);

    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    // Two objects with the same pixels. They can be told apart only by pointer, so the checks show
    // which object the box holds and not merely what it looks like.
    ComPtr<IPicture> first = CreatePictureFromImage(image), second = CreatePictureFromImage(image);
    box->SetPicture(first.Get());
    rich->SetRTF(QStringLiteral("{\\rtf1 A}"));
    struct Case {
        bool answer;
        std::vector<std::string> calls;
    };
    // A cancelled edit skips the set step, but the focus goes back to the layout view in both
    // cases and always last.
    const Case cases[] = {{false, {"edit", "focus"}}, {true, {"edit", "set", "focus"}}};
    for (const Case& c : cases) {
        g_script = DialogScript{};
        g_script.answer = c.answer;
        g_script.picture = second;
        g_script.rtf = QStringLiteral("{\\rtf1 B}");
        box->EditAction();
        EXPECT_EQ(g_script.calls, c.calls);
        EXPECT_EQ(g_script.started, first.Get());
        EXPECT_EQ(box->GetPicture().Get(), c.answer ? second.Get() : first.Get());
        // Cleared between the two controls, so the rich text box is checked against the same
        // expected list and not against the calls of both.
        g_script.calls.clear();
        rich->EditAction();
        EXPECT_EQ(g_script.calls, c.calls);
        EXPECT_EQ(g_script.startedText, QStringLiteral("{\\rtf1 A}"));
        EXPECT_EQ(rich->GetRTF(), c.answer ? QStringLiteral("{\\rtf1 B}") : QStringLiteral("{\\rtf1 A}"));
        // Both controls return to their starting content, since the next case again expects the
        // edit to begin from the first picture and text A.
        box->SetPicture(first.Get());
        rich->SetRTF(QStringLiteral("{\\rtf1 A}"));
    }
    // The global holds a reference to the second picture. Resetting it releases that here instead
    // of when the program ends.
    g_script = DialogScript{};
}

// ---- the line

TEST_F(GraphicControlsTest, LineLoadsItsBoxFromTheEndPoints)
{
    struct Case {
        double x1, x2, y1, y2;
        bool xFlag, yFlag;
    };
    // Covers the four directions and a vertical line. A flag is set when the second coordinate is
    // not less than the first: X1 = 3, X2 = 1 gives Left 1, Width 2 and a cleared XFlag. The box
    // itself never has a negative size.
    const Case cases[] = {
        {1.0, 3.0, 0.5, 1.5, true, true},
        {3.0, 1.0, 0.5, 1.5, false, true},
        {1.0, 3.0, 1.5, 0.5, true, false},
        {3.0, 1.0, 1.5, 0.5, false, false},
        {2.0, 2.0, 1.5, 0.5, true, false}, // zero width: the flag is set
    };
    const double sx = report->PixelsPerUnitX(), sy = report->PixelsPerUnitY();
    for (const Case& c : cases) {
        auto* line = Make<CDSLine>(ControlType::Line, RECT{0, 0, 5, 5});
        ComPtr<KXEngine::IEngineObject> source = NewEngineControl(ControlType::Line);
        source->PutDouble(u"X1", c.x1);
        source->PutDouble(u"X2", c.x2);
        source->PutDouble(u"Y1", c.y1);
        source->PutDouble(u"Y2", c.y2);
        line->LoadWithLinks(source.Get(), true);
        EXPECT_EQ(line->XFlag(), c.xFlag) << c.x1 << " " << c.x2;
        EXPECT_EQ(line->YFlag(), c.yFlag) << c.y1 << " " << c.y2;
        EXPECT_DOUBLE_EQ(line->GetX1().units, c.x1);
        EXPECT_DOUBLE_EQ(line->GetX2().units, c.x2);
        EXPECT_DOUBLE_EQ(line->GetY1().units, c.y1);
        EXPECT_DOUBLE_EQ(line->GetY2().units, c.y2);
        // The pixel values are derived from the loaded units by the usual conversion, each axis
        // with its own scale.
        EXPECT_EQ(line->GetX1().pixels, UnitsToPixels(c.x1, sx));
        EXPECT_EQ(line->GetY2().pixels, UnitsToPixels(c.y2, sy));
        EXPECT_DOUBLE_EQ(line->Left().units, std::min(c.x1, c.x2));
        EXPECT_DOUBLE_EQ(line->Width().units, std::fabs(c.x2 - c.x1));
        // Returns end point 2 in units, rebuilt from the box and the flags, so it must give back
        // the loaded order even where X2 is less than X1.
        double x = 0, y = 0;
        line->GetLineX2Y2(&x, &y);
        EXPECT_DOUBLE_EQ(x, c.x2);
        EXPECT_DOUBLE_EQ(y, c.y2);

        ComPtr<KXEngine::IEngineObject> saved = NewEngineControl(ControlType::Line);
        line->Save(saved.Get(), true);
        // Save writes the end points in their original order and also the normalised box. For X1 =
        // 3, X2 = 1 both Left and X2 are 1.
        const struct {
            const char16_t* name;
            double value;
        } expected[] = {{u"X1", c.x1}, {u"X2", c.x2}, {u"Y1", c.y1}, {u"Y2", c.y2},
                        {u"Left", std::min(c.x1, c.x2)}, {u"Height", std::fabs(c.y2 - c.y1)}};
        for (const auto& e : expected) {
            // No expected value is negative, so a property that cannot be read leaves -1 and
            // fails.
            double value = -1;
            saved->GetDouble(e.name, &value);
            // An end point may be recomputed as left plus width, which can differ from the loaded
            // number in the last bits; hence a tolerance where the getters above are compared more
            // tightly.
            EXPECT_NEAR(value, e.value, 1e-12) << QString::fromUtf16(e.name).toStdString();
        }
    }
}

TEST_F(GraphicControlsTest, LineCoordinateSettersRebuildTheBox)
{
    auto* line = Make<CDSLine>(ControlType::Line, RECT{10, 10, 110, 60});
    ASSERT_TRUE(line->XFlag());
    // End point 1 moved right of end point 2: the pairs swap and the flag clears.
    line->SetX1Pixels(210);
    // X1 goes from 10 to 210 while X2 stays at 110. The box then starts at the smaller value, 110,
    // and is 210 - 110 = 100 wide, and the cleared flag records that end point 1 is on the right.
    EXPECT_FALSE(line->XFlag());
    EXPECT_EQ(line->Left().pixels, 110);
    EXPECT_EQ(line->Width().pixels, 100);
    EXPECT_EQ(line->GetX1().pixels, 210);
    EXPECT_EQ(line->GetX2().pixels, 110);
    EXPECT_EQ(line->GetBoundsRect().right, 210);

    // By units, on the other axis, end point 2 above end point 1.
    const double y1 = line->GetY1().units;
    // End point 1 was the top of the box. With Y2 half a unit above it, Y2 becomes the top and the
    // height is exactly that half unit, while Y1 itself must not move.
    line->SetY2Units(y1 - 0.5);
    EXPECT_FALSE(line->YFlag());
    EXPECT_DOUBLE_EQ(line->Top().units, y1 - 0.5);
    EXPECT_NEAR(line->Height().units, 0.5, 1e-12);
    EXPECT_DOUBLE_EQ(line->GetY1().units, y1);
    EXPECT_EQ(line->Top().pixels, UnitsToPixels(y1 - 0.5, report->PixelsPerUnitY()));

    // Back to the left: the flag is set again.
    line->SetX1Units(0.0);
    // X1 = 0 is again left of X2 = 110, so the box starts at 0. X2 must come through the second
    // swap unchanged.
    EXPECT_TRUE(line->XFlag());
    EXPECT_EQ(line->Left().pixels, 0);
    EXPECT_EQ(line->GetX2().pixels, 110);

    // A value equal to the current one changes nothing.
    const MeasurePair before = line->GetX2();
    // Pixels are coarser than units. Converting 110 pixels back would replace the exact unit value
    // by a rounded one, so an unchanged value must not be stored again.
    line->SetX2Pixels(before.pixels);
    EXPECT_DOUBLE_EQ(line->GetX2().units, before.units);
}

TEST_F(GraphicControlsTest, LineHandlesAndHitTest)
{
    auto* line = Make<CDSLine>(ControlType::Line, RECT{10, 10, 110, 60});
    EXPECT_EQ(line->HandleCount(), 2);
    const RECT h0 = line->HandleRect(0), h1 = line->HandleRect(1);
    // Each handle is seven pixels square with the end point in its middle: for 10 it covers 7 to
    // 13, with 14 as the exclusive edge.
    const RECT e0{7, 7, 14, 14}, e1{107, 57, 114, 64};
    EXPECT_TRUE(EqualRect(&h0, &e0));
    EXPECT_TRUE(EqualRect(&h1, &e1));

    // At x = 60 the line is at y = 35. A vertical gap of 2 is 2 * 100 / 111.8 = 1.8 pixels
    // measured at right angles to the line, and a gap of 10 is 8.9.
    EXPECT_TRUE(line->HitTest(60, 37));  // 1.8 pixels from the line
    EXPECT_FALSE(line->HitTest(60, 45)); // 8.9 pixels
    EXPECT_TRUE(line->HitTest(10, 10));  // on the line
    // The point lies exactly on the line's extension, at 10 + 110 / 2 = 65. Its distance from the
    // endless line is zero, so only the limit to the box can reject it.
    EXPECT_FALSE(line->HitTest(120, 65)); // outside the box

    // The box has no width, so a plain test for a point inside it would never hit. The line can
    // still be picked up to three pixels to either side, columns 197 to 203.
    auto* vertical = Make<CDSLine>(ControlType::Line, RECT{200, 20, 200, 120});
    for (int x = 194; x <= 206; ++x)
        EXPECT_EQ(vertical->HitTest(x, 70), x >= 197 && x <= 203) << x;
    // The same reach of three pixels for a box without height, rows 147 to 153.
    auto* horizontal = Make<CDSLine>(ControlType::Line, RECT{20, 150, 120, 150});
    for (int y = 144; y <= 156; ++y)
        EXPECT_EQ(horizontal->HitTest(70, y), y >= 147 && y <= 153) << y;

    // A line falling to the left: end point 1 at the top right.
    auto* falling = Make<CDSLine>(ControlType::Line, RECT{10, 10, 110, 60});
    // The first setter makes the line vertical for a moment, with both ends at 110, and leaves the
    // flag set. The second moves end point 2 to the left and clears it.
    falling->SetX1Pixels(110);
    falling->SetX2Pixels(10);
    EXPECT_FALSE(falling->XFlag());
    EXPECT_TRUE(falling->HitTest(60, 35));
    // This point lies on the box's other diagonal, where the line would be if the flags were
    // ignored. The line itself passes x = 20 at y = 55.
    EXPECT_FALSE(falling->HitTest(20, 15));
}

TEST_F(GraphicControlsTest, LineDragRectAndEndPointDrag)
{
    auto* line = Make<CDSLine>(ControlType::Line, RECT{10, 10, 110, 60});
    CDesignController* controller = designer->GetController();
    // Only the difference between the two points matters, not where the press was in relation to
    // the handle.
    controller->SetPressPoint(POINT{50, 50});
    controller->SetCurrentPoint(POINT{80, 20}); // offset (30, -30)
    struct Case {
        int handle;
        RECT expected;
    };
    // Handle 0 moves end point 1 from (10, 10) to (40, -20) and handle 1 moves end point 2 from
    // (110, 60) to (140, 30). The rectangle spans the moved end and the fixed one, with its sides
    // in order.
    const Case cases[] = {
        {0, {40, -20, 110, 60}},
        {1, {10, 10, 140, 30}},
    };
    for (const Case& c : cases) {
        const RECT r = line->DragRect(c.handle);
        EXPECT_TRUE(EqualRect(&r, &c.expected)) << c.handle << ": " << r.left << "," << r.top << "," << r.right << ","
                                                << r.bottom;
    }

    // Snapping is off for the first drag, so the end point moves by the exact offset.
    report->SetAlignToGrid(false);
    KXUndoRedo::CUndoManager* undo = controller->GetUndoManager();
    const int records = undo->GetCount();
    // End point 2 dragged above and left of end point 1.
    controller->SetCurrentPoint(POINT{-100, -50}); // offset (-150, -100)
    // End point 2 goes from (110, 60) to (-40, -40) and crosses end point 1 on both axes, so both
    // flags clear. The change of both coordinates makes a single undo record.
    line->DragEndPoint(1);
    EXPECT_EQ(undo->GetCount(), records + 1);
    EXPECT_EQ(line->GetX2().pixels, -40);
    EXPECT_EQ(line->GetY2().pixels, -40);
    EXPECT_EQ(line->GetX1().pixels, 10);
    EXPECT_EQ(line->GetY1().pixels, 10);
    EXPECT_FALSE(line->XFlag());
    EXPECT_FALSE(line->YFlag());

    // With the grid on, the new position snaps.
    report->SetAlignToGrid(true);
    controller->SetPressPoint(POINT{0, 0});
    controller->SetCurrentPoint(POINT{3, 4});
    // End point 1 is at (10, 10) and the offset is (3, 4). The snapping applies to the resulting
    // position, not to the offset.
    const int32_t x = report->SnapX(10 + 3), y = report->SnapY(10 + 4);
    // If 13 happened to be a grid position, the check below would pass even without snapping.
    ASSERT_NE(x, 13);
    line->DragEndPoint(0);
    EXPECT_EQ(line->GetX1().pixels, x);
    EXPECT_EQ(line->GetY1().pixels, y);
    EXPECT_EQ(undo->GetCount(), records + 2);

    // Undo puts end point 1 back where the drag found it.
    undo->Undo();
    // The line is looked up again in the cell, because undo may put another object in place of the
    // one the old pointer refers to. Only the second drag is undone: end point 2 stays at -40.
    auto* restored = dynamic_cast<CDSLine*>(cell->GetControl(0));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetX1().pixels, 10);
    EXPECT_EQ(restored->GetY1().pixels, 10);
    EXPECT_EQ(restored->GetX2().pixels, -40);
    EXPECT_FALSE(restored->XFlag());
}

TEST_F(GraphicControlsTest, LineDrawFrameDrawsTheMovedLine)
{
    auto* line = Make<CDSLine>(ControlType::Line, RECT{10, 10, 110, 60});
    CDesignController* controller = designer->GetController();
    controller->SetPressPoint(POINT{0, 0});
    controller->SetCurrentPoint(POINT{0, 100});
    struct Case {
        bool resizing;
        int handle;
        POINT from, to;
    };
    // The offset is (0, 100). Moving the control shifts both ends, whereas resizing shifts only
    // the end whose handle is dragged and leaves the other in place.
    const Case cases[] = {
        {false, -1, {10, 110}, {110, 160}},
        {true, 0, {10, 110}, {110, 60}},
        {true, 1, {10, 10}, {110, 160}},
    };
    for (const Case& c : cases) {
        QImage drawn(400, 200, QImage::Format_RGB32), expected(400, 200, QImage::Format_RGB32);
        drawn.fill(Qt::white);
        expected.fill(Qt::white);
        {
            CImageDC dc(drawn);
            line->DrawFrame(dc, c.resizing, c.handle, line->GetBoundsRect());
        }
        {
            CImageDC dc(expected);
            // Drawn in a new DC with its default pen, from end point 1 to end point 2. The
            // direction matters, since LineTo leaves out the last pixel.
            MoveToEx(dc, c.from.x, c.from.y, nullptr);
            LineTo(dc, c.to.x, c.to.y);
        }
        // Two blank images would also be equal, so the frame must first be shown to have drawn
        // something.
        EXPECT_FALSE(InkBox(drawn).isEmpty());
        EXPECT_EQ(Difference(drawn, expected), "") << c.handle;
    }
}

// ---- painting

TEST_F(GraphicControlsTest, ShapeBoxPaintsItsShape)
{
    auto* shape = Make<CDSShapeBox>(ControlType::ShapeBox, RECT{20, 20, 120, 80});
    shape->SetShapeType(kShapeTypeRectangle);
    shape->SetPenColor(kInk);
    shape->SetPenWidth(3.0f);
    shape->SetFillColor(kFill);
    shape->SetFillStyle(kFillStyleNormal);
    const RECT r{20, 20, 120, 80};
    const QImage painted = PaintCell();
    const QImage expected = DrawDirect(
        [&](KXReuse::CDCDevice& device, HDC) {
            // The 2, 4, 4 at the end are the box's default line direction and corner sizes, which
            // this test leaves unset. The 1 before them goes with the normal fill style set above.
            KXReuse::DrawShape(&device, KXReuse::kShapeRectangle, &r, kInk, PS_SOLID, 3.0f, kFill, 1, 2, 4, 4);
        },
        &r, designer->DesignEdgeRgb());
    EXPECT_EQ(Difference(painted, expected), "");
    EXPECT_EQ(painted.pixel(70, 50), RgbOf(kFill));
    // One pixel in from the left edge, where the three-pixel pen has covered both the fill and the
    // design frame's surroundings.
    EXPECT_EQ(painted.pixel(21, 50), RgbOf(kInk));
    EXPECT_EQ(painted.pixel(150, 50), qRgb(255, 255, 255));
}

TEST_F(GraphicControlsTest, ShapeBoxWithoutPenWidthIsOutlinedInTheEdgeColour)
{
    auto* shape = Make<CDSShapeBox>(ControlType::ShapeBox, RECT{20, 20, 120, 80});
    shape->SetShapeType(kShapeTypeEllipse);
    shape->SetPenColor(kInk);
    shape->SetPenWidth(0.0f);
    const COLORREF edge = designer->DesignEdgeRgb();
    const RECT r{20, 20, 120, 80};
    const QImage painted = PaintCell();
    const QImage expected = DrawDirect(
        [&](KXReuse::CDCDevice& device, HDC) {
            // With a pen width of zero the box draws a solid line of width 1 in the edge colour
            // and ignores its own pen colour. The fill stays at its transparent default, passed as
            // 2.
            KXReuse::DrawShape(&device, KXReuse::kShapeEllipse, &r, edge, PS_SOLID, 1.0f, 0, 2, 2, 4, 4);
        },
        &r, edge);
    EXPECT_EQ(Difference(painted, expected), "");
    EXPECT_EQ(CountColor(painted, RgbOf(kInk)), 0);
    // The outline inside the edge frame: one pixel wide, not filled.
    const QRect inside(21, 21, 98, 58);
    EXPECT_FALSE(InkBox(painted, inside).isEmpty());
    EXPECT_EQ(painted.pixel(70, 50), qRgb(255, 255, 255));
    int run = 0;
    // Follows the middle row inward from the frame, where the ellipse comes closest to the left
    // side. The run is 0 if the outline falls on the frame itself and 1 if it lies just inside; a
    // longer one would mean a thicker line.
    for (int x = 21; x < 70 && (painted.pixel(x, 50) & 0xFFFFFF) == (RgbOf(edge) & 0xFFFFFF); ++x)
        ++run;
    EXPECT_LE(run, 1);
}

TEST_F(GraphicControlsTest, LinePaintsOnlyItself)
{
    auto* line = Make<CDSLine>(ControlType::Line, RECT{10, 10, 110, 60});
    // Background and borders are set on purpose: the line has to ignore both, and the green would
    // show up at once in the count below.
    line->SetBackStyle(kBackStyleNormal);
    line->SetBackColor(kFill);
    line->SetBorderStyles(15);
    line->SetPenColor(kInk);
    line->SetPenWidth(2.0f);
    const QImage painted = PaintCell();
    // No frame is passed, because the cell draws no edge frame around a line as it does around the
    // other controls.
    const QImage expected = DrawDirect([&](KXReuse::CDCDevice& device, HDC) {
        device.PushPen(2.0f, kInk, PS_SOLID);
        device.MoveTo(10, 10);
        device.LineTo(110, 60);
        // Takes the pen off again so that the shared device is left as it was found.
        device.PopPen();
    });
    EXPECT_EQ(Difference(painted, expected), "");
    EXPECT_EQ(CountColor(painted, RgbOf(kFill)), 0); // no background
    EXPECT_EQ(painted.pixel(60, 35), RgbOf(kInk));

    // The same rule as for the shape box: a line without width stays visible in the design, drawn
    // in the edge colour.
    line->SetPenWidth(0.0f);
    const COLORREF edge = designer->DesignEdgeRgb();
    const QImage thin = PaintCell();
    EXPECT_EQ(thin.pixel(60, 35), RgbOf(edge));
    EXPECT_EQ(CountColor(thin, RgbOf(kInk)), 0);
}

TEST_F(GraphicControlsTest, PictureBoxDrawsItsOwnOrAnImageListPicture)
{
    QImage red(10, 10, QImage::Format_RGB32), yellow(10, 10, QImage::Format_RGB32), blue(10, 10, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    yellow.fill(qRgb(255, 255, 0));
    blue.fill(qRgb(0, 0, 255));
    auto* list = dynamic_cast<CDSImageList*>(report->ImageList());
    ASSERT_NE(list, nullptr);
    // The order of appending decides the index: the yellow picture becomes number 1 and the blue
    // one number 2.
    const ComPtr<IPicture> listed[2] = {CreatePictureFromImage(yellow), CreatePictureFromImage(blue)};
    for (const ComPtr<IPicture>& picture : listed)
        list->Append(picture.Get());

    auto* box = Make<CDSPictureBox>(ControlType::PictureBox, RECT{20, 20, 120, 70});
    box->SetSizeMode(kPictureSizeModeStretch);
    ComPtr<IPicture> own = CreatePictureFromImage(red);
    box->SetPicture(own.Get());
    const QImage painted = PaintCell();
    const RECT r{20, 20, 120, 70};
    const QImage expected = DrawDirect(
        [&](KXReuse::CDCDevice&, HDC dc) {
            // The box's back colour and style are read from the control, so the expected image
            // follows the defaults whatever they are. The alignment is the default, as the test
            // does not set it.
            KXReuse::DrawPictureInRect(own.Get(), kPictureAlignmentCenter, kPictureSizeModeStretch, dc, &r,
                                       TranslateOleColor(box->BackColor()), box->BackStyle(), false, nullptr);
        },
        &r, designer->DesignEdgeRgb());
    EXPECT_EQ(Difference(painted, expected), "");
    EXPECT_EQ(painted.pixel(70, 45), qRgb(255, 0, 0));

    box->SetImageIndex(1);
    // Image indexes count from 1, and 0 means the box's own picture. The red picture is still set
    // here, so a positive index takes precedence over it.
    EXPECT_EQ(box->DesignPicture(), listed[0].Get());
    EXPECT_EQ(PaintCell().pixel(70, 45), qRgb(255, 255, 0));
    box->SetImageIndex(2);
    EXPECT_EQ(box->DesignPicture(), listed[1].Get());
    EXPECT_EQ(PaintCell().pixel(70, 45), qRgb(0, 0, 255));

    // Past the end of a list of two: nothing.
    box->SetImageIndex(3);
    // An index past the end does not fall back on the red picture the box still holds.
    EXPECT_EQ(box->DesignPicture(), nullptr);
    // The box covers columns 20 to 119 and rows 20 to 69; the part examined leaves out the edge
    // frame, which is drawn even for an empty box.
    EXPECT_TRUE(InkBox(PaintCell(), QRect(21, 21, 98, 48)).isEmpty());
}

TEST_F(GraphicControlsTest, PictureBoxDrawsTheEnginesBuiltInImageForANegativeIndex)
{
    // The engine supplies the image; an index it has none for draws nothing.
    KXEngine::IEngineReport* engine = designer->GetScratchReport();
    ASSERT_NE(engine, nullptr);
    auto* box = Make<CDSPictureBox>(ControlType::PictureBox, RECT{20, 20, 120, 70});
    box->SetSizeMode(kPictureSizeModeStretch);
    const RECT r{20, 20, 120, 70};
    for (const long index : {-1L, -3L, -5L}) {
        SCOPED_TRACE(index);
        HBITMAP__* bitmap = nullptr;
        ASSERT_EQ(engine->GetBuiltInImage(index, &bitmap), S_OK);
        ASSERT_NE(bitmap, nullptr);
        // The property is 16 bits wide while the engine takes a long, hence the cast; the indexes
        // used here fit.
        box->SetImageIndex(int16_t(index));
        const QImage painted = PaintCell();
        const QImage expected = DrawDirect(
            [&](KXReuse::CDCDevice&, HDC dc) {
                // The expected image uses the engine's bitmap handle directly, with the same
                // placement arguments as a picture from the list.
                KXReuse::DrawBitmapInRect(bitmap, kPictureAlignmentCenter, kPictureSizeModeStretch, dc, &r,
                                          TranslateOleColor(box->BackColor()), box->BackStyle(), false);
            },
            &r, designer->DesignEdgeRgb());
        EXPECT_EQ(Difference(painted, expected), "");
        // Shows that the engine's image really has visible content, since two empty boxes would
        // match as well.
        EXPECT_FALSE(InkBox(painted, QRect(21, 21, 98, 48)).isEmpty());
    }
    // Starts as a non-null dummy, so the null check shows that the engine clears the output when
    // it has no image.
    HBITMAP__* none = reinterpret_cast<HBITMAP__*>(1);
    // S_FALSE is a success code in COM, so SUCCEEDED() would not tell a missing image from a found
    // one; callers must compare with S_OK or check the handle.
    EXPECT_EQ(engine->GetBuiltInImage(-6, &none), S_FALSE);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(engine->GetBuiltInImage(0, &none), S_FALSE);
    box->SetImageIndex(-6);
    EXPECT_TRUE(InkBox(PaintCell(), QRect(21, 21, 98, 48)).isEmpty());
}

TEST_F(GraphicControlsTest, RichTextBoxRendersItsTextInsideTheInsetRectangle)
{
    // Rendering depends on the rich edit library. Without it the later failures would look like
    // painting errors, so the test stops here.
    ASSERT_NE(KXReuse::CModuleState::Instance().RichEditLibrary(), nullptr);
    auto* rich = Make<CDSRichTextBox>(ControlType::RichTextBox, RECT{20, 20, 220, 120});
    const QString rtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 WW WW WW WW WW WW\\par}");
    rich->SetRTF(rtf);
    const QImage painted = PaintCell();
    const RECT r{20, 20, 220, 120};
    const QImage expected = DrawDirect(
        [&](KXReuse::CDCDevice&, HDC dc) {
            // RTF is an 8-bit format, so the text goes to the renderer as bytes. The array is a
            // named local to keep the pointer valid during the call.
            const QByteArray bytes = rtf.toLatin1();
            // A failed ASSERT returns from this lambda only. DrawDirect still restores the device,
            // and the test goes on to the comparison with an unrendered image.
            ASSERT_TRUE(KXReuse::LoadRichTextRenderer(bytes.constData(), size_t(bytes.size()), false));
            // The inset is two pixels on the left and one on each other side: 20 + 2, 20 + 1, 220
            // - 1 and 120 - 1.
            const RECT inner{22, 21, 219, 119};
            KXReuse::RenderRichText(dc, &inner);
        },
        &r, designer->DesignEdgeRgb());
    const QRect ink = InkBox(painted, QRect(21, 21, 198, 98));
    ASSERT_FALSE(ink.isEmpty());
    // The ink was searched from column 21 on, just inside the frame, and must not begin before
    // column 22: that is the extra pixel of the left inset.
    EXPECT_TRUE(QRect(22, 21, 197, 98).contains(ink));
    EXPECT_EQ(Difference(painted, expected), "");
}

TEST_F(GraphicControlsTest, SubReportShowsItsDesignText)
{
    EXPECT_EQ(CDSSubReport::DesignText(), QStringLiteral("{子报表}\r\n{双击进入设计}"));
    auto* sub = Make<CDSSubReport>(ControlType::SubReport, RECT{20, 20, 300, 120});
    const QImage painted = PaintCell();
    const RECT r{20, 20, 300, 120};
    const QImage expected = DrawDirect(
        [&](KXReuse::CDCDevice& device, HDC) {
            // The text is kept in a local because the pointer from utf16() is valid only while its
            // string exists.
            const QString text = CDSSubReport::DesignText();
            // The text takes the control's fore colour, and the colour is popped afterwards so the
            // shared device keeps no trace of it.
            device.PushTextColor(TranslateOleColor(sub->ForeColor()));
            device.DrawAlignedText(reinterpret_cast<const WCHAR*>(text.utf16()), int32_t(text.size()), &r, 34, false,
                                   false, false);
            device.PopTextColor();
        },
        &r, designer->DesignEdgeRgb());
    const QRect ink = InkBox(painted, QRect(21, 21, 278, 98));
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_TRUE(QRect(20, 20, 280, 100).contains(ink));
    // Centred both ways, on two lines.
    EXPECT_LE(std::abs((ink.left() - 20) - (299 - ink.right())), 2);
    // Compares the margin above the text with the one below, 119 being the last row of the box.
    // The few pixels allowed make room for the blank part of the font's line height and glyph
    // edges.
    EXPECT_LE(std::abs((ink.top() - 20) - (119 - ink.bottom())), 3);
    // More than 20 pixels of ink are too many for one line of the small design text, so the line
    // break must have taken effect.
    EXPECT_GT(ink.height(), 20);
    EXPECT_EQ(Difference(painted, expected), "");
}

} // namespace
