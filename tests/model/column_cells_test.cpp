/*
 * Tests the content row and the title row of a detail grid together with the cells that every
 * column has in both. The order of the title tree drives the order of the cells, while colours,
 * fonts and names come down from the row, the grid or the column. A cell that is not free keeps
 * its text settings in one inner box that fills it; a free cell holds controls of its own.
 * Reloading a design rebuilds these objects, so pointers to rows and cells have to be fetched
 * again afterwards. The fixture's Bind does that for its own members.
 */
#include "column_cells_fixture.h"

#include "editing/undo_manager.h"
#include "model/control.h"
#include "model/control_factory.h"
#include "model/field_box.h"
#include "model/object_path.h"
#include "model/selection_set.h"
#include "model/static_box.h"
#include "platform/gdi/gdi.h"
#include "toolkit/kx_exception.h"

#include <QImage>

using namespace KXDesign;

namespace {

// Red sits in the low byte and blue in the high one, so 0x00FFFF is yellow and 0xFF0000 is blue.
constexpr OLE_COLOR kWhite = 0xFFFFFF;
constexpr OLE_COLOR kYellow = 0x00FFFF;
constexpr OLE_COLOR kBlue = 0xFF0000;

// The size counts ten-thousandths of a point, so 90000 asks for 9 points.
ComPtr<IFont> MakeFont(const char16_t* name, int64_t size)
{
    FONTDESC desc;
    // A writable copy, because the description takes a non-const pointer. It must last until the
    // font has been created.
    std::u16string face = name;
    desc.lpstrName = face.data();
    desc.cySize.int64 = size;
    desc.sWeight = FW_NORMAL;
    ComPtr<IFont> font;
    OleCreateFontIndirect(&desc, IID_IFont, font.ReleaseAndGetVoidAddress());
    return font;
}

// Accepts a null font, so a check on a missing font fails as a plain name mismatch instead of
// crashing.
QString FontName(IFont* font)
{
    CComBSTR name;
    if (font)
        font->get_Name(&name);
    return name.ToQString();
}

using ColumnCellsTest = ColumnCellsFixture;

// Pins down what a fresh grid with one column looks like: type codes, paths, inherited colours and
// fonts, and the inner box of both cells. Many of the other tests build on these defaults.
TEST_F(ColumnCellsTest, RowsAndCellsStartWithTheirDefaults)
{
    AddColumns(1);
    CDSColumn* column = grid->GetColumn(0);
    CDSColumnContentCell* cell = content->GetContentCell(0);
    CDSColumnTitleCell* leaf = title->GetTitleCell(0);
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(leaf, nullptr);

    struct Identity {
        CDSObject* object;
        ClassTypeCode code;
        ObjectPath path;
        const char16_t* english;
        const char16_t* local;
    };
    // The two rows exist once and need no index in their path; the cells add their position in the
    // row, 0 for the first.
    const Identity identities[] = {
        {content, 0x222, MakePath(9), u"ColumnContent", u"内容行"},
        {title, 0x322, MakePath(10), u"ColumnTitle", u"标题行"},
        {cell, 0x133, MakePath(11, 0), u"ColumnContentCell", u"内容格"},
        {leaf, 0x233, MakePath(12, 0), u"ColumnTitleCell", u"标题格"},
    };
    for (const Identity& id : identities) {
        EXPECT_EQ(id.object->GetTypeId(), id.code);
        ObjectPath path;
        id.object->GetObjectPath(path);
        EXPECT_EQ(path, id.path) << id.code;
        EXPECT_EQ(id.object->GetTypeNameEnglish(), QString::fromUtf16(id.english));
        EXPECT_EQ(id.object->GetTypeNameLocal(), QString::fromUtf16(id.local));
        // The lookup has to lead back to the same object, so building a path and resolving it must
        // agree.
        EXPECT_EQ(report->FindObjectByPath(id.path), id.object);
    }
    // A cell's type code also counts as that of its base classes, so code that handles band cells
    // in general accepts column cells.
    EXPECT_TRUE(IsKindOf(cell->GetTypeId(), TypeCode::ColumnCellBase));
    EXPECT_TRUE(IsKindOf(cell->GetTypeId(), TypeCode::BandCell));
    EXPECT_TRUE(content->IsNested());

    EXPECT_EQ(content->GetHeightInPixels(), 24);
    EXPECT_EQ(title->GetHeightInPixels(), 24);
    EXPECT_TRUE(content->AdjustRowHeight());
    EXPECT_FALSE(content->GrowToNextRow());
    EXPECT_EQ(content->BackColor(), grid->GetBackColor());
    EXPECT_EQ(content->AlternatingBackColor(), grid->GetBackColor());
    EXPECT_TRUE(content->KeepTogether());
    EXPECT_EQ(content->RowsPerPage(), 0);
    EXPECT_EQ(content->Cursor(), 0);
    // The row has no font of its own at first. GetFont then passes on the grid's, which the next
    // check compares by pointer.
    EXPECT_EQ(content->OwnFont(), nullptr);
    EXPECT_EQ(content->GetFont(), grid->GetFont());
    EXPECT_EQ(title->BackColor(), grid->GetBackColor());
    EXPECT_TRUE(title->KeepTogether());
    EXPECT_EQ(title->RepeatStyle(), kRepeatNone);
    EXPECT_EQ(title->GetDepth(), 1);
    EXPECT_EQ(title->GetFont(), grid->GetFont());

    // Each cell is non-free with its inner text box filling it.
    struct Inner {
        CDSColumnCellBase* cell;
        ClassTypeCode box;
        int32_t pathKind;
    };
    // The two cells differ in their inner box, a field box for content and a static box for the
    // title, and in the path kind of that box, 26 and 27.
    for (const Inner& inner : {Inner{cell, TypeCode::FieldBox, 26}, Inner{leaf, TypeCode::StaticBox, 27}}) {
        EXPECT_FALSE(inner.cell->IsFreeCell());
        ASSERT_EQ(inner.cell->GetControlCount(), 1);
        CDSControl* box = inner.cell->GetControl(0);
        EXPECT_EQ(box->GetTypeId(), inner.box);
        EXPECT_EQ(box->Dock(), kDockFill);
        EXPECT_EQ(box->BackStyle(), kBackStyleTransparent);
        EXPECT_EQ(inner.cell->GetTextAlign(), 33);
        // The cell shows the name of its column, which is why both cells answer Column1.
        EXPECT_EQ(inner.cell->GetName(), QStringLiteral("Column1"));
        // Deleting a cell means deleting its whole column.
        EXPECT_EQ(inner.cell->GetDeleteTarget(), column);
        EXPECT_EQ(inner.cell->GetColumn(), column);
        EXPECT_EQ(inner.cell->GetControlPathKind(), inner.pathKind);
        EXPECT_EQ(inner.cell->GetControlsNode(), inner.cell);
        EXPECT_EQ(inner.cell->GetFont(), inner.cell->GetOwner()->GetFont());
        ObjectPath path;
        box->GetObjectPath(path);
        EXPECT_EQ(path.kind, inner.pathKind);
        // The owner index of a control's path is the position of its cell in the row.
        EXPECT_EQ(path.ownerIndex, 0);
        EXPECT_EQ(report->FindObjectByPath(path), box);
    }
    EXPECT_EQ(column->GetContentCell(), cell);
    EXPECT_EQ(column->GetTitleCell(), leaf);
    EXPECT_EQ(cell->BackColor(), content->BackColor());
    EXPECT_FALSE(cell->GetCanGrow());
    EXPECT_FALSE(cell->GetCanShrink());
    EXPECT_EQ(leaf->GetText(), QStringLiteral("Column1"));
    EXPECT_TRUE(leaf->GetVisible());
    EXPECT_EQ(leaf->Height().pixels, 0);
    EXPECT_FALSE(leaf->IsGroup());
    // Renaming a cell renames its column, and both cells show the new name.
    cell->SetName(QStringLiteral("Amount"));
    // SetName on the cell went through to the column, so the title cell changes along with it
    // without being touched.
    EXPECT_EQ(column->GetName(), QStringLiteral("Amount"));
    EXPECT_EQ(leaf->GetName(), QStringLiteral("Amount"));
    EXPECT_EQ(cell->GetDisplayName(), QStringLiteral("Amount"));
    EXPECT_EQ(leaf->GetDisplayNameEnglish(), QStringLiteral("Amount"));
    // One column means one content cell, so position 1 leads to nothing and the lookup answers
    // null.
    EXPECT_EQ(report->FindObjectByPath(MakePath(11, 1)), nullptr);
}

// Columns are 64 pixels wide and the first starts at 1. A column line takes one pixel off each
// cell's width but leaves the left edges alone.
TEST_F(ColumnCellsTest, ContentCellsFollowColumnWidthsLinesAndScrolling)
{
    AddColumns(3);
    struct Case {
        bool columnLine;
        // The first column in view. With 1, the cells move left by one column: 1 - 64 = -63 for
        // the first.
        int current;
        int32_t lefts[3];
        int32_t width;
    };
    const Case cases[] = {
        {false, 0, {1, 65, 129}, 64},
        {true, 0, {1, 65, 129}, 63},
        {true, 1, {-63, 1, 65}, 63},
    };
    for (const Case& c : cases) {
        grid->SetShowColLine(c.columnLine);
        grid->SetCurrentColumn(c.current);
        // The rectangles read below are those of the last layout, so it is run again after the
        // settings change.
        content->LayoutCells(false);
        for (int i = 0; i < 3; ++i) {
            const RECT& rect = content->GetCell(i)->GetRect();
            EXPECT_EQ(rect.left, c.lefts[i]) << c.columnLine << c.current << i;
            EXPECT_EQ(rect.right - rect.left, c.width) << c.columnLine << c.current << i;
            EXPECT_EQ(rect.top, 0);
            EXPECT_EQ(rect.bottom, 23); // the row height less the row line
        }
    }
    // The inner control fills its cell.
    const RECT bounds = content->GetContentCell(1)->GetControl(0)->GetBoundsRect();
    // One column line less than the 64 pixel column, and one row line less than the 24 pixel row.
    EXPECT_EQ(bounds.right - bounds.left, 63);
    EXPECT_EQ(bounds.bottom - bounds.top, 23);

    // The column border grips 2 pixels each side of a cell's right edge.
    grid->SetCurrentColumn(0);
    content->LayoutCells(false);
    // Left 1 plus width 63. The hit positions below are counted from this edge.
    ASSERT_EQ(content->GetCell(0)->GetRect().right, 64);
    struct Hit {
        int x;
        int cell;
    };
    // Around the edge at 64 the grip covers 62 to 65: the lower end is included and 66 is not. The
    // second cell ends at 65 + 63 = 128, so 127 falls into its grip.
    for (const Hit& hit : {Hit{61, -1}, Hit{62, 0}, Hit{63, 0}, Hit{65, 0}, Hit{66, -1}, Hit{127, 1}}) {
        CDSBandCell* found = content->HitTestColumnBorder(hit.x, 5);
        EXPECT_EQ(found, hit.cell < 0 ? nullptr : content->GetCell(hit.cell)) << hit.x;
        // The title row must grip at the same positions, or the border would jump between the two
        // rows.
        EXPECT_EQ(title->HitTestColumnBorder(hit.x, 5), hit.cell < 0 ? nullptr : title->GetCell(hit.cell)) << hit.x;
    }
}

// Moves the first title cell to the end of the tree and expects the content row to follow, so the
// columns read 2, 3, 1 from left to right.
TEST_F(ColumnCellsTest, SortCellsFollowsTheTitleTreeOrder)
{
    AddColumns(3);
    CDSColumnTitleCell* first = title->TopCells().front();
    // The list holds plain pointers: erasing an entry does not destroy the cell, and the saved
    // pointer can be put back at the end.
    title->TopCells().erase(title->TopCells().begin());
    title->TopCells().push_back(first);
    // The title row is laid out before the content row, since the content takes its order from the
    // title tree.
    title->LayoutCells(false);
    content->UpdateLayout();
    EXPECT_EQ(content->GetCell(0)->GetName(), QStringLiteral("Column2"));
    EXPECT_EQ(content->GetCell(1)->GetName(), QStringLiteral("Column3"));
    EXPECT_EQ(content->GetCell(2)->GetName(), QStringLiteral("Column1"));
    EXPECT_EQ(content->GetCell(0)->GetRect().left, 1);
    EXPECT_EQ(content->GetCell(2)->GetRect().left, 129);
    // Only the cells move. The grid's own list of columns keeps its order.
    EXPECT_EQ(grid->GetColumn(0)->GetName(), QStringLiteral("Column1"));
    ObjectPath path;
    grid->GetColumn(0)->GetContentCell()->GetObjectPath(path);
    // The path index is the cell's place in the row, now 2, and not the column's number in the
    // grid, which is still 0.
    EXPECT_EQ(path.index, 2);
}

// Switching a cell to free removes the inner box, and switching back makes a new one. What may be
// placed in the cell changes with it.
TEST_F(ColumnCellsTest, FreeCellSwitchRebuildsTheInnerControl)
{
    AddColumns(1);
    CDSColumnContentCell* cell = content->GetContentCell(0);
    cell->SetFreeCell(true);
    EXPECT_TRUE(cell->IsFreeCell());
    EXPECT_EQ(cell->GetControlCount(), 0);
    // Code that reaches for the inner box has to expect null while the cell is free.
    EXPECT_EQ(cell->GetInnerTextBox(), nullptr);
    // A free cell holds any control but the summary box.
    for (int16_t type = 1; type <= ControlType::Count; ++type)
        EXPECT_EQ(cell->CanHoldControlType(type, 0, 0), type != ControlType::SummaryBox) << type;
    cell->SetFreeCell(false);
    ASSERT_EQ(cell->GetControlCount(), 1);
    EXPECT_EQ(cell->GetControl(0)->GetTypeId(), TypeCode::FieldBox);
    EXPECT_TRUE(cell->GetControl(0)->GetName().startsWith(QStringLiteral("FieldBox")));
    // With its inner box in place the cell is full: no type may be added, not even another field
    // box.
    for (int16_t type = 1; type <= ControlType::Count; ++type)
        EXPECT_FALSE(cell->CanHoldControlType(type, 0, 0));

    // A free title cell with two controls keeps one, which is not a static
    // box: it makes way for a new one.
    CDSColumnTitleCell* leaf = title->GetTitleCell(0);
    leaf->SetFreeCell(true);
    // A title cell is stricter than a content cell: it turns down sub reports as well as summary
    // boxes.
    for (int16_t type = 1; type <= ControlType::Count; ++type)
        EXPECT_EQ(leaf->CanHoldControlType(type, 0, 0),
                  type != ControlType::SummaryBox && type != ControlType::SubReport)
            << type;
    leaf->CreateControl(ControlType::Line, true);
    leaf->CreateControl(ControlType::ShapeBox, true);
    leaf->SetFreeCell(false);
    ASSERT_EQ(leaf->GetControlCount(), 1);
    EXPECT_EQ(leaf->GetControl(0)->GetTypeId(), TypeCode::StaticBox);
    EXPECT_EQ(leaf->GetControl(0)->Dock(), kDockFill);
}

// Shows where the text settings are kept. The setters of a cell that is not free write to the
// inner box, so the values are checked on the box first and then through the cell.
TEST_F(ColumnCellsTest, TextPropertiesLiveInTheInnerControl)
{
    AddColumns(1);
    CDSColumnContentCell* cell = content->GetContentCell(0);
    auto* box = dynamic_cast<CDSFieldBox*>(cell->GetInnerTextBox());
    ASSERT_NE(box, nullptr);
    cell->SetTextAlign(36);
    cell->SetForeColor(kBlue);
    cell->SetWordWrap(true);
    cell->SetEndEllipsis(true);
    cell->SetShowMoneyLabel(true);
    cell->SetShowMoneyLine(true);
    cell->SetShrinkFontToFit(true);
    cell->SetPrintType(kPrintForm);
    cell->SetCursor(3);
    // CanGrow is the exception: it is kept in the cell as well as in the box, which matters once
    // the cell becomes free.
    cell->SetCanGrow(true);
    EXPECT_EQ(box->TextAlign(), 36);
    EXPECT_EQ(box->ForeColor(), kBlue);
    EXPECT_TRUE(box->WordWrap() && box->EndEllipsis() && box->ShowMoneyLabel() && box->ShowMoneyLine());
    EXPECT_TRUE(box->ShrinkFontToFit());
    EXPECT_EQ(box->PrintType(), kPrintForm);
    EXPECT_EQ(box->Cursor(), 3);
    EXPECT_TRUE(box->CanGrow());
    EXPECT_EQ(cell->GetTextAlign(), 36);
    EXPECT_EQ(cell->GetForeColor(), kBlue);
    EXPECT_TRUE(cell->GetWordWrap() && cell->GetEndEllipsis() && cell->GetShrinkFontToFit());
    // A non-free cell reads CanGrow back from its box.
    box->SetCanGrow(false);
    EXPECT_FALSE(cell->GetCanGrow());
    EXPECT_TRUE(cell->GetDataField().isEmpty());
    // A data field has to name an existing field; an unknown name is refused with an exception
    // instead of being stored.
    EXPECT_THROW(cell->SetDataField(QStringLiteral("NoSuchField")), KXReuse::CKXException);
    CDSColumnTitleCell* leaf = title->GetTitleCell(0);
    leaf->SetText(QStringLiteral("Amount"));
    EXPECT_EQ(static_cast<CDSStaticBox*>(leaf->GetControl(0))->GetText(), QStringLiteral("Amount"));
    // A free cell has no text properties: defaults, and setters do nothing.
    cell->SetFreeCell(true);
    EXPECT_EQ(cell->GetTextAlign(), 33);
    // The box was set to false above, but it no longer counts. The cell answers with the true it
    // was given earlier.
    EXPECT_TRUE(cell->GetCanGrow()); // the cell's own value
    // Without an inner box there is nowhere to store the value, so the call has no effect and the
    // getter stays at 33.
    cell->SetTextAlign(40);
    EXPECT_EQ(cell->GetTextAlign(), 33);
}

// A new row colour goes only to cells that still have the old row colour. The third cell was
// painted blue beforehand and has to stay blue through both the change and the undo.
TEST_F(ColumnCellsTest, RowBackColorSpreadsToCellsOfTheOldColour)
{
    AddColumns(3);
    content->GetCell(2)->SetBackColor(kBlue);
    title->GetCell(2)->SetBackColor(kBlue);
    for (auto* row : std::initializer_list<CDSSection*>{content, title}) {
        // The loop variable has the common base type, so the cast picks the SetBackColor of the
        // row at hand.
        auto setBack = [row](OLE_COLOR color) {
            if (auto* c = dynamic_cast<CDSColumnContent*>(row))
                c->SetBackColor(color);
            else
                static_cast<CDSColumnTitle*>(row)->SetBackColor(color);
        };
        // Gives the row and its first two cells a known colour to change from.
        setBack(kWhite);
        // Recorded before the change, because the undo step has to hold the white state.
        row->RecordPropertyChange(kRefreshMetrics);
        setBack(kYellow);
        // The old colour is one shared value for both rows: it is read from the content class even
        // when the title row was changed.
        EXPECT_EQ(CDSColumnContent::PreviousRowColor(), kWhite);
        EXPECT_EQ(row->GetCell(0)->BackColor(), kYellow);
        EXPECT_EQ(row->GetCell(1)->BackColor(), kYellow);
        EXPECT_EQ(row->GetCell(2)->BackColor(), kBlue);
        // The undo reloads the row and spreads the colour back.
        designer->GetController()->GetUndoManager()->Undo();
        EXPECT_EQ(row->GetCell(0)->BackColor(), kWhite);
        EXPECT_EQ(row->GetCell(1)->BackColor(), kWhite);
        EXPECT_EQ(row->GetCell(2)->BackColor(), kBlue);
    }
}

// Visibility of a title cell and of its column is one setting seen from two sides, so a change on
// either one shows on the other.
TEST_F(ColumnCellsTest, TitleSettingsReachTheColumnAndTheDesigner)
{
    AddColumns(1);
    CDSColumnTitleCell* leaf = title->GetTitleCell(0);
    leaf->SetVisible(false);
    EXPECT_FALSE(grid->GetColumn(0)->GetVisible());
    grid->GetColumn(0)->SetVisible(true);
    EXPECT_TRUE(leaf->GetVisible());
    title->SetRepeatStyle(kRepeatOnGroupHeader);
    EXPECT_EQ(title->RepeatStyle(), kRepeatOnGroupHeader);
    EXPECT_EQ(CDSColumnTitle::PreviousRepeatStyle(), kRepeatNone);
    // Setting the same style again is no change, so the remembered previous style stays at none
    // and is not overwritten with the current one.
    title->SetRepeatStyle(kRepeatOnGroupHeader);
    EXPECT_EQ(CDSColumnTitle::PreviousRepeatStyle(), kRepeatNone);
    title->SetRepeatStyle(kRepeatOnPageColumn);
    // A real change moves the style that was in force into the remembered value.
    EXPECT_EQ(CDSColumnTitle::PreviousRepeatStyle(), kRepeatOnGroupHeader);
    // Row fonts replace the grid's; cells follow their row's.
    ComPtr<IFont> font = MakeFont(u"Arial", 90000);
    // The row hands out the font it was given, and its cells follow. The content row is not
    // affected and keeps the grid's font.
    title->SetFont(font.Get());
    EXPECT_EQ(title->GetFont(), font.Get());
    EXPECT_EQ(leaf->GetFont(), font.Get());
    EXPECT_EQ(content->GetContentCell(0)->GetFont(), grid->GetFont());
}

// A control in the report header can be tied to a column of the grid. When the column's content
// cell gets a new rectangle, the tied control moves with it and the untied one stays where it is.
TEST_F(ColumnCellsTest, ResizedContentCellRealignsItsColumnsControls)
{
    AddColumns(2);
    content->LayoutCells(false);
    CDSBandCell* headerCell = static_cast<CDSSection*>(report->AddReportHeader())->GetCell(0);
    CDSControl* aligned = headerCell->CreateControl(ControlType::StaticBox, true);
    CDSControl* other = headerCell->CreateControl(ControlType::StaticBox, true);
    // Attaching aligns the control at once: its left edge takes over the second column's 65.
    aligned->AttachAlignColumn(QStringLiteral("Column2"));
    other->SetBoundsRect(RECT{5, 5, 25, 15});
    EXPECT_EQ(aligned->GetBoundsRect().left, 65);
    // The span ends one grid line (ColLineWidth 1) past the column.
    EXPECT_EQ(aligned->GetBoundsRect().right, 129);
    // Only the cell's rectangle is set; no layout or align call follows. The right edge becomes
    // 150 + 1 = 151.
    content->GetCell(1)->SetRect(RECT{70, 0, 150, 23}, false);
    EXPECT_EQ(aligned->GetBoundsRect().left, 70);
    EXPECT_EQ(aligned->GetBoundsRect().right, 151);
    EXPECT_EQ(other->GetBoundsRect().left, 5);
}

// Works out the span of two linked columns for a control, with and without a border and for the
// three align sides.
TEST_F(ColumnCellsTest, AlignToColumnsSpansTheColumns)
{
    AddColumns(2);
    CDSBandCell* cell = static_cast<CDSSection*>(report->AddReportHeader())->GetCell(0);
    // The line width is added past the right end of the span, so the span runs from 40 to 160 + 2
    // = 162.
    grid->SetColLineWidth(2.0f);
    content->GetCell(0)->SetRect(RECT{40, 0, 70, 23}, false);
    content->GetCell(1)->SetRect(RECT{100, 0, 160, 23}, false);
    // The main link is the right-hand column and the second link the left-hand one. The span must
    // come out the same although they are given in reverse order.
    CDSColumn* a = grid->GetColumn(1);
    CDSColumn* b = grid->GetColumn(0);
    struct Case {
        int32_t side;
        // A border of width 1 on the sides given by 15 moves the left edge out by one pixel, from
        // 40 to 39. The width stays at 122.
        float borderWidth;
        int32_t styles;
        int32_t left, width;
    };
    // Span from b (40) to a (100 + 60); g = 2.
    const Case cases[] = {
        {kAlignSideBoth, 0.0f, 0, 40, 122},
        {kAlignSideBoth, 1.0f, 15, 39, 122},
        {kAlignSideLeft, 0.0f, 0, 40, 50},
        {kAlignSideRight, 0.0f, 0, 112, 50},
    };
    // Aligning both sides stretches the control over the span: 162 - 40 = 122. Aligning one side
    // keeps the control's own width of 50 and places it at 40, or at 162 - 50 = 112.
    for (const Case& c : cases) {
        CDSControl* control = cell->CreateControl(ControlType::ShapeBox, true);
        control->SetBoundsRect(RECT{0, 0, 50, 20});
        control->SetBorderWidth(c.borderWidth);
        control->SetBorderStyles(c.styles);
        control->SetAlignColumnSide(c.side);
        control->AttachAlignColumn(a->GetName());
        control->AttachAlignColumnEx(b->GetName());
        EXPECT_EQ(control->AlignColumn(), a);
        EXPECT_EQ(control->AlignColumnEx(), b);
        control->AlignToColumns();
        EXPECT_EQ(control->Left().pixels, c.left) << c.side;
        EXPECT_EQ(control->Width().pixels, c.width) << c.side;
        // Removed at the end of the case, so the next one starts with a new control and no links
        // left over.
        control->Delete();
    }
    // A column that goes clears its link.
    CDSControl* control = cell->CreateControl(ControlType::ShapeBox, true);
    control->AttachAlignColumn(a->GetName());
    control->AttachAlignColumnEx(b->GetName());
    a->NotifyGone();
    // Only the link to the vanished column is cleared. The other one still holds, so the control
    // must cope with having just the second link.
    EXPECT_EQ(control->AlignColumn(), nullptr);
    EXPECT_EQ(control->AlignColumnEx(), b);
}

// Both ends of the range, 0 and 200, are allowed. A value outside it raises an exception and must
// leave the old setting in place.
TEST_F(ColumnCellsTest, RowsPerPageAcceptsZeroToTwoHundred)
{
    struct Case {
        int16_t value;
        bool accepted;
    };
    for (const Case& c : {Case{0, true}, Case{200, true}, Case{17, true}, Case{201, false}, Case{-1, false}}) {
        // A known starting value, so the catch branch can tell that a refused value was not
        // stored.
        content->SetRowsPerPage(5);
        try {
            content->SetRowsPerPage(c.value);
            // Reached only if nothing was thrown, so a bad value that slips through fails here,
            // and a good value that is refused fails in the catch branch.
            EXPECT_TRUE(c.accepted) << c.value;
            EXPECT_EQ(content->RowsPerPage(), c.value);
        } catch (const KXReuse::CKXException& error) {
            EXPECT_FALSE(c.accepted) << c.value;
            EXPECT_EQ(error.GetMessage(), QStringLiteral("设定了不合理的属性值，属性不能保存"));
            EXPECT_EQ(content->RowsPerPage(), 5);
        }
    }
}

// Runs through the kinds the selection reports for rows and cells, then through adding and
// removing cells.
TEST_F(ColumnCellsTest, SelectionKindsAndToggling)
{
    AddColumns(2);
    CSelectionSet* selection = designer->GetController()->GetSelectionSet();
    struct Case {
        CDSObject* object;
        KXSelectionObjectType kind;
    };
    const Case cases[] = {
        {content->GetCell(1), kxdssColumnContentCell},
        {title->GetCell(1), kxdssColumnTitleCell},
        {content, kxdssColumnContent},
        {title, kxdssColumnTitle},
    };
    for (const Case& c : cases) {
        // Without the add flag the new object replaces the selection, so the kind reported next is
        // that of this one object.
        c.object->Select(false);
        EXPECT_EQ(selection->GetSelectionKind(), c.kind);
        EXPECT_TRUE(selection->Contains(c.object));
    }
    CDSBandCell* cell = content->GetCell(0);
    cell->Select(false);
    // Two cells of the same row can be selected together when the add flag is set.
    content->GetCell(1)->Select(true);
    EXPECT_EQ(selection->GetCount(), 2);
    // Selecting a selected cell with the add flag takes it out.
    cell->Select(true);
    EXPECT_FALSE(selection->Contains(cell));
    EXPECT_EQ(cell->GetSelectionState(), kNotSelected);
}

// Paints the cell's overlay before and after selecting it and measures how far the frame reaches
// in from the top edge.
TEST_F(ColumnCellsTest, SelectedCellDrawsItsSevenPixelFrame)
{
    AddColumns(1);
    CDSBandCell* cell = content->GetCell(0);
    cell->SetRect(RECT{0, 0, 60, 30}, false);
    auto paint = [&] {
        QImage image(60, 30, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The drawing context lives in a block of its own, so it is finished before the image
            // is returned. The designer's pointer to it is reset first, because it would otherwise
            // outlive the context.
            KXPlatform::CImageDC dc(image);
            designer->SetCurrentPaintDC(dc);
            cell->DrawOverlay();
            designer->SetCurrentPaintDC(nullptr);
        }
        return image;
    };
    // Counts dark pixels from x = 8 to 51, which keeps the left and right sides of a seven pixel
    // frame out of the count in a 60 pixel wide cell.
    auto darkInRow = [](const QImage& image, int y) {
        int dark = 0;
        for (int x = 8; x < 52; ++x)
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        return dark;
    };
    EXPECT_EQ(darkInRow(paint(), 0), 0);
    cell->Select(false);
    const QImage framed = paint();
    // Rows 0 to 6 must contain some dark pixels, though not a solid line, so a patterned frame
    // passes too. Row 7 has to be clear.
    for (int y = 0; y < 7; ++y)
        EXPECT_GT(darkInRow(framed, y), 0) << y;
    EXPECT_EQ(darkInRow(framed, 7), 0);
    EXPECT_EQ(qGray(framed.pixel(30, 15)), 255);
}

// The height of a row's title strip depends on the grid and not on the row. Collapsing the grid
// removes the strip, whereas collapsing only the row keeps it, so the row can be opened again from
// there.
TEST_F(ColumnCellsTest, CollapsedGridHidesTitleStripsOfItsRows)
{
    EXPECT_TRUE(content->IsExpanded());
    EXPECT_EQ(content->GetTitleHeight(), kBandTitleHeight);
    grid->SetExpanded(false);
    EXPECT_FALSE(content->IsExpanded());
    EXPECT_FALSE(title->IsExpanded());
    EXPECT_EQ(content->GetTitleHeight(), 0);
    grid->SetExpanded(true);
    content->SetExpanded(false);
    EXPECT_FALSE(content->IsExpanded());
    EXPECT_EQ(content->GetTitleHeight(), kBandTitleHeight);

    // The window sits below the title strip, as wide as a page column.
    QWidget parent;
    // A widget counts as visible only if its parent is shown, so the row needs a visible parent
    // for the checks below.
    content->setParent(&parent);
    parent.show();
    content->SetExpanded(true);
    content->MoveTo(100);
    // The row is placed at 100, the strip takes the space from there, and the window with its 24
    // pixel row height starts below it.
    EXPECT_EQ(content->geometry(), QRect(0, 100 + kBandTitleHeight, grid->GetPageColumnWidth(), 24));
    EXPECT_TRUE(content->isVisible());
    content->SetExpanded(false);
    content->MoveTo(100);
    EXPECT_FALSE(content->isVisible());
    // Page design: at the left margin, no strip, always shown.
    designer->SetViewMode(kViewModePage);
    // The row was collapsed just before, but in page design that state is not applied.
    EXPECT_TRUE(content->IsExpanded());
    EXPECT_EQ(content->GetTitleHeight(), 0);
    content->MoveTo(100);
    EXPECT_EQ(content->geometry(), QRect(report->LeftMargin().pixels, 100, grid->GetPageColumnWidth(), 24));
    EXPECT_TRUE(content->isVisible());
    content->hide();
    // The parent is a local object and would delete its children when it goes out of scope. The
    // row belongs to the design, so it has to be detached first.
    content->setParent(nullptr);
}

// Sets values that differ from the defaults on both rows and several cells, saves, reloads and
// compares. It then saves twice more and expects the same engine text, which also catches
// differences that no single check looks for.
TEST_F(ColumnCellsTest, RowsAndCellsRoundTripThroughTheEngine)
{
    AddColumns(3);
    ComPtr<IFont> rowFont = MakeFont(u"Courier New", 120000);
    content->SetAdjustRowHeight(false);
    content->SetGrowToNextRow(true);
    content->SetAlternatingBackColor(kYellow);
    content->SetBackColor(kWhite);
    content->SetKeepTogether(false);
    content->SetRowsPerPage(12);
    content->SetCursor(2);
    content->SetFont(rowFont.Get());
    content->SetHeightInPixels(30);
    title->SetBackColor(kBlue);
    title->SetKeepTogether(false);
    title->SetRepeatStyle(kRepeatOnPage);
    title->SetTag(QStringLiteral("heads"));
    CDSColumnContentCell* first = content->GetContentCell(0);
    first->SetCanGrow(true);
    first->SetTextAlign(36);
    first->SetTag(QStringLiteral("t0"));
    // A font equal to the row's is not written.
    ComPtr<IFont> same;
    // The clone is a separate object with the same content, so leaving it out shows that fonts are
    // compared by what they describe and not by pointer.
    rowFont->Clone(same.GetAddressOf());
    first->SetFont(same.Get());
    CDSColumnContentCell* free = content->GetContentCell(1);
    // The second column covers the free state: its controls have to come back in number, type and
    // order.
    free->SetFreeCell(true);
    free->CreateControl(ControlType::Line, true);
    free->CreateControl(ControlType::StaticBox, true);
    free->SetCanShrink(true);
    title->GetTitleCell(2)->SetText(QStringLiteral("Third"));
    title->GetTitleCell(2)->SetVisible(false);
    title->GetTitleCell(1)->SetFont(MakeFont(u"Arial", 100000).Get());

    // This reload replaces the model. The fixture's members are bound anew, but the local pointers
    // first and free still refer to the old cells until they are fetched again below.
    const QByteArray text = SaveAndReload();
    ComPtr<KXEngine::IEngineObject> engineGrid, engineColumn, engineCell;
    saved->GetDetailGrid(engineGrid.GetAddressOf());
    engineColumn = FindEngineColumn(engineGrid.Get(), QStringLiteral("Column1"));
    ASSERT_TRUE(engineColumn);
    engineColumn->GetChild(u"ContentCell", engineCell.GetAddressOf());
    ComPtr<IFont> written;
    engineCell->GetFont(u"Font", written.GetAddressOf());
    // The row's font must not appear in the stored cell, otherwise the cell would stop following
    // later changes of the row font.
    EXPECT_NE(FontName(written.Get()), QStringLiteral("Courier New"));

    ASSERT_EQ(content->GetCellCount(), 3);
    ASSERT_EQ(title->GetCellCount(), 3);
    EXPECT_FALSE(content->AdjustRowHeight());
    EXPECT_TRUE(content->GrowToNextRow());
    EXPECT_EQ(content->AlternatingBackColor(), kYellow);
    EXPECT_EQ(content->BackColor(), kWhite);
    EXPECT_FALSE(content->KeepTogether());
    EXPECT_EQ(content->RowsPerPage(), 12);
    EXPECT_EQ(content->Cursor(), 2);
    EXPECT_EQ(FontName(content->GetFont()), QStringLiteral("Courier New"));
    EXPECT_EQ(content->GetHeightInPixels(), 30);
    EXPECT_EQ(title->BackColor(), kBlue);
    EXPECT_FALSE(title->KeepTogether());
    EXPECT_EQ(title->RepeatStyle(), kRepeatOnPage);
    EXPECT_EQ(title->GetTag(), QStringLiteral("heads"));
    first = content->GetContentCell(0);
    // Column and cell refer to each other, and loading has to restore both directions.
    EXPECT_EQ(first->GetColumn(), grid->GetColumn(0));
    EXPECT_EQ(grid->GetColumn(0)->GetContentCell(), first);
    EXPECT_TRUE(first->GetCanGrow());
    EXPECT_EQ(first->GetTextAlign(), 36);
    EXPECT_EQ(first->GetTag(), QStringLiteral("t0"));
    EXPECT_EQ(first->GetControl(0)->GetTypeId(), TypeCode::FieldBox);
    // The inner box has to come back filling its cell, or the text would not follow the column's
    // width.
    EXPECT_EQ(first->GetControl(0)->Dock(), kDockFill);
    free = content->GetContentCell(1);
    EXPECT_TRUE(free->IsFreeCell());
    EXPECT_TRUE(free->GetCanShrink());
    ASSERT_EQ(free->GetControlCount(), 2);
    EXPECT_EQ(free->GetControl(0)->GetTypeId(), TypeCode::Line);
    EXPECT_EQ(free->GetControl(1)->GetTypeId(), TypeCode::StaticBox);
    CDSColumnTitleCell* third = title->GetTitleCell(2);
    EXPECT_EQ(third->GetText(), QStringLiteral("Third"));
    EXPECT_FALSE(third->GetVisible());
    EXPECT_FALSE(grid->GetColumn(2)->GetVisible());
    EXPECT_EQ(FontName(title->GetTitleCell(1)->GetFont()), QStringLiteral("Arial"));
    EXPECT_EQ(Names(title->TopCells()), QStringLiteral("Column1,Column2,Column3"));

    // Saved again, the engine text is the same.
    EXPECT_EQ(KXDesign::CaptureEngineObject(SaveDesign().Get()), text);

    // Reloading the content row in place gives every column a new cell.
    ComPtr<KXEngine::IEngineObject> engineRow;
    engineGrid->GetChild(u"ColumnContent", engineRow.GetAddressOf());
    // Reloads just this row while the columns stay. Their old content cells are replaced, so each
    // column must be pointed at its new one.
    content->LoadWithLinks(engineRow.Get(), true);
    ASSERT_EQ(content->GetCellCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(grid->GetColumn(i)->GetContentCell(), content->GetCell(i));
    EXPECT_TRUE(content->GetContentCell(1)->IsFreeCell());
    EXPECT_EQ(KXDesign::CaptureEngineObject(SaveDesign().Get()), text);
}

// Loads a grid whose title tree does not match its columns. Each column still ends up with one
// content cell and one title cell, and the entries that match no column stay in the tree as
// groups.
TEST_F(ColumnCellsTest, LoadDropsCellsOfUnknownColumnsAndGivesEveryColumnItsCells)
{
    // An engine grid whose title tree names a column that is not there, and
    // places no leaf for its one column.
    ComPtr<KXEngine::IEngineObject> engineGrid, row, entry, column;
    ComPtr<KXEngine::IEngineCollection> columns, cells;
    engineGrid = EngineDetailGridOf(blank.Get());
    ASSERT_TRUE(engineGrid);
    engineGrid->GetCollection(u"Columns", columns.GetAddressOf());
    columns->Add(column.GetAddressOf());
    // The only real column. Nothing in the title tree refers to it.
    column->PutText(u"Name", u"Price");
    engineGrid->GetChild(u"ColumnTitle", row.GetAddressOf());
    row->GetCollection(u"Cells", cells.GetAddressOf());
    cells->Add(entry.GetAddressOf());
    entry->PutText(u"Name", u"Gone");
    ComPtr<KXEngine::IEngineObject> group;
    cells->Add(group.GetAddressOf());
    group->PutText(u"Name", u"Heads");
    // The engine report was edited after the fixture had loaded it, so it is loaded again and the
    // members are bound to the new model.
    designer->LoadDesign(blank.Get());
    Bind();
    // The names Gone and Heads in the title tree do not create columns.
    ASSERT_EQ(grid->GetColumnCount(), 1);
    ASSERT_EQ(content->GetCellCount(), 1);
    EXPECT_EQ(content->GetContentCell(0)->GetColumn(), grid->GetColumn(0));
    // "Gone" names no column and is taken for a group; the column's leaf follows.
    EXPECT_EQ(Names(title->TopCells()), QStringLiteral("Gone,Heads,Price"));
    // The missing title cell is made during loading, placed at the end of the tree and linked to
    // its column.
    EXPECT_EQ(grid->GetColumn(0)->GetTitleCell(), title->TopCells().back());
    EXPECT_FALSE(title->TopCells().back()->IsFreeCell());
}

// Creates objects from nothing but a path and then finds them through the model.
TEST_F(ColumnCellsTest, PathsCreateGroupCellsAndCellControls)
{
    AddColumns(1);
    // The one column's title cell has index 0, so index 1 asks for a cell past the end. No column
    // stands behind it, and it becomes a group at the top level.
    CDSObject* created = CreateObjectAtPath(*report, MakePath(PathKind::ColumnTitleCell, 1));
    auto* group = dynamic_cast<CDSColumnTitleCell*>(created);
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->IsGroup());
    EXPECT_EQ(title->TopCells().back(), group);
    CDSColumnContentCell* cell = content->GetContentCell(0);
    // A content cell must be free before it can take a shape box.
    cell->SetFreeCell(true);
    CDSObject* control =
        CreateObjectAtPath(*report, MakePath(PathKind::ContentCellControl, 0, 0, ControlType::ShapeBox));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(cell->GetControl(0), control);
    // The third number is the owner's index. A second content cell does not exist, so the lookup
    // answers null.
    EXPECT_EQ(report->FindObjectByPath(MakePath(PathKind::ContentCellControl, 0, 1, 2)), nullptr);
    // Owner index 1 in the title row is the group created above, so that is the cell the path
    // belongs to.
    EXPECT_EQ(GetSectionOfPath(*report, MakePath(PathKind::TitleCellControl, 0, 1, 1)), group);
}

} // namespace
