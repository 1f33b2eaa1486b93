/*
 * Checks how the groups of a detail grid are created, named, moved, deleted, undone, laid out,
 * painted, saved and loaded, together with their header and footer sections. The tests build a
 * design through the grid taken from the fixture, act on it through setters, undo records or
 * engine objects, and read the result back. Group links to columns and fields are checked from
 * both ends: the text the group returns and the registration held by the column or field. Where a
 * restore rebuilds the design, the report and grid pointers must be fetched again before they are
 * used.
 */
#include "detail_grid_fixture.h"

#include "editing/add_memento.h"
#include "editing/order_memento.h"
#include "editing/undo_manager.h"
#include "model/control.h"
#include "model/control_factory.h"
#include "model/field.h"
#include "model/group.h"
#include "model/group_footer.h"
#include "model/group_footer_cell.h"
#include "model/group_header.h"
#include "model/group_header_cell.h"
#include "model/selection_set.h"
#include "platform/com/ole_font.h"
#include "platform/gdi/gdi.h"
#include "toolkit/text_layout.h"

#include "kx/designer_enums.h"

#include <QImage>
#include <QTreeWidgetItem>

using namespace KXDesign;

namespace {

// Also records appearance changes (code 2).
class AppearanceObserver : public CObserverBase {
public:
    explicit AppearanceObserver(CDesignController* controller) : m_controller(controller) {}
    // The callback carries no object, so the changed one is read from the controller while the
    // notification is still running.
    void OnPropertyListChanged() override { objects.push_back(m_controller->GetLastChangedObject()); }
    void OnReportLayoutRebuilt() override { ++rebuilt; }
    std::vector<const CDSObject*> objects;
    int rebuilt = 0;

private:
    CDesignController* m_controller;
};

// Adds helpers for columns, recordset fields and undo to the grid fixture. The report and grid
// pointers belong to the current design, so a test that undoes a deletion or an addition has to
// call Refetch() before it goes on.
class GroupTest : public DetailGridFixture {
protected:
    // Columns A, B and C.
    void AddColumns()
    {
        // The order gives A index 0, B index 1 and C index 2, which the tests rely on when they
        // check links by column index.
        for (const char* name : {"A", "B", "C"})
            grid->AddColumn(true)->SetNameBstr(QString::fromLatin1(name));
    }

    // Gives the field the same design name and database name, so a test needs only one string to
    // refer to it.
    CDSField* AddField(const QString& name)
    {
        CDSField* field = grid->GetRecordset()->AddField();
        field->SetNameBstr(name);
        field->SetDBFieldName(name);
        return field;
    }

    // Turns the saved grid into text, so that two saves can be compared as a whole instead of
    // property by property.
    QByteArray GridText(KXEngine::IEngineReport* engine) { return CaptureEngineObject(EngineGrid(engine).Get()); }

    KXUndoRedo::CUndoManager* Undo() { return designer->GetController()->GetUndoManager(); }

    // After a restore that rebuilt the design.
    void Refetch()
    {
        // The report comes first because the grid is reached through it.
        report = designer->GetReport();
        grid = dynamic_cast<CDSDetailGrid*>(report->DetailGrid());
        ASSERT_NE(grid, nullptr);
    }
};

// Pins the state of a group straight after AddGroup(). Other tests build on these defaults, for
// example the height of 24 pixels in the layout test and the alignment of 1 that undo has to bring
// back.
TEST_F(GroupTest, DefaultsNamesAndPaths)
{
    CDSGroup* group = grid->AddGroup();
    ASSERT_NE(group, nullptr);
    CDSGroupHeader* header = group->GetHeader();
    CDSGroupFooter* footer = group->GetFooter();
    ASSERT_NE(header, nullptr);
    ASSERT_NE(footer, nullptr);

    EXPECT_EQ(group->GetTypeId(), 0x5);
    EXPECT_EQ(header->GetTypeId(), 0x1422);
    EXPECT_EQ(footer->GetTypeId(), 0x2422);
    EXPECT_EQ(group->GetOwner(), grid);
    EXPECT_EQ(header->GetOwner(), group);
    EXPECT_EQ(header->GetGrid(), grid);
    EXPECT_FALSE(group->GetPageGroup());
    EXPECT_TRUE(group->GetGroupBeginScript().isNull());
    EXPECT_TRUE(group->GetGroupEndScript().isNull());
    EXPECT_TRUE(group->GetByFields().isEmpty());

    // The casts give both list elements the same base type, which the initializer list needs
    // before one loop can cover header and footer.
    for (CDSGroupSection* section : {static_cast<CDSGroupSection*>(header), static_cast<CDSGroupSection*>(footer)}) {
        EXPECT_TRUE(section->GetKeepTogether());
        EXPECT_EQ(section->GetNewPage(), 1);
        EXPECT_TRUE(section->GetPrintGridBorder());
        EXPECT_EQ(section->GetHeightInPixels(), 24);
        ASSERT_EQ(section->GetCellCount(), 1);
        // A new section shows the grid's colour and font, and its name is that of the group.
        EXPECT_EQ(section->GetBackColor(), grid->GetBackColor());
        EXPECT_EQ(section->GetFont(), grid->GetFont());
        EXPECT_EQ(section->GetName(), group->GetName());
        // A section can't be deleted on its own: the delete command is redirected to the group
        // that owns it.
        EXPECT_EQ(section->GetDeleteTarget(), group);
        EXPECT_EQ(section->HitTestColumnBorder(0, 0), nullptr);
        CDSGroupSectionCell* cell = section->GetSectionCell();
        EXPECT_EQ(cell->GetName(), group->GetName());
        EXPECT_EQ(cell->GetTypeDisplayName(), section->GetTypeDisplayName());
        EXPECT_EQ(cell->GetControlsNode(), section);
        EXPECT_EQ(cell->GetPathIndex(), 0);
        EXPECT_TRUE(cell->IsFreeCell());
    }
    EXPECT_NE(dynamic_cast<CDSGroupHeaderCell*>(header->GetSectionCell()), nullptr);
    EXPECT_NE(dynamic_cast<CDSGroupFooterCell*>(footer->GetSectionCell()), nullptr);
    // The two cells use different path kinds, so the path of a control tells whether it sits in a
    // header or a footer.
    EXPECT_EQ(header->GetSectionCell()->GetControlPathKind(), 24);
    EXPECT_EQ(footer->GetSectionCell()->GetControlPathKind(), 25);

    EXPECT_EQ(header->GetVAlign(), 1);
    EXPECT_EQ(header->GetGroupKeepTogether(), 1);
    EXPECT_FALSE(header->GetRepeatOnPage());
    EXPECT_FALSE(header->GetIncludeFooter());
    EXPECT_EQ(header->GetNewPageColumn(), 1);
    EXPECT_FALSE(header->GetOccupyColumn());
    EXPECT_TRUE(header->GetSameAsColumn());
    EXPECT_TRUE(header->GetOccupiedColumns().empty());
    EXPECT_FALSE(footer->GetPrintAtBottom());

    EXPECT_EQ(group->GetTypeNameEnglish(), QStringLiteral("Group"));
    EXPECT_EQ(group->GetTypeNameLocal(), QStringLiteral("分组"));
    EXPECT_EQ(header->GetTypeNameEnglish(), QStringLiteral("GroupHeader"));
    EXPECT_EQ(header->GetTypeNameLocal(), QStringLiteral("分组头"));
    EXPECT_EQ(footer->GetTypeNameEnglish(), QStringLiteral("GroupFooter"));
    EXPECT_EQ(footer->GetTypeNameLocal(), QStringLiteral("分组尾"));
    EXPECT_EQ(group->GetTreeImageIndex(), 4);
    EXPECT_EQ(group->GetDeleteTarget(), group);
    // The sections always show their type name, the group its own.
    EXPECT_EQ(header->GetDisplayName(), header->GetTypeDisplayName());
    EXPECT_EQ(footer->GetDisplayName(), footer->GetTypeDisplayName());
    EXPECT_EQ(group->GetDisplayName(), QStringLiteral("Group1"));

    // A second group makes index 1 valid. The index in a section's path is that of its group in
    // the grid, so the second group's header is (14, 1) and its footer (15, 1).
    grid->AddGroup();
    ObjectPath path;
    group->GetObjectPath(path);
    EXPECT_EQ(path, MakePath(13, 0));
    grid->GetGroup(1)->GetHeader()->GetObjectPath(path);
    EXPECT_EQ(path, MakePath(14, 1));
    grid->GetGroup(1)->GetFooter()->GetObjectPath(path);
    EXPECT_EQ(path, MakePath(15, 1));
    EXPECT_EQ(report->FindObjectByPath(MakePath(PathKind::Group, 1)), grid->GetGroup(1));
    EXPECT_EQ(report->FindObjectByPath(MakePath(PathKind::GroupHeader, 1)), grid->GetGroup(1)->GetHeader());
    EXPECT_EQ(report->FindObjectByPath(MakePath(PathKind::GroupFooter, 0)), footer);
    // With two groups the valid indexes are 0 and 1, so index 2 yields null rather than the last
    // group.
    EXPECT_EQ(report->FindObjectByPath(MakePath(PathKind::GroupFooter, 2)), nullptr);

    // A control in a header cell is found again by its path.
    CDSControl* control = grid->GetGroup(1)->GetHeader()->GetSectionCell()->CreateControl(ControlType::StaticBox, true);
    control->GetObjectPath(path);
    EXPECT_EQ(path.kind, PathKind::GroupHeaderControl);
    EXPECT_EQ(path.ownerIndex, 1);
    EXPECT_EQ(report->FindObjectByPath(path), control);
}

// A new group's number is one above the highest number in use among the design's names, and gaps
// are not filled. The test also counts layout rebuilds for additions, moves and deletions.
TEST_F(GroupTest, AddNamesAfterEveryDesignObject)
{
    // Each structural change rebuilds the layout once.
    AppearanceObserver layout(designer->GetController());
    designer->GetController()->AddObserver(&layout, kAllChanges);
    CDSGroup* first = grid->AddGroup();
    CDSGroup* second = grid->AddGroup();
    grid->MoveGroup(second, 0);
    grid->MoveGroup(second, 1);
    grid->DeleteGroup(grid->AddGroup());
    grid->DeleteGroup(nullptr);
    // The observer is a local object registered by pointer, so it is removed before it goes out of
    // scope. The later additions are therefore not counted.
    designer->GetController()->RemoveObserver(&layout);
    // Three additions, two moves and one deletion make six. Deleting null is accepted and adds no
    // rebuild.
    EXPECT_EQ(layout.rebuilt, 6);
    ASSERT_EQ(grid->GetGroupCount(), 2);
    EXPECT_EQ(first->GetName(), QStringLiteral("Group1"));
    EXPECT_EQ(second->GetName(), QStringLiteral("Group2"));
    EXPECT_EQ(grid->IndexOfGroup(second), 1); // innermost
    // Any design object's name counts, also a control in a group's cell.
    first->GetFooter()->GetSectionCell()->CreateControl(ControlType::StaticBox, true)->SetNameBstr(
        QStringLiteral("Group7"));
    // The static box now holds Group7, so the next number is 7 + 1 = 8, although Group3 has been
    // free since its deletion.
    EXPECT_EQ(grid->AddGroup()->GetName(), QStringLiteral("Group8"));
    // MakeGroupName() looks past the Group8 just added and only returns a name; it doesn't create
    // a group.
    EXPECT_EQ(report->MakeGroupName(), QStringLiteral("Group9"));
    EXPECT_TRUE(report->HasControlContainer());
}

// Follows the group order through moves, deletions and additions. MoveGroup() and AddGroup() are
// paired here with a record pushed by the test, while the delete command makes its own.
TEST_F(GroupTest, MoveDeleteAndTheirUndo)
{
    CDSGroup* outer = grid->AddGroup();
    CDSGroup* inner = grid->AddGroup();
    inner->GetHeader()->SetRepeatOnPage(true);

    // The order record holds the old index; undo swaps back.
    grid->MoveGroup(inner, 0);
    // The record is pushed after the move and carries index 1, where the group stood before. Undo
    // puts it back there, and Redo returns it to index 0.
    Undo()->Push(std::make_unique<KXUndoRedo::CGroupOrderMemento>(inner, 1));
    EXPECT_EQ(grid->GetGroup(0), inner);
    EXPECT_EQ(grid->GetGroup(1), outer);
    // The path index follows the group's current position, so paths taken before a move no longer
    // lead to the same group.
    EXPECT_EQ(inner->GetHeader()->GetSectionCell()->GetPathIndex(), 0);
    Undo()->Undo();
    EXPECT_EQ(grid->GetGroup(0), outer);
    EXPECT_EQ(grid->GetGroup(1), inner);
    Undo()->Redo();
    EXPECT_EQ(grid->GetGroup(0), inner);

    // Moving a group that is not listed, or past the end, stays safe.
    grid->MoveGroup(grid, 0);
    // Index 9 is past the end of a two-item list. The group already stands last at index 1 and has
    // to stay there.
    grid->MoveGroup(outer, 9);
    EXPECT_EQ(grid->GetGroup(1), outer);

    // Deleting through the delete command records it; undo re-creates it in place.
    DeleteDesignObject(inner);
    ASSERT_EQ(grid->GetGroupCount(), 1);
    EXPECT_EQ(grid->GetGroup(0), outer);
    Undo()->Undo();
    Refetch(); // the restore rebuilds the design
    ASSERT_EQ(grid->GetGroupCount(), 2);
    // The restored group is found by position and checked by name, because the earlier group
    // pointers belong to the design that the restore replaced.
    CDSGroup* restored = grid->GetGroup(0);
    EXPECT_EQ(restored->GetName(), QStringLiteral("Group2"));
    EXPECT_TRUE(restored->GetHeader()->GetRepeatOnPage());
    EXPECT_EQ(grid->GetGroup(1)->GetName(), QStringLiteral("Group1"));

    // Deleting a section deletes its group.
    DeleteDesignObject(grid->GetGroup(1)->GetFooter());
    // Index 1 held Group1, so deleting its footer leaves Group2 as the only group.
    ASSERT_EQ(grid->GetGroupCount(), 1);
    EXPECT_EQ(grid->GetGroup(0)->GetName(), QStringLiteral("Group2"));

    // An add record: undo removes the group, redo brings it back.
    CDSGroup* added = grid->AddGroup();
    Undo()->Push(std::make_unique<KXUndoRedo::CAddObjectMemento>(added));
    Undo()->Undo();
    Refetch();
    EXPECT_EQ(grid->GetGroupCount(), 1);
    Undo()->Redo();
    Refetch();
    ASSERT_EQ(grid->GetGroupCount(), 2);
    // Only Group2 was left when the group was added, so it became Group3. Redo brings it back
    // under that name and at the same index.
    EXPECT_EQ(grid->GetGroup(1)->GetName(), QStringLiteral("Group3"));
}

// The header keeps an ordered list of columns and registers itself with each column in it. The
// test checks that list and registrations stay in step when the text is set, refused, reordered or
// cleared and when a column is deleted.
TEST_F(GroupTest, OccupiedColumns)
{
    AddColumns();
    CDSGroupHeader* header = grid->AddGroup()->GetHeader();
    // Counts how often the header appears among a column's referrers. A count is needed because a
    // double registration would look the same as a single one in a yes-or-no check. The cast makes
    // the comparison use the header's attachee base pointer.
    auto registrations = [&](int index) {
        const auto& referrers = AttacherOf(grid->GetColumn(index))->Referrers();
        return std::count(referrers.begin(), referrers.end(), static_cast<CObjectAttachee*>(header));
    };

    header->SetOccupiedColumnsText(QStringLiteral("A;b"));
    ASSERT_EQ(header->GetOccupiedColumns().size(), 2u);
    EXPECT_EQ(header->GetOccupiedColumns()[0], grid->GetColumn(0));
    EXPECT_EQ(header->GetOccupiedColumns()[1], grid->GetColumn(1));
    // Names are matched without regard to case and read back in the column's own spelling, so
    // "A;b" becomes "A;B".
    EXPECT_EQ(header->GetOccupiedColumnsText(), QStringLiteral("A;B"));
    EXPECT_EQ(registrations(0), 1);
    EXPECT_EQ(registrations(1), 1);
    EXPECT_EQ(registrations(2), 0);

    // An unknown name is refused with its name in the message; the list stays.
    const QString message = MessageOf([&] { header->SetOccupiedColumnsText(QStringLiteral("A;X")); });
    EXPECT_EQ(message, KXReuse::GetResString(24012).replace(QStringLiteral("%s"), QStringLiteral("X")));
    // The comparison above would also hold if the resource text had no placeholder, so this makes
    // sure that the name really appears in the message.
    EXPECT_TRUE(message.contains(u'X'));
    // A list with one unknown name is refused as a whole: the valid A is not applied alone, and
    // the former list remains.
    EXPECT_EQ(header->GetOccupiedColumnsText(), QStringLiteral("A;B"));
    // An empty item between two separators is refused as well, unlike an entirely empty text,
    // which clears the list.
    EXPECT_FALSE(MessageOf([&] { header->SetOccupiedColumnsText(QStringLiteral("A;;B")); }).isEmpty());

    // The same list again changes nothing; a new order re-links.
    header->SetOccupiedColumnsText(QStringLiteral("A;B"));
    EXPECT_EQ(registrations(0), 1);
    header->SetOccupiedColumnsText(QStringLiteral("C;A"));
    EXPECT_EQ(header->GetOccupiedColumnsText(), QStringLiteral("C;A"));
    // A is in both the old and the new list and must end up registered once, not twice. B has
    // dropped out and loses its registration, while C gains one.
    EXPECT_EQ(registrations(0), 1);
    EXPECT_EQ(registrations(1), 0);
    EXPECT_EQ(registrations(2), 1);

    // A deleted column leaves the list; an attachment record re-links it.
    grid->DeleteColumn(grid->GetColumn(2), true);
    // Column 2 is C, so of "C;A" only A remains. The column's deletion updates the header without
    // a call to the header itself.
    EXPECT_EQ(header->GetOccupiedColumnsText(), QStringLiteral("A"));
    // Three calls add one entry: B is appended, the repeated call for B makes no duplicate, and
    // the call for A with the Field kind changes nothing.
    header->AttachTo(AttacherOf(grid->GetColumn(1)), PathKind::Column);
    header->AttachTo(AttacherOf(grid->GetColumn(1)), PathKind::Column);
    header->AttachTo(AttacherOf(grid->GetColumn(0)), PathKind::Field);
    EXPECT_EQ(header->GetOccupiedColumnsText(), QStringLiteral("A;B"));
    EXPECT_EQ(registrations(1), 1);
    // A null string clears the list and also withdraws the header's registrations from the
    // columns.
    header->SetOccupiedColumnsText(QString());
    EXPECT_TRUE(header->GetOccupiedColumns().empty());
    EXPECT_EQ(registrations(0), 0);
}

// The group's field list follows the rules of the column list: names match without regard to case,
// one unknown name refuses the whole text, and deleting a field takes just that field out.
TEST_F(GroupTest, ByFieldsLinkToTheRecordsetFields)
{
    AddField(QStringLiteral("Region"));
    AddField(QStringLiteral("City"));
    CDSGroup* group = grid->AddGroup();
    group->SetByFields(QStringLiteral("region;City"));
    EXPECT_EQ(group->GetByFields(), QStringLiteral("Region;City"));
    EXPECT_EQ(MessageOf([&] { group->SetByFields(QStringLiteral("Nowhere")); }),
              KXReuse::GetResString(24014).replace(QStringLiteral("%s"), QStringLiteral("Nowhere")));
    // The refused call must leave both earlier links in place.
    EXPECT_EQ(group->GetByFields(), QStringLiteral("Region;City"));
    grid->GetRecordset()->DeleteField(grid->GetRecordset()->FieldAt(0));
    EXPECT_EQ(group->GetByFields(), QStringLiteral("City"));
}

// Checks the functions that derive a property's state from the selected objects. They return 0 or
// 2 here, depending on the page group setting and the header's occupy setting.
TEST_F(GroupTest, ReadOnlyRules)
{
    CDSGroup* group = grid->AddGroup();
    CDSGroupHeader* header = group->GetHeader();
    CDSGroupFooter* footer = group->GetFooter();
    // The first two members are the settings applied; the other three are the results expected
    // from StateNotPageGroup, StateOccupyColumn and StateNotOccupyColumn, in that order.
    struct Case {
        bool pageGroup, occupy;
        int32_t notPage, occupyState, notOccupy;
    };
    // Without a page group exactly one of the two occupy functions returns 2: StateOccupyColumn
    // when the header doesn't occupy columns, StateNotOccupyColumn when it does. With a page group
    // all three return 2, whatever the occupy setting.
    for (const Case& c : {Case{false, false, 0, 2, 0}, Case{false, true, 0, 0, 2}, Case{true, true, 2, 2, 2},
                          Case{true, false, 2, 2, 2}}) {
        group->SetPageGroup(c.pageGroup);
        header->SetOccupyColumn(c.occupy);
        const std::vector<CDSObject*> headers{header};
        EXPECT_EQ(StateNotPageGroup(headers), c.notPage) << c.pageGroup << c.occupy;
        EXPECT_EQ(StateOccupyColumn(headers), c.occupyState) << c.pageGroup << c.occupy;
        EXPECT_EQ(StateNotOccupyColumn(headers), c.notOccupy) << c.pageGroup << c.occupy;
        // A footer alone is bound by the page group only.
        const std::vector<CDSObject*> footers{footer};
        EXPECT_EQ(StateNotPageGroup(footers), c.notPage);
        // The header's occupy setting doesn't reach the footer. In the first case
        // StateOccupyColumn gives 2 for the header but 0 for the footer.
        EXPECT_EQ(StateOccupyColumn(footers), c.notPage);
    }
    // Any selected header decides.
    group->SetPageGroup(false);
    header->SetOccupyColumn(true);
    CDSGroupHeader* other = grid->AddGroup()->GetHeader();
    // The new header doesn't occupy columns while the first one does. Each function finds one
    // header that calls for 2, so a mixed selection gets 2 from both.
    EXPECT_EQ(StateOccupyColumn({header, other}), 2);
    EXPECT_EQ(StateNotOccupyColumn({header, other}), 2);
    // An empty selection gives 0.
    EXPECT_EQ(StateNotPageGroup({}), 0);
}

// Setters send an appearance notification only for a real change, and renaming a group is also
// reported for its two sections.
TEST_F(GroupTest, SettersNotifyWhenTheyChange)
{
    CDSGroup* group = grid->AddGroup();
    CDSGroupHeader* header = group->GetHeader();
    AppearanceObserver appearance(designer->GetController());
    designer->GetController()->AddObserver(&appearance, kAllChanges);
    group->SetPageGroup(true);
    group->SetPageGroup(true);
    header->SetOccupyColumn(true);
    header->SetOccupyColumn(true);
    // This does change the value, which starts as true, but it adds no entry to the appearance
    // list.
    header->SetSameAsColumn(false);
    designer->GetController()->RemoveObserver(&appearance);
    // Five calls leave two entries: the first call on the group and the first occupy call on the
    // header. The repeated calls set the value already held and stay silent.
    EXPECT_EQ(appearance.objects, (std::vector<const CDSObject*>{group, header}));
    EXPECT_TRUE(group->GetPageGroup());
    EXPECT_FALSE(header->GetSameAsColumn());
    // A page group keeps the header out of column-occupying mode.
    EXPECT_FALSE(header->IsOccupyingColumns());
    // The occupy flag was kept while the page group overrode it, so clearing the page group is
    // enough to make the header occupy columns again.
    group->SetPageGroup(false);
    EXPECT_TRUE(header->IsOccupyingColumns());

    // Drops the events of the setup, so that the counts below cover the rename alone.
    observer->events.clear();
    group->SetName(QStringLiteral("ByRegion"));
    EXPECT_EQ(group->GetName(), QStringLiteral("ByRegion"));
    EXPECT_EQ(header->GetName(), QStringLiteral("ByRegion"));
    EXPECT_EQ(observer->Count(kChangeObjectName, group), 1);
    EXPECT_EQ(observer->Count(kChangeObjectName, header), 1);
    EXPECT_EQ(observer->Count(kChangeObjectName, group->GetFooter()), 1);
}

// A property record restores the properties of the object it was made for. It must neither lose
// the header's column links nor reset the sections when the group is restored.
TEST_F(GroupTest, PropertyUndoKeepsTheSections)
{
    AddColumns();
    CDSGroup* group = grid->AddGroup();
    CDSGroupHeader* header = group->GetHeader();
    header->SetRepeatOnPage(true);
    header->SetOccupiedColumnsText(QStringLiteral("B"));
    header->GetSectionCell()->CreateControl(ControlType::StaticBox, true);

    // Each record is made before the setter runs, because it has to hold the old value.
    group->RecordPropertyChange(kRefreshAppearance);
    group->SetPageGroup(true);
    header->RecordPropertyChange(kRefreshAppearance);
    header->SetVAlign(3);
    // The newest record goes first, so this restores the header's alignment from 3 to 1. The
    // object pointers stay in use without a Refetch(), since a property undo works on the existing
    // objects.
    Undo()->Undo();
    EXPECT_EQ(header->GetVAlign(), 1);
    EXPECT_EQ(header->GetOccupiedColumnsText(), QStringLiteral("B"));
    // The text alone could look right while the column no longer knew the header, so the
    // registration is checked too.
    EXPECT_TRUE(AttacherOf(grid->GetColumn(1))->IsRegistered(header));
    Undo()->Undo();
    EXPECT_FALSE(group->GetPageGroup());
    // The group's own record leaves its sections alone.
    EXPECT_TRUE(header->GetRepeatOnPage());
    EXPECT_EQ(header->GetOccupiedColumnsText(), QStringLiteral("B"));
    EXPECT_EQ(header->GetSectionCell()->GetControlCount(), 1);
}

// A header cell refuses controls when it occupies columns, shows the same content as the columns
// and its group is not a page group. If one of these conditions fails it accepts them, and the
// footer cell accepts them in each case.
TEST_F(GroupTest, HeaderCellRefusesControlsWhenSameAsColumn)
{
    CDSGroup* group = grid->AddGroup();
    CDSGroupHeader* header = group->GetHeader();
    CDSBandCell* cell = header->GetSectionCell();
    CDSBandCell* footerCell = group->GetFooter()->GetSectionCell();
    struct Case {
        bool occupy, sameAs, pageGroup, holds;
    };
    // The third case meets all three conditions and is the only refusal. The fourth differs from
    // it just in the page group, which makes the cell accept controls again.
    for (const Case& c : {Case{false, true, false, true}, Case{true, false, false, true},
                          Case{true, true, false, false}, Case{true, true, true, true}}) {
        header->SetOccupyColumn(c.occupy);
        header->SetSameAsColumn(c.sameAs);
        group->SetPageGroup(c.pageGroup);
        // Type numbers start at 1 and include Count, so the loop covers the whole range.
        for (int16_t type = 1; type <= ControlType::Count; ++type) {
            EXPECT_EQ(cell->CanHoldControlType(type, 0, 0), c.holds) << type;
            EXPECT_TRUE(footerCell->CanHoldControlType(type, 0, 0));
        }
    }
}

// Traces where a section's cell rectangle comes from: the paper width while there are no columns,
// then the sum of the column widths, shifted left when the grid is scrolled.
TEST_F(GroupTest, CellLayout)
{
    SetPaper();
    report->SetShowGrid(false);
    CDSGroup* group = grid->AddGroup();
    for (CDSGroupSection* section :
         {static_cast<CDSGroupSection*>(group->GetHeader()), static_cast<CDSGroupSection*>(group->GetFooter())}) {
        // Without columns: the printable width of the paper.
        section->LayoutCells(false);
        const RECT empty = section->GetSectionCell()->GetRect();
        EXPECT_EQ(empty.left, 1);
        EXPECT_EQ(empty.top, 0);
        EXPECT_EQ(empty.right, 700);
        // The section is 24 pixels high and one pixel goes to the line below, which leaves 23.
        EXPECT_EQ(empty.bottom, 23);
    }
    AddColumns();
    grid->GetColumn(0)->SetWidthPixels(100);
    grid->GetColumn(1)->SetWidthPixels(50);
    grid->GetColumn(2)->SetWidthPixels(30);
    grid->SetRowLineWidth(3.0f);
    CDSGroupSection* header = group->GetHeader();
    header->LayoutCells(false);
    RECT rect = header->GetSectionCell()->GetRect();
    EXPECT_EQ(rect.left, 1);
    // The widths 100 + 50 + 30 give 180. Starting at 1 and giving up one pixel at the end, the
    // cell reaches 180.
    EXPECT_EQ(rect.right, 1 + 180 - 1);
    // The row line is now 3 pixels wide and is taken off the height, so the bottom moves from 23
    // to 21.
    EXPECT_EQ(rect.bottom, 24 - 3);
    // Scrolled to the second column: offset by the first one's width.
    grid->SetCurrentColumn(1);
    // The rectangle is worked out during layout, so it has to be laid out again and read anew
    // after the current column changes.
    header->LayoutCells(false);
    rect = header->GetSectionCell()->GetRect();
    // Column 0 is 100 pixels wide and scrolled out, so both edges move left by 100: the left from
    // 1 to -99, the right from 180 to 80.
    EXPECT_EQ(rect.left, 1 - 100);
    EXPECT_EQ(rect.right, 1 - 100 + 180 - 1);
}

// Samples pixels to see which parts of the header cell get the back colour and which turn grey in
// the three display modes.
TEST_F(GroupTest, HeaderPaintsOccupiedSpans)
{
    report->SetShowGrid(false);
    AddColumns();
    // Equal widths of 40 place A up to about x = 40, B up to 80 and C up to 120. The samples at
    // 10, 60 and 100 each fall well inside one column.
    for (int i = 0; i < 3; ++i)
        grid->GetColumn(i)->SetWidthPixels(40);
    grid->GetContent()->LayoutCells(false);
    CDSGroup* group = grid->AddGroup();
    CDSGroupHeader* header = group->GetHeader();
    header->LayoutCells(false);
    header->SetBackColor(0x0000FF); // red
    header->SetOccupiedColumnsText(QStringLiteral("B"));
    // Paints the header cell onto a white image, so untouched pixels stay white. The inner block
    // clears the designer's device context and destroys it before the image is returned.
    auto paint = [&] {
        QImage image(200, 30, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            KXPlatform::CImageDC dc(image);
            designer->SetCurrentPaintDC(dc);
            header->GetSectionCell()->Paint();
            designer->SetCurrentPaintDC(nullptr);
        }
        return image;
    };
    const COLORREF greyRef = KXPlatform::GetSysColor(17);
    // COLORREF and QRgb order their colour bytes differently, so the channels are taken apart and
    // put together again before pixels are compared.
    const QRgb grey = qRgb(KXPlatform::GetRValue(greyRef), KXPlatform::GetGValue(greyRef), KXPlatform::GetBValue(greyRef));
    const QRgb red = qRgb(255, 0, 0);

    // Not occupying: the cell's own back colour over the whole cell.
    QImage image = paint();
    EXPECT_EQ(image.pixel(10, 10), red);
    EXPECT_EQ(image.pixel(60, 10), red);

    // Occupying, shown with the content cells: all grey.
    header->SetOccupyColumn(true);
    image = paint();
    EXPECT_EQ(image.pixel(10, 10), grey);
    EXPECT_EQ(image.pixel(60, 10), grey);

    // Occupying with its own content: the occupied span in the back colour.
    header->SetSameAsColumn(false);
    image = paint();
    EXPECT_EQ(image.pixel(10, 10), grey);
    // Only B is occupied, so x = 60 shows the header's red while the columns on both sides stay
    // grey.
    EXPECT_EQ(image.pixel(60, 10), red);
    EXPECT_EQ(image.pixel(100, 10), grey);
    // The three columns end near x = 120, so x = 180 keeps the white of the empty image.
    EXPECT_EQ(image.pixel(180, 10), qRgb(255, 255, 255)); // outside the cell
}

// Saves a design with two groups, inspects the engine objects, loads them back and saves again.
// The header's settings differ from their defaults, so a property that is not saved or loaded
// shows up as a default value.
TEST_F(GroupTest, RoundTripThroughTheEngine)
{
    AddColumns();
    AddField(QStringLiteral("Region"));
    AddField(QStringLiteral("City"));
    CDSGroup* outer = grid->AddGroup();
    CDSGroup* inner = grid->AddGroup();
    outer->SetTag(QStringLiteral("t"));
    outer->SetPageGroup(true);
    outer->SetGroupBeginScript(QStringLiteral("Begin()"));
    outer->SetGroupEndScript(QStringLiteral("End()"));
    outer->SetByFields(QStringLiteral("Region;City"));
    CDSGroupHeader* header = outer->GetHeader();
    header->SetTag(QStringLiteral("h"));
    header->SetKeepTogether(false);
    header->SetNewPage(3);
    header->SetPrintGridBorder(false);
    header->SetHeightInPixels(40);
    header->SetVAlign(2);
    header->SetGroupKeepTogether(0);
    header->SetRepeatOnPage(true);
    header->SetIncludeFooter(true);
    header->SetNewPageColumn(2);
    header->SetOccupyColumn(true);
    header->SetSameAsColumn(false);
    // The columns are listed against their order in the grid, so a load that sorted them would be
    // noticed.
    header->SetOccupiedColumnsText(QStringLiteral("C;A"));
    header->SetBackColor(0x00FF00);
    header->GetSectionCell()->CreateControl(ControlType::StaticBox, true)->SetBoundsRect(RECT{2, 3, 50, 20});
    inner->GetFooter()->SetPrintAtBottom(true);
    inner->GetFooter()->GetSectionCell()->CreateControl(ControlType::Line, true);
    ComPtr<IFont> font = KXPlatform::CreateFont(QStringLiteral("Arial"), 14, true);
    inner->GetFooter()->SetFont(font.Get());

    ComPtr<KXEngine::IEngineReport> first = SaveDesign();
    // Engine items are counted from 1 here, so item 1 is the outer group, which is index 0 in the
    // grid.
    ComPtr<KXEngine::IEngineObject> engineGroup = Item(EngineGrid(first.Get()).Get(), u"Groups", 1);
    ASSERT_TRUE(engineGroup);
    CComBSTR text;
    engineGroup->GetText(u"ByFields", &text.m_str);
    EXPECT_EQ(text.ToQString(), QStringLiteral("Region;City"));
    ComPtr<KXEngine::IEngineObject> engineHeader;
    engineGroup->GetChild(u"Header", engineHeader.GetAddressOf());
    // GetText() writes a new string through the raw pointer, so the earlier string is released
    // first; otherwise it would leak.
    text.Empty();
    engineHeader->GetText(u"OccupiedColumns", &text.m_str);
    EXPECT_EQ(text.ToQString(), QStringLiteral("C;A"));
    EXPECT_EQ(CountOf(engineHeader.Get(), u"Controls"), 1);

    LoadDesign(first.Get());
    ASSERT_EQ(grid->GetGroupCount(), 2);
    CDSGroup* loaded = grid->GetGroup(0);
    EXPECT_EQ(loaded->GetName(), QStringLiteral("Group1"));
    EXPECT_EQ(loaded->GetTag(), QStringLiteral("t"));
    EXPECT_TRUE(loaded->GetPageGroup());
    EXPECT_EQ(loaded->GetGroupBeginScript(), QStringLiteral("Begin()"));
    EXPECT_EQ(loaded->GetGroupEndScript(), QStringLiteral("End()"));
    EXPECT_EQ(loaded->GetByFields(), QStringLiteral("Region;City"));
    CDSGroupHeader* loadedHeader = loaded->GetHeader();
    EXPECT_EQ(loadedHeader->GetTag(), QStringLiteral("h"));
    EXPECT_FALSE(loadedHeader->GetKeepTogether());
    EXPECT_EQ(loadedHeader->GetNewPage(), 3);
    EXPECT_FALSE(loadedHeader->GetPrintGridBorder());
    EXPECT_EQ(loadedHeader->GetHeightInPixels(), 40);
    EXPECT_EQ(loadedHeader->GetVAlign(), 2);
    EXPECT_EQ(loadedHeader->GetGroupKeepTogether(), 0);
    EXPECT_TRUE(loadedHeader->GetRepeatOnPage());
    EXPECT_TRUE(loadedHeader->GetIncludeFooter());
    EXPECT_EQ(loadedHeader->GetNewPageColumn(), 2);
    EXPECT_TRUE(loadedHeader->GetOccupyColumn());
    EXPECT_FALSE(loadedHeader->GetSameAsColumn());
    EXPECT_EQ(loadedHeader->GetOccupiedColumnsText(), QStringLiteral("C;A"));
    // Loading has to restore the link in the column as well as the text. Column 2 is C, the first
    // name in the list.
    EXPECT_TRUE(AttacherOf(grid->GetColumn(2))->IsRegistered(loadedHeader));
    EXPECT_EQ(loadedHeader->GetBackColor(), 0x00FF00u);
    ASSERT_EQ(loadedHeader->GetSectionCell()->GetControlCount(), 1);
    EXPECT_EQ(loadedHeader->GetSectionCell()->GetControl(0)->GetControlKind(), ControlType::StaticBox);
    EXPECT_EQ(loadedHeader->GetName(), QStringLiteral("Group1"));
    CDSGroupFooter* loadedFooter = grid->GetGroup(1)->GetFooter();
    EXPECT_TRUE(loadedFooter->GetPrintAtBottom());
    EXPECT_EQ(loadedFooter->GetSectionCell()->GetControlCount(), 1);
    // Fonts are compared by their properties, not by pointer, as the loaded footer need not share
    // the font object created above.
    EXPECT_TRUE(KXReuse::IsSameFont(loadedFooter->GetFont(), font.Get()));
    // A cell without its own font writes none and follows the grid's.
    EXPECT_EQ(grid->GetGroup(1)->GetHeader()->GetSectionCell()->OwnFont(), nullptr);

    ComPtr<KXEngine::IEngineReport> second = SaveDesign();
    // Comparing both saves as text also covers properties not checked one by one above: whatever
    // the load lost or altered would make the second save differ.
    EXPECT_EQ(GridText(second.Get()), GridText(first.Get()));
}

// Feeds the loader with names that don't exist. Unknown fields are dropped singly, an unknown
// column empties that header's column list, and in both cases the load goes on.
TEST_F(GroupTest, LoadSkipsUnknownFieldsAndSurvivesUnknownColumns)
{
    AddColumns();
    AddField(QStringLiteral("Region"));
    ComPtr<KXEngine::IEngineReport> saved = SaveDesign();
    ComPtr<KXEngine::IEngineObject> engineGrid = EngineGrid(saved.Get());
    // The groups are written straight into the engine objects, because the design setters would
    // refuse the unknown names. Both groups name a missing field, but just the first one names a
    // missing column.
    for (int i = 0; i < 2; ++i) {
        ComPtr<KXEngine::IEngineObject> group = Add(engineGrid.Get(), u"Groups");
        group->PutText(u"Name", i == 0 ? u"Bad" : u"Good");
        group->PutText(u"ByFields", u"Nowhere;Region");
        ComPtr<KXEngine::IEngineObject> header, footer;
        group->GetChild(u"Header", header.GetAddressOf());
        group->GetChild(u"Footer", footer.GetAddressOf());
        header->PutText(u"OccupiedColumns", i == 0 ? u"A;X" : u"B");
        // The alignment and the footer flag show whether the rest of a group still loads after its
        // column list has failed.
        header->PutLong(u"VAlign", 3);
        footer->PutBool(u"PrintAtBottom", VARIANT_TRUE);
    }
    LoadDesign(saved.Get());
    ASSERT_EQ(grid->GetGroupCount(), 2);
    CDSGroup* bad = grid->GetGroup(0);
    EXPECT_EQ(bad->GetName(), QStringLiteral("Bad"));
    // Nowhere is skipped and Region is kept, whereas SetByFields() would refuse the whole text.
    EXPECT_EQ(bad->GetByFields(), QStringLiteral("Region"));
    EXPECT_TRUE(AttacherOf(grid->GetRecordset()->FieldAt(0))->IsRegistered(bad));
    EXPECT_EQ(bad->GetHeader()->GetVAlign(), 3);
    // A exists but is dropped along with X, so the header never ends up with part of a list.
    EXPECT_TRUE(bad->GetHeader()->GetOccupiedColumns().empty());
    EXPECT_TRUE(bad->GetFooter()->GetPrintAtBottom());
    // The failure in the first group doesn't stop the second one from loading with its links.
    EXPECT_EQ(grid->GetGroup(1)->GetHeader()->GetOccupiedColumnsText(), QStringLiteral("B"));

    // The header's own load reports the unknown column.
    ComPtr<KXEngine::IEngineObject> badHeader;
    Item(engineGrid.Get(), u"Groups", 1)->GetChild(u"Header", badHeader.GetAddressOf());
    // Called directly, the header's load passes the error on with the missing name in it, while
    // the load of the whole design above went through in spite of the same data.
    EXPECT_EQ(MessageOf([&] { bad->GetHeader()->LoadWithLinks(badHeader.Get(), false); }),
              KXReuse::GetResString(24012).replace(QStringLiteral("%s"), QStringLiteral("X")));
}

// Checks how a group appears in the explorer tree and which object ends up in the selection set.
TEST_F(GroupTest, ExplorerAndObjectList)
{
    CDSGroup* group = grid->AddGroup();
    group->GetHeader()->GetSectionCell()->CreateControl(ControlType::StaticBox, true);
    QTreeWidgetItem root;
    group->AddChildrenToExplorer(&root);
    // The group adds its header and then its footer below the given item, without an entry for
    // itself.
    ASSERT_EQ(root.childCount(), 2);
    EXPECT_EQ(root.child(0)->text(0), group->GetHeader()->GetTypeDisplayName());
    EXPECT_EQ(root.child(0)->childCount(), 1); // the header cell's control
    EXPECT_EQ(root.child(1)->text(0), group->GetFooter()->GetTypeDisplayName());
    // The footer has no controls and therefore no children. Its cell gets no entry of its own,
    // just as the header's one child is the control.
    EXPECT_EQ(root.child(1)->childCount(), 0);

    group->Select(false);
    CSelectionSet* selection = designer->GetController()->GetSelectionSet();
    EXPECT_EQ(selection->Objects(), std::vector<CDSObject*>{group});
    group->GetFooter()->GetSectionCell()->Select(false);
    // Selecting a section's cell selects the section instead, and with false it replaces the group
    // chosen before.
    EXPECT_EQ(selection->Objects(), std::vector<CDSObject*>{group->GetFooter()});
    EXPECT_EQ(selection->GetSelectionKind(), kxdssGroupFooter);
    group->GetHeader()->Select(false);
    EXPECT_EQ(selection->GetSelectionKind(), kxdssGroupHeader);
}

} // namespace
