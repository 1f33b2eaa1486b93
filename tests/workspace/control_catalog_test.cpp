// The control rows of the property catalog inside a designer made from its
// ProgID: every row set through its property object survives a save and a
// load into a second designer; the limits refuse and accept their
// neighbours; the state rules; Dock and the summary box's DataField done,
// undone and redone, compared through the design's capture text.
#include "editing/memento_text.h"
#include "editing/undo_manager.h"
#include "model/band_cell.h"
#include "model/column.h"
#include "model/control.h"
#include "model/detail_grid.h"
#include "model/field.h"
#include "model/recordset.h"
#include "model/report.h"
#include "model/section.h"
#include "model/sub_report.h"
#include "model/summary_box.h"
#include "platform/com/ole_font.h"
#include "platform/com/ole_picture.h"
#include "platform/gdi/gdi.h"
#include "platform/win/common_dialogs.h"
#include "property/bitset_property.h"
#include "property/boolean_property.h"
#include "property/color_property.h"
#include "property/enum_property.h"
#include "property/float_pair_property.h"
#include "property/font_property.h"
#include "property/number_property.h"
#include "property/picture_property.h"
#include "property/property_catalog.h"
#include "property/property_grid.h"
#include "property/property_inspector.h"
#include "property/string_property.h"
#include "tests/support/designer_window.h"
#include "tests/support/test_environment.h"
#include "tests/workspace/inspector_rows.h"
#include "toolkit/kx_exception.h"
#include "toolkit/resource_strings.h"
#include "workspace/design_controller.h"
#include "workspace/kx_designer.h"

#include "kx/designer.h"
#include "kx/engine/engine.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace KXDesign;
using namespace KXDesign::KXProperty;

namespace {

// One control for BuildReport to create: the type code goes to CreateControl, and the name is what
// the test tables use to find the control again.
struct Box {
    int16_t type;
    const char* name;
};

// Every control kind of the catalog, one after another in the report header.
constexpr Box kBoxes[] = {
    {1, "Title"}, {8, "Memo1"}, {8, "Memo2"}, {4, "FieldBox1"}, {5, "SummaryBox1"},
    {3, "SystemVarBox1"}, {2, "ShapeBox1"}, {10, "Line1"}, {9, "SubReport1"}, {7, "Picture1"}, {6, "RichText1"}, {12, "Barcode1"},
};

// Builds the design in a draft designer of its own and saves it into an engine report, so the
// designers under test begin with a load instead of with objects made in place. The names given
// here are a contract with the tables below: a renamed column, field or parameter breaks the rows
// that refer to it.
ComPtr<KXEngine::IEngineReport> BuildReport()
{
    CKXDesigner draft;
    ComPtr<KXEngine::IEngineReport> blank;
    // The draft loads an empty engine report first, which gives GetReport a design to build on.
    KXEngine::CreateEngineReport(blank.GetAddressOf());
    draft.LoadDesign(blank.Get());
    CDSReport* report = draft.GetReport();
    auto* header = static_cast<CDSSection*>(report->AddReportHeader());
    header->SetHeightInPixels(200);
    header->UpdateLayout();
    // The boxes stand side by side without touching: each is 40 wide and the next starts 44
    // further on, so the first spans 4 to 44, the second 48 to 88, and the twelfth starts at 488.
    int left = 4;
    for (const Box& box : kBoxes) {
        CDSControl* control = header->GetCell(0)->CreateControl(box.type, true);
        control->SetName(QString::fromLatin1(box.name));
        control->SetBoundsRect(RECT{left, 20, left + 40, 50});
        left += 44;
    }
    auto* grid = static_cast<CDSDetailGrid*>(report->InsertDetailGrid());
    // ColA and ColB are the targets of the AlignColumn and AlignColumnEx rows; ColZ in the limits
    // test must stay absent from here.
    grid->AddColumn(true)->SetName(QStringLiteral("ColA"));
    grid->AddColumn(true)->SetName(QStringLiteral("ColB"));
    // Amount is the field the DataField rows link to. Year, added next, serves the Parameter row
    // in the same way, while Nothing and Month must remain unknown names.
    grid->GetRecordset()->AddField()->SetName(QStringLiteral("Amount"));
    report->AddParameter()->SetNameBstr(QStringLiteral("Year"));
    // The result goes into a second engine report, not into the blank one the draft was loaded
    // from. The returned reference keeps it alive after the draft is destroyed.
    ComPtr<KXEngine::IEngineReport> engine;
    KXEngine::CreateEngineReport(engine.GetAddressOf());
    report->Save(engine.Get(), true);
    return engine;
}

// A designer from the ProgID, activated in its own window.
struct Activated {
    // Declared before the host, so it is released after the host widget is gone. The destructor
    // body runs ahead of both and deactivates the control while its window still exists.
    ComPtr<IKXDesigner> designer;
    QWidget host;

    // The report is put before activation, so the window comes up with the design already loaded.
    // The engine report is supplied by the caller, which lets two of these work on the same one.
    explicit Activated(KXEngine::IEngineReport* engine)
    {
        designer = KXTest::CreateDesignerByProgId();
        designer->put_Report(engine);
        host.resize(900, 700);
        host.show();
        // Activation waits until the host is really on screen. The check is a non-fatal EXPECT
        // because the fatal ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
        designer.As<IKXControl>()->Activate(&host);
        // Lets the events queued by the activation run before a test touches the designer.
        QApplication::processEvents();
    }
    ~Activated()
    {
        if (designer)
            designer.As<IKXControl>()->Deactivate();
    }
    // Steps from the interface to the implementing class without a check. This holds because the
    // object behind the ProgID is a CKXDesigner living in the same process.
    CKXDesigner* Impl() const { return static_cast<CKXDesigner*>(designer.Get()); }
    // The cell where BuildReport put the controls: cell 0 of the first report header. It takes for
    // granted that the loaded report has a header.
    CDSBandCell* Cell() const
    {
        return static_cast<CDSSection*>(Impl()->GetReport()->ReportHeaders().front().get())->GetCell(0);
    }
    // Searches by the name the control has now, not the one it was built with, and gives null when
    // nothing matches. After the Name row has run, "Title" is no longer found and "Heading" is.
    CDSControl* Control(const char* name) const
    {
        CDSBandCell* cell = Cell();
        for (int i = 0; i < cell->GetControlCount(); ++i)
            if (cell->GetControl(i)->GetName() == QLatin1String(name))
                return cell->GetControl(i);
        return nullptr;
    }
    // The class key is needed beside the name because names repeat between classes: CanGrow exists
    // for text boxes, rich text boxes and sub-reports. The catalog owns the result, and each
    // designer has its own catalog, so a property must be used with controls of the same designer.
    CPropertyBase* Property(ClassTypeCode key, const char* name) const
    {
        for (CPropertyEntry& entry : Impl()->GetPropertyCatalog()->Entries())
            if (entry.classKey == key && QString::fromUtf16(entry.property->GetEnglishName()) == QLatin1String(name))
                return entry.property.get();
        return nullptr;
    }
    // The same search as Property, but it hands out the whole entry, since UpdateState belongs to
    // the entry and not to the property inside it. The pointer refers to an element of the
    // catalog's own list.
    CPropertyEntry* Entry(ClassTypeCode key, const char* name) const
    {
        for (CPropertyEntry& entry : Impl()->GetPropertyCatalog()->Entries())
            if (entry.classKey == key && QString::fromUtf16(entry.property->GetEnglishName()) == QLatin1String(name))
                return &entry;
        return nullptr;
    }
    // The whole design as bytes, so two states can be compared with one equality check. The bytes
    // are copied out because the memento text is a local that ends with this call.
    QByteArray Capture() const
    {
        KXUndoRedo::CMementoText text;
        EXPECT_TRUE(text.Capture(Impl()->GetReport(), true));
        return QByteArray(reinterpret_cast<const char*>(text.Data()), text.Length());
    }
    KXUndoRedo::CUndoManager* Undo() const { return Impl()->GetController()->GetUndoManager(); }
};

using SetFn = std::function<void(CPropertyBase*)>;

// Makes a setter that can be run again and again, on properties of either designer, because it
// keeps its own copy of the value. P must be the real class of the catalog property the row names:
// the cast is not checked.
template <class P>
SetFn Give(typename P::ValueType value)
{
    return [value](CPropertyBase* property) { static_cast<P*>(property)->SetValue(value); };
}

// A group value given whole, as the group's own text edit gives it: every
// part reaches the objects.
template <class P>
SetFn GiveGroup(typename P::ValueType value)
{
    // The order matters: the value is set first, the children are refreshed from it, and then each
    // child is marked as changed. With the value 5, for example, the bits 1 and 4 are on, and the
    // parts for the bits that are off are marked too.
    return [value](CPropertyBase* property) {
        static_cast<P*>(property)->SetValue(value);
        property->RefreshChildren();
        for (GroupChildEntry& entry : *property->GetChildren())
            entry.changed = 1;
    };
}

// For rows whose property is a plain CStringProperty, such as Name. Other text properties go
// through GiveTextAs with their own class.
SetFn GiveText(const char* text) { return Give<CStringProperty>(CComBSTR(QString::fromUtf8(text))); }

// Unlike GiveText, this keeps the bare pointer and converts at each call, so the text must outlive
// the setter. The string literals in the tables do.
template <class P>
SetFn GiveTextAs(const char* text)
{
    return [text](CPropertyBase* property) { static_cast<P*>(property)->SetValue(CComBSTR(QString::fromUtf8(text))); };
}

// Both numbers are given as a group, so a Location or Size row commits its two halves together.
SetFn GivePair(double first, double second) { return GiveGroup<CFloatPairProperty>(CFloatPair{first, second}); }

// Reading from the object replaces the value the property held. A caller that still needs the
// value it gave must fetch it beforehand or run the setter again afterwards.
QString ValueText(CPropertyBase* property, CDSObject* object)
{
    property->ReadFrom(object);
    QString text;
    property->GetValueText(text, false);
    return text;
}

// Sets the held value and commits it to the objects as the inspector does.
void CommitValue(CPropertyBase* property, const InspectedObjects& objects, const SetFn& set)
{
    // Loading comes before the setter, so that the given value replaces the loaded one and not the
    // other way round.
    property->LoadFromObjects(objects);
    set(property);
    // The setter writes the value directly, so the flag that marks an edit is raised by hand
    // before the commit. A refused value leaves Commit as a CKXException, which passes through to
    // the caller.
    property->SetModifiedFlag(true);
    property->Commit(objects);
}

// GoogleTest makes a new fixture for each test, so every test starts from a freshly built report
// and its own designer. What one test commits cannot reach another.
class ControlCatalogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes before any designer is made, so nothing scripted by an earlier test is met while
        // the report is built.
        KXTest::ResetScriptableServices();
        engine = BuildReport();
        first = std::make_unique<Activated>(engine.Get());
    }

    // Declared before the designer that works on it, so the designer is deactivated and released
    // first when the fixture goes.
    ComPtr<KXEngine::IEngineReport> engine;
    std::unique_ptr<Activated> first;
};

// One catalog row under test: which control to use, which property to take, and the setter that
// gives it a value different from the one the control has.
struct RowCase {
    const char* control;
    // The class the catalog lists the property under, which can be a base of the control's own
    // class: Title is used with Control, TextBox and StaticBox.
    ClassTypeCode key;
    const char* property;
    // Run several times per row: before the commit, inside it, after it, and once more on the
    // second designer unless the row is compared by text.
    SetFn set;
    // A loaded picture is a new interface: compare its kind instead.
    bool byText = false;
};

} // namespace

// Each row is committed in the first designer and checked at once. Then the design is posted into
// the shared engine report, a second designer loads that report, and the same setters supply the
// expected values for a second check. A value lost in saving or in loading therefore shows up in
// the second loop.
TEST_F(ControlCatalogTest, EveryRowSurvivesSaveAndLoad)
{
    using KXPlatform::FontValues;
    // One font serves both the Title and the Barcode1 row; name, size and weight are given so that
    // it differs from the font of a fresh control.
    FontValues bold;
    bold.name = QStringLiteral("Serif");
    bold.points = 12;
    bold.weight = 700;
    const KXPlatform::LOGFONTW font = KXPlatform::LogFontFromValues(bold);
    const ClassTypeCode C = TypeCode::Control, T = TypeCode::TextBox;
    // A small image filled with one colour, so its pixels are defined. The picture made from it is
    // kept alive here and by the setter that captures it.
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    const ComPtr<IPicture> picture = KXPlatform::CreatePictureFromImage(image);
    // All rows edit the same design and are compared again after the load, so no row may disturb
    // the value of an earlier one. Center and Dock, which move a control, are given to
    // SystemVarBox1 and Memo2, while Location and Size are checked on Title. The Name row renames
    // Title, and both loops below allow for that.
    const RowCase cases[] = {
        {"Title", C, "Name", GiveText("Heading")},
        {"Memo1", C, "Anchor", GiveGroup<CBitsetProperty>(5)},
        {"FieldBox1", C, "AlignColumnSide", Give<CEnumProperty>(1)},
        {"FieldBox1", C, "AlignColumn", GiveTextAs<CListStringProperty>("ColA")},
        {"SummaryBox1", C, "AlignColumnEx", GiveTextAs<CListStringProperty>("ColB")},
        {"SystemVarBox1", C, "Center", Give<CEnumProperty>(1)},
        {"Memo2", C, "Dock", Give<CEnumProperty>(2)},
        {"Title", C, "Location", GivePair(0.5, 0.25)},
        {"Title", C, "Size", GivePair(1.5, 0.75)},
        {"Memo1", C, "BackColor", Give<CColorProperty>(0x00FF00u)},
        {"Memo1", C, "BackStyle", Give<CEnumProperty>(1)},
        {"Memo1", C, "ForeColor", Give<CColorProperty>(0x0000FFu)},
        {"Memo1", C, "BorderWidth", Give<CFloatProperty>(3.0)},
        {"Memo1", C, "BorderColor", Give<CColorProperty>(0xFF0000u)},
        {"Memo1", C, "BorderStyles", GiveGroup<CBitsetProperty>(6)},
        {"Memo1", C, "PrintType", Give<CEnumProperty>(1)},
        {"Memo1", C, "Visible", Give<CBooleanProperty>(0)},
        {"Memo1", C, "CustomDraw", Give<CBooleanProperty>(1)},
        {"Memo1", C, "Cursor", Give<CEnumProperty>(2)},
        {"Memo1", C, "CustomDrawScript", GiveTextAs<CCommandStringProperty>("Sender.Visible = false")},
        {"Title", T, "CanGrow", Give<CBooleanProperty>(1)},
        {"Title", T, "CanShrink", Give<CBooleanProperty>(1)},
        {"Title", T, "ShrinkFontToFit", Give<CBooleanProperty>(1)},
        {"Title", T, "EndEllipsis", Give<CBooleanProperty>(1)},
        {"Title", T, "WordWrap", Give<CBooleanProperty>(1)},
        {"Title", T, "Font", Give<CFontProperty>(font)},
        {"Title", T, "TextAlign", Give<CEnumProperty>(34)},
        {"Title", T, "ShowMoneyLabel", Give<CBooleanProperty>(1)},
        {"Title", T, "ShowMoneyLine", Give<CBooleanProperty>(1)},
        {"Title", T, "GetDisplayTextScript", GiveTextAs<CCommandStringProperty>("Sender.Text = 'x'")},
        {"Title", TypeCode::StaticBox, "Text", GiveTextAs<CCommandStringProperty>("Sales")},
        {"Title", TypeCode::StaticBox, "Parameter", GiveTextAs<CListStringProperty>("Year")},
        {"Memo1", TypeCode::MemoBox, "Text", GiveTextAs<CCommandStringProperty>("Total [#Amount#]")},
        {"Memo1", TypeCode::MemoBox, "TextOrientation", Give<CEnumProperty>(1)},
        {"Memo1", TypeCode::MemoBox, "TextAngle", Give<CShortProperty>(450)},
        {"Memo1", TypeCode::MemoBox, "CharSpacing", Give<CShortProperty>(-5)},
        {"Memo1", TypeCode::MemoBox, "LnSpacing", Give<CShortProperty>(12)},
        {"Memo1", TypeCode::MemoBox, "FlowTo", GiveTextAs<CListStringProperty>("Memo2")},
        {"FieldBox1", TypeCode::FieldBox, "DataField", GiveTextAs<CListStringProperty>("Amount")},
        {"SummaryBox1", TypeCode::SummaryBox, "DataField", GiveTextAs<CListStringExProperty>("Amount")},
        {"SummaryBox1", TypeCode::SummaryBox, "SummaryFun", Give<CEnumProperty>(16)},
        {"SummaryBox1", TypeCode::SummaryBox, "RankNo", Give<CShortProperty>(3)},
        {"SummaryBox1", TypeCode::SummaryBox, "Format", GiveTextAs<CCommandStringProperty>("0.00")},
        {"SystemVarBox1", TypeCode::SystemVarBox, "Format", GiveTextAs<CCommandStringProperty>("000")},
        {"SystemVarBox1", TypeCode::SystemVarBox, "SystemVar", Give<CEnumProperty>(2)},
        {"ShapeBox1", TypeCode::ShapeBox, "ShapeType", Give<CEnumProperty>(1)},
        {"ShapeBox1", TypeCode::ShapeBox, "PenColor", Give<CColorProperty>(0x00FFFFu)},
        {"ShapeBox1", TypeCode::ShapeBox, "PenStyle", Give<CEnumProperty>(2)},
        {"ShapeBox1", TypeCode::ShapeBox, "PenWidth", Give<CFloatProperty>(2.5)},
        {"ShapeBox1", TypeCode::ShapeBox, "FillColor", Give<CColorProperty>(0xFFFF00u)},
        {"ShapeBox1", TypeCode::ShapeBox, "FillStyle", Give<CEnumProperty>(1)},
        {"ShapeBox1", TypeCode::ShapeBox, "CornerDx", Give<CShortProperty>(9)},
        {"ShapeBox1", TypeCode::ShapeBox, "CornerDy", Give<CShortProperty>(11)},
        {"Line1", TypeCode::Line, "PenColor", Give<CColorProperty>(0x808080u)},
        {"Line1", TypeCode::Line, "PenStyle", Give<CEnumProperty>(3)},
        {"Line1", TypeCode::Line, "PenWidth", Give<CFloatProperty>(4.0)},
        {"Line1", TypeCode::Line, "X1Y1", GivePair(0.2, 0.3)},
        {"Line1", TypeCode::Line, "X2Y2", GivePair(1.2, 1.1)},
        {"Barcode1", TypeCode::Barcode, "Font", Give<CFontProperty>(font)},
        {"Barcode1", TypeCode::Barcode, "BarcodeType", Give<CEnumProperty>(7)},
        {"Barcode1", TypeCode::Barcode, "Direction", Give<CEnumProperty>(2)},
        {"Barcode1", TypeCode::Barcode, "Alignment", Give<CEnumProperty>(1)},
        {"Barcode1", TypeCode::Barcode, "CaptionPosition", Give<CEnumProperty>(1)},
        {"Barcode1", TypeCode::Barcode, "BarWidth", Give<CFloatProperty>(0.5)},
        {"Barcode1", TypeCode::Barcode, "BarRatio", Give<CFloatProperty>(2.5)},
        {"Barcode1", TypeCode::Barcode, "CheckSum", Give<CBooleanProperty>(1)},
        {"Barcode1", TypeCode::Barcode, "DataField", GiveTextAs<CListStringProperty>("Amount")},
        {"Barcode1", TypeCode::Barcode, "Text", GiveText("12345678")},
        {"Picture1", TypeCode::PictureBox, "Alignment", Give<CEnumProperty>(1)},
        {"Picture1", TypeCode::PictureBox, "SizeMode", Give<CEnumProperty>(1)},
        {"Picture1", TypeCode::PictureBox, "Transparent", Give<CBooleanProperty>(1)},
        {"Picture1", TypeCode::PictureBox, "DataField", GiveTextAs<CListStringProperty>("Amount")},
        {"Picture1", TypeCode::PictureBox, "ImageIndex", Give<CShortProperty>(2)},
        {"Picture1", TypeCode::PictureBox, "Picture", Give<CPictureProperty>(picture), true},
        {"RichText1", TypeCode::RichTextBox, "CanGrow", Give<CBooleanProperty>(1)},
        {"RichText1", TypeCode::RichTextBox, "CanShrink", Give<CBooleanProperty>(1)},
        {"RichText1", TypeCode::RichTextBox, "DataField", GiveTextAs<CListStringProperty>("Amount")},
        {"RichText1", TypeCode::RichTextBox, "RTF", GiveTextAs<CRichTextProperty>("{\\rtf1\\ansi Hello}")},
        {"SubReport1", TypeCode::SubReport, "CanGrow", Give<CBooleanProperty>(0)},
        {"SubReport1", TypeCode::SubReport, "CanShrink", Give<CBooleanProperty>(1)},
        {"SubReport1", TypeCode::SubReport, "ReportFile", GiveTextAs<CCommandStringProperty>("child.kxf")},
    };
    // Every row of the control builders is in the table.
    size_t rows = 0;
    // Counts the catalog entries of the control classes and compares the number with the table. A
    // property added to one of these classes fails here until it gets a row of its own; a new
    // control class must also be added to the list of keys.
    for (const CPropertyEntry& entry : first->Impl()->GetPropertyCatalog()->Entries())
        for (ClassTypeCode key : {C, T, TypeCode::StaticBox, TypeCode::MemoBox, TypeCode::FieldBox,
                                  TypeCode::SummaryBox, TypeCode::SystemVarBox, TypeCode::ShapeBox, TypeCode::Line,
                                  TypeCode::PictureBox, TypeCode::RichTextBox, TypeCode::SubReport,
                                  TypeCode::Barcode})
            rows += entry.classKey == key ? 1 : 0;
    EXPECT_EQ(rows, std::size(cases));

    std::vector<QString> texts;
    for (const RowCase& row : cases) {
        // The trace names the property in each failure message, as all rows share the same checks.
        SCOPED_TRACE(row.property);
        CDSControl* control = first->Control(row.control);
        if (!control) // renamed by the Name row
            control = first->Control("Heading");
        ASSERT_NE(control, nullptr) << row.control;
        CPropertyBase* property = first->Property(row.key, row.property);
        ASSERT_NE(property, nullptr);
        // Shows that the row can prove something: the given value must differ from what the
        // control has now. If they were equal, the checks after the commit would pass even if the
        // commit did nothing.
        property->ReadFrom(control);
        row.set(property);
        EXPECT_FALSE(property->Equals(control)) << "the value is the control's already";
        ASSERT_NO_THROW(CommitValue(property, {control}, row.set));
        // The value is given anew, so Equals compares the control with the row's own value and not
        // with whatever the commit left in the property.
        row.set(property);
        EXPECT_TRUE(property->Equals(control));
        // Taken after Equals because ValueText overwrites the held value. A text is stored for
        // every row, also for those compared by value, so that texts[i] belongs to cases[i] in the
        // second loop.
        texts.push_back(ValueText(property, control));
    }
    // Writes the edited design into the engine report. It must succeed before the second designer
    // is made, since that one sees the edits through this report alone.
    ASSERT_EQ(first->designer->Post(), S_OK);

    // Works on the same engine report while the first designer is still active, but has its own
    // design objects and its own catalog.
    Activated second(engine.Get());
    for (size_t i = 0; i < std::size(cases); ++i) {
        const RowCase& row = cases[i];
        SCOPED_TRACE(row.property);
        // The loaded design has the final name from the start, so every Title row looks for
        // Heading here, including the Name row itself.
        const char* name = QLatin1String(row.control) == QLatin1String("Title") ? "Heading" : row.control;
        CDSControl* control = second.Control(name);
        ASSERT_NE(control, nullptr) << name;
        CPropertyBase* property = second.Property(row.key, row.property);
        // The setter holds the original picture interface, which the loaded control cannot share.
        // The texts are compared instead, and the check for an empty text keeps two missing
        // pictures from counting as a match.
        if (row.byText) {
            EXPECT_FALSE(texts[i].isEmpty());
            EXPECT_EQ(ValueText(property, control), texts[i]);
            continue;
        }
        row.set(property);
        EXPECT_TRUE(property->Equals(control));
    }
}

// Tests each limit from both sides. For TextAngle, 3600 and -1 are refused and 3599 is accepted;
// for the pen widths the edge lies between 50.4 and 50.6. The last rows refuse names: three that
// the report does not have, and Title as a FlowTo target, which exists but is not a memo box.
TEST_F(ControlCatalogTest, LimitsRefuseAndAcceptTheirNeighbours)
{
    const struct {
        const char* control;
        ClassTypeCode key;
        const char* property;
        SetFn set;
        // The resource number of the expected refusal text.
        UINT message; // 0: accepted
    } cases[] = {
        {"Memo1", TypeCode::MemoBox, "TextAngle", Give<CShortProperty>(3600), 24188},
        {"Memo1", TypeCode::MemoBox, "TextAngle", Give<CShortProperty>(3599), 0},
        {"Memo1", TypeCode::MemoBox, "TextAngle", Give<CShortProperty>(-1), 24188},
        {"Memo1", TypeCode::MemoBox, "CharSpacing", Give<CShortProperty>(20001), 24214},
        {"Memo1", TypeCode::MemoBox, "CharSpacing", Give<CShortProperty>(20000), 0},
        {"Memo1", TypeCode::MemoBox, "CharSpacing", Give<CShortProperty>(-5), 0},
        {"Memo1", TypeCode::MemoBox, "LnSpacing", Give<CShortProperty>(-5), 24214},
        {"Memo1", TypeCode::MemoBox, "LnSpacing", Give<CShortProperty>(20001), 24214},
        {"Memo1", TypeCode::MemoBox, "LnSpacing", Give<CShortProperty>(20000), 0},
        {"ShapeBox1", TypeCode::ShapeBox, "CornerDx", Give<CShortProperty>(101), 24214},
        {"ShapeBox1", TypeCode::ShapeBox, "CornerDx", Give<CShortProperty>(100), 0},
        {"ShapeBox1", TypeCode::ShapeBox, "CornerDx", Give<CShortProperty>(-1), 24214},
        {"ShapeBox1", TypeCode::ShapeBox, "CornerDy", Give<CShortProperty>(101), 24214},
        {"ShapeBox1", TypeCode::ShapeBox, "CornerDy", Give<CShortProperty>(0), 0},
        {"ShapeBox1", TypeCode::ShapeBox, "PenWidth", Give<CFloatProperty>(50.6), 24214},
        {"ShapeBox1", TypeCode::ShapeBox, "PenWidth", Give<CFloatProperty>(50.4), 0},
        {"Line1", TypeCode::Line, "PenWidth", Give<CFloatProperty>(50.6), 24214},
        {"Line1", TypeCode::Line, "PenWidth", Give<CFloatProperty>(50.4), 0},
        {"Line1", TypeCode::Line, "PenWidth", Give<CFloatProperty>(-0.6), 24214},
        {"Memo1", TypeCode::Control, "BorderWidth", Give<CFloatProperty>(20.6), 24214},
        {"Memo1", TypeCode::Control, "BorderWidth", Give<CFloatProperty>(20.4), 0},
        {"FieldBox1", TypeCode::FieldBox, "DataField", GiveTextAs<CListStringProperty>("Nothing"), 24014},
        {"FieldBox1", TypeCode::Control, "AlignColumn", GiveTextAs<CListStringProperty>("ColZ"), 24012},
        {"Title", TypeCode::StaticBox, "Parameter", GiveTextAs<CListStringProperty>("Month"), 24013},
        {"Memo1", TypeCode::MemoBox, "FlowTo", GiveTextAs<CListStringProperty>("Title"), 24227},
    };
    // Accepted values stay in the design for the rows that follow. When TextAngle is tried with
    // -1, the control holds 3599 from the row before, and that is what must survive the refusal.
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.property << " " << row.message);
        CDSControl* control = first->Control(row.control);
        CPropertyBase* property = first->Property(row.key, row.property);
        ASSERT_NE(property, nullptr);
        // Read before the commit: a refused row must still show this text afterwards, and an
        // accepted one must show another.
        const QString before = ValueText(property, control);
        QString error;
        // Only the toolkit's own exception counts as a refusal. Any other leaves the test body and
        // fails the test, and without an exception the error text stays empty.
        try {
            CommitValue(property, {control}, row.set);
        } catch (const KXReuse::CKXException& refused) {
            error = refused.GetMessage();
        }
        if (row.message) {
            // The resource text can hold a placeholder that is filled in for the message, so only
            // the part before the first percent sign is compared. A text such as "At most %d"
            // would be matched by "At most ".
            EXPECT_TRUE(error.startsWith(KXReuse::GetResString(row.message).section(QLatin1Char('%'), 0, 0)))
                << error.toStdString();
            EXPECT_EQ(ValueText(property, control), before);
            // The unchanged text alone could hide a small difference, so the refused value is also
            // compared directly with the control.
            row.set(property);
            EXPECT_FALSE(property->Equals(control));
        } else {
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
            // Widths are stored in single precision: compare the shown text.
            row.set(property);
            // The given text is fetched before ValueText runs, because ValueText reads the control
            // into the same property and the given value would be gone.
            QString given;
            property->GetValueText(given, false);
            EXPECT_EQ(ValueText(property, control), given);
            // An accepted value must also change the shown text, so a row needs a value other than
            // the one the control already has.
            EXPECT_NE(given, before);
        }
    }
}

// The state of a row depends on the whole selection: BackColor is open for Title alone but not for
// Title with Line1. The alignment committed first matters for Center, which stays open for Title
// and is closed for FieldBox1.
TEST_F(ControlCatalogTest, StateRules)
{
    // Align the field box to a column first.
    CommitValue(first->Property(TypeCode::Control, "AlignColumn"), {first->Control("FieldBox1")},
                GiveTextAs<CListStringProperty>("ColA"));
    const struct {
        std::vector<const char*> selection;
        ClassTypeCode key;
        const char* property;
        // In this table 0 is a row that is open and 2 one that is closed, as the RankNo check at
        // the end shows by going from 2 to 0.
        PropertyState state;
    } cases[] = {
        {{"Title"}, TypeCode::Control, "BackColor", 0},
        {{"Title", "Line1"}, TypeCode::Control, "BackColor", 2},
        {{"Title", "Line1"}, TypeCode::Control, "ForeColor", 2},
        {{"ShapeBox1"}, TypeCode::Control, "BorderStyles", 2},
        {{"Title"}, TypeCode::Control, "Center", 0},
        {{"FieldBox1"}, TypeCode::Control, "Center", 2},
        {{"Title", "FieldBox1"}, TypeCode::Control, "Dock", 2},
        {{"Title"}, TypeCode::Control, "AlignColumnSide", 0},
        {{"Title"}, TypeCode::Control, "CustomDraw", 0},
        {{"Title", "SubReport1"}, TypeCode::Control, "CustomDraw", 2},
        {{"SubReport1"}, TypeCode::Control, "CustomDrawScript", 2},
        {{"Memo1"}, TypeCode::MemoBox, "FlowTo", 0},
        {{"Memo1", "Memo2"}, TypeCode::MemoBox, "FlowTo", 2},
        {{"SummaryBox1"}, TypeCode::SummaryBox, "RankNo", 2},
        {{"Title"}, TypeCode::Control, "Name", 0},
        {{"Title", "Memo1"}, TypeCode::Control, "Name", 2},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.property << " " << row.selection.size());
        // Every name must be one that BuildReport created, since the result of the lookup goes
        // into the selection as it is.
        InspectedObjects objects;
        for (const char* name : row.selection)
            objects.push_back(first->Control(name));
        CPropertyEntry* entry = first->Entry(row.key, row.property);
        ASSERT_NE(entry, nullptr);
        // The state is kept in the catalog's property, which all rows share. It has to be worked
        // out for this selection before it is read, or the answer would belong to an earlier one.
        entry->UpdateState(objects);
        EXPECT_EQ(entry->property->GetState(), row.state);
    }
    // RankNo opens once every selected summary box takes a rank function.
    CDSControl* summary = first->Control("SummaryBox1");
    // The table has just found RankNo closed for the same summary box, so the function committed
    // here is what makes the difference. UpdateState must run again after the commit.
    CommitValue(first->Property(TypeCode::SummaryBox, "SummaryFun"), {summary}, Give<CEnumProperty>(17));
    CPropertyEntry* rank = first->Entry(TypeCode::SummaryBox, "RankNo");
    rank->UpdateState({summary});
    EXPECT_EQ(rank->property->GetState(), 0);
}

// These setters change more than one stored value, or store it in one of two forms, so the done,
// undone and redone states are checked both by capture text and by looking at the objects.
TEST_F(ControlCatalogTest, SpecialSettersUndoAndRedo)
{
    CDSBandCell* cell = first->Cell();
    CDSControl* title = first->Control("Title");
    // Title was created first and so stands at index 0. Docking it moves it to the end, index 11
    // with the twelve controls of this report, and the undo has to bring it back to exactly this
    // place.
    ASSERT_EQ(cell->IndexOfControl(title), 0);
    // This pointer and the title's are used across undo and redo, so the test also relies on both
    // working on the existing objects instead of making new ones.
    auto* summary = static_cast<CDSSummaryBox*>(first->Control("SummaryBox1"));
    // The order of the rows counts. Each row ends redone, so the expression row starts from the
    // link to Amount left by the row before it, and that is the name its undo must restore.
    const struct {
        const char* name;
        CDSControl* control;
        ClassTypeCode key;
        const char* property;
        SetFn set;
        std::function<void()> checkDone;
        std::function<void()> checkUndone;
    } cases[] = {
        {"Dock", title, TypeCode::Control, "Dock", Give<CEnumProperty>(1),
         [&] {
             EXPECT_EQ(title->Dock(), 1);
             EXPECT_EQ(cell->IndexOfControl(title), cell->GetControlCount() - 1);
         },
         [&] {
             EXPECT_EQ(title->Dock(), 0);
             EXPECT_EQ(cell->IndexOfControl(title), 0);
         }},
        {"DataField link", summary, TypeCode::SummaryBox, "DataField", GiveTextAs<CListStringExProperty>("Amount"),
         [&] {
             // A text that names an existing field gives a real link: the field pointer is set and
             // the name is read back as Amount.
             EXPECT_NE(summary->DataField(), nullptr);
             EXPECT_EQ(summary->GetDataFieldName(), QStringLiteral("Amount"));
         },
         [&] { EXPECT_EQ(summary->DataField(), nullptr); }},
        {"DataField expression", summary, TypeCode::SummaryBox, "DataField",
         GiveTextAs<CListStringExProperty>("Amount*2"),
         [&] {
             // Amount*2 names no field, so there is no link and the text itself is kept. Checking
             // the pointer and the name together tells the two forms apart.
             EXPECT_EQ(summary->DataField(), nullptr);
             EXPECT_EQ(summary->GetDataFieldName(), QStringLiteral("Amount*2"));
         },
         [&] { EXPECT_EQ(summary->GetDataFieldName(), QStringLiteral("Amount")); }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const QByteArray before = first->Capture();
        CommitValue(first->Property(row.key, row.property), {row.control}, row.set);
        const QByteArray done = first->Capture();
        // Without a visible change the comparisons after undo and redo would hold for a commit
        // that did nothing.
        EXPECT_NE(done, before);
        row.checkDone();
        // A single Undo has to restore the whole design, so a commit must form one step even where
        // it changes both the dock value and the order of the controls.
        first->Undo()->Undo();
        EXPECT_EQ(first->Capture(), before);
        row.checkUndone();
        first->Undo()->Redo();
        // Redo must give the same bytes as the first commit, and the object checks run again
        // because the next row builds on this state.
        EXPECT_EQ(first->Capture(), done);
        row.checkDone();
    }
}

// The controls come from a saved and reloaded report, so a property counted as default here has
// also come through that round trip as default.
TEST_F(ControlCatalogTest, DefaultsOfFreshControls)
{
    const struct {
        const char* control;
        ClassTypeCode key;
        const char* property;
        // Location is the one expected false: BuildReport placed Title at its own bounds, while
        // the other listed properties were left alone.
        bool isDefault;
    } cases[] = {
        {"Title", TypeCode::Control, "BackColor", true},   {"Title", TypeCode::Control, "BackStyle", true},
        {"Title", TypeCode::Control, "Anchor", true},      {"Title", TypeCode::Control, "Location", false},
        {"Title", TypeCode::TextBox, "Font", true},        {"Title", TypeCode::TextBox, "TextAlign", true},
        {"SubReport1", TypeCode::SubReport, "CanGrow", true}, {"RichText1", TypeCode::RichTextBox, "CanGrow", true},
        {"ShapeBox1", TypeCode::ShapeBox, "CornerDx", true}, {"Picture1", TypeCode::PictureBox, "SizeMode", true},
        {"Barcode1", TypeCode::Barcode, "BarRatio", true},   {"Barcode1", TypeCode::Barcode, "Font", true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.property);
        EXPECT_EQ(first->Property(row.key, row.property)->IsDefault(first->Control(row.control)), row.isDefault);
    }
    // A rich text box that grows is not default; a sub-report that does not grow is not either.
    CommitValue(first->Property(TypeCode::RichTextBox, "CanGrow"), {first->Control("RichText1")},
                Give<CBooleanProperty>(1));
    EXPECT_FALSE(first->Property(TypeCode::RichTextBox, "CanGrow")->IsDefault(first->Control("RichText1")));
    CommitValue(first->Property(TypeCode::SubReport, "CanGrow"), {first->Control("SubReport1")},
                Give<CBooleanProperty>(0));
    EXPECT_FALSE(first->Property(TypeCode::SubReport, "CanGrow")->IsDefault(first->Control("SubReport1")));
}

// The sub-report's "..." picks a template in the open-file dialog: the chosen
// path is the row's value, one undo step; Cancel leaves the design as it was.
TEST_F(ControlCatalogTest, SubReportFileIsPickedInTheOpenFileDialog)
{
    auto* sub = static_cast<CDSSubReport*>(first->Control("SubReport1"));
    // Selecting the sub-report is what brings its rows, ReportFile among them, into the inspector;
    // the events that follow let the grid catch up before it is clicked.
    sub->Select(false);
    QApplication::processEvents();
    CPropertyGrid& grid = first->Impl()->GetInspector()->GetGrid();
    // Both reference values are taken after the selection, so what selecting does is not counted
    // as an effect of the dialog.
    const QByteArray before = first->Capture();
    const int records = first->Undo()->GetCount();

    // The answer is queued before the click because the dialog is opened, and answered, while the
    // click is being handled.
    KXTest::CommonDialogs().QueueFileCancel();
    ASSERT_TRUE(KXTest::ClickRowEllipsis(first->host, grid, QStringLiteral("ReportFile")));
    EXPECT_EQ(first->Capture(), before);
    // The count is checked beside the capture, since an undo step that changes nothing would leave
    // the text equal.
    EXPECT_EQ(first->Undo()->GetCount(), records);

    // Just a path: the test creates no file there, as what it checks is the text stored in the
    // row.
    const QString chosen = KXTest::TempDir() + QStringLiteral("/child.kxf");
    KXTest::CommonDialogs().QueueFile(chosen);
    ASSERT_TRUE(KXTest::ClickRowEllipsis(first->host, grid, QStringLiteral("ReportFile")));
    EXPECT_EQ(sub->GetReportFile(), chosen);
    // The cancelled attempt added nothing, so the count taken at the start still serves: one
    // choice, one more step.
    EXPECT_EQ(first->Undo()->GetCount(), records + 1);
    first->Undo()->Undo();
    EXPECT_EQ(first->Capture(), before);
}
