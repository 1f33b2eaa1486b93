/*
 * Drives the design controller in two settings. One fixture builds a bare designer and plugs in a
 * fake site, scripted states and test objects, whose journals and counters show what reached them
 * and in which order. The other creates the designer through its ProgID, loads a report written to
 * a temporary folder, and compares enabled actions, undo counts and model state. Commands enter by
 * DoAction, a menu answer or a key press and end in the model, the site or a text edit. Both
 * fixtures reset the shared clipboard, menu and message box services before and after a test. The
 * controller receives raw pointers to the site and the observers, so these have to stay alive
 * while it may use them.
 */
#include "workspace/design_controller.h"

#include "editing/undo_manager.h"
#include "model/band_cell.h"
#include "model/column.h"
#include "model/column_content_cell.h"
#include "model/column_title_cell.h"
#include "model/control.h"
#include "model/detail_grid.h"
#include "model/group.h"
#include "model/memo_box.h"
#include "model/object.h"
#include "model/report.h"
#include "model/section.h"
#include "model/text_box.h"
#include "model/selection_set.h"
#include "platform/win/clipboard.h"
#include "platform/win/message_box.h"
#include "platform/win/popup_menu.h"
#include "property/property_base.h"
#include "property/property_grid.h"
#include "property/property_inspector.h"
#include "tests/support/designer_window.h"
#include "tests/support/test_environment.h"
#include "tests/workspace/engine_report_builder.h"
#include "tests/workspace/inspector_rows.h"
#include "toolkit/kx_window_base.h"
#include "toolkit/resource_strings.h"
#include "workspace/kx_designer.h"
#include "workspace/layout_state_base.h"

#include "kx/designer.h"
#include "kx/designer_enums.h"
#include "kx/engine/engine.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace KXDesign;
using KXPlatform::PopupMenu;

namespace {

// A design object of any class code, with or without a font.
class TestObject : public CDSObject {
public:
    TestObject(CDSObject* owner, CKXDesigner* designer, ClassTypeCode code, bool font = true, bool deletable = true)
        : CDSObject(owner, designer), m_code(code), m_font(font), m_deletable(deletable)
    {
    }
    ClassTypeCode GetTypeId() const override { return m_code; }
    bool HasFont() const override { return m_font; }
    // A null target marks an object that may not be deleted. The delete test uses this for its
    // second box, which must keep a count of 0 and cause one message.
    CDSObject* GetDeleteTarget() override { return m_deletable ? this : nullptr; }
    void Delete() override
    {
        // Delete only counts and runs the hook. The object itself stays alive in the fixture's
        // list, so a test can still read the count through its pointer afterwards.
        ++deletes;
        if (onDelete)
            onDelete();
    }
    // A band cell selects its section, as the real cells do.
    void Select(bool add) override
    {
        // With an owner, a band cell passes the selection up and does not become current itself.
        // KeyboardCommands depends on this: Escape on a box must end at the section above the
        // cell. The owner therefore has to be a section whenever such a cell is selected.
        if (GetTypeId() == TypeCode::BandCell && GetOwner())
            GetController()->GetSelectionSet()->SelectReportHeader(GetOwner());
        else
            CDSObject::Select(add);
    }
    int deletes = 0;
    // Runs inside Delete, while the controller is still working through the selection, so a test
    // can change the selection in the middle of that work.
    std::function<void()> onDelete;

private:
    ClassTypeCode m_code;
    bool m_font;
    bool m_deletable;
};

// The control's side, with every value a test may change.
class FakeSite : public IDesignControllerSite {
public:
    uint32_t GetOptions() const override { return options; }
    uint32_t GetPublished() const override { return published; }
    bool GetOnlyLayout() const override { return onlyLayout; }
    long GetViewMode() const override { return viewMode; }
    bool GetViewFloatSection() const override { return floatSection; }
    // Stores the value as well as noting it, so the next menu reads the flipped state: starting
    // from true, two toggles journal "float off" and then "float on".
    void PutViewFloatSection(bool show) override
    {
        floatSection = show;
        journal.push_back(show ? "float on" : "float off");
    }
    // Notes the type and leaves the controller's state alone. With this site attached, an insert
    // command shows up as an entry such as "prepare 4" and not as a change to the creating state.
    HRESULT PrepareInsertControl(SHORT type) override
    {
        journal.push_back("prepare " + std::to_string(type));
        return S_OK;
    }
    bool IsSubReportStackEmpty() const override { return stackEmpty; }
    QWidget* GetLayoutFrameWindow() const override { return frame; }
    QWidget* GetBandContainerWindow() const override { return container; }
    QWidget* GetClipboardTextTarget() const override { return textTarget; }
    // Its place in the journal proves that open editors were closed, and a missing entry proves
    // that they were left alone.
    void EndPendingEdits() override { journal.push_back("end edits"); }

    // All bits are set by default, so no option and no published category holds an action back
    // until a test clears bits.
    uint32_t options = 0xFFFFFFFF;
    uint32_t published = 0xFFFFFFFF;
    bool onlyLayout = false;
    long viewMode = kxvmInNormalDesign;
    bool floatSection = false;
    bool stackEmpty = true;
    QWidget* frame = nullptr;
    QWidget* container = nullptr;
    QWidget* textTarget = nullptr;
    // Separate from the fixture's own journal, which takes the keys seen by the states. A test can
    // thus check site calls and state calls independently.
    std::vector<std::string> journal;
};

// A state that fills a fixed menu and may take keys.
class TestState : public CLayoutStateBase {
public:
    TestState(CKXDesigner* designer, std::vector<std::string>* journal) : CLayoutStateBase(designer), m_journal(journal) {}
    // Leaves handled untouched when the key is not taken. The caller's false then stands, and the
    // controller goes on to its own keyboard commands.
    void KeyDown(UINT flags, UINT key, bool* handled) override
    {
        m_journal->push_back("state key " + std::to_string(key) + " flags " + std::to_string(flags));
        if (takesKeys)
            *handled = true;
    }
    // Apart from the item "grey", the commands go in without a grey flag. An item found disabled
    // afterwards was therefore switched off by the controller, which looks up the ids at whatever
    // submenu depth they sit.
    void FillContextMenu(PopupMenu& menu) override
    {
        menu.AppendMenu(KXPlatform::MF_STRING, 309, QStringLiteral("退出子报表设计"));
        menu.AppendSeparator();
        PopupMenu& insert = menu.AppendSubMenu(QStringLiteral("插入(&I)"));
        PopupMenu& controls = insert.AppendSubMenu(QStringLiteral("部件框(&C)"));
        controls.AppendMenu(KXPlatform::MF_STRING, 10001, QStringLiteral("静态框(&T)"));
        controls.AppendMenu(KXPlatform::MF_STRING, 10004, QStringLiteral("字段框(&F)"));
        PopupMenu& sections = insert.AppendSubMenu(QStringLiteral("报表节(&S)"));
        sections.AppendMenu(KXPlatform::MF_STRING, 403, QStringLiteral("页眉(&F)"));
        sections.AppendMenu(KXPlatform::MF_STRING, 404, QStringLiteral("页脚(&H)"));
        sections.AppendSeparator();
        sections.AppendMenu(KXPlatform::MF_STRING, 401, QStringLiteral("报表头(&B)"));
        sections.AppendMenu(KXPlatform::MF_STRING, 405, QStringLiteral("明细网格(&D)"));
        insert.AppendMenu(KXPlatform::MF_STRING, 407, QStringLiteral("字段(&F)"));
        menu.AppendSeparator();
        menu.AppendMenu(KXPlatform::MF_STRING, 104, QStringLiteral("粘贴(&P)"));
        menu.AppendMenu(KXPlatform::MF_STRING, 105, QStringLiteral("复制(&C)"));
        menu.AppendMenu(KXPlatform::MF_STRING, 106, QStringLiteral("删除(&D)"));
        menu.AppendMenu(KXPlatform::MF_STRING, 20001, QStringLiteral("显示浮动节"));
        // Ids above the float-section command keep the state they were given.
        menu.AppendMenu(KXPlatform::MF_GRAYED, 20002, QStringLiteral("grey"));
        menu.AppendMenu(KXPlatform::MF_STRING, 20003, QStringLiteral("live"));
    }
    // Set to true to make the state claim the keys it is given, which must keep the controller
    // from running its own command for them.
    bool takesKeys = false;

private:
    std::vector<std::string>* m_journal;
};

// Gives each test a designer with an empty design, the fake site and three scripted states. The
// report is selected at the start, so a test that needs another selection makes it itself.
class DesignControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first so that no clipboard content, menu record or message from an earlier test is
        // counted in this one.
        KXTest::ResetScriptableServices();
        designer = std::make_unique<CKXDesigner>();
        designer->LoadDesign(nullptr);
        controller = designer->GetController();
        controller->SetSite(&site);
        report = designer->GetReport();
        selection = controller->GetSelectionSet();
        selection->SelectReport();
        auto state = std::make_unique<TestState>(designer.get(), &journal);
        // The raw pointer has to be taken before the move below, which leaves the local pointer
        // null. The state stays at the same address under its new owner.
        usual = state.get();
        controller->SetStates(std::move(state), std::make_unique<TestState>(designer.get(), &journal),
                              std::make_unique<TestState>(designer.get(), &journal));
    }
    void TearDown() override
    {
        // The test objects were built with pointers to the designer and to owners in its design
        // tree, so they go before the designer does.
        objects.clear();
        designer.reset();
        KXTest::ResetScriptableServices();
    }

    // The list owns the object and the caller gets a plain pointer, valid until TearDown. Growth
    // of the vector moves the owning pointers and not the objects, so earlier results stay usable.
    TestObject* Make(CDSObject* owner, ClassTypeCode code, bool font = true, bool deletable = true)
    {
        objects.push_back(std::make_unique<TestObject>(owner, designer.get(), code, font, deletable));
        return objects.back().get();
    }
    std::set<long> EnabledActions() const
    {
        std::set<long> enabled;
        for (long action : kAllDesignerActions) {
            if (controller->IsActionEnabled(action))
                enabled.insert(action);
        }
        return enabled;
    }

    // Declared before the designer, and still alive when TearDown destroys the designer, whose
    // controller holds the site's address.
    FakeSite site;
    std::vector<std::string> journal;
    std::unique_ptr<CKXDesigner> designer;
    CDesignController* controller = nullptr;
    CDSReport* report = nullptr;
    CSelectionSet* selection = nullptr;
    // The first of the three states handed over in SetUp; its takesKeys switch is what the
    // keyboard test flips.
    TestState* usual = nullptr;
    std::vector<std::unique_ptr<TestObject>> objects;
};

// Both ends are included: Range(301, 307) holds seven codes. A first above last gives an empty
// set.
std::set<long> Range(long first, long last)
{
    std::set<long> codes;
    for (long code = first; code <= last; ++code)
        codes.insert(code);
    return codes;
}

// Codes that occur in several parts are kept once, so the parts may overlap without changing the
// result.
std::set<long> Union(std::initializer_list<std::set<long>> sets)
{
    std::set<long> all;
    for (const auto& set : sets)
        all.insert(set.begin(), set.end());
    return all;
}

} // namespace

// The module's own actions, with the site observing the editors being closed.
TEST_F(DesignControllerTest, DoActionClosesEditorsFirstExceptForEditCommands)
{
    // An empty history makes the undo rows in the table meet just the two inserts made by the
    // table itself.
    controller->GetUndoManager()->Clear();
    struct Case {
        long action;
        bool closesEditors;
        size_t headers, parameters; // the design afterwards
    };
    // The rows build on one another, so their order matters. The header and the parameter are
    // inserted, giving 1 and 1; copy and select all change nothing; the first undo removes the
    // parameter, the second the header, giving 0 and 0; redo brings the header back, giving 1 and
    // 0.
    const std::vector<Case> cases = {
        {kxdaInsertReportHeader, true, 1, 0}, {kxdaInsertParameter, true, 1, 1}, {kxdaEditCopy, false, 1, 1},
        {kxdaEditSelectAll, false, 1, 1},     {kxdaEditUndo, true, 1, 0},         {kxdaEditUndo, true, 0, 0},
        {kxdaEditRedo, true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        site.journal.clear();
        controller->DoAction(c.action);
        // Compares the whole journal, so closing the editors twice fails as surely as not closing
        // them.
        EXPECT_EQ(site.journal, c.closesEditors ? std::vector<std::string>{"end edits"} : std::vector<std::string>{});
        // The report is fetched from the designer again in each round, since undo and redo may
        // replace the design tree that an older pointer refers to.
        EXPECT_EQ(designer->GetReport()->ReportHeaders().size(), c.headers);
        EXPECT_EQ(designer->GetReport()->Parameters().size(), c.parameters);
    }
    // Disabled: ignored without a word, no editor closed.
    site.journal.clear();
    // The loop ended with one header and no parameter. Both counts must stay so, because neither
    // insert is enabled in layout-only mode.
    site.onlyLayout = true;
    controller->DoAction(kxdaInsertReportHeader);
    controller->DoAction(kxdaInsertParameter);
    EXPECT_EQ(designer->GetReport()->ReportHeaders().size(), 1u);
    EXPECT_EQ(designer->GetReport()->Parameters().size(), 0u);
    EXPECT_TRUE(site.journal.empty());
    EXPECT_TRUE(KXTest::MessageBoxes().Shown().isEmpty());
}

TEST_F(DesignControllerTest, EditCommandsGoToTheTextEditTarget)
{
    QLineEdit edit;
    edit.setText(QStringLiteral("hello world"));
    // While the site names a text edit, cut, copy, paste and select all act on its text and not on
    // the design objects.
    site.textTarget = &edit;
    struct Case {
        const char* name;
        int selectionStart, selectionLength;
        bool readOnly;
        const char* clipboard; // null: empty clipboard
        std::set<long> enabled;
    };
    // Copy (105) needs selected text. Cut (103) needs it too, and a writable edit. Paste (104)
    // needs a writable edit and text on the clipboard, so the read-only row keeps copy alone even
    // though "x" is there to paste.
    const std::vector<Case> cases = {
        {"no selection, empty clipboard", 0, 0, false, nullptr, {}},
        {"selection", 0, 5, false, nullptr, {103, 105}},
        {"selection, text on the clipboard", 0, 5, false, "x", {103, 104, 105}},
        {"read-only with selection", 0, 5, true, "x", {105}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the clipboard in each round, as text left from the row before would enable paste
        // where the table expects it off.
        KXTest::ResetScriptableServices();
        if (c.clipboard) {
            ASSERT_TRUE(KXPlatform::SetClipboardText(QString::fromUtf8(c.clipboard)));
        }
        edit.setReadOnly(c.readOnly);
        edit.setSelection(c.selectionStart, c.selectionLength);
        std::set<long> enabled;
        for (long action : {103L, 104L, 105L}) {
            if (controller->IsActionEnabled(action))
                enabled.insert(action);
        }
        EXPECT_EQ(enabled, c.enabled);
    }
    edit.setReadOnly(false);
    KXTest::ResetScriptableServices();
    site.journal.clear();
    controller->GetUndoManager()->Clear();
    // Five characters from position 6 are "world". Copy puts them on the clipboard, cut leaves
    // "hello " with the cursor at its end, and two pastes make "hello worldworld".
    edit.setSelection(6, 5);
    controller->DoAction(105);
    QString text;
    ASSERT_TRUE(KXPlatform::GetClipboardText(&text));
    EXPECT_EQ(text, QStringLiteral("world"));
    controller->DoAction(103);
    EXPECT_EQ(edit.text(), QStringLiteral("hello "));
    controller->DoAction(104);
    controller->DoAction(104);
    EXPECT_EQ(edit.text(), QStringLiteral("hello worldworld"));
    // Select all must mark the text of the edit; the report staying selected alone, checked below,
    // shows that the design selection was not touched.
    controller->DoAction(107);
    EXPECT_EQ(edit.selectedText(), edit.text());
    // The copy/paste manager's work and the editor commit were left alone:
    // nothing recorded, the report still selected alone.
    EXPECT_EQ(controller->GetUndoManager()->GetCount(), 0);
    EXPECT_TRUE(selection->IsReportAlone());
    EXPECT_TRUE(site.journal.empty());
}

TEST_F(DesignControllerTest, DeleteSelectionInOneUndoGroup)
{
    CDSObject* cell = Make(report, TypeCode::BandCell);
    TestObject* a = Make(cell, TypeCode::StaticBox);
    // The last argument makes this box refuse deletion, so the group contains one object that is
    // deleted, one that is refused and one that disappears on the way.
    TestObject* b = Make(cell, TypeCode::StaticBox, true, false);
    TestObject* c = Make(cell, TypeCode::StaticBox);
    // Deleting a takes c with it, as a section takes its controls.
    a->onDelete = [&] { selection->Deselect(c); };
    selection->SelectControl(a, false);
    selection->SelectControl(b, true);
    selection->SelectControl(c, true);
    // Selecting and creating objects may have marked the design already. Clearing the flag here
    // ties the later dirty check to the delete.
    designer->SetDirty(false);
    controller->DoAction(106);
    EXPECT_EQ(a->deletes, 1);
    EXPECT_EQ(b->deletes, 0);
    // The hook of the first box took this one out of the selection before its turn came. A count
    // of 0 shows that the controller checks an object is still selected and does not simply run
    // down a list made at the start.
    EXPECT_EQ(c->deletes, 0);
    // One message for the one refused box; the two other boxes must not add any.
    ASSERT_EQ(KXTest::MessageBoxes().Shown().size(), 1);
    EXPECT_EQ(KXTest::MessageBoxes().Shown().front().text, KXReuse::GetResString(26053));
    // The undo group has to be closed again even though one object was refused and the selection
    // shrank during the work. A group left open would swallow later changes.
    EXPECT_FALSE(controller->GetUndoManager()->IsCollecting());
    EXPECT_TRUE(designer->IsDesignDirty());
    EXPECT_TRUE(designer->IsPreviewStale());

    // Layout-only mode deletes nothing, even when called directly.
    selection->SelectControl(c, false);
    site.onlyLayout = true;
    // DoAction would already stop at the enabling check. The direct call goes past that, so the
    // method has to test the mode itself.
    controller->DeleteSelection();
    EXPECT_EQ(c->deletes, 0);
}

TEST_F(DesignControllerTest, SelectAllByKind)
{
    std::vector<CDSObject*> parameters;
    // Three parameters with one selected make the kind of the current selection decide what select
    // all gathers.
    for (int i = 0; i < 3; ++i)
        parameters.push_back(report->AddParameter());
    int notifications = 0;
    struct Counter : CObserverBase {
        int* count;
        void OnSelectionChanged() override { ++*count; }
    } counter;
    // The counter's pointer has no initial value, so it must be set before the observer is added
    // and can be called.
    counter.count = &notifications;
    controller->AddObserver(&counter, ChangeBit(kChangeSelection));
    selection->SelectParameter(parameters[1], false);
    // Selecting the parameter above has sent a notification of its own, which must not be counted
    // for select all.
    notifications = 0;
    controller->DoAction(107);
    EXPECT_EQ(selection->GetSelectionKind(), KXDesign::kxdssParameter);
    EXPECT_EQ(selection->GetCount(), 3);
    // Two parameters join the selection but one notification is sent, so observers see the
    // finished selection and no steps in between.
    EXPECT_EQ(notifications, 1);
    for (CDSObject* parameter : parameters)
        EXPECT_TRUE(selection->Contains(parameter));
    // Nothing to add: the selection stays as it is, without a notification.
    selection->SelectReport();
    notifications = 0;
    controller->DoAction(107);
    EXPECT_TRUE(selection->IsReportAlone());
    EXPECT_EQ(notifications, 0);
    // The counter is a local object and the controller outlives it, so it has to be taken off the
    // list before the test returns.
    controller->RemoveObserver(&counter);
}

namespace {

// Journals each call with its observer's name.
class Recorder : public CObserverBase {
public:
    // The name is a one-letter prefix in the tests, so an entry such as "b6" gives both the
    // receiver and the change code.
    Recorder(std::string name, std::vector<std::string>* journal) : m_name(std::move(name)), m_journal(journal) {}
    // The digits noted here are the change codes themselves: an observer added with ChangeBit(3)
    // gets its call as 3. The expected lists in the tests can therefore be compared with the masks
    // directly.
    void OnSelectionChanged() override { Note(0); }
    void OnPropertyValuesChanged() override { Note(1); }
    void OnPropertyListChanged() override { Note(2); }
    void OnChildObjectsChanged() override { Note(3); }
    void OnObjectNameChanged() override { Note(4); }
    void OnLayoutMetricsChanged() override { Note(5); }
    void OnReportLayoutRebuilt() override { Note(6); }
    // Called after the entry is written and still inside the controller's notification, so a test
    // can add or remove observers while the list is being worked through.
    std::function<void(int code)> during;

private:
    void Note(int code)
    {
        m_journal->push_back(m_name + std::to_string(code));
        if (during)
            during(code);
    }
    std::string m_name;
    std::vector<std::string>* m_journal;
};

} // namespace

TEST_F(DesignControllerTest, ObserversInFixedOrderOverASnapshot)
{
    std::vector<std::string> calls;
    Recorder a("a", &calls), b("b", &calls), c("c", &calls), d("d", &calls);
    controller->AddObserver(&a, kAllChanges);
    controller->AddObserver(&b, ChangeBit(3) | ChangeBit(6) | ChangeBit(0));
    controller->AddObserver(&c, ChangeBit(4));
    // Observers are served one after another in the order they were added, and within one observer
    // the codes run 0, 1, 2, 5, 6, 3, 4. The second observer's mask was written as 3, 6, 0 but is
    // heard as 0, 6, 3.
    controller->NotifyObservers(kAllChanges);
    EXPECT_EQ(calls, (std::vector<std::string>{"a0", "a1", "a2", "a5", "a6", "a3", "a4", "b0", "b6", "b3", "c4"}));

    calls.clear();
    // The order of the arguments does not count: rebuilt (6) is passed before metrics (5), yet 5
    // arrives first. The third observer listens to neither and stays silent.
    controller->NotifyChanges(kChangeLayoutRebuilt, kChangeLayoutMetrics);
    EXPECT_EQ(calls, (std::vector<std::string>{"a5", "a6", "b6"}));

    // a leaves after its first code, removes c and adds d: a gets nothing
    // more, c nothing, d not before the next notification.
    calls.clear();
    // The hook runs during the very first call, with all the work for the other observers still to
    // come.
    a.during = [&](int) {
        controller->RemoveObserver(&a);
        controller->RemoveObserver(&c);
        controller->AddObserver(&d, kAllChanges);
    };
    controller->NotifyObservers(kAllChanges);
    // The first observer stops after one code, so the list must be checked between codes as well
    // as between observers. The third was in the snapshot but is skipped once removed, and the
    // fourth waits for the next notification.
    EXPECT_EQ(calls, (std::vector<std::string>{"a0", "b0", "b6", "b3"}));
    calls.clear();
    // Just the fourth observer is left that listens to code 4, as the second one's mask holds 0, 3
    // and 6. The object passed here must be readable from the controller afterwards.
    controller->NotifyChange(kChangeObjectName, report);
    EXPECT_EQ(controller->GetLastChangedObject(), report);
    EXPECT_EQ(calls, (std::vector<std::string>{"d4"}));

    // Removing the first entry of an observer added twice leaves the second.
    calls.clear();
    // The list now holds this observer twice, first with all codes and then with code 1 alone.
    // Removing the first entry leaves "d1" as its only call.
    controller->AddObserver(&d, ChangeBit(1));
    controller->RemoveObserver(&d);
    controller->RemoveObserver(&c); // not listed: nothing
    controller->NotifyObservers(kAllChanges);
    EXPECT_EQ(calls, (std::vector<std::string>{"b0", "b6", "b3", "d1"}));
    // The recorders live on the stack of this test, so those still listed are removed before they
    // go out of scope.
    controller->RemoveObserver(&b);
    controller->RemoveObserver(&d);
}

TEST_F(DesignControllerTest, ChangeBatchHoldsRepeatsUntilAnObjectCodeOrItsEnd)
{
    std::vector<std::string> calls;
    Recorder a("a", &calls);
    controller->AddObserver(&a, kAllChanges);
    controller->BeginChangeBatch();
    // The second begin nests inside the first, and the held codes must survive the first of the
    // two ends.
    controller->BeginChangeBatch();
    for (int i = 0; i < 3; ++i) {
        controller->NotifyChange(kChangeSelection, nullptr);
        controller->NotifyChange(kChangePropertyValues, nullptr);
    }
    // The form with several codes is held as well, as long as none of them requires sending at
    // once.
    controller->NotifyChanges(kChangePropertyList, kChangeLayoutMetrics);
    EXPECT_TRUE(calls.empty());
    // A code that names an object comes after what was held, and is not held.
    controller->NotifyChange(kChangeChildObjects, report);
    // Three rounds of codes 0 and 1 shrink to one call each, joined by 2 and 5 from the combined
    // call. All four are sent in the fixed order before 3, so an observer that hears of the child
    // change already knows of the earlier ones.
    EXPECT_EQ(calls, (std::vector<std::string>{"a0", "a1", "a2", "a5", "a3"}));
    EXPECT_EQ(controller->GetLastChangedObject(), report);
    calls.clear();
    // Held codes come with the selection, read afresh before anything else.
    controller->NotifyChange(kChangePropertyValues, nullptr);
    // The rebuilt code is not held either, although it names no object.
    controller->NotifyChanges(kChangeLayoutRebuilt, kChangeSelection);
    // The first pair is the held code 1 being sent, with the selection code put in front of it.
    // The second pair is this call's own two codes, so the selection is heard twice here.
    EXPECT_EQ(calls, (std::vector<std::string>{"a0", "a1", "a0", "a6"}));
    calls.clear();
    controller->NotifyChange(kChangeSelection, nullptr);
    // Only the outermost end sends.
    controller->EndChangeBatch();
    EXPECT_TRUE(calls.empty());
    // This end closes the outer batch and sends the one selection code still held.
    controller->EndChangeBatch();
    EXPECT_EQ(calls, (std::vector<std::string>{"a0"}));
    // Outside a batch, and after an end too many, every code is heard at once.
    calls.clear();
    // There is no batch left to close, so this must have no effect. A depth that fell below zero
    // would upset the count of the next batch.
    controller->EndChangeBatch();
    controller->NotifyChange(kChangeSelection, nullptr);
    controller->NotifyChange(kChangeSelection, nullptr);
    // Repeats are merged inside a batch alone; here two notifications give two calls.
    EXPECT_EQ(calls, (std::vector<std::string>{"a0", "a0"}));
    controller->RemoveObserver(&a);
}

TEST_F(DesignControllerTest, ContextMenuItemsAndCommand)
{
    // Makes the controller treat the design as being inside a subreport, which is what enables
    // item 309 below.
    site.stackEmpty = false;
    // With a page header present, its insert item 403 has to be grey, while the page footer item
    // 404 stays live.
    report->InsertPageHeader();
    QWidget frame;
    // A cursor shape other than the arrow is set so that the later check proves the controller
    // resets it for the menu.
    frame.setCursor(Qt::CrossCursor);
    site.frame = &frame;
    // The answer is queued beforehand because the menu is shown and its command carried out within
    // the ShowContextMenu call.
    KXTest::PopupMenus().QueueAnswer(401);
    controller->ShowContextMenu(120, 80);
    const KXPlatform::CScriptablePopupMenuService::Record* shown = KXTest::PopupMenus().Last();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->point, QPoint(120, 80));
    EXPECT_EQ(shown->owner.data(), &frame);
    EXPECT_EQ(frame.cursor().shape(), Qt::ArrowCursor);
    const PopupMenu& menu = shown->menu;
    struct Item {
        UINT id;
        const char* text;
        bool enabled;
        bool checked;
    };
    // The states of the items follow from the setup. There is no detail grid, so 405 can insert
    // one and 407 has nowhere to put a field. The clipboard is empty, so paste is grey. The report
    // is selected, so delete is grey while copy is live. The float item is grey in the normal
    // design view. The last two show that ids above 20001 keep what the state gave them.
    const std::vector<Item> items = {
        {309, "退出子报表设计", true, false}, {10001, "静态框(&T)", true, false}, {10004, "字段框(&F)", true, false},
        {403, "页眉(&F)", false, false},      {404, "页脚(&H)", true, false},     {401, "报表头(&B)", true, false},
        {405, "明细网格(&D)", true, false},   {407, "字段(&F)", false, false},    {104, "粘贴(&P)", false, false},
        {105, "复制(&C)", true, false},       {106, "删除(&D)", false, false},    {20001, "显示浮动节", false, false},
        {20002, "grey", false, false},        {20003, "live", true, false},
    };
    for (const Item& item : items) {
        SCOPED_TRACE(item.id);
        const KXPlatform::MenuItem* found = menu.FindCommand(item.id);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->text, QString::fromUtf8(item.text));
        EXPECT_EQ(found->enabled, item.enabled);
        EXPECT_EQ(found->checked, item.checked);
    }
    // The chosen item ran the real insert.
    EXPECT_EQ(report->ReportHeaders().size(), 1u);
    // The new header also becomes the selection, as after a direct insert.
    EXPECT_EQ(selection->GetSelectionKind(), kxdssReportHeader);
    // The menu command passed through the same action path as DoAction, which closes the editors
    // once before the insert.
    EXPECT_EQ(site.journal, (std::vector<std::string>{"end edits"}));

    // Page design view: the float-section item is live and checked while shown.
    site.viewMode = kxvmInPageDesign;
    // Starting with the section shown makes the first choice switch it off.
    site.floatSection = true;
    site.journal.clear();
    KXTest::PopupMenus().QueueAnswer(20001);
    controller->ShowContextMenu(0, 0);
    const KXPlatform::MenuItem* floatItem = KXTest::PopupMenus().Last()->menu.FindCommand(20001);
    ASSERT_NE(floatItem, nullptr);
    EXPECT_TRUE(floatItem->enabled);
    EXPECT_TRUE(floatItem->checked);
    // The journal holds the toggle alone: unlike the insert above, this command does not close the
    // editors.
    EXPECT_EQ(site.journal, (std::vector<std::string>{"float off"}));
    site.journal.clear();
    KXTest::PopupMenus().QueueAnswer(20001);
    controller->ShowContextMenu(0, 0);
    // The check mark is read from the site again for each menu, so it is gone after the first
    // toggle and the second choice switches the section on.
    EXPECT_FALSE(KXTest::PopupMenus().Last()->menu.FindCommand(20001)->checked);
    EXPECT_EQ(site.journal, (std::vector<std::string>{"float on"}));

    // Without the popup option no menu is shown.
    site.options = ~uint32_t(kxdoCanPopupMenu);
    // The count is compared because the last record would still be that of the previous menu and
    // could not show that none was added.
    const size_t before = KXTest::PopupMenus().Shown().size();
    controller->ShowContextMenu(0, 0);
    EXPECT_EQ(KXTest::PopupMenus().Shown().size(), before);
    report->DeletePageHeader();
    // The frame is local to this test while the site is still used in TearDown, so the pointer
    // must not stay behind.
    site.frame = nullptr;
}

// The states' own common menu, enabled by the controller.
TEST_F(DesignControllerTest, ContextMenuOfTheLibraryStates)
{
    // This designer gets no scripted states, so its menu is filled by the states it created
    // itself.
    CKXDesigner other;
    other.LoadDesign(nullptr);
    CDesignController* own = other.GetController();
    ASSERT_NE(own->GetCurrentState(), nullptr);
    own->SetSite(&site);
    site.viewMode = kxvmInPageDesign;
    // Together with the page design view this should give a float item that is both live and
    // checked.
    site.floatSection = true;
    own->ShowContextMenu(5, 6);
    const KXPlatform::CScriptablePopupMenuService::Record* shown = KXTest::PopupMenus().Last();
    ASSERT_NE(shown, nullptr);
    struct Item {
        UINT id;
        const char* text;
        bool enabled;
        bool checked;
    };
    // Only the work that exists is live: undo history empty, no clipboard manager.
    const std::vector<Item> items = {
        {10001, "静态框(&T)", true, false}, {104, "粘贴(&P)", false, false}, {106, "删除(&D)", false, false},
        {20001, "显示浮动节", true, true},
    };
    // The items are looked up by id, so further items in the states' menu do not disturb the
    // check.
    for (const Item& item : items) {
        SCOPED_TRACE(item.id);
        const KXPlatform::MenuItem* found = shown->menu.FindCommand(item.id);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->text, QString::fromUtf8(item.text));
        EXPECT_EQ(found->enabled, item.enabled);
        EXPECT_EQ(found->checked, item.checked);
    }
    own->SetSite(nullptr);
}

// With no band cell to take the control at once, the designer's interface
// starts the creating state.
TEST_F(DesignControllerTest, InsertControlCommands)
{
    // The count is compared with this value and not with zero, because the history has not been
    // cleared here.
    const size_t records = size_t(controller->GetUndoManager()->GetCount());
    // The control type is the command less 10000, so 10004 reaches the site as type 4 and 10008
    // below becomes type 8. With the report selected there is no cell for the control.
    controller->OnMenuCommand(10004);
    EXPECT_EQ(site.journal, (std::vector<std::string>{"prepare 4"}));
    // Preparing an insert changes no design data yet, so nothing may be recorded.
    EXPECT_EQ(size_t(controller->GetUndoManager()->GetCount()), records);

    // Without a site the controller enters the creating state itself.
    controller->SetSite(nullptr);
    controller->OnMenuCommand(10008);
    // Without the site the controller has nobody to ask, and the change of state can be seen on
    // the controller itself.
    EXPECT_EQ(controller->GetStateKind(), kStateCreating);
    EXPECT_EQ(controller->GetInsertControlType(), 8);
    controller->SetSite(&site);
}

TEST_F(DesignControllerTest, InsertCommandIntoTheSelectedSectionCell)
{
    auto* header = dynamic_cast<CDSSection*>(report->AddReportHeader());
    ASSERT_NE(header, nullptr);
    CDSBandCell* cell = header->GetCell(0);
    ASSERT_NE(cell, nullptr);
    KXUndoRedo::CUndoManager* undo = controller->GetUndoManager();
    // Building the header may have left records; the test needs a history whose last entry is its
    // own insert.
    undo->Clear();

    // The section's first cell, or the cell itself, takes the control at once.
    struct Case {
        const char* name;
        CDSObject* selected;
        UINT command;
        ClassTypeCode code;
    };
    const std::vector<Case> cases = {{"section", header, 10004, TypeCode::FieldBox},
                                     {"cell", cell, 10001, TypeCode::StaticBox}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The round before ended with the new control selected, so the selection is set up again
        // from the header.
        selection->SelectReportHeader(header);
        if (c.selected == cell)
            selection->AddObject(cell, false);
        // The count also serves as the index of the new control, which is expected at the end of
        // the cell's list.
        const int before = cell->GetControlCount();
        const int records = undo->GetCount();
        controller->OnMenuCommand(c.command);
        ASSERT_EQ(cell->GetControlCount(), before + 1);
        CDSControl* control = cell->GetControl(before);
        EXPECT_EQ(control->GetTypeId(), c.code);
        // A control inserted by command has no rectangle drawn by the user and gets the default
        // one: top left corner of the cell, 100 wide and 20 high.
        const RECT bounds = control->GetBoundsRect();
        EXPECT_EQ(bounds.left, 0);
        EXPECT_EQ(bounds.top, 0);
        EXPECT_EQ(bounds.right, 100);
        EXPECT_EQ(bounds.bottom, 20);
        EXPECT_TRUE(selection->IsSingle());
        // The new control replaces the section or cell as the selection, ready to be edited.
        EXPECT_EQ(selection->GetCurrent(), control);
        EXPECT_EQ(undo->GetCount(), records + 1);
        // Neither "prepare" nor "end edits" may appear: the insert is done on the spot, and
        // commands of this range do not close the editors.
        EXPECT_TRUE(site.journal.empty());
    }
    // Undo takes the control away again.
    controller->DoAction(101);
    // Two rounds added two controls and one undo took back the later one.
    EXPECT_EQ(cell->GetControlCount(), 1);

    // Two objects selected: the creating state instead.
    selection->SelectControl(cell->GetControl(0), false);
    // The control and the header are now selected together, so there is no single target for the
    // insert.
    selection->AddObject(header, true);
    // The undo above closed the editors and left an entry, which would spoil the comparison below.
    site.journal.clear();
    controller->OnMenuCommand(10003);
    EXPECT_EQ(cell->GetControlCount(), 1);
    EXPECT_EQ(site.journal, (std::vector<std::string>{"prepare 3"}));
}

TEST_F(DesignControllerTest, InteractionStates)
{
    EXPECT_EQ(controller->GetStateKind(), kStateUsual);
    EXPECT_EQ(controller->GetCurrentState(), usual);
    QWidget container;
    site.container = &container;
    // Called on the controller directly, this enters the creating state even though a site is
    // attached; it is the menu command that goes through the site.
    controller->PrepareInsertControl(3);
    EXPECT_EQ(controller->GetStateKind(), kStateCreating);
    EXPECT_EQ(controller->GetInsertControlType(), 3);
    EXPECT_EQ(controller->GetCurrentState(), controller->GetState(kStateCreating));
    controller->CancelInsertControl();
    // The report is selected, so cancelling leads back to the usual state.
    EXPECT_EQ(controller->GetStateKind(), kStateUsual);

    // The selection chooses the state; cancelling follows the selection.
    CDSObject* cell = Make(report, TypeCode::BandCell);
    CDSObject* box = Make(cell, TypeCode::StaticBox);
    // Selecting a control is enough to change the state; no call to SetState is needed.
    selection->SelectControl(box, false);
    EXPECT_EQ(controller->GetStateKind(), kStateSelected);
    controller->SetState(kStateCreating);
    controller->CancelInsertControl();
    EXPECT_EQ(controller->GetStateKind(), kStateSelected);
    // The state is now at odds with the selected control on purpose. If cancelling did not first
    // check for the creating state, it would move on to the selected state.
    controller->SetState(kStateUsual);
    controller->CancelInsertControl(); // not creating: stays
    EXPECT_EQ(controller->GetStateKind(), kStateUsual);

    // Pressed cell, dragging flag and state are all set away from their resting values so that
    // Reset has to clear each of them.
    controller->SetPressedBandCell(cell);
    controller->SetDragging(true);
    controller->SetState(kStateSelected);
    controller->Reset();
    EXPECT_FALSE(controller->IsDragging());
    EXPECT_EQ(controller->GetPressedBandCell(), nullptr);
    EXPECT_EQ(controller->GetStateKind(), kStateUsual);
    EXPECT_TRUE(selection->IsReportAlone());

    // After this there is no state object, yet the kind still reads as usual. Code that needs a
    // state must therefore ask HasCurrentState or test the pointer, and not the kind.
    controller->ClearState();
    EXPECT_FALSE(controller->HasCurrentState());
    EXPECT_EQ(controller->GetCurrentState(), nullptr);
    EXPECT_EQ(controller->GetStateKind(), kStateUsual);
    // Clearing leaves nothing selected, unlike Reset, which selects the report.
    EXPECT_TRUE(selection->IsEmpty());
    controller->Reset();
    EXPECT_TRUE(controller->HasCurrentState());
}

namespace {

// A window that hands its key-down messages to the controller, as the band
// container and section windows do.
class KeyWindow : public KXReuse::CKXWindowBase {
public:
    explicit KeyWindow(CDesignController* controller) : m_controller(controller) {}
    void OnKeyDown(UINT keyFlags, UINT virtualKey) override
    {
        // Starts as false for each key, so the stored result shows whether the state or the
        // controller claimed this one.
        bool handled = false;
        m_controller->OnKeyDown(keyFlags, virtualKey, &handled);
        results.push_back(handled);
    }
    std::vector<bool> results;

private:
    CDesignController* m_controller;
};

// sendEvent delivers directly and returns when the window is done, so the results can be checked
// right after the call. The release is sent as well to complete the keystroke.
void Press(QWidget& window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(&window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QCoreApplication::sendEvent(&window, &release);
}

} // namespace

TEST_F(DesignControllerTest, KeyboardCommands)
{
    KeyWindow window(controller);
    window.resize(100, 100);
    window.show();
    KXUndoRedo::CUndoManager* undo = controller->GetUndoManager();
    for (int i = 0; i < 2; ++i)
        designer->GetReport()->AddParameter();
    // The two parameters added for the test must not count among the records expected in the
    // table.
    undo->Clear();
    selection->SelectParameter(designer->GetReport()->Parameters()[0].get(), false);

    // Ctrl with a letter runs its action when the state did not use the key:
    // copy fills the clipboard, cut takes the parameter, paste brings one back.
    struct Case {
        int key;
        size_t parameters;
        int records;
    };
    // The rows follow on from each other. Copy leaves two parameters and no record, cut leaves one
    // parameter and one record, and paste makes it two of each.
    const std::vector<Case> cases = {{Qt::Key_C, 2, 0}, {Qt::Key_X, 1, 1}, {Qt::Key_V, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        journal.clear();
        window.results.clear();
        Press(window, c.key, Qt::ControlModifier);
        // Qt's codes for letter keys are the capital letters' ASCII values, so Key_C arrives as
        // 67. The flags are 4 with Ctrl held and 0 without.
        EXPECT_EQ(journal, (std::vector<std::string>{"state key " + std::to_string(c.key) + " flags 4"}));
        EXPECT_EQ(window.results, (std::vector<bool>{true}));
        // Holds from the first row on, since the copy has filled the clipboard.
        EXPECT_TRUE(controller->IsActionEnabled(kxdaEditPaste));
        EXPECT_EQ(designer->GetReport()->Parameters().size(), c.parameters);
        EXPECT_EQ(undo->GetCount(), c.records);
    }
    journal.clear();
    window.results.clear();
    Press(window, Qt::Key_Z, Qt::ControlModifier);
    // Undo takes back the paste, the last of the two records, and redo then restores it.
    EXPECT_EQ(designer->GetReport()->Parameters().size(), 1u);
    Press(window, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(designer->GetReport()->Parameters().size(), 2u);
    Press(window, Qt::Key_Q, Qt::ControlModifier); // no command
    Press(window, Qt::Key_Z);                      // no Ctrl
    EXPECT_EQ(designer->GetReport()->Parameters().size(), 2u);
    // The state is asked first for all four keys, including the two that no command wants and that
    // end up unhandled.
    EXPECT_EQ(journal, (std::vector<std::string>{"state key 90 flags 4", "state key 89 flags 4",
                                                 "state key 81 flags 4", "state key 90 flags 0"}));
    EXPECT_EQ(window.results, (std::vector<bool>{true, true, false, false}));
    // Fetched from the report again, because undo and redo have run since the parameter was last
    // selected.
    selection->SelectParameter(designer->GetReport()->Parameters()[0].get(), false);
    Press(window, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(selection->GetCount(), 2);

    // The state's own use of the key comes first.
    usual->takesKeys = true;
    journal.clear();
    window.results.clear();
    Press(window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(journal, (std::vector<std::string>{"state key 90 flags 4"}));
    // The key counts as handled, but by the state. Two parameters and an empty redo list confirm
    // that the controller's undo did not run as well.
    EXPECT_EQ(window.results, (std::vector<bool>{true}));
    EXPECT_EQ(designer->GetReport()->Parameters().size(), 2u);
    EXPECT_FALSE(undo->CanRedo());
    usual->takesKeys = false;

    // Escape with the report selected does nothing; with a control its
    // section is selected. Delete runs the delete action.
    selection->SelectReport();
    Press(window, Qt::Key_Escape);
    EXPECT_TRUE(selection->IsReportAlone());
    // A whole chain of section, cell and box is needed here, as Escape moves the selection from
    // the box up to the section.
    CDSObject* section = Make(designer->GetReport(), TypeCode::ReportHeader);
    CDSObject* cell = Make(section, TypeCode::BandCell);
    TestObject* box = Make(cell, TypeCode::StaticBox);
    selection->SelectControl(box, false);
    journal.clear();
    Press(window, Qt::Key_Escape);
    EXPECT_EQ(selection->GetSelectionKind(), KXDesign::kxdssReportHeader);
    EXPECT_EQ(selection->GetCurrent(), section);
    EXPECT_TRUE(journal.empty()); // the state never saw the key
    selection->SelectControl(box, false);
    // The box is selected again because Escape moved the selection away from it.
    Press(window, Qt::Key_Delete);
    EXPECT_EQ(box->deletes, 1);
}

// The shipped designer: made from its ProgID, given a report file that the
// test writes, activated in a window, with the actions its module binds.
namespace {

ComPtr<KXEngine::IEngineObject> AddSection(KXEngine::IEngineCollection* sections, const char16_t* className,
                                           const char16_t* name)
{
    ComPtr<KXEngine::IEngineObject> section;
    // EXPECT is used because the fatal ASSERT forms of GoogleTest need a function that returns
    // void, and this one returns the section.
    EXPECT_EQ(sections->AddOfClass(className, section.GetAddressOf()), S_OK);
    section->PutText(u"Name", name);
    section->PutDouble(u"Height", 5);
    return section;
}

// Passes the same last two values, 2 and 0.8, for each control, so the boxes in the test report
// differ by position.
void AddControl(KXEngine::IEngineObject* section, LONG type, const char16_t* name, double left, double top)
{
    KXTest::AddEngineControl(section, type, name, left, top, 2, 0.8);
}

// A report font; two report headers, the first with three static boxes, three memo boxes, a
// picture box and a line; a report footer; no page header, footer or grid.
ComPtr<KXEngine::IEngineReport> BuildReportFile(const QString& path)
{
    ComPtr<KXEngine::IEngineReport> writer;
    EXPECT_EQ(KXEngine::CreateEngineReport(writer.GetAddressOf()), S_OK);
    // The font description below borrows this string's pointer, so the string has to live until
    // the font has been created.
    CComBSTR face(QStringLiteral("DejaVu Sans"));
    FONTDESC desc;
    desc.lpstrName = face.m_str;
    // The currency type counts in ten-thousandths, so 90000 stands for 9.
    desc.cySize.int64 = 90000; // 9 points
    desc.sWeight = FW_NORMAL;
    ComPtr<IFont> font;
    EXPECT_EQ(OleCreateFontIndirect(&desc, IID_IFont, font.ReleaseAndGetVoidAddress()), S_OK);
    EXPECT_EQ(writer->PutFont(u"Font", font.Get()), S_OK);
    ComPtr<KXEngine::IEngineCollection> sections;
    EXPECT_EQ(writer->GetCollection(u"Sections", sections.GetAddressOf()), S_OK);
    ComPtr<KXEngine::IEngineObject> first = AddSection(sections.Get(), u"ReportHeader", u"ReportHeader1");
    AddSection(sections.Get(), u"ReportHeader", u"ReportHeader2");
    AddSection(sections.Get(), u"ReportFooter", u"ReportFooter1");
    // The order of these calls fixes the indexes used with SelectControls: 0 to 2 are the static
    // boxes, 3 to 5 the memo boxes, 6 the picture box and 7 the line. The left edges of the first
    // two, 0.5 and 3, must differ, or aligning them would change nothing.
    AddControl(first.Get(), 1, u"StaticBox1", 0.5, 0.5);
    AddControl(first.Get(), 1, u"StaticBox2", 3, 1);
    AddControl(first.Get(), 1, u"StaticBox3", 6, 1.5);
    AddControl(first.Get(), 8, u"MemoBox1", 0.5, 2.5);
    AddControl(first.Get(), 8, u"MemoBox2", 3, 2.5);
    AddControl(first.Get(), 8, u"MemoBox3", 6, 2.5);
    AddControl(first.Get(), 7, u"PictureBox1", 9, 0.5);
    AddControl(first.Get(), 10, u"Line1", 9, 2.5);
    // The tests get the report that comes back from this call and not the writer.
    return KXTest::SaveAndReload(writer.Get(), path);
}

// The actions the shipped controller does itself or the module binds at load.
const std::set<long> kShippedActions = Union({{101, 102, 103, 104, 105, 106, 107, 308, 309},
                                              Range(301, 307),
                                              Range(201, 205), Range(401, 409), Range(501, 521), Range(600, 618)});

// Tests the complete designer: actions go through its interface as a host would send them, while
// the results are read from the implementation behind it.
class ShippedControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KXTest::ResetScriptableServices();
        ASSERT_TRUE(folder.isValid());
        engine = BuildReportFile(folder.filePath(QStringLiteral("controller.kxf")));
        designer = KXTest::CreateDesignerByProgId();
        ASSERT_NE(KXTest::ActivateDesigner(designer.Get(), engine.Get(), host), nullptr);
        // Gives access to the controller and the model, which the interface does not show. The
        // cast relies on the ProgID creating this very class.
        impl = static_cast<CKXDesigner*>(designer.Get());
        controller = impl->GetController();
        selection = controller->GetSelectionSet();
        // These checks guard the fixed indexes used throughout the tests. They also come before
        // Cell(), which reads the first header without testing that there is one.
        ASSERT_EQ(Report()->ReportHeaders().size(), 2u);
        ASSERT_EQ(Report()->ReportFooters().size(), 1u);
        ASSERT_NE(Cell(), nullptr);
        ASSERT_EQ(Cell()->GetControlCount(), 8);
        undo = controller->GetUndoManager();
        // From here on each count of undo records starts at zero.
        undo->Clear();
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even when SetUp stopped at a failed assertion, so the designer
        // may not exist. Deactivation happens here while the host window, a member of this class,
        // is still alive.
        if (designer)
            designer.As<IKXControl>()->Deactivate();
        KXTest::ResetScriptableServices();
    }

    // Read again each time: undo and redo may rebuild the design tree.
    CDSReport* Report() const { return impl->GetReport(); }
    CDSBandCell* Cell() const { return static_cast<CDSSection*>(Report()->ReportHeaders()[0].get())->GetCell(0); }
    CDSControl* Control(int index) const { return Cell()->GetControl(index); }
    // The first index replaces the selection and the later ones are added to it. An empty list
    // leaves the selection as it was.
    void SelectControls(std::initializer_list<int> indexes)
    {
        bool add = false;
        for (int index : indexes) {
            selection->SelectControl(Control(index), add);
            add = true;
        }
    }
    bool Enabled(long action)
    {
        // Starts as false, so a failed call reads as disabled besides failing the test. The result
        // is compared with VARIANT_FALSE because the true value of this type is -1 and not 1.
        VARIANT_BOOL on = VARIANT_FALSE;
        EXPECT_EQ(designer->IsActionEnabled(action, &on), S_OK);
        return on != VARIANT_FALSE;
    }
    std::set<long> EnabledActions()
    {
        std::set<long> enabled;
        for (long action : kAllDesignerActions)
            if (Enabled(action))
                enabled.insert(action);
        return enabled;
    }
    // A detail grid with one column and one group, made by the designer's own actions.
    CDSDetailGrid* AddGrid()
    {
        EXPECT_EQ(designer->DoAction(kxdaInsertDetailGrid), S_OK);
        auto* grid = dynamic_cast<CDSDetailGrid*>(Report()->DetailGrid());
        EXPECT_NE(grid, nullptr);
        // The expectation above does not stop the function, so null is returned here and the
        // calling test has to assert on it.
        if (grid == nullptr)
            return nullptr;
        // A new grid may already come with a column; one is inserted only when it has none.
        if (grid->GetColumnCount() == 0)
            designer->DoAction(kxdaInsertColumn);
        designer->DoAction(kxdaInsertGroup);
        EXPECT_GE(grid->GetColumnCount(), 1);
        EXPECT_EQ(grid->GetGroupCount(), 1);
        // Drops the records of the inserts. Otherwise undo (101) would be enabled and break the
        // expected sets of the grid's table.
        undo->Clear();
        return grid;
    }

    // Declared first and so destroyed last, after the engine report that was written to and read
    // from this folder.
    QTemporaryDir folder;
    ComPtr<KXEngine::IEngineReport> engine;
    ComPtr<IKXDesigner> designer;
    QWidget host;
    CKXDesigner* impl = nullptr;
    CDesignController* controller = nullptr;
    CSelectionSet* selection = nullptr;
    KXUndoRedo::CUndoManager* undo = nullptr;
};

// Works on its own copy, so the shared constants stay unchanged. Taking out a code that is not in
// the set does nothing.
std::set<long> Minus(std::set<long> set, std::initializer_list<long> codes)
{
    for (long code : codes)
        set.erase(code);
    return set;
}

// Outside layout-only mode over any selection: copy, select all, paper
// settings, the parameter collection, the script browser and the inserts that
// need no grid (page header and footer absent).
const std::set<long> kAlways = {105, 107, 301, 303, 308, 401, 402, 403, 404, 405, 409};
// What two selected controls allow: the codes 501 to 521 without 512 and 515, which the table
// expects from three controls on. A single control keeps just 507, 511, 520 and 521.
const std::set<long> kLayoutMulti = Union({Range(501, 511), {513, 514}, Range(516, 521)});
const std::set<long> kFontStyle = Range(600, 603);
const std::set<long> kTextAlign = Range(604, 612);
// Expected for memo boxes alone; one static box among the selected controls is enough to take
// these codes away.
const std::set<long> kOrientation = Range(613, 618);

} // namespace

TEST_F(ShippedControllerTest, TheModuleBindsItsActions)
{
    for (long action : kAllDesignerActions) {
        SCOPED_TRACE(action);
        // These codes count as present without a registration. Copy and select all are missing
        // from the list, so they have to be found as registered.
        const bool builtIn = action == 101 || action == 102 || action == 103 || action == 104 || action == 106 ||
                             action == 309;
        // The comparison works both ways: an action that is bound without being listed fails just
        // like a listed one that is not bound.
        EXPECT_EQ(builtIn || CDesignController::IsActionRegistered(action), kShippedActions.count(action) == 1);
    }
}

// The enabling table over real selections of the shipped designer.
TEST_F(ShippedControllerTest, EnableTableOverSelections)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::set<long> enabled;
    };
    // These pointers are taken once for all rows, which is possible because no row runs undo or
    // redo, after which the tree might be a new one.
    CDSObject* header1 = Report()->ReportHeaders()[0].get();
    CDSObject* header2 = Report()->ReportHeaders()[1].get();
    CDSObject* footer = Report()->ReportFooters()[0].get();
    // Each row states the full set of enabled actions, so one too many fails as well as one too
    // few. The sets show how the conditions combine: delete and cut come and go together, and font
    // and text alignment follow both the published categories and what all the selected objects
    // support.
    const std::vector<Case> cases = {
        {"report", [] {}, Union({kAlways, kFontStyle})},
        {"report, layout only", [&] { designer->put_OnlyLayout(VARIANT_TRUE); }, Union({{105, 107}, kFontStyle})},
        {"report, nothing published", [&] { designer->put_Published(0); }, kAlways},
        {"first report header", [&] { selection->SelectReportHeader(header1); },
         Union({kAlways, {103, 106, 205}, kFontStyle})},
        {"last report header", [&] { selection->SelectReportHeader(header2); },
         Union({kAlways, {103, 106, 204}, kFontStyle})},
        {"last report header, appearance only", [&] {
             // Compared with the row before, the move command 204 drops out while the font styles
             // stay.
             designer->put_Published(kxpcAppearance);
             selection->SelectReportHeader(header2);
         },
         Union({kAlways, {103, 106}, kFontStyle})},
        {"the only report footer", [&] { selection->SelectReportFooter(footer); },
         Union({kAlways, {103, 106}, kFontStyle})},
        {"one static box", [&] { SelectControls({0}); },
         Union({kAlways, {103, 106, 201, 507, 511, 520, 521}, kFontStyle, kTextAlign})},
        {"one static box, nothing published", [&] { designer->put_Published(0); SelectControls({0}); },
         Union({kAlways, {103, 106, 507, 511, 520, 521}})},
        {"one static box, no delete option", [&] {
             // Clears a single option bit. Cut disappears along with delete, since it removes the
             // object too.
             designer->put_Options(~ULONG(kxdoCanDeleteObject));
             SelectControls({0});
         },
         Union({kAlways, {201, 507, 511, 520, 521}, kFontStyle, kTextAlign})},
        {"one memo box", [&] { SelectControls({3}); },
         Union({kAlways, {103, 106, 201, 507, 511, 520, 521}, kFontStyle, kTextAlign, kOrientation})},
        {"one picture box", [&] { SelectControls({6}); }, Union({kAlways, {103, 106, 507, 511, 520, 521}})},
        {"one line", [&] { SelectControls({7}); }, Union({kAlways, {103, 106, 507, 511, 520, 521}})},
        {"two static boxes", [&] { SelectControls({0, 1}); },
         Union({kAlways, {103, 106}, kLayoutMulti, kFontStyle, kTextAlign})},
        {"three static boxes", [&] { SelectControls({0, 1, 2}); },
         Union({kAlways, {103, 106}, Range(501, 521), kFontStyle, kTextAlign})},
        {"three memo boxes, appearance only", [&] {
             // Without the layout category the whole range 501 to 521 goes, even with three boxes
             // selected, and the text commands remain.
             designer->put_Published(kxpcAppearance);
             SelectControls({3, 4, 5});
         },
         Union({kAlways, {103, 106}, kFontStyle, kTextAlign, kOrientation})},
        {"a static box and a memo box", [&] { SelectControls({0, 3}); },
         Union({kAlways, {103, 106}, kLayoutMulti, kFontStyle, kTextAlign})},
        {"a static box and a line", [&] { SelectControls({0, 7}); }, Union({kAlways, {103, 106}, kLayoutMulti})},
        {"two static boxes, layout only", [&] {
             // Arranging and formatting existing boxes still works in this mode; inserting,
             // cutting and deleting do not.
             designer->put_OnlyLayout(VARIANT_TRUE);
             SelectControls({0, 1});
         },
         Union({{105, 107}, kLayoutMulti, kFontStyle, kTextAlign})},
        {"three static boxes, layout only, nothing published", [&] {
             // Both restrictions together leave copy and select all, which do not change the
             // design.
             designer->put_OnlyLayout(VARIANT_TRUE);
             designer->put_Published(0);
             SelectControls({0, 1, 2});
         },
         {105, 107}},
        {"two parameters", [&] {
             designer->DoAction(kxdaInsertParameter);
             designer->DoAction(kxdaInsertParameter);
             // Without this the two inserts would enable undo (101), which the expected set does
             // not contain.
             undo->Clear();
             selection->SelectParameter(Report()->Parameters()[0].get(), false);
             selection->SelectParameter(Report()->Parameters()[1].get(), true);
         },
         Union({kAlways, {103, 106}})},
        // Last: the page header and footer stay.
        {"report with page header and footer", [&] {
             // The history is not cleared here, so undo (101) appears in the expected set. The two
             // insert codes 403 and 404 drop out because a page header and footer now exist.
             designer->DoAction(kxdaInsertPageHeader);
             designer->DoAction(kxdaInsertPageFooter);
             selection->SelectReport();
         },
         Union({Minus(kAlways, {403, 404}), {101}, kFontStyle})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row starts from the selected report, so a row with an empty arrangement tests just
        // that.
        selection->SelectReport();
        c.arrange();
        EXPECT_EQ(EnabledActions(), c.enabled);
        // Puts back the settings a row may have changed, so that they do not reach the next one.
        designer->put_OnlyLayout(VARIANT_FALSE);
        designer->put_Published(0xFFFFFFFF);
        designer->put_Options(0xFFFFFFFF);
    }
}

// The same table once the report has a detail grid, over the grid's parts.
TEST_F(ShippedControllerTest, EnableTableOverTheDetailGrid)
{
    CDSDetailGrid* grid = AddGrid();
    ASSERT_NE(grid, nullptr);
    // The column, its two cells and the group used below are parts that exist only because AddGrid
    // has made them.
    CDSColumn* column = grid->GetColumn(0);
    ASSERT_NE(column, nullptr);
    ASSERT_NE(column->GetContentCell(), nullptr);
    ASSERT_NE(column->GetTitleCell(), nullptr);
    // With a grid also its database query (the options allow changing it).
    const std::set<long> withGrid = Union({Minus(kAlways, {405}), {202, 203, 302, 304, 305, 306, 307, 406, 407, 408}});
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::set<long> enabled;
    };
    // The column and the group have no font and so lose the font styles, while both kinds of cell
    // offer font and text alignment. None of these parts enables the control layout codes from 501
    // on.
    const std::vector<Case> cases = {
        {"report", [] {}, Union({withGrid, kFontStyle})},
        {"report, layout only", [&] { designer->put_OnlyLayout(VARIANT_TRUE); }, Union({{105, 107}, kFontStyle})},
        {"the grid", [&] { selection->SelectDetailGrid(grid); }, Union({withGrid, {103, 106}, kFontStyle})},
        {"a column, without a font", [&] { column->Select(false); }, Union({withGrid, {103, 106}})},
        {"a content cell", [&] { column->GetContentCell()->Select(false); },
         Union({withGrid, {103, 106}, kFontStyle, kTextAlign})},
        {"a title cell", [&] { column->GetTitleCell()->Select(false); },
         Union({withGrid, {103, 106}, kFontStyle, kTextAlign})},
        {"a content cell, appearance not published", [&] {
             // With appearance left out of the published categories, the cell keeps the structural
             // commands but loses fonts and text alignment.
             designer->put_Published(kxpcLayout);
             column->GetContentCell()->Select(false);
         },
         Union({withGrid, {103, 106}})},
        {"a group, without a font", [&] { grid->GetGroup(0)->Select(false); }, Union({withGrid, {103, 106}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        selection->SelectReport();
        c.arrange();
        EXPECT_EQ(EnabledActions(), c.enabled);
        designer->put_OnlyLayout(VARIANT_FALSE);
        designer->put_Published(0xFFFFFFFF);
    }
}

namespace {

// A missing object, a missing font or a failed query all read as not bold.
bool IsBold(CDSObject* object)
{
    BOOL bold = FALSE;
    IFont* font = object ? object->GetFont() : nullptr;
    return font && SUCCEEDED(font->get_Bold(&bold)) && bold;
}

} // namespace

// Each action does its real work on the design model in one undo step, which
// undo takes back; a disabled action does nothing.
TEST_F(ShippedControllerTest, DoActionDoesTheWorkInOneUndoStep)
{
    struct Case {
        long action;
        std::function<void()> arrange;
        // Returns the affected value as text so that counts, names and positions can share one
        // comparison. It reads through the report each time, since the tree may be new after undo
        // or redo.
        std::function<std::string()> state; // what the action changes
    };
    const auto count = [](size_t n) { return std::to_string(n); };
    const auto lefts = [&] {
        return std::to_string(Control(0)->GetBoundsRect().left) + "," + std::to_string(Control(1)->GetBoundsRect().left);
    };
    // For example, inserting a report header reads 2 before and 3 after, deleting two boxes reads
    // 8 and then 6, and moving the first header down changes the first name from ReportHeader1 to
    // ReportHeader2.
    const std::vector<Case> cases = {
        {kxdaInsertReportHeader, [] {}, [&] { return count(Report()->ReportHeaders().size()); }},
        {kxdaInsertReportFooter, [] {}, [&] { return count(Report()->ReportFooters().size()); }},
        {kxdaInsertPageHeader, [] {}, [&] { return std::string(Report()->PageHeader() ? "page header" : "none"); }},
        {kxdaInsertPageFooter, [] {}, [&] { return std::string(Report()->PageFooter() ? "page footer" : "none"); }},
        {kxdaInsertDetailGrid, [] {}, [&] { return std::string(Report()->DetailGrid() ? "grid" : "none"); }},
        {kxdaInsertParameter, [] {}, [&] { return count(Report()->Parameters().size()); }},
        {kxdaSectionMoveDown, [&] { selection->SelectReportHeader(Report()->ReportHeaders()[0].get()); },
         [&] { return std::string(Report()->ReportHeaders()[0]->GetName().toStdString()); }},
        {kxdaEditDelete, [&] { SelectControls({0, 1}); }, [&] { return count(size_t(Cell()->GetControlCount())); }},
        {kxdaFormatAlignLeft, [&] { SelectControls({0, 1}); }, lefts},
        {kxdaFormatFontBold, [&] { SelectControls({0, 1}); },
         [&] { return std::to_string(IsBold(Control(0))) + std::to_string(IsBold(Control(1))); }},
        {kxdaFormatTextAlignBottomRight, [&] { SelectControls({0}); },
         [&] { return std::to_string(static_cast<CDSTextBox*>(Control(0))->TextAlign()); }},
        {kxdaFormatTextOrientationInvert, [&] { SelectControls({3}); },
         [&] { return std::to_string(static_cast<CDSMemoBox*>(Control(3))->TextOrientation()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        selection->SelectReport();
        c.arrange();
        // Comes after the arrangement, so the single record expected below can only stem from the
        // action.
        undo->Clear();
        const std::string before = c.state();
        ASSERT_TRUE(Enabled(c.action));
        EXPECT_EQ(designer->DoAction(c.action), S_OK);
        const std::string after = c.state();
        EXPECT_NE(after, before);
        // Exactly one record, also where an action changes two boxes, so that one undo takes the
        // whole change back.
        EXPECT_EQ(undo->GetCount(), 1);
        designer->DoAction(kxdaEditUndo);
        EXPECT_EQ(c.state(), before);
        designer->DoAction(kxdaEditRedo);
        EXPECT_EQ(c.state(), after);
        // The final undo returns the design to its starting state. Later rows rely on this for
        // their indexes and counts.
        designer->DoAction(kxdaEditUndo);
    }

    // Disabled: no work and no record (the last report header cannot move down).
    selection->SelectReportHeader(Report()->ReportHeaders()[1].get());
    undo->Clear();
    ASSERT_FALSE(Enabled(kxdaSectionMoveDown));
    designer->DoAction(kxdaSectionMoveDown);
    // The name is checked as well as the record count, so a move made without a record would be
    // noticed too.
    EXPECT_EQ(Report()->ReportHeaders()[1]->GetName(), QStringLiteral("ReportHeader2"));
    EXPECT_EQ(undo->GetCount(), 0);
    // Layout-only mode keeps the inserts and the delete from working.
    designer->put_OnlyLayout(VARIANT_TRUE);
    // A box is selected so that the delete has something to work on and is held back by the mode
    // alone.
    SelectControls({0});
    designer->DoAction(kxdaEditDelete);
    designer->DoAction(kxdaInsertReportHeader);
    EXPECT_EQ(Cell()->GetControlCount(), 8);
    EXPECT_EQ(Report()->ReportHeaders().size(), 2u);
    EXPECT_EQ(undo->GetCount(), 0);
}

// Cut, paste and copy through the copy/paste manager and the real clipboard
// service, by the keyboard commands of the band container.
TEST_F(ShippedControllerTest, ClipboardCommandsOfTheDesignModel)
{
    SelectControls({0});
    // The clipboard was emptied in SetUp, so there is nothing to paste until the copy below.
    EXPECT_FALSE(Enabled(kxdaEditPaste));
    designer->DoAction(kxdaEditCopy);
    EXPECT_TRUE(Enabled(kxdaEditPaste));
    EXPECT_EQ(Cell()->GetControlCount(), 8);
    // Copying does not change the design and must leave no record.
    EXPECT_EQ(undo->GetCount(), 0);

    SelectControls({1});
    designer->DoAction(kxdaEditCut);
    EXPECT_EQ(Cell()->GetControlCount(), 7);
    EXPECT_EQ(undo->GetCount(), 1);
    // The box that was selected has been cut, so the header is selected to give the paste a place
    // to go.
    selection->SelectReportHeader(Report()->ReportHeaders()[0].get());
    ASSERT_TRUE(Enabled(kxdaEditPaste));
    designer->DoAction(kxdaEditPaste);
    EXPECT_EQ(Cell()->GetControlCount(), 8);
    EXPECT_EQ(undo->GetCount(), 2);
    // Undo removes the pasted box again but not the cut before it, hence 7 and not 8.
    designer->DoAction(kxdaEditUndo);
    EXPECT_EQ(Cell()->GetControlCount(), 7);

    // Layout-only mode: copy stays, cut and paste go.
    designer->put_OnlyLayout(VARIANT_TRUE);
    // The clipboard is still filled from the cut, so it is the mode and not missing content that
    // disables paste here.
    SelectControls({0});
    EXPECT_TRUE(Enabled(kxdaEditCopy));
    EXPECT_FALSE(Enabled(kxdaEditCut));
    EXPECT_FALSE(Enabled(kxdaEditPaste));
}

// A value half typed into the inspector is committed before every action but
// cut, copy, paste and select all, which work on the edit's text instead.
TEST_F(ShippedControllerTest, ActionsEndTheInspectorsEditFirstExceptForEditCommands)
{
    KXProperty::CPropertyInspector* inspector = impl->GetInspector();
    ASSERT_NE(inspector, nullptr);
    KXProperty::CPropertyGrid& grid = inspector->GetGrid();
    struct Case {
        long action;
        bool commits;
        int records;       // the commit's and the action's
        const char* text;  // the edit's text afterwards, while it stays open
        const char* clip;  // the clipboard's text afterwards
    };
    // In the first group the count of 2 is made up of the committed Tag value and the action. In
    // the second the first two letters of "typed" are selected: copy puts "ty" on the clipboard,
    // cut also leaves "ped", and pasting "clip" over them gives "clipped". These change the edit's
    // text and leave no record in the design.
    const std::vector<Case> cases = {
        {kxdaInsertReportHeader, true, 2, "", "clip"},
        {kxdaInsertParameter, true, 2, "", "clip"},
        {kxdaFormatFontBold, true, 2, "", "clip"},
        {kxdaFormatTextAlignBottomRight, true, 2, "", "clip"},
        {kxdaFormatAlignToGrid, true, 2, "", "clip"},
        {kxdaAutoSizeControl, true, 2, "", "clip"},
        {kxdaEditCopy, false, 0, "typed", "ty"},
        {kxdaEditSelectAll, false, 0, "typed", "clip"},
        {kxdaEditCut, false, 0, "ped", "ty"},
        {kxdaEditPaste, false, 0, "clipped", "clip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        SelectControls({0});
        // Restores the known value, since a row that commits leaves "typed" behind. The history is
        // cleared next so that this change is not counted.
        Control(0)->SetTag(QStringLiteral("before"));
        undo->Clear();
        KXPlatform::SetClipboardText(QStringLiteral("clip"));
        const int row = grid.FindRow(QStringLiteral("Tag"));
        ASSERT_GE(row, 0);
        // The control's rows fill more than the window: bring Tag into view.
        KXTest::WheelRowIntoView(grid, row);
        // The click goes to the host's window, so the middle of the value cell is first translated
        // from the grid's coordinates to the host's.
        QTest::mouseClick(host.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          grid.mapTo(&host, grid.ValueCellRect(row).center()));
        // The editor window can be fetched only after the click, which opens it for the row.
        auto* edit = qobject_cast<QLineEdit*>(grid.GetCurrentProperty()->GetEditorWindow());
        ASSERT_NE(edit, nullptr);
        // Selects the old value so that the typed text replaces it and is not added to it.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, QStringLiteral("typed"));
        // Selects "ty", the part on which copy, cut and paste are going to work.
        edit->setSelection(0, 2);
        ASSERT_TRUE(Enabled(c.action));
        EXPECT_EQ(designer->DoAction(c.action), S_OK);
        EXPECT_EQ(Control(0)->GetTag(), c.commits ? QStringLiteral("typed") : QStringLiteral("before"));
        EXPECT_EQ(undo->GetCount(), c.records);
        // A commit may have destroyed the edit, so just its address is compared here. Its text is
        // read further down only while the grid still reports it as the open editor.
        const bool editing = grid.GetCurrentProperty() && grid.GetCurrentProperty()->GetEditorWindow() == edit;
        EXPECT_EQ(editing, !c.commits);
        QString clipboard;
        EXPECT_TRUE(KXPlatform::GetClipboardText(&clipboard));
        EXPECT_EQ(clipboard, QString::fromLatin1(c.clip));
        if (editing) {
            EXPECT_EQ(edit->text(), QString::fromLatin1(c.text));
            if (c.action == kxdaEditSelectAll) {
                EXPECT_EQ(edit->selectedText(), edit->text());
            }
            // Closes the edit that is still open, so the next row does not begin with an editor
            // left from this one.
            QTest::keyClick(edit, Qt::Key_Escape);
        }
        undo->Clear();
    }
}
