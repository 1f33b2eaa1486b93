/*
 * Checks the commands that set fonts, text alignment, text orientation and colours, through the
 * controller's actions and through the designer's own getters and setters. A test selects objects,
 * applies a format and then looks at the objects, at what the designer answers for the selection
 * and at the undo history. The history counts as much as the values: objects that already have the
 * wanted format add no record, and several changed objects make one step. After an undo the tests
 * often select or fetch objects again, so that they do not depend on pointers from before it.
 */
#include "editing/font_memento.h"
#include "editing/format_actions.h"
#include "editing/macro_memento.h"
#include "editing/undo_manager.h"
#include "model/band_cell.h"
#include "model/control.h"
#include "model/control_factory.h"
#include "model/memo_box.h"
#include "model/report.h"
#include "model/report_section.h"
#include "model/selection_set.h"
#include "model/text_box.h"
#include "platform/com/ole_font.h"
#include "workspace/design_controller.h"
#include "workspace/kx_designer.h"

#include "kx/designer_enums.h"
#include "kx/engine/engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace KXDesign;
using namespace KXDesign::KXUndoRedo;

namespace {

// An OLE colour has red in its lowest byte and blue in its third, so 0x0000FF is red and 0xFF0000
// is blue, the reverse of the usual web notation.
constexpr OLE_COLOR kRed = 0x0000FF;
constexpr OLE_COLOR kBlue = 0xFF0000;

// A column cell of the detail grid as the format actions see it: a band cell
// of the content-cell kind that, unless free, shows one inner static box.
class TestColumnCell : public CDSBandCell {
public:
    // The font is kept in a ComPtr, so the cell holds its own reference and the caller may let go
    // of its font.
    TestColumnCell(CDSObject* owner, CKXDesigner* designer, IFont* font)
        : CDSBandCell(owner, designer, 0xFFFFFF), m_defaultFont(font)
    {
    }
    // Together with the path kind below, this makes code that asks for the type code take the cell
    // for a content cell of the grid.
    ClassTypeCode GetTypeId() const override { return TypeCode::ColumnContentCell; }
    CDSObject* GetControlsNode() override { return this; }
    int32_t GetControlPathKind() const override { return PathKind::ColumnContentCell; }
    IFont* GetDefaultFont() const override { return m_defaultFont.Get(); }
    int32_t GetPathIndex() const override { return 0; }
    // Accepts every type, so creating the inner box cannot fail for want of permission.
    bool CanHoldControlType(int16_t, int, int) const override { return true; }
    // Adds the box only to a cell without controls, so a repeated call leaves one inner control;
    // the column cell test counts on exactly one.
    void CreateInnerControl() override
    {
        if (GetControlCount() == 0)
            CreateControl(ControlType::StaticBox, false);
    }

private:
    ComPtr<IFont> m_defaultFont;
};

// Apart from the column cells, which the fixture owns, the raw pointers refer to objects that live
// and die with the designer.
class FormatActionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        designer = std::make_unique<CKXDesigner>();
        KXEngine::CreateEngineReport(blank.GetAddressOf());
        designer->LoadDesign(blank.Get());
        controller = designer->GetController();
        undo = controller->GetUndoManager();
        selection = controller->GetSelectionSet();
        report = designer->GetReport();
        header = static_cast<CDSReportSection*>(report->AddReportHeader());
        cell = header->GetCell(0);
        // Gives the cell a fixed size with room for the 100 by 20 boxes that AddBox places.
        cell->SetRect(RECT{0, 0, 600, 300}, false);
        // Adding the header may leave a record and a dirty mark. Both are cleared, so the counts
        // and marks a test reads come from its own commands.
        undo->Clear();
        designer->SetDirty(false);
    }
    void TearDown() override
    {
        // The order matters: the selection may still point at column cells, so it lets go first;
        // the cells are destroyed next, while the designer they were built with still exists.
        selection->Forget();
        columnCells.clear();
        designer.reset();
    }

    // Puts the boxes at the same place, since position has no bearing on formats. A null font
    // leaves the box with the font it was created with. No undo record results: the font style
    // test clears the history before adding its boxes and still counts one step.
    CDSTextBox* AddBox(IFont* font, int16_t type = ControlType::StaticBox)
    {
        auto* box = dynamic_cast<CDSTextBox*>(cell->CreateControl(type, true));
        box->SetBoundsRect(RECT{0, 0, 100, 20});
        if (font)
            box->SetFont(font);
        return box;
    }
    // The first control replaces the selection and the rest extend it, so the order of the list is
    // kept; that matters where the first object decides. An empty list leaves the selection as it
    // was.
    void Select(const std::vector<CDSControl*>& controls)
    {
        for (size_t i = 0; i < controls.size(); ++i)
            selection->SelectControl(controls[i], i > 0);
    }
    // The vector holds the cells by unique_ptr, so the returned pointer stays good when later
    // calls make the vector grow.
    TestColumnCell* AddColumnCell(bool free)
    {
        columnCells.push_back(std::make_unique<TestColumnCell>(report, designer.get(), Font(u"Arial", 9).Get()));
        TestColumnCell* columnCell = columnCells.back().get();
        columnCell->SetFreeCell(free);
        return columnCell;
    }
    static ComPtr<IFont> Font(const char16_t* name, double points, bool bold = false, bool italic = false,
                              bool underline = false, bool strike = false)
    {
        return KXPlatform::CreateFont(QString::fromUtf16(name), points, bold, italic, underline, strike);
    }
    QString DesignerFontName()
    {
        CComBSTR name;
        EXPECT_EQ(designer->GetObjectFontName(&name), S_OK);
        return name.ToQString();
    }
    float DesignerFontPoint()
    {
        // Starts at a value that no test expects, so a getter that reports success without writing
        // a size is noticed.
        FLOAT points = -1;
        EXPECT_EQ(designer->GetObjectFontPoint(&points), S_OK);
        return points;
    }
    LONG DesignerTextAlign()
    {
        LONG align = 0;
        EXPECT_EQ(designer->GetObjectTextAlign(&align), S_OK);
        return align;
    }
    LONG DesignerTextOrientation()
    {
        LONG orientation = 0;
        EXPECT_EQ(designer->GetObjectTextOrientation(&orientation), S_OK);
        return orientation;
    }
    // Takes the query as a member pointer, so one helper serves the different enabled queries. The
    // answer must be exactly VARIANT_TRUE, which is -1 and not 1.
    bool Enabled(HRESULT (CKXDesigner::*test)(VARIANT_BOOL*))
    {
        VARIANT_BOOL enabled = VARIANT_FALSE;
        EXPECT_EQ((designer.get()->*test)(&enabled), S_OK);
        return enabled == VARIANT_TRUE;
    }

    ComPtr<KXEngine::IEngineReport> blank;
    std::unique_ptr<CKXDesigner> designer;
    CDesignController* controller = nullptr;
    CUndoManager* undo = nullptr;
    CSelectionSet* selection = nullptr;
    CDSReport* report = nullptr;
    CDSReportSection* header = nullptr;
    CDSBandCell* cell = nullptr;
    std::vector<std::unique_ptr<TestColumnCell>> columnCells;
};

// Answers false when the getter writes nothing, because the flag starts at FALSE.
bool Flag(IFont* font, HRESULT (IFont::*getter)(BOOL*))
{
    BOOL flag = FALSE;
    (font->*getter)(&flag);
    return flag != FALSE;
}

} // namespace

// The first object decides: a selection whose first box has the style loses
// it everywhere; a box already without it records nothing.
TEST_F(FormatActionsTest, FontStylesFollowTheFirstObject)
{
    // A case ties an action to the font property it toggles and to the designer query that reports
    // it, so the same steps run for all four styles.
    struct Case {
        long action;
        HRESULT (IFont::*getter)(BOOL*);
        HRESULT (CKXDesigner::*query)(VARIANT_BOOL*);
    };
    const Case cases[] = {
        {kxdaFormatFontStrikethrough, &IFont::get_Strikethrough, &CKXDesigner::GetObjectFontStrikethrough},
        {kxdaFormatFontBold, &IFont::get_Bold, &CKXDesigner::GetObjectFontBold},
        {kxdaFormatFontItalic, &IFont::get_Italic, &CKXDesigner::GetObjectFontItalic},
        {kxdaFormatFontUnderline, &IFont::get_Underline, &CKXDesigner::GetObjectFontUnderline},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        undo->Clear();
        // Exactly one of the four is true in a case, so the first box starts with just the style
        // under test and the second with none.
        const bool strike = c.action == kxdaFormatFontStrikethrough, bold = c.action == kxdaFormatFontBold;
        const bool italic = c.action == kxdaFormatFontItalic, underline = c.action == kxdaFormatFontUnderline;
        CDSTextBox* first = AddBox(Font(u"Arial", 10, bold, italic, underline, strike).Get());
        CDSTextBox* second = AddBox(Font(u"Arial", 10).Get());
        Select({first, second});
        VARIANT_BOOL shown = VARIANT_FALSE;
        EXPECT_EQ((designer.get()->*c.query)(&shown), S_OK);
        // The boxes disagree, yet the answer is a plain true: the query goes by the first object,
        // as the action does.
        EXPECT_EQ(shown, VARIANT_TRUE);
        ASSERT_TRUE(controller->IsActionEnabled(c.action));
        // Kept for its address alone and never read through.
        IFont* before = first->GetFont();
        controller->DoAction(c.action);
        EXPECT_FALSE(Flag(first->GetFont(), c.getter));
        EXPECT_FALSE(Flag(second->GetFont(), c.getter));
        // A clone was set; the old font object is untouched.
        EXPECT_NE(first->GetFont(), before);
        // The second box already lacks the style, so only the first is recorded. A single record
        // stands in the history by itself, without a macro around it.
        ASSERT_EQ(undo->GetCount(), 1);
        EXPECT_NE(dynamic_cast<CObjectFontMemento*>(undo->GetAt(0)), nullptr);
        EXPECT_TRUE(designer->IsDesignDirty());
        undo->Undo();
        EXPECT_TRUE(Flag(first->GetFont(), c.getter));
        EXPECT_FALSE(Flag(second->GetFont(), c.getter));
        undo->Redo();
        EXPECT_FALSE(Flag(first->GetFont(), c.getter));
        // Now both lack it: both get it, in one step of two records.
        Select({first, second});
        // The redo left one applied step, so this becomes the second, at index 1. Both boxes
        // change this time, which is why their records are wrapped in a macro.
        controller->DoAction(c.action);
        EXPECT_TRUE(Flag(first->GetFont(), c.getter));
        EXPECT_TRUE(Flag(second->GetFont(), c.getter));
        ASSERT_EQ(undo->GetCount(), 2);
        auto* group = dynamic_cast<CMacroMemento*>(undo->GetAt(1));
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->GetCount(), 2);
        undo->Undo();
        EXPECT_FALSE(Flag(first->GetFont(), c.getter));
        EXPECT_FALSE(Flag(second->GetFont(), c.getter));
    }
}

TEST_F(FormatActionsTest, FontNameAndSizeOfTheSelection)
{
    // Two boxes get the very same font object, while the next has an equal one of its own, so
    // agreement must be judged by values and not by pointers.
    ComPtr<IFont> shared = Font(u"Arial", 10);
    CDSTextBox* a = AddBox(shared.Get());
    CDSTextBox* b = AddBox(shared.Get());
    CDSTextBox* alike = AddBox(Font(u"Arial", 10.004).Get());
    CDSTextBox* other = AddBox(Font(u"SimSun", 12).Get());
    // Mixed fonts answer an empty name and size 0 whichever box comes first, unlike the styles,
    // where the first object decides. 10 and 10.004 both come to 10.00, so they count as one size.
    struct Case {
        std::vector<CDSControl*> controls;
        QString name;
        float points;
    };
    const Case cases[] = {
        {{a, b}, "Arial", 10.0f},
        {{a, alike}, "Arial", 10.0f}, // sizes equal to hundredths
        {{a, other}, "", 0.0f},
        {{other, a}, "", 0.0f},
        {{other}, "SimSun", 12.0f},
    };
    for (const Case& c : cases) {
        Select(c.controls);
        EXPECT_EQ(DesignerFontName(), c.name);
        EXPECT_FLOAT_EQ(DesignerFontPoint(), c.points);
    }
    // Nothing selected: no font.
    selection->Forget();
    EXPECT_EQ(DesignerFontName(), "");
    EXPECT_EQ(DesignerFontPoint(), 0.0f);
    EXPECT_EQ(designer->GetObjectFontName(nullptr), E_POINTER);
    EXPECT_EQ(designer->GetObjectFontPoint(nullptr), E_POINTER);
}

TEST_F(FormatActionsTest, SetFontNameAndSizeInOneStep)
{
    CDSTextBox* a = AddBox(Font(u"Arial", 10).Get());
    CDSTextBox* b = AddBox(Font(u"SimSun", 10).Get());
    Select({a, b});
    // Changes the first box alone, so one record is enough.
    EXPECT_EQ(designer->SetObjectFontName(CComBSTR(QStringLiteral("SimSun"))), S_OK);
    EXPECT_EQ(DesignerFontName(), "SimSun");
    ASSERT_EQ(undo->GetCount(), 1); // b had the name already
    undo->Undo();
    // Selected again, so that the queries do not depend on what the undo left selected.
    Select({a, b});
    EXPECT_EQ(DesignerFontName(), "");
    // Equal to hundredths: nothing changes.
    EXPECT_EQ(designer->SetObjectFontPoint(10.004f), S_OK);
    // The undone step is still there for a redo, so the count would be 1 either way. The index
    // shows that nothing is applied and that no new step was added.
    EXPECT_EQ(undo->GetCurrentIndex(), -1);
    EXPECT_EQ(designer->SetObjectFontPoint(12.5f), S_OK);
    EXPECT_FLOAT_EQ(DesignerFontPoint(), 12.5f);
    // The new step takes the place of the undone one, so the count stays 1. Both boxes go from 10
    // to 12.5, which makes two records in it.
    ASSERT_EQ(undo->GetCount(), 1);
    EXPECT_EQ(dynamic_cast<CMacroMemento*>(undo->GetAt(0))->GetCount(), 2);
    undo->Undo();
    EXPECT_FLOAT_EQ(KXPlatform::GetFontValues(a->GetFont()).points, 10.0);
    EXPECT_FLOAT_EQ(KXPlatform::GetFontValues(b->GetFont()).points, 10.0);
    // Bad values and a disabled font command change nothing.
    EXPECT_EQ(designer->SetObjectFontName(nullptr), E_INVALIDARG);
    EXPECT_EQ(designer->SetObjectFontPoint(0.0f), E_INVALIDARG);
    Select({a, b});
    // With the layout category alone published, the font command is off for the same selection
    // that allowed it before.
    designer->put_Published(kxpcLayout);
    // Starts at true, so the check passes only if the query really writes its answer.
    VARIANT_BOOL enabled = VARIANT_TRUE;
    designer->IsSetObjectFontEnabled(&enabled);
    EXPECT_EQ(enabled, VARIANT_FALSE);
    undo->Clear();
    // The setters are called in spite of the disabled state: they have to refuse by themselves,
    // whether or not a caller asked first.
    designer->SetObjectFontName(CComBSTR(QStringLiteral("Courier")));
    designer->SetObjectFontPoint(20.0f);
    EXPECT_EQ(undo->GetCount(), 0);
}

TEST_F(FormatActionsTest, TextAlignmentOfControls)
{
    // The expected numbers add a row (16 top, 32 middle, 64 bottom) to a column (1 left, 2 centre,
    // 4 right): bottom right is 64 + 4 = 68. Middle left, 32 + 1 = 33, is left out of the table
    // because new boxes start with it.
    struct Case {
        long action;
        int32_t align;
    };
    const Case cases[] = {
        {kxdaFormatTextAlignTopLeft, 17},    {kxdaFormatTextAlignTopCenter, 18},
        {kxdaFormatTextAlignTopRight, 20},   {kxdaFormatTextAlignMiddleCenter, 34},
        {kxdaFormatTextAlignMiddleRight, 36}, {kxdaFormatTextAlignBottomLeft, 65},
        {kxdaFormatTextAlignBottomCenter, 66}, {kxdaFormatTextAlignBottomRight, 68},
    };
    CDSTextBox* a = AddBox(nullptr);
    // A different kind of text control, so the command is seen to work across a mixed selection.
    CDSTextBox* b = AddBox(nullptr, ControlType::FieldBox);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        EXPECT_EQ(TextAlignOfAction(c.action), c.align);
        undo->Clear();
        Select({a, b});
        EXPECT_EQ(DesignerTextAlign(), 33);
        controller->DoAction(c.action);
        EXPECT_EQ(a->TextAlign(), c.align);
        EXPECT_EQ(b->TextAlign(), c.align);
        EXPECT_EQ(DesignerTextAlign(), c.align);
        ASSERT_EQ(undo->GetCount(), 1);
        undo->Undo();
        EXPECT_EQ(a->TextAlign(), 33);
        EXPECT_EQ(b->TextAlign(), 33);
        undo->Redo();
        EXPECT_EQ(a->TextAlign(), c.align);
        // Takes both boxes back to 33, which the next round expects at its start.
        undo->Undo();
    }
    // Already middle-left: nothing recorded.
    undo->Clear();
    Select({a, b});
    controller->DoAction(kxdaFormatTextAlignMiddleLeft);
    EXPECT_EQ(undo->GetCount(), 0);
    // An action that sets no alignment gives -1, which cannot be mistaken for a real alignment.
    EXPECT_EQ(TextAlignOfAction(kxdaFormatFontBold), -1);
    // A shape has no text alignment: not offered, and the query answers -1.
    CDSControl* shape = cell->CreateControl(ControlType::ShapeBox, true);
    // One object without text is enough to withdraw the command for the whole selection, even
    // though the box beside it has an alignment.
    Select({a, shape});
    EXPECT_FALSE(controller->IsActionEnabled(kxdaFormatTextAlignTopLeft));
    EXPECT_EQ(DesignerTextAlign(), -1);
    EXPECT_EQ(designer->GetObjectTextAlign(nullptr), E_POINTER);
    // Nor has it a font: the font commands go with it.
    EXPECT_FALSE(CanSetFont(*designer));
    EXPECT_FALSE(controller->IsActionEnabled(kxdaFormatFontBold));
    // With the shape out of the selection the font commands come back, so the refusal belonged to
    // the selection and not to the designer's state.
    Select({a, b});
    EXPECT_TRUE(CanSetFont(*designer));
}

TEST_F(FormatActionsTest, TextOrientationOnlyForMemoBoxes)
{
    struct Case {
        long action;
        int32_t orientation;
    };
    const Case cases[] = {
        {kxdaFormatTextOrientationU2DL2R0, 5}, {kxdaFormatTextOrientationD2UL2R1, 22},
        {kxdaFormatTextOrientationU2DR2L0, 9}, {kxdaFormatTextOrientationU2DR2L1, 25},
        {kxdaFormatTextOrientationInvert, 26},
    };
    auto* a = dynamic_cast<CDSMemoBox*>(AddBox(nullptr, ControlType::MemoBox));
    auto* b = dynamic_cast<CDSMemoBox*>(AddBox(nullptr, ControlType::MemoBox));
    // One check covers both casts; either being null would break the steps below.
    ASSERT_TRUE(a && b);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        undo->Clear();
        Select({a, b});
        EXPECT_EQ(DesignerTextOrientation(), 0);
        controller->DoAction(c.action);
        EXPECT_EQ(a->TextOrientation(), c.orientation);
        EXPECT_EQ(b->TextOrientation(), c.orientation);
        EXPECT_EQ(DesignerTextOrientation(), c.orientation);
        ASSERT_EQ(undo->GetCount(), 1);
        // Both boxes return to 0, so every round starts from the default orientation.
        undo->Undo();
        EXPECT_EQ(a->TextOrientation(), 0);
        EXPECT_EQ(b->TextOrientation(), 0);
    }
    undo->Clear();
    Select({a, b});
    // Both boxes are at 0 already, so asking for the default leaves the history empty.
    controller->DoAction(kxdaFormatTextOrientationDefault);
    EXPECT_EQ(undo->GetCount(), 0);
    // A static box in the selection takes the orientation actions away.
    Select({a, AddBox(nullptr)});
    // The loop relies on the orientation actions having consecutive numbers from the default to
    // the inverted one.
    for (long action = kxdaFormatTextOrientationDefault; action <= kxdaFormatTextOrientationInvert; ++action)
        EXPECT_FALSE(controller->IsActionEnabled(action)) << action;
    // The answer is -1 and not 0, because 0 is a real orientation, the default.
    EXPECT_EQ(DesignerTextOrientation(), -1);
}

TEST_F(FormatActionsTest, ColoursOfControls)
{
    CDSTextBox* a = AddBox(nullptr);
    CDSTextBox* b = AddBox(nullptr);
    // Read before any command, as the values that the undos must bring back.
    const OLE_COLOR foreColour = a->ForeColor(), backColour = a->BackColor();
    // The second box gets the wanted colours in advance and directly, so the commands find just
    // the first one to change and the history holds no record of this.
    b->SetForeColor(kRed);
    b->SetBackColor(kBlue);
    Select({a, b});
    EXPECT_TRUE(Enabled(&CKXDesigner::IsSetObjectForeColorEnabled));
    EXPECT_TRUE(Enabled(&CKXDesigner::IsSetObjectBackColorEnabled));
    EXPECT_EQ(designer->SetObjectForeColor(kRed), S_OK);
    EXPECT_EQ(a->ForeColor(), kRed);
    EXPECT_EQ(undo->GetCount(), 1); // b had it already
    EXPECT_TRUE(designer->IsDesignDirty());
    EXPECT_TRUE(designer->IsPreviewStale());
    EXPECT_EQ(designer->SetObjectBackColor(kBlue), S_OK);
    EXPECT_EQ(a->BackColor(), kBlue);
    // Text and background colour are separate commands, so they make separate steps and take two
    // undos.
    EXPECT_EQ(undo->GetCount(), 2);
    undo->Undo();
    undo->Undo();
    EXPECT_EQ(a->ForeColor(), foreColour);
    EXPECT_EQ(a->BackColor(), backColour);
    // It was never recorded, so the undos leave its colour alone.
    EXPECT_EQ(b->ForeColor(), kRed);
    // Without the appearance category neither colour is offered or set.
    Select({a, b});
    designer->put_Published(kxpcLayout);
    EXPECT_FALSE(Enabled(&CKXDesigner::IsSetObjectForeColorEnabled));
    EXPECT_FALSE(Enabled(&CKXDesigner::IsSetObjectBackColorEnabled));
    undo->Clear();
    // The setters must refuse on their own here too; the empty history and the unchanged text
    // colour show that they did.
    designer->SetObjectForeColor(kBlue);
    designer->SetObjectBackColor(kRed);
    EXPECT_EQ(undo->GetCount(), 0);
    EXPECT_EQ(a->ForeColor(), foreColour);
    EXPECT_EQ(designer->IsSetObjectForeColorEnabled(nullptr), E_POINTER);
}

TEST_F(FormatActionsTest, BackColourOfReportAndSections)
{
    // The report.
    EXPECT_EQ(selection->GetSelectionKind(), kxdssReport);
    // A freshly loaded design has the report itself selected, without any Select call. It offers a
    // background colour but no text colour.
    EXPECT_FALSE(Enabled(&CKXDesigner::IsSetObjectForeColorEnabled));
    ASSERT_TRUE(Enabled(&CKXDesigner::IsSetObjectBackColorEnabled));
    const OLE_COLOR reportColour = report->BackColor();
    designer->SetObjectBackColor(kRed);
    EXPECT_EQ(report->BackColor(), kRed);
    ASSERT_EQ(undo->GetCount(), 1);
    undo->Undo();
    EXPECT_EQ(report->BackColor(), reportColour);
    // A report section: its first cell.
    undo->Clear();
    selection->SelectReportHeader(header);
    designer->SetObjectBackColor(kBlue);
    EXPECT_EQ(cell->BackColor(), kBlue);
    ASSERT_EQ(undo->GetCount(), 1);
    // Setting the same colour again adds no step, so the count stays at 1.
    designer->SetObjectBackColor(kBlue);
    EXPECT_EQ(undo->GetCount(), 1);
    undo->Undo();
    // Fetched again, in case the undo has put another cell in the place of the one used before.
    cell = header->GetCell(0);
    EXPECT_NE(cell->BackColor(), kBlue);
}

// Non-free column cells carry their text settings in their inner control;
// free cells take neither text colour nor alignment.
TEST_F(FormatActionsTest, ColumnCellsReachTheirInnerControl)
{
    TestColumnCell* first = AddColumnCell(false);
    TestColumnCell* second = AddColumnCell(false);
    ASSERT_EQ(first->GetControlCount(), 1);
    auto* inner = dynamic_cast<CDSTextBox*>(first->GetControl(0));
    auto* innerSecond = dynamic_cast<CDSTextBox*>(second->GetControl(0));
    ASSERT_TRUE(inner && innerSecond);
    // Only the first cell's inner box gets this alignment; the second is left as created. The
    // answer of 36 further down therefore comes from the first selected cell.
    inner->SetTextAlign(36);
    selection->SelectContentCell(first, false);
    selection->SelectContentCell(second, true);
    EXPECT_TRUE(Enabled(&CKXDesigner::IsSetObjectForeColorEnabled));
    EXPECT_TRUE(Enabled(&CKXDesigner::IsSetObjectBackColorEnabled));
    EXPECT_TRUE(controller->IsActionEnabled(kxdaFormatTextAlignTopLeft));
    // The inner control is a static box, and orientation is for memo boxes.
    EXPECT_FALSE(controller->IsActionEnabled(kxdaFormatTextOrientationInvert));
    EXPECT_EQ(DesignerTextAlign(), 36);
    controller->DoAction(kxdaFormatTextAlignBottomRight);
    EXPECT_EQ(inner->TextAlign(), 68);
    EXPECT_EQ(innerSecond->TextAlign(), 68);
    designer->SetObjectForeColor(kRed);
    EXPECT_EQ(inner->ForeColor(), kRed);
    EXPECT_EQ(innerSecond->ForeColor(), kRed);
    designer->SetObjectBackColor(kBlue);
    // The background goes to the cell itself, while alignment and text colour went to the inner
    // box.
    EXPECT_EQ(first->BackColor(), kBlue);
    EXPECT_EQ(second->BackColor(), kBlue);
    // Three commands on two cells make three steps, not six.
    EXPECT_EQ(undo->GetCount(), 3);
    // A free cell among them.
    TestColumnCell* free = AddColumnCell(true);
    // Joins the two cells already selected, so the checks below are about a mixed selection.
    selection->SelectContentCell(free, true);
    EXPECT_FALSE(Enabled(&CKXDesigner::IsSetObjectForeColorEnabled));
    EXPECT_TRUE(Enabled(&CKXDesigner::IsSetObjectBackColorEnabled));
    EXPECT_FALSE(controller->IsActionEnabled(kxdaFormatTextAlignTopLeft));
    EXPECT_EQ(DesignerTextAlign(), -1);
    undo->Clear();
    designer->SetObjectForeColor(kBlue);
    // The command is refused as a whole: the cells that could take the colour are not changed
    // either.
    EXPECT_EQ(undo->GetCount(), 0);
    EXPECT_EQ(inner->ForeColor(), kRed);
}

#if __has_include("model/detail_grid.h") && __has_include("model/column_content.h") && \
    __has_include("model/column_title_cell.h") && __has_include("model/column.h")
#include "model/column.h"
#include "model/column_content.h"
#include "model/column_content_cell.h"
#include "model/column_title_cell.h"
#include "model/detail_grid.h"

// The detail grid, its content row and its cells with their inner controls.
TEST_F(FormatActionsTest, DetailGridRowsAndColumnCells)
{
    // Must differ from blue and from the row's first colour, or the checks could not tell which
    // cells followed the row.
    constexpr OLE_COLOR kYellow = 0x00FFFF;
    report->InsertDetailGrid();
    auto* grid = dynamic_cast<CDSDetailGrid*>(report->DetailGrid());
    ASSERT_NE(grid, nullptr);
    CDSColumn* first = grid->AddColumn(false);
    CDSColumn* second = grid->AddColumn(false);
    CDSColumn* third = grid->AddColumn(false);
    CDSColumnContent* content = grid->GetContent();
    const OLE_COLOR rowColour = content->BackColor();
    // Takes the third cell away from the row's colour, so it must keep its blue when the row
    // changes.
    third->GetContentCell()->SetBackColor(kBlue);
    // The row passes the colour to exactly the cells that showed the old one.
    selection->SelectColumnContent(content);
    ASSERT_TRUE(Enabled(&CKXDesigner::IsSetObjectBackColorEnabled));
    designer->SetObjectBackColor(kYellow);
    EXPECT_EQ(content->BackColor(), kYellow);
    EXPECT_EQ(first->GetContentCell()->BackColor(), kYellow);
    EXPECT_EQ(second->GetContentCell()->BackColor(), kYellow);
    EXPECT_EQ(third->GetContentCell()->BackColor(), kBlue);
    // Guards the test itself: had the row been yellow from the start, the checks above would prove
    // nothing.
    EXPECT_NE(rowColour, kYellow);
    // One undo puts the row and the cells that followed it back.
    undo->Undo();
    // Row and columns are fetched from the grid again, so that the checks read what is there after
    // the undo.
    content = grid->GetContent();
    EXPECT_EQ(content->BackColor(), rowColour);
    EXPECT_EQ(grid->GetColumn(0)->GetContentCell()->BackColor(), rowColour);
    EXPECT_EQ(grid->GetColumn(2)->GetContentCell()->BackColor(), kBlue);
    first = grid->GetColumn(0);
    // A title cell that is not free answers its inner static box's alignment.
    CDSColumnTitleCell* title = first->GetTitleCell();
    ASSERT_FALSE(title->IsFreeCell());
    ASSERT_NE(title->GetInnerTextBox(), nullptr);
    // Set directly on the inner box, so that the cell's answer can be seen to come from there.
    title->GetInnerTextBox()->SetTextAlign(34);
    selection->SelectTitleCell(title, false);
    EXPECT_EQ(DesignerTextAlign(), 34);
    undo->Clear();
    controller->DoAction(kxdaFormatTextAlignTopLeft);
    EXPECT_EQ(title->GetTextAlign(), 17);
    EXPECT_EQ(DesignerTextAlign(), 17);
    undo->Undo();
    // Reached through the column once more, since the undo may have put another title cell in
    // place; the selection is renewed for the same reason.
    EXPECT_EQ(first->GetTitleCell()->GetTextAlign(), 34);
    selection->SelectTitleCell(first->GetTitleCell(), false);
    designer->SetObjectForeColor(kRed);
    EXPECT_EQ(first->GetTitleCell()->GetForeColor(), kRed);
    // The grid itself.
    selection->SelectDetailGrid(grid);
    // With the grid selected, the colour goes to the grid's own background.
    designer->SetObjectBackColor(kRed);
    EXPECT_EQ(grid->GetBackColor(), kRed);
}
#endif
