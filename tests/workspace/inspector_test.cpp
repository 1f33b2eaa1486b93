// The property inspector inside an activated designer: its rows for the
// selection, editing Name and Tag with real clicks and keys, the refused
// values' dialog, the splitter, the object combo, the visibility calls, the
// edit commands and its place beside the layout.
#include "editing/undo_manager.h"
#include "model/band_cell.h"
#include "model/control.h"
#include "model/report.h"
#include "model/section.h"
#include "model/selection_set.h"
#include "platform/win/clipboard.h"
#include "platform/win/message_box.h"
#include "platform/win/template_dialog.h"
#include "property/property_commands.h"
#include "property/property_error_message_dlg.h"
#include "property/property_inspector.h"
#include "property/string_property.h"
#include "tests/support/designer_window.h"
#include "tests/support/test_environment.h"
#include "tests/workspace/inspector_rows.h"
#include "tests/workspace/logged_designer_test.h"
#include "toolkit/kx_combo_box.h"
#include "toolkit/kx_splitter_window_t.h"
#include "platform/gdi/gdi.h"
#include "toolkit/resource_strings.h"
#include "workspace/explorer_wnd.h"
#include "workspace/designer_toolbar_wnd.h"
#include "workspace/kx_designer.h"

#include "kx/com/connection_point.h"
#include "kx/designer.h"
#include "kx/designer_enums.h"
#include "kx/engine/engine.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <set>

using namespace KXDesign;
using namespace KXDesign::KXProperty;
using KXPlatform::IDCANCEL;
using KXPlatform::IDOK;

namespace {

// Builds the report the tests run on: a header of height 5 holding three boxes of width 4 whose
// left edges are 1, 6 and 11, so they cover 1-5, 6-10 and 11-15 and never overlap. The failure
// check is EXPECT because gtest's ASSERT macros only compile in functions returning void.
ComPtr<KXEngine::IEngineReport> BuildReport()
{
    ComPtr<KXEngine::IEngineReport> engine;
    EXPECT_EQ(KXEngine::CreateEngineReport(engine.GetAddressOf()), S_OK);
    ComPtr<KXEngine::IEngineCollection> sections;
    engine->GetCollection(u"Sections", sections.GetAddressOf());
    ComPtr<KXEngine::IEngineObject> header;
    sections->AddOfClass(u"ReportHeader", header.GetAddressOf());
    header->PutText(u"Name", u"ReportHeader1");
    header->PutDouble(u"Height", 5);
    ComPtr<KXEngine::IEngineCollection> controls;
    header->GetCollection(u"Controls", controls.GetAddressOf());
    const struct {
        SHORT type;
        const char16_t* name;
        double left;
    } boxes[] = {{1, u"Title", 1}, {1, u"Other", 6}, {8, u"Memo", 11}};
    // The order of this table fixes the control indexes: SetUp fetches Title, Other and Memo back
    // as controls 0, 1 and 2. A box inserted in the middle would shift those pointers without an
    // error.
    for (const auto& box : boxes) {
        ComPtr<KXEngine::IEngineObject> control;
        controls->AddControl(box.type, control.GetAddressOf());
        control->PutText(u"Name", box.name);
        control->PutDouble(u"Left", box.left);
        control->PutDouble(u"Top", 0.5);
        control->PutDouble(u"Width", 4);
        control->PutDouble(u"Height", 1);
    }
    return engine;
}

// Fixture that opens a designer on BuildReport's report and keeps raw pointers to the inspector
// and the three controls. The helpers drive the grid with real mouse and key events, so a test
// usually selects an object, calls EditRow, passes the result to Commit and then checks the model.
class InspectorTest : public KXTest::LoggedDesignerTest {
protected:
    // Resets the scripted services before the designer opens, so dialog answers left by an earlier
    // test cannot reach this one. A fatal failure inside Open also ends SetUp, before the pointers
    // below are read.
    void SetUp() override
    {
        KXTest::ResetScriptableServices();
        ASSERT_NO_FATAL_FAILURE(Open(BuildReport(), true));
        inspector = impl->GetInspector();
        ASSERT_NE(inspector, nullptr);
        ASSERT_TRUE(inspector->IsWindow());
        header = dynamic_cast<CDSSection*>(Report()->ReportHeaders().front().get());
        // The indexes are the order in which BuildReport added the boxes.
        title = header->GetCell(0)->GetControl(0);
        other = header->GetCell(0)->GetControl(1);
        memo = header->GetCell(0)->GetControl(2);
    }
    CPropertyGrid& Grid() const { return inspector->GetGrid(); }
    KXUndoRedo::CUndoManager* Undo() const { return impl->GetController()->GetUndoManager(); }
    // Mouse events are sent to the top-level window rather than to the grid, so a point in grid
    // coordinates must first be mapped to the host.
    QPoint GridPoint(const QPoint& local) const { return Grid().mapTo(&host, local); }
    // Gives -1 when no row has that name. Sorting, folding and selection changes rebuild the rows,
    // so look an index up again instead of keeping it across such a step.
    int Row(const char* english) const { return Grid().FindRow(QString::fromLatin1(english)); }
    // Clicks the value cell of the row and types into its editor.
    QLineEdit* EditRow(const char* english, const QString& text)
    {
        const int row = Row(english);
        // EXPECT reports the missing row without leaving the function, as a function returning a
        // pointer cannot use ASSERT; the explicit return then hands null to the caller.
        EXPECT_GE(row, 0) << english;
        if (row < 0)
            return nullptr;
        // A row below the visible part would get its click outside the grid, so scroll first and
        // ask for the cell rectangle only afterwards, when it has its final position.
        KXTest::WheelRowIntoView(Grid(), row);
        QTest::mouseClick(Top(), Qt::LeftButton, Qt::NoModifier, GridPoint(Grid().ValueCellRect(row).center()));
        auto* edit = qobject_cast<QLineEdit*>(Grid().GetCurrentProperty()->GetEditorWindow());
        EXPECT_NE(edit, nullptr);
        if (!edit)
            return nullptr;
        // Selecting the whole text makes the first typed character replace the old value. With an
        // empty text there is no such character, and the old value would stay, so Delete clears
        // the selection instead.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        if (!text.isEmpty())
            QTest::keyClicks(edit, text);
        else
            QTest::keyClick(edit, Qt::Key_Delete);
        return edit;
    }
    // Enter commits; on a row with a "..." button Enter also opens its dialog,
    // so there the edit is committed by moving to the row above instead.
    void Commit(QLineEdit* edit)
    {
        // Null is accepted so that Commit(EditRow(...)) can be written in one expression; EditRow
        // has already reported the failure.
        if (!edit)
            return;
        auto* command = dynamic_cast<CCommandStringProperty*>(Grid().GetCurrentProperty());
        // Enter is used for a row that is no command row, and also for a command row whose command
        // is unavailable. Only an available command forces the detour through another row.
        if (command == nullptr || !IsPropertyCommandAvailable(command->GetCommandFn())) {
            QTest::keyClick(edit, Qt::Key_Return);
            return;
        }
        const int row = Grid().GetCurrentRow();
        // The click below needs a row above the edited one; on row 0 the index would become -1.
        ASSERT_GT(row, 0);
        QTest::mouseClick(Top(), Qt::LeftButton, Qt::NoModifier, GridPoint(Grid().NameCellRect(row - 1).center()));
    }
    // Finds the picker item by comparing addresses only, so it may be asked about an object that
    // has already been deleted. The parameter converts a control pointer to its CDSObject base
    // before the comparison, and the item data has to hold that same base address. Returns -1 when
    // no item matches.
    int ComboIndexOf(const CDSObject* object) const
    {
        QComboBox* combo = inspector->GetObjectCombo();
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemData(i).value<void*>() == object)
                return i;
        return -1;
    }

    // SetUp fills these for each test, and the fixture does not own them. The inspector pointer is
    // also used after its window has been closed, so IsWindow tells whether there is a window
    // behind it.
    CPropertyInspector* inspector = nullptr;
    CDSSection* header = nullptr;
    CDSControl* title = nullptr;
    CDSControl* other = nullptr;
    CDSControl* memo = nullptr;
};

} // namespace

// Checks how the type codes of several objects reduce to one common class. An empty list gives 0,
// and equal codes give themselves. Static box and memo box meet at text box, and adding a shape
// widens that to control. A plain Object in first place does not widen the result, whereas a
// static box followed by a report does give Object.
TEST(CommonClassCode, OfTheInspectedObjects)
{
    // Only the type code is overridden, so the result can depend on the codes alone and no report
    // or engine object is needed.
    struct Fake final : CDSObject {
        explicit Fake(ClassTypeCode code) : CDSObject(nullptr, nullptr), code(code) {}
        ClassTypeCode GetTypeId() const override { return code; }
        ClassTypeCode code;
    };
    const struct {
        std::vector<ClassTypeCode> codes;
        ClassTypeCode common;
    } cases[] = {
        {{}, 0},
        {{TypeCode::StaticBox}, TypeCode::StaticBox},
        {{TypeCode::StaticBox, TypeCode::StaticBox}, TypeCode::StaticBox},
        {{TypeCode::StaticBox, TypeCode::MemoBox}, TypeCode::TextBox},
        {{TypeCode::StaticBox, TypeCode::FieldBox}, TypeCode::TextBox},
        {{TypeCode::StaticBox, TypeCode::ShapeBox}, TypeCode::Control},
        {{TypeCode::TextBox, TypeCode::StaticBox}, TypeCode::TextBox},
        {{TypeCode::StaticBox, TypeCode::Report}, TypeCode::Object},
        {{TypeCode::Object, TypeCode::StaticBox}, TypeCode::StaticBox},
        {{TypeCode::ReportHeader, TypeCode::ReportFooter}, 0x122},
        {{TypeCode::GroupHeader, TypeCode::ReportHeader}, 0x22},
        {{TypeCode::StaticBox, TypeCode::MemoBox, TypeCode::ShapeBox}, TypeCode::Control},
    };
    for (const auto& c : cases) {
        // The list under test holds raw pointers, so this vector keeps the fakes alive until the
        // check. Each fake is allocated on its own, which keeps its address valid when the vector
        // grows.
        std::vector<std::unique_ptr<Fake>> owned;
        InspectedObjects objects;
        for (ClassTypeCode code : c.codes) {
            owned.push_back(std::make_unique<Fake>(code));
            objects.push_back(owned.back().get());
        }
        EXPECT_EQ(GetCommonClassCode(objects), c.common) << std::hex << c.common;
    }
}

TEST_F(InspectorTest, RowsFollowTheSelectionAndTwoObjectsDisableName)
{
    // Select(false) replaces the selection and Select(true) adds to it, which is why the second
    // call further down leaves two inspected objects.
    title->Select(false);
    ASSERT_EQ(inspector->GetObjects(), InspectedObjects{title});
    // Category rows in bit order, Design (Name) before Misc (Tag).
    ASSERT_GE(Row("Name"), 0);
    ASSERT_GE(Row("Tag"), 0);
    EXPECT_LT(Row("Name"), Row("Tag"));
    EXPECT_EQ(Grid().Rows().front().kind, kRowCategory);
    EXPECT_EQ(Grid().GetCurrentRow(), -1);
    // This pointer is read again after the second object joins the selection, so the test relies
    // on the property object surviving that change and only altering its state.
    CPropertyBase* name = Grid().Rows()[size_t(Row("Name"))].Property();
    EXPECT_EQ(name->GetState(), kPropertyEditable);
    EXPECT_TRUE(name->IsValueValid());
    QComboBox* combo = inspector->GetObjectCombo();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Title:") + title->GetTypeDisplayName());

    other->Select(true);
    ASSERT_EQ(inspector->GetObjects().size(), 2u);
    // No single item can stand for two objects, so the picker shows none.
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(name->GetState(), kPropertyDisabled);
    // A grey row keeps its editor closed.
    QTest::mouseClick(Top(), Qt::LeftButton, Qt::NoModifier, GridPoint(Grid().ValueCellRect(Row("Name")).center()));
    // The click still makes the disabled row current; only the editor is withheld.
    EXPECT_EQ(Grid().GetCurrentRow(), Row("Name"));
    EXPECT_EQ(name->GetEditorWindow(), nullptr);

    // Sorted by name only: no category rows.
    inspector->OnCommand(kCmdSortAlphabetical);
    for (const auto& row : Grid().Rows())
        EXPECT_NE(row.kind, kRowCategory);
    inspector->OnCommand(kCmdSortByCategory);
    EXPECT_EQ(Grid().Rows().front().kind, kRowCategory);
}

TEST_F(InspectorTest, RenameThroughTheNameRowIsOneUndoStep)
{
    title->Select(false);
    // The expected count is relative, so steps already recorded before the edit do not matter.
    // Typing seven characters must still add just one.
    const int undoBefore = Undo()->GetCount();
    QLineEdit* edit = EditRow("Name", QStringLiteral("Heading"));
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->hasFocus()); // a click on the value cell gives the editor the focus
    Commit(edit);
    EXPECT_EQ(title->GetName(), QStringLiteral("Heading"));
    EXPECT_EQ(Undo()->GetCount(), undoBefore + 1);
    VARIANT_BOOL dirty = VARIANT_FALSE;
    designer->get_Dirty(&dirty);
    // Compared against VARIANT_FALSE because a COM true is -1, not 1.
    EXPECT_NE(dirty, VARIANT_FALSE);
    // The combo item follows the rename and stays selected.
    QComboBox* combo = inspector->GetObjectCombo();
    EXPECT_EQ(combo->currentText(), QStringLiteral("Heading:") + title->GetTypeDisplayName());
    // The description panel shows the row.
    EXPECT_EQ(inspector->GetDescriptionStatic()->text(), KXReuse::GetResString(24006));
    EXPECT_EQ(inspector->GetTitleStatic()->text(), KXReuse::GetResString(22003) + QStringLiteral("(Name)"));

    ASSERT_EQ(designer->DoAction(kxdaEditUndo), S_OK);
    EXPECT_EQ(title->GetName(), QStringLiteral("Title"));
    ASSERT_EQ(designer->DoAction(kxdaEditRedo), S_OK);
    EXPECT_EQ(title->GetName(), QStringLiteral("Heading"));
}

TEST_F(InspectorTest, RenameEdgeCases)
{
    // Expected outcomes of typing into the Name row of the control called Title. Surrounding
    // blanks are trimmed, so the first case equals the old name and records nothing. A change of
    // case alone is a real rename and does not clash with the object itself. Blanks only count as
    // empty. Typing "other" clashes with Other, so the duplicate check ignores case.
    const struct {
        const char* typed;
        const char* name;     // afterwards
        bool recorded;
        UINT message;          // refused with, 0 for none
    } cases[] = {
        {"  Title  ", "Title", false, 0},
        {"TITLE", "TITLE", true, 0},
        {"   ", "Title", false, 24009},
        {"", "Title", false, 24009},
        {"other", "Title", false, 24011},
    };
    for (const auto& c : cases) {
        // The dialog of the case before took the activation.
        QApplication::setActiveWindow(&host);
        QApplication::processEvents();
        // Drops an editor the previous case may have left open, without committing it. Otherwise
        // its text could still be written during the reset below.
        inspector->EndEdit(false);
        title->SetNameBstr(QStringLiteral("Title"));
        // Selecting another object first makes the selection of title a real change, so the
        // inspector loads the restored name afresh.
        other->Select(false);
        title->Select(false);
        // Comes after the reset so that nothing recorded there counts; the case can then expect
        // exactly 0 or 1 steps.
        Undo()->Clear();
        QString shown;
        // An answer is scripted only for the cases that must be refused. The text is read inside
        // the callback, while the dialog still exists.
        if (c.message)
            KXTest::Dialogs().ScriptTemplate(
                kPropertyErrorDialogId,
                [&](QDialog& dialog) {
                    shown = static_cast<KXPlatform::CTemplateDialog&>(dialog).GetDlgItemText(kPropertyErrorMessageId);
                    return IDCANCEL;
                },
                IDCANCEL);
        Commit(EditRow("Name", QString::fromLatin1(c.typed)));
        EXPECT_EQ(title->GetName(), QString::fromLatin1(c.name)) << c.typed;
        EXPECT_EQ(Undo()->GetCount(), c.recorded ? 1 : 0) << c.typed;
        // A refused value must not leave an undo transaction open, or later changes would be
        // gathered into it.
        EXPECT_FALSE(Undo()->IsCollecting()) << c.typed;
        // This message is built around the clashing name, so the finished text is compared; the
        // other one is the resource string unchanged.
        if (c.message == 24011) {
            EXPECT_EQ(shown, QStringLiteral("'other' Name属性值重名。"));
        } else if (c.message) {
            EXPECT_EQ(shown, KXReuse::GetResString(c.message));
        }
        // Zero pending scripts proves that the expected dialog really appeared and used up its
        // answer.
        EXPECT_EQ(KXTest::Dialogs().PendingScripts(), 0u) << c.typed;
        // Cancel shows the object's value again and closes the editor.
        if (c.message) {
            CPropertyBase* name = Grid().GetCurrentProperty();
            EXPECT_EQ(name->GetEditorWindow(), nullptr);
            QString text;
            name->GetValueText(text, true);
            EXPECT_EQ(text, QStringLiteral("Title"));
        }
    }
}

// Answering OK to the refusal leaves the editor open with the rejected text, while Cancel, covered
// by the edge cases above, restores the old value. The object keeps its name either way.
TEST_F(InspectorTest, RefusedValueOkKeepsTheTypedText)
{
    title->Select(false);
    KXTest::Dialogs().ScriptTemplate(kPropertyErrorDialogId, {}, IDOK);
    QLineEdit* edit = EditRow("Name", QStringLiteral("Other"));
    Commit(edit);
    ASSERT_EQ(KXTest::Dialogs().Runs().size(), 1u);
    EXPECT_EQ(KXTest::Dialogs().Runs().back().caption, KXReuse::GetResString(28017));
    EXPECT_EQ(title->GetName(), QStringLiteral("Title"));
    // Comparing with the earlier pointer shows that the same editor stayed open, not that a new
    // one was made with the same text.
    ASSERT_EQ(Grid().GetCurrentProperty()->GetEditorWindow(), edit);
    EXPECT_EQ(edit->text(), QStringLiteral("Other"));
    EXPECT_FALSE(Undo()->IsCollecting());
    // The failed commit keeps the row: another row cannot be chosen until corrected.
    KXTest::Dialogs().ScriptTemplate(kPropertyErrorDialogId, {}, IDOK);
    const int nameRow = Grid().GetCurrentRow();
    Grid().SelectRow(Row("Tag"));
    EXPECT_EQ(Grid().GetCurrentRow(), nameRow);
    // The old editor is reused directly because the row never changed; the whole text is replaced
    // before the valid name is committed.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QStringLiteral("Fixed"));
    Commit(edit);
    EXPECT_EQ(title->GetName(), QStringLiteral("Fixed"));
}

// Unlike Name, Tag can be edited for several objects at once. One commit writes both controls but
// records a single step, so one undo empties both tags and one redo fills them again.
TEST_F(InspectorTest, TagChangeIsUndoneAndRedoneInOneStepAndEscapeDiscards)
{
    title->Select(false);
    other->Select(true);
    Undo()->Clear();
    Commit(EditRow("Tag", QStringLiteral("both")));
    EXPECT_EQ(title->GetTag(), QStringLiteral("both"));
    EXPECT_EQ(other->GetTag(), QStringLiteral("both"));
    EXPECT_EQ(Undo()->GetCount(), 1);
    ASSERT_EQ(designer->DoAction(kxdaEditUndo), S_OK);
    EXPECT_TRUE(title->GetTag().isEmpty());
    EXPECT_TRUE(other->GetTag().isEmpty());
    ASSERT_EQ(designer->DoAction(kxdaEditRedo), S_OK);
    EXPECT_EQ(other->GetTag(), QStringLiteral("both"));

    QLineEdit* edit = EditRow("Tag", QStringLiteral("discarded"));
    ASSERT_NE(edit, nullptr);
    QTest::keyClick(edit, Qt::Key_Escape);
    // Lets queued events run before the check, so a commit that arrived late would show up in the
    // tag or in the undo count.
    QApplication::processEvents();
    EXPECT_EQ(title->GetTag(), QStringLiteral("both"));
    EXPECT_EQ(Undo()->GetCount(), 1);
}

// Follows two edits through the undo list. "first" is committed as step one and "typed" stays in
// the editor. The undo action commits "typed" as step two and then reverts that step, so the tag
// reads "first" again, and redo brings "typed" back.
TEST_F(InspectorTest, PendingEditIsCommittedBeforeAnAction)
{
    title->Select(false);
    Undo()->Clear();
    Commit(EditRow("Tag", QStringLiteral("first")));
    EditRow("Tag", QStringLiteral("typed"));
    // Select all runs without ending the edit; undo ends it first.
    ASSERT_EQ(designer->DoAction(kxdaEditSelectAll), S_OK);
    EXPECT_EQ(title->GetTag(), QStringLiteral("first"));
    ASSERT_EQ(designer->DoAction(kxdaEditUndo), S_OK);
    // The commit was recorded, then undone.
    EXPECT_EQ(title->GetTag(), QStringLiteral("first"));
    // The count stays at 2 after the undo because it includes steps waiting to be redone; CanRedo
    // is what tells that one was undone.
    EXPECT_EQ(Undo()->GetCount(), 2);
    EXPECT_TRUE(Undo()->CanRedo());
    ASSERT_EQ(designer->DoAction(kxdaEditRedo), S_OK);
    EXPECT_EQ(title->GetTag(), QStringLiteral("typed"));
}

TEST_F(InspectorTest, CopyWhileEditingCopiesTheEditsText)
{
    title->Select(false);
    QLineEdit* edit = EditRow("Tag", QStringLiteral("clip me"));
    ASSERT_NE(edit, nullptr);
    // Selects the first four characters of "clip me", so copying the selection gives "clip" and
    // copying the whole value would fail the check.
    edit->setSelection(0, 4);
    // Known content goes in first, so text left on the clipboard by something else cannot satisfy
    // the check.
    KXPlatform::SetClipboardText(QStringLiteral("before"));
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(designer->DoAction(kxdaEditCopy), S_OK);
    QString text;
    ASSERT_TRUE(KXPlatform::GetClipboardText(&text));
    EXPECT_EQ(text, QStringLiteral("clip"));
    // Still editing: the copy did not commit.
    EXPECT_EQ(Grid().GetCurrentProperty()->GetEditorWindow(), edit);
    EXPECT_TRUE(title->GetTag().isEmpty());
}

TEST_F(InspectorTest, SplitterClampsAndKeepsItsPercentage)
{
    title->Select(false);
    const int width = Grid().ClientWidth();
    // The third drag goes to x 100 and must land there unclamped, so the grid has to be wider than
    // that.
    ASSERT_GT(width, 100);
    const int rowY = Grid().RowRect(Row("Name")).center().y();
    // Each drag starts at the current splitter position, so the calls can follow one another
    // wherever the last one was clamped.
    const auto drag = [&](int toX) {
        const QPoint start(Grid().GetSplitterPos(), rowY);
        QTest::mousePress(Top(), Qt::LeftButton, Qt::NoModifier, GridPoint(start));
        QTest::mouseMove(Top(), GridPoint(QPoint(toX, rowY)));
        QTest::mouseRelease(Top(), Qt::LeftButton, Qt::NoModifier, GridPoint(QPoint(toX, rowY)));
    };
    drag(10);
    EXPECT_EQ(Grid().GetSplitterPos(), kSplitterMinX);
    drag(width - 10);
    EXPECT_EQ(Grid().GetSplitterPos(), width - kSplitterRightMargin);
    drag(100);
    EXPECT_EQ(Grid().GetSplitterPos(), 100);
    const int percent = Grid().GetSplitterPercent();
    // The percentage covers only the width right of the gutter and is cut to a whole number. With
    // a gutter of 20 and a client width of 420, for example, position 100 would give 80 * 100 /
    // 400 = 20 percent.
    EXPECT_EQ(percent, (100 - kGridGutter) * 100 / (width - kGridGutter));

    // A resize keeps the percentage; a grid no wider than its gutter
    // neither divides by zero nor loses it.
    // (the client width leaves out the scroll bar a long row list shows).
    Grid().resize(300, Grid().height());
    // The position is worked out from the stored percentage, not from the old pixel position. With
    // the example gutter of 20 and a client width of 300, 20 percent gives 280 * 20 / 100 + 20 =
    // 76.
    EXPECT_EQ(Grid().GetSplitterPos(), (Grid().ClientWidth() - kGridGutter) * percent / 100 + kGridGutter);
    Grid().resize(kGridGutter, Grid().height());
    // The width right of the gutter is now zero, so no percentage can be computed from this drag
    // and the stored one has to remain.
    drag(30);
    EXPECT_EQ(Grid().GetSplitterPercent(), percent);
}

TEST_F(InspectorTest, PickerFollowsRenameAndDeleteAndSelects)
{
    QComboBox* combo = inspector->GetObjectCombo();
    ASSERT_NE(combo, nullptr);
    ASSERT_GE(ComboIndexOf(title), 0);
    EXPECT_GE(ComboIndexOf(Report()), 0);
    title->SetName(QStringLiteral("Renamed"));
    EXPECT_EQ(combo->itemText(ComboIndexOf(title)), QStringLiteral("Renamed:") + title->GetTypeDisplayName());

    // Choosing an item selects its object.
    combo->setCurrentIndex(ComboIndexOf(other));
    // setCurrentIndex only changes the shown item; Qt emits activated for a choice made by the
    // user, so the test emits it itself to stand in for that choice.
    emit combo->activated(ComboIndexOf(other));
    EXPECT_EQ(Selection()->GetAt(0), other);
    EXPECT_EQ(inspector->GetObjects(), InspectedObjects{other});

    // The picker has just selected other, so the delete action removes that control. From here on
    // its pointer serves only as an address to search for.
    ASSERT_EQ(designer->DoAction(kxdaEditDelete), S_OK);
    EXPECT_EQ(ComboIndexOf(other), -1);
    EXPECT_GE(ComboIndexOf(title), 0);
}

TEST_F(InspectorTest, ShowOnePropertyHidesARowAtTheNextRebuild)
{
    CComBSTR staticBox(u"StaticBox"), report(u"Report"), tag(u"Tag"), lower(u"tag");
    title->Select(false);
    ASSERT_GE(Row("Tag"), 0);
    // Property names are matched with their case: "tag" is refused, and the same call with "Tag"
    // succeeds.
    EXPECT_EQ(designer->ShowOneProperty(staticBox, lower, VARIANT_FALSE), E_FAIL);
    ASSERT_EQ(designer->ShowOneProperty(staticBox, tag, VARIANT_FALSE), S_OK);
    EXPECT_GE(Row("Tag"), 0); // nothing changes until the class of the selection does
    memo->Select(false);
    EXPECT_GE(Row("Tag"), 0); // a memo box alone still shows it
    // Going from the memo box back to the static box changes the common class, which makes the
    // grid rebuild its rows and apply the hidden flag.
    title->Select(false);
    EXPECT_EQ(Row("Tag"), -1);
    memo->Select(true); // static and memo box: common class text box
    // The common class is now text box, yet the row stays hidden because one of the selected
    // objects is a static box.
    EXPECT_EQ(Row("Tag"), -1);
    ASSERT_EQ(designer->ShowOneProperty(staticBox, tag, VARIANT_TRUE), S_OK);
    // Passes through another class once more, since showing the property again also takes effect
    // only at a rebuild.
    memo->Select(false);
    title->Select(false);
    EXPECT_GE(Row("Tag"), 0);

    ASSERT_EQ(designer->ShowOneProperty(report, tag, VARIANT_FALSE), S_OK);
    Report()->Select(false);
    EXPECT_EQ(Row("Tag"), -1);
}

TEST_F(InspectorTest, ContextMenuFiresTheEvent)
{
    // Drops the events logged while the designer opened, so only the menu below can supply the id.
    log->ids.clear();
    const QPoint local(5, 5);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, local, inspector->mapToGlobal(local));
    QApplication::sendEvent(inspector, &menu);
    EXPECT_NE(std::find(log->ids.begin(), log->ids.end(), KXDesignerEventId::InspectorContextMenu), log->ids.end());
}

// Checks the nesting for a control of 900 by 600: the side splitter stacks explorer over
// inspector, and the main splitter puts that stack beside the layout. The main position is 630
// with the layout at the left and 270 with it at the right.
TEST_F(InspectorTest, InspectorSitsBelowTheExplorerForBothLayouts)
{
    for (LONG layout : {LONG(kxdwlLayoutAtLeft), LONG(kxdwlLayoutAtRight)}) {
        ASSERT_EQ(designer->put_WindowLayout(layout), S_OK);
        QApplication::processEvents();
        auto* side = dynamic_cast<KXReuse::CkxSplitterWindowT<0>*>(impl->GetSideSplitter());
        auto* main = dynamic_cast<KXReuse::CkxSplitterWindowT<1>*>(impl->GetMainSplitter());
        ASSERT_NE(side, nullptr);
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(side->GetSplitterPane(0), impl->GetExplorer());
        EXPECT_EQ(side->GetSplitterPane(1), inspector);
        EXPECT_EQ(main->GetSplitterPane(layout == kxdwlLayoutAtLeft ? 1 : 0), side);
        // The control's height less the designer toolbar's above the splitters.
        const int toolbar = impl->GetToolbar() ? impl->GetToolbar()->height() : 0;
        EXPECT_GT(toolbar, 0);
        // The explorer gets 35 percent of the height below the toolbar, cut to a whole pixel. A
        // toolbar 30 high, for example, would give 570 * 35 / 100 = 199.
        EXPECT_EQ(side->GetSplitterPos(), (600 - toolbar) * 35 / 100);
        EXPECT_EQ(main->GetSplitterPos(), layout == kxdwlLayoutAtLeft ? 900 * 70 / 100 : 900 * 30 / 100);
        const int inspectorX = inspector->mapTo(&host, QPoint()).x();
        // 450 is half the width, so this one comparison covers both layouts: right half when the
        // layout is at the left, left half otherwise.
        EXPECT_EQ(inspectorX > 450, layout == kxdwlLayoutAtLeft);
        EXPECT_GT(inspector->mapTo(&host, QPoint()).y(), impl->GetExplorer()->mapTo(&host, QPoint()).y());
    }
    // The inspector alone beside the layout, then gone.
    ASSERT_EQ(designer->put_ShowExplorer(VARIANT_FALSE), S_OK);
    // With one window left there is nothing to split, so the side splitter goes away while the
    // inspector stays visible.
    EXPECT_EQ(impl->GetSideSplitter(), nullptr);
    EXPECT_TRUE(inspector->isVisible());
    ASSERT_EQ(designer->put_ShowInspector(VARIANT_FALSE), S_OK);
    EXPECT_FALSE(inspector->IsWindow());
    ASSERT_EQ(designer->put_ShowInspector(VARIANT_TRUE), S_OK);
    ASSERT_TRUE(inspector->IsWindow());
    title->Select(false);
    EXPECT_GE(Row("Name"), 0);
    // Without the picker bit the inspector is made again without its combo.
    ULONG options = 0;
    designer->get_Options(&options);
    // Clears just the picker bit and passes the other options back as they were, so no other
    // option can cause the difference.
    ASSERT_EQ(designer->put_Options(options & ~ULONG(kxdoShowInspectorObjectPicker)), S_OK);
    ASSERT_TRUE(inspector->IsWindow());
    EXPECT_EQ(inspector->GetObjectCombo(), nullptr);
}

TEST_F(InspectorTest, EachDesignerHasItsOwnEditWindow)
{
    ComPtr<IKXDesigner> second = KXTest::CreateDesignerByProgId();
    QWidget secondHost;
    ASSERT_NE(KXTest::ActivateDesigner(second.Get(), nullptr, secondHost, QSize(600, 400)), nullptr);
    auto* secondImpl = static_cast<CKXDesigner*>(second.Get());
    // Makes the first host the active window again after the second designer was opened, so the
    // clicks and keys below act on an active window.
    QApplication::setActiveWindow(&host);
    QApplication::processEvents();

    title->Select(false);
    QLineEdit* edit = EditRow("Tag", QStringLiteral("mine"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(impl->GetController()->GetSite()->GetClipboardTextTarget(), edit);
    EXPECT_EQ(secondImpl->GetController()->GetSite()->GetClipboardTextTarget(), nullptr);
    EXPECT_EQ(secondImpl->GetInspector()->GetGrid().ActiveEditWindow(), nullptr);
    // The other designer's actions neither end nor address this edit.
    ASSERT_EQ(second->DoAction(kxdaEditSelectAll), S_OK);
    EXPECT_EQ(Grid().GetCurrentProperty()->GetEditorWindow(), edit);
    // Locals are destroyed in reverse order, so secondHost goes before the designer it hosts;
    // deactivating here detaches the control while its host still exists.
    second.As<IKXControl>()->Deactivate();
}

TEST_F(InspectorTest, KeysMoveAndFoldRows)
{
    title->Select(false);
    Grid().setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    // The row count with the categories open is the reference: folding takes the hidden rows out
    // of Rows(), and opening must bring back exactly this many.
    const size_t rows = Grid().Rows().size();
    ASSERT_EQ(Grid().Rows()[0].kind, kRowCategory);
    // No row is current after a selection, so the first Down lands on row 0 rather than row 1.
    QTest::keyClick(&Grid(), Qt::Key_Down);
    EXPECT_EQ(Grid().GetCurrentRow(), 0);
    // Left folds the expanded category, Right opens it again, Enter toggles.
    QTest::keyClick(&Grid(), Qt::Key_Left);
    EXPECT_LT(Grid().Rows().size(), rows);
    EXPECT_EQ(Grid().GetCurrentRow(), 0);
    QTest::keyClick(&Grid(), Qt::Key_Right);
    EXPECT_EQ(Grid().Rows().size(), rows);
    QTest::keyClick(&Grid(), Qt::Key_Return);
    EXPECT_LT(Grid().Rows().size(), rows);
    QTest::keyClick(&Grid(), Qt::Key_Return);
    EXPECT_EQ(Grid().Rows().size(), rows);
    // Right on an open category moves on; Up goes back.
    QTest::keyClick(&Grid(), Qt::Key_Right);
    EXPECT_EQ(Grid().GetCurrentRow(), 1);
    QTest::keyClick(&Grid(), Qt::Key_Up);
    EXPECT_EQ(Grid().GetCurrentRow(), 0);
    // A click in the expand box folds too.
    const QRect box = Grid().RowRect(0);
    // The expand box lies in the gutter, so half the gutter width at the row's middle height hits
    // it.
    QTest::mouseClick(Top(), Qt::LeftButton, Qt::NoModifier, GridPoint(QPoint(kGridGutter / 2, box.center().y())));
    EXPECT_LT(Grid().Rows().size(), rows);
}

TEST_F(InspectorTest, DisabledNamesAreGreyAndNonDefaultValuesBold)
{
    // Collects the distinct colours in a row's name cell from a picture of the grid. The cell is
    // trimmed at its edges to keep border pixels out, and the mask removes alpha so colours
    // compare by RGB alone.
    const auto nameInk = [&](int row) {
        const QImage image = Grid().grab().toImage();
        const QRect cell = Grid().NameCellRect(row).adjusted(2, 1, -1, -1);
        std::set<QRgb> colours;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                colours.insert(image.pixel(x, y) & 0xFFFFFF);
        return colours;
    };
    const QRgb grey = KXPlatform::GetSysColor(KXPlatform::COLOR_GRAYTEXT);
    // GetSysColor keeps red in the lowest byte, while QRgb keeps blue there, so the channels are
    // taken apart and put together again before comparing.
    const QRgb greyRgb = qRgb(KXPlatform::GetRValue(grey), KXPlatform::GetGValue(grey), KXPlatform::GetBValue(grey)) & 0xFFFFFF;
    title->Select(false);
    Grid().RepaintGrid();
    EXPECT_EQ(nameInk(Row("Name")).count(greyRgb), 0u);
    other->Select(true);
    // Two selected objects disable Name, so the exact grey must now occur in the cell where it was
    // absent before.
    EXPECT_EQ(nameInk(Row("Name")).count(greyRgb), 1u);

    // Tag is never default: its value is drawn bold, wider than the same
    // text drawn in the normal font.
    title->SetTag(QStringLiteral("WWWW"));
    other->SetTag(QStringLiteral("WWWW"));
    // The tags were set on the controls directly, so the inspector has to be told to read the
    // values again before the picture is taken.
    inspector->OnPropertyValuesChanged();
    KXTest::WheelRowIntoView(Grid(), Row("Tag"));
    const QImage image = Grid().grab().toImage();
    const QRect value = Grid().ValueCellRect(Row("Tag"));
    // Ends up as the x of the rightmost dark pixel in the value cell, which is where the drawn
    // text ends. Starting at the left edge means an empty cell measures no width and fails the
    // check below.
    int right = value.left();
    for (int y = value.top(); y <= value.bottom(); ++y)
        for (int x = value.left(); x <= value.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                right = std::max(right, x);
    QFont bold = KXReuse::UIFontAsQFont();
    bold.setWeight(QFont::Bold);
    const int normalWidth = QFontMetrics(KXReuse::UIFontAsQFont()).horizontalAdvance(QStringLiteral("WWWW"));
    EXPECT_GT(right - value.left() - 2, normalWidth);
    // The 2 is the gap between the cell edge and the text. The measured width must exceed the
    // normal font's advance and may pass the bold one by at most a pixel, so stray dark pixels
    // further right would also fail.
    EXPECT_LE(right - value.left() - 2, QFontMetrics(bold).horizontalAdvance(QStringLiteral("WWWW")) + 1);
}
