/*
 * Exercises the columns of a report's detail grid through their whole life: creation, naming,
 * width, visibility, renaming, deletion, generation from recordset fields, lookup by path and
 * selection. Each test works on the grid, report, designer and observer that the fixture supplies.
 * A column is checked together with its title cell and its content cell, since adding, renaming or
 * deleting it has to reach both rows. Undo and selection go through the designer's controller, and
 * questions to the user are answered from a scripted message box queue. The last two tests name
 * the fixture directly, so GoogleTest reports them under DetailGridFixture, and a filter on
 * ColumnTest skips them.
 */
#include "detail_grid_fixture.h"

#include "editing/column_width_memento.h"
#include "editing/undo_manager.h"
#include "model/field.h"
#include "model/selection_set.h"
#include "model/text_box.h"

#include <QTreeWidgetItem>

using namespace KXDesign;

namespace {

using ColumnTest = DetailGridFixture;

// Expected texts come from the string resources by id, so a reworded message does not break the
// comparison.
QString Message(UINT id) { return KXReuse::GetResString(id); }

// The recordset creates the field and the caller only fills it in. The order of calls matters:
// GenerateFromFields expects its columns in the order the fields were added.
CDSField* AddField(CDSRecordset* recordset, const QString& name, int32_t type)
{
    CDSField* field = recordset->AddField();
    field->SetNameBstr(name);
    field->SetType(type);
    return field;
}

TEST_F(ColumnTest, NewColumnDefaultsAndCells)
{
    // Clears the flag first, so that the dirty state checked below can only come from AddColumn.
    designer->SetDirty(false);
    CDSColumn* column = grid->AddColumn(true);
    EXPECT_TRUE(designer->IsDirty());
    EXPECT_EQ(column->GetTypeId(), 0x8);
    EXPECT_EQ(column->GetName(), QStringLiteral("Column1"));
    EXPECT_EQ(column->GetWidthPixels(), kDefaultColumnWidthPixels);
    EXPECT_NEAR(column->GetWidth(), 64 / report->PixelsPerUnitX(), 1e-9);
    EXPECT_TRUE(column->GetVisible());
    EXPECT_EQ(column->GetTypeNameEnglish(), QStringLiteral("Column"));
    EXPECT_EQ(column->GetTypeNameLocal(), QStringLiteral("列"));
    EXPECT_EQ(column->GetDeleteTarget(), column);
    ObjectPath path;
    // This is the second column, hence index 1 in the path; the two unused levels stay at -1. It
    // also accounts for the two content cells and two top title cells counted further down.
    grid->AddColumn(true)->GetObjectPath(path);
    EXPECT_EQ(path, MakePath(PathKind::Column, 1, -1, -1));

    // Both cells exist, point back, are not free and show the name.
    ASSERT_NE(column->GetContentCell(), nullptr);
    // ASSERT rather than EXPECT, because the checks that follow dereference both cells.
    ASSERT_NE(column->GetTitleCell(), nullptr);
    EXPECT_EQ(column->GetContentCell()->GetColumn(), column);
    EXPECT_EQ(column->GetTitleCell()->GetOwnColumn(), column);
    EXPECT_FALSE(column->GetContentCell()->IsFreeCell());
    EXPECT_FALSE(column->GetTitleCell()->IsFreeCell());
    EXPECT_EQ(column->GetTitleCell()->GetText(), QStringLiteral("Column1"));
    EXPECT_EQ(column->GetTitleCell()->GetName(), QStringLiteral("Column1"));
    EXPECT_EQ(grid->GetContent()->GetCellCount(), 2);
    EXPECT_EQ(grid->GetTitle()->TopCells().size(), 2u);
    // The folder, the title row and the content row were told.
    EXPECT_GE(observer->Count(kChangeChildObjects, grid->GetColumnFolder()), 1);
    EXPECT_GE(observer->Count(kChangeChildObjects, grid->GetTitle()), 1);
    EXPECT_GE(observer->Count(kChangeChildObjects, grid->GetContent()), 1);
}

// A new name is "Column" plus one more than the highest number in use. Only the exact spelling
// followed by nothing but digits counts: "Column1" with "column7" gives Column2 because the
// lower-case name is ignored, and "Column3a" with a bare "Column" gives Column1 because neither
// carries a usable number.
TEST_F(ColumnTest, NewNamesCountOnFromTheTitleRow)
{
    struct Case {
        std::vector<QString> existing;
        QString next;
    };
    const std::vector<Case> cases = {
        {{QStringLiteral("Column1"), QStringLiteral("column7")}, QStringLiteral("Column2")},
        {{QStringLiteral("Column12")}, QStringLiteral("Column13")},
        {{QStringLiteral("Column3a"), QStringLiteral("Column")}, QStringLiteral("Column1")},
    };
    for (const Case& c : cases) {
        // Deletes index 0 repeatedly because the list shrinks with each call; the loop ends only
        // if DeleteColumn really removes the column.
        while (grid->GetColumnCount() > 0)
            grid->DeleteColumn(grid->GetColumn(0), true);
        for (const QString& name : c.existing)
            grid->AddColumn(true)->SetNameBstr(name);
        EXPECT_EQ(grid->AddColumn(true)->GetName(), c.next);
    }
    // A group title cell's own name counts too.
    CDSColumnTitleCell* group = grid->GetTitle()->AddTitleGroupCell();
    ASSERT_NE(group, nullptr);
    group->SetNameBstr(QStringLiteral("Column20"));
    // The columns themselves reach no higher than Column1 here, so 21 can only follow from the
    // group cell's Column20.
    EXPECT_EQ(grid->AddColumn(true)->GetName(), QStringLiteral("Column21"));
}

// Matching ignores case for ASCII letters only: "aMOUNT" finds "Amount", but "äRGER" does not find
// "Ärger". Nothing is trimmed, so a trailing space misses, and an empty name gives -1.
TEST_F(ColumnTest, FindColumnIndexByName)
{
    grid->AddColumn(true)->SetNameBstr(QStringLiteral("Amount"));
    grid->AddColumn(true)->SetNameBstr(QStringLiteral("Ärger"));
    struct Case {
        const char16_t* name;
        int index;
    };
    for (const Case& c : {Case{u"Amount", 0}, Case{u"aMOUNT", 0}, Case{u"Amount ", -1}, Case{u"Ärger", 1},
                          Case{u"äRGER", -1}, Case{u"", -1}}) {
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString());
        EXPECT_EQ(grid->FindColumnIndexByName(QString::fromUtf16(c.name)), c.index);
    }
    EXPECT_EQ(report->FindColumnByName(QStringLiteral("AMOUNT")), grid->GetColumn(0));
    // The column asked is itself the one called "Amount", so its own name counts as taken.
    EXPECT_FALSE(grid->GetColumn(0)->IsNameUnique(QStringLiteral("amount")));
    EXPECT_TRUE(grid->GetColumn(0)->IsNameUnique(QStringLiteral("Total")));
}

// SetWidth accepts widths from 0 to the paper width, both ends included, and answers anything
// outside with a message. The last case of the table sets 3.0, and the checks after the loop
// depend on it staying last.
TEST_F(ColumnTest, WidthRules)
{
    SetPaper(800, 50);
    CDSColumn* column = grid->AddColumn(true);
    const QString refused = Message(kMsgColumnWidthRefused);
    const double paper = 800 / report->PixelsPerUnitX();
    struct Case {
        double units;
        bool accepted;
    };
    for (const Case& c : {Case{0.0, true}, Case{-0.01, false}, Case{paper, true}, Case{paper + 0.02, false},
                          Case{3.0, true}}) {
        SCOPED_TRACE(c.units);
        // An accepted width raises no message, which compares equal to an empty string.
        EXPECT_EQ(MessageOf([&] { column->SetWidth(c.units); }), c.accepted ? QString() : refused);
    }
    EXPECT_DOUBLE_EQ(column->GetWidth(), 3.0);
    EXPECT_EQ(column->GetWidthPixels(), UnitsToPixels(3.0, report->PixelsPerUnitX()));

    // Ticks at five per centimetre from 0 to the width.
    const ColumnWidthTicks& ticks = column->WidthTicks();
    // The range is half open and leaves out the left edge: 3.0 units at five ticks each make ticks
    // 1 to 15, so end is 16 and 15 positions are stored. Entry i belongs to tick i + 1, so entry 0
    // lies at 0.2 and entry 14 at 3.0, each rounded to the nearest pixel.
    EXPECT_EQ(ticks.first, 1);
    EXPECT_EQ(ticks.end, 16);
    ASSERT_EQ(ticks.positions.size(), 15u);
    EXPECT_EQ(ticks.positions[0], int32_t(0.2 * report->PixelsPerUnitX() + 0.5));
    EXPECT_EQ(ticks.positions[14], int32_t(3.0 * report->PixelsPerUnitX() + 0.5));

    // Pixels are not validated.
    column->SetWidthPixels(5000);
    EXPECT_EQ(column->GetWidthPixels(), 5000);
    EXPECT_NEAR(column->GetWidth(), 5000 / report->PixelsPerUnitX(), 1e-9);
}

TEST_F(ColumnTest, WidthRecordSwapsPixels)
{
    CDSColumn* column = grid->AddColumn(true);
    ObjectPath path;
    column->GetObjectPath(path);
    // The record carries the width to go back to, 64, which is the column's width before the
    // change. Undo exchanges it with the current 120, so the same record then holds what Redo
    // needs.
    designer->GetController()->GetUndoManager()->Push(std::make_unique<KXUndoRedo::CColumnWidthMemento>(path, 64));
    column->SetWidthPixels(120);
    designer->GetController()->GetUndoManager()->Undo();
    EXPECT_EQ(column->GetWidthPixels(), 64);
    designer->GetController()->GetUndoManager()->Redo();
    EXPECT_EQ(column->GetWidthPixels(), 120);
}

// Checked in both directions: hiding through the title cell shows on the column, and showing
// through the column shows on the title cell.
TEST_F(ColumnTest, VisibleIsSharedWithTheTitleCell)
{
    CDSColumn* column = grid->AddColumn(true);
    column->GetTitleCell()->SetVisible(false);
    EXPECT_FALSE(column->GetVisible());
    column->SetVisible(true);
    EXPECT_TRUE(column->GetTitleCell()->GetVisible());
}

TEST_F(ColumnTest, RenameReachesBothCells)
{
    CDSColumn* column = grid->AddColumn(true);
    // Drops the events raised by AddColumn, so the exact counts below cover the rename alone.
    observer->events.clear();
    column->SetName(QStringLiteral("Price"));
    EXPECT_EQ(observer->Count(kChangeObjectName, column), 1);
    EXPECT_EQ(observer->Count(kChangeObjectName, column->GetContentCell()), 1);
    EXPECT_EQ(observer->Count(kChangeObjectName, column->GetTitleCell()), 1);
    EXPECT_EQ(column->GetContentCell()->GetName(), QStringLiteral("Price"));
    EXPECT_EQ(column->GetTitleCell()->GetName(), QStringLiteral("Price"));
}

TEST_F(ColumnTest, ColumnOffsetFollowsTheContentRow)
{
    for (int width : {30, 40, 50})
        grid->AddColumn(true)->SetWidthPixels(width);
    EXPECT_EQ(grid->GetColumn(0)->GetColumnOffset(), 0);
    // The offset is the sum of the widths to the left: 30 + 40 = 70, without the column's own 50.
    EXPECT_EQ(grid->GetColumn(2)->GetColumnOffset(), 70);
}

TEST_F(ColumnTest, DeleteColumnTakesItsCells)
{
    CDSColumn* first = grid->AddColumn(true);
    CDSColumn* second = grid->AddColumn(true);
    grid->AddColumn(true);
    // The second column goes under a title group.
    CDSColumnTitle* title = grid->GetTitle();
    CDSColumnTitleCell* group = title->AddTitleGroupCell();
    CDSColumnTitleCell* leaf = second->GetTitleCell();
    // Moving a leaf by hand takes three steps: out of the top list, into the group's children, and
    // a new parent pointer. Leaving one out would make the tree and the parent link disagree.
    CDSColumnTitle::RemoveTitleCellFromTree(title->TopCells(), leaf);
    group->Children().push_back(leaf);
    leaf->SetParentCell(group);
    // Read after the move, so the difference of one below is due to the deletion alone.
    const int titleCells = title->GetCellCount();

    // Makes the last column current; with two columns left, index 2 would point past the end, so
    // the deletion has to bring it down.
    grid->SetCurrentColumn(2);
    grid->DeleteColumn(second, true);
    EXPECT_EQ(grid->GetColumnCount(), 2);
    EXPECT_EQ(grid->GetContent()->GetCellCount(), 2);
    EXPECT_EQ(title->GetCellCount(), titleCells - 1);
    // The group stays, empty.
    EXPECT_TRUE(group->Children().empty());
    EXPECT_NE(title->IndexOfCell(group), -1);
    EXPECT_LE(grid->GetCurrentColumn(), 1);

    // A column that is not listed changes nothing.
    CDSColumn stray(grid, designer.get());
    grid->DeleteColumn(&stray, true);
    EXPECT_EQ(grid->GetColumnCount(), 2);
    EXPECT_EQ(grid->GetColumn(0), first);
}

TEST_F(ColumnTest, DeleteCommandRecordsTheGrid)
{
    grid->AddColumn(true);
    CDSColumn* column = grid->AddColumn(true);
    column->SetNameBstr(QStringLiteral("Total"));
    designer->GetController()->GetSelectionSet()->SelectContentCell(column->GetContentCell(), false);
    auto* undo = designer->GetController()->GetUndoManager();
    const int before = undo->GetCount();
    DeleteDesignObject(column);
    EXPECT_EQ(undo->GetCount(), before + 1);
    EXPECT_EQ(grid->GetColumnCount(), 1);
    undo->Undo();
    // Fetches the grid from the report again instead of relying on the old pointer, since undoing
    // the deletion may put another grid object in its place.
    auto* restored = dynamic_cast<CDSDetailGrid*>(report->DetailGrid());
    ASSERT_NE(restored, nullptr);
    ASSERT_EQ(restored->GetColumnCount(), 2);
    EXPECT_EQ(restored->GetColumn(1)->GetName(), QStringLiteral("Total"));
}

TEST_F(ColumnTest, GenerateWithoutFieldsStops)
{
    grid->AddColumn(true);
    EXPECT_EQ(grid->GenerateColumnsFromFields(), 0);
    ASSERT_NE(KXTest::MessageBoxes().Last(), nullptr);
    EXPECT_EQ(KXTest::MessageBoxes().Last()->text, QStringLiteral("没有定义字段，只先定义字段才能执行本操作。"));
    // The mask 0xF0 isolates the icon bits of the message box flags, so the button choice does not
    // affect the comparison.
    EXPECT_EQ(KXTest::MessageBoxes().Last()->flags & 0xF0u, KXPlatform::MB_ICONINFORMATION);
    EXPECT_EQ(grid->GetColumnCount(), 1);
}

TEST_F(ColumnTest, GenerateFromFields)
{
    CDSRecordset* recordset = grid->GetRecordset();
    AddField(recordset, QStringLiteral("A"), kFieldTypeString);
    AddField(recordset, QStringLiteral("B"), kFieldTypeCurrency);
    AddField(recordset, QStringLiteral("C"), kFieldTypeInteger);

    // No columns: no question.
    EXPECT_EQ(grid->GenerateColumnsFromFields(), 1);
    EXPECT_TRUE(KXTest::MessageBoxes().Shown().isEmpty());
    ASSERT_EQ(grid->GetColumnCount(), 3);
    CDSColumn* b = grid->GetColumn(1);
    EXPECT_EQ(b->GetName(), QStringLiteral("B"));
    EXPECT_EQ(b->GetTitleCell()->GetText(), QStringLiteral("B"));
    EXPECT_EQ(b->GetContentCell()->GetDataField(), QStringLiteral("B"));
    EXPECT_EQ(b->GetContentCell()->GetTextAlign(), kNumericColumnTextAlign);
    // The string field keeps 33, while the currency and integer fields get the numeric alignment.
    EXPECT_EQ(grid->GetColumn(0)->GetContentCell()->GetTextAlign(), 33);
    EXPECT_EQ(grid->GetColumn(2)->GetContentCell()->GetTextAlign(), kNumericColumnTextAlign);

    struct Case {
        int answer;
        int result;
        QStringList names;
    };
    // Each case starts with one column "b" and an empty title group. Cancel changes nothing and
    // returns 0. No keeps "b" and appends only A and C, as field B matches the existing name
    // regardless of case. Yes clears the columns first and builds all three.
    const std::vector<Case> cases = {
        {KXPlatform::IDCANCEL, 0, {QStringLiteral("b")}},
        {KXPlatform::IDNO, 1, {QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("C")}},
        {KXPlatform::IDYES, 1, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        while (grid->GetColumnCount() > 0)
            grid->DeleteColumn(grid->GetColumn(0), true);
        grid->AddColumn(true)->SetNameBstr(QStringLiteral("b"));
        grid->GetTitle()->AddTitleGroupCell();
        KXTest::ResetScriptableServices();
        // Queued before the call, because the question is asked and answered inside
        // GenerateColumnsFromFields.
        KXTest::MessageBoxes().QueueAnswer(c.answer);
        EXPECT_EQ(grid->GenerateColumnsFromFields(), c.result);
        ASSERT_NE(KXTest::MessageBoxes().Last(), nullptr);
        EXPECT_TRUE(KXTest::MessageBoxes().Last()->text.startsWith(QStringLiteral("是否清除已经存在的列？")));
        QStringList names;
        for (int i = 0; i < grid->GetColumnCount(); ++i)
            names << grid->GetColumn(i)->GetName();
        EXPECT_EQ(names, c.names);
        if (c.answer == KXPlatform::IDYES) {
            // The group cells went with the old columns.
            EXPECT_EQ(grid->GetTitle()->GetCellCount(), 3);
            EXPECT_EQ(grid->GetTitle()->TopCells().size(), 3u);
        }
    }
}

} // namespace

namespace {

TEST_F(DetailGridFixture, ColumnPathsFindAndCreate)
{
    CDSColumn* first = grid->AddColumn(true);
    grid->AddColumn(true);
    EXPECT_EQ(report->FindObjectByPath(MakePath(PathKind::Column, 1)), grid->GetColumn(1));
    // With two columns the valid indexes are 0 and 1; one past the end gives null and creates
    // nothing.
    EXPECT_EQ(report->FindObjectByPath(MakePath(PathKind::Column, 2)), nullptr);
    // Undo re-creates a column at its place.
    CDSObject* created = CreateObjectAtPath(*report, MakePath(PathKind::Column, 0));
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(grid->GetColumnCount(), 3);
    // The new column is inserted at index 0, not appended, and pushes the former first column to
    // index 1. Its name still follows the highest number in use, so it is Column3 despite standing
    // first.
    EXPECT_EQ(grid->GetColumn(0), created);
    EXPECT_EQ(grid->GetColumn(1), first);
    EXPECT_EQ(created->GetName(), QStringLiteral("Column3"));
    // The list moves alone; nothing else is laid out again.
    grid->MoveColumn(created, 5);
    EXPECT_EQ(grid->GetColumn(2), created);
}

} // namespace

namespace {

// Select(false) starts a new selection, while Select(true) adds to the present one or takes the
// column out if it is already in it.
TEST_F(DetailGridFixture, ColumnSelectionToggles)
{
    CDSColumn* first = grid->AddColumn(true);
    CDSColumn* second = grid->AddColumn(true);
    CSelectionSet* selection = designer->GetController()->GetSelectionSet();
    first->Select(false);
    second->Select(true);
    EXPECT_EQ(selection->GetSelectionKind(), kxdssColumn);
    EXPECT_NE(first->GetSelectionState(), kNotSelected);
    EXPECT_NE(second->GetSelectionState(), kNotSelected);
    // Added again, a selected column leaves the selection.
    second->Select(true);
    EXPECT_EQ(second->GetSelectionState(), kNotSelected);
    EXPECT_NE(first->GetSelectionState(), kNotSelected);
    // The folders select the grid.
    grid->GetGroupFolder()->Select(false);
    EXPECT_EQ(selection->GetSelectionKind(), kxdssDetailGrid);
    EXPECT_EQ(first->GetSelectionState(), kNotSelected);
}

} // namespace
