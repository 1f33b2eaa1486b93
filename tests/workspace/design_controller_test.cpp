#include "workspace/design_controller.h"

#include "editing/format_actions.h"
#include "editing/structure_actions.h"
#include "editing/layout_actions.h"
#include "editing/memento.h"
#include "editing/undo_manager.h"
#include "model/band_cell.h"
#include "model/control.h"
#include "model/object.h"
#include "model/report.h"
#include "model/section.h"
#include "model/selection_set.h"
#include "platform/win/clipboard.h"
#include "platform/win/message_box.h"
#include "platform/win/popup_menu.h"
#include "tests/support/test_environment.h"
#include "toolkit/kx_window_base.h"
#include "toolkit/resource_strings.h"
#include "workspace/kx_designer.h"
#include "workspace/layout_state_base.h"

#include "kx/designer_enums.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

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
    CDSObject* GetDeleteTarget() override { return m_deletable ? this : nullptr; }
    void Delete() override
    {
        ++deletes;
        if (onDelete)
            onDelete();
    }
    // A band cell selects its section, as the real cells do.
    void Select(bool add) override
    {
        if (GetTypeId() == TypeCode::BandCell && GetOwner())
            GetController()->GetSelectionSet()->SelectReportHeader(GetOwner());
        else
            CDSObject::Select(add);
    }
    int deletes = 0;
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
    void PutViewFloatSection(bool show) override
    {
        floatSection = show;
        journal.push_back(show ? "float on" : "float off");
    }
    HRESULT PrepareInsertControl(SHORT type) override
    {
        journal.push_back("prepare " + std::to_string(type));
        return S_OK;
    }
    bool IsSubReportStackEmpty() const override { return stackEmpty; }
    QWidget* GetLayoutFrameWindow() const override { return frame; }
    QWidget* GetBandContainerWindow() const override { return container; }
    QWidget* GetClipboardTextTarget() const override { return textTarget; }
    void EndPendingEdits() override { journal.push_back("end edits"); }

    uint32_t options = 0xFFFFFFFF;
    uint32_t published = 0xFFFFFFFF;
    bool onlyLayout = false;
    long viewMode = kxvmInNormalDesign;
    bool floatSection = false;
    bool stackEmpty = true;
    QWidget* frame = nullptr;
    QWidget* container = nullptr;
    QWidget* textTarget = nullptr;
    std::vector<std::string> journal;
};

// A record that writes its steps into a journal.
class JournalMemento : public KXUndoRedo::CMemento {
public:
    explicit JournalMemento(std::vector<std::string>* journal) : m_journal(journal) {}
    int32_t GetWeight() const override { return KXUndoRedo::kFixedMementoWeight; }
    void Undo(IDesignHost*) override { m_journal->push_back("undo"); }
    void Redo(IDesignHost*) override { m_journal->push_back("redo"); }

private:
    std::vector<std::string>* m_journal;
};

// A state that fills a fixed menu and may take keys.
class TestState : public CLayoutStateBase {
public:
    TestState(CKXDesigner* designer, std::vector<std::string>* journal) : CLayoutStateBase(designer), m_journal(journal) {}
    void KeyDown(UINT flags, UINT key, bool* handled) override
    {
        m_journal->push_back("state key " + std::to_string(key) + " flags " + std::to_string(flags));
        if (takesKeys)
            *handled = true;
    }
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
    bool takesKeys = false;

private:
    std::vector<std::string>* m_journal;
};

// The controller's built-in actions; the others wait for their subsystems.
const std::set<long> kBuiltIn = {101, 102, 106, 107, 309};

class DesignControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KXTest::ResetScriptableServices();
        designer = std::make_unique<CKXDesigner>();
        designer->LoadDesign(nullptr);
        controller = designer->GetController();
        controller->SetSite(&site);
        report = designer->GetReport();
        selection = controller->GetSelectionSet();
        selection->SelectReport();
        auto state = std::make_unique<TestState>(designer.get(), &journal);
        usual = state.get();
        controller->SetStates(std::move(state), std::make_unique<TestState>(designer.get(), &journal),
                              std::make_unique<TestState>(designer.get(), &journal));
    }
    void TearDown() override
    {
        for (long action : registered)
            CDesignController::UnregisterAction(action);
        // The module's own bindings come back for the tests after this one.
        KXUndoRedo::RegisterLayoutActions();
        KXUndoRedo::RegisterFormatActions();
        KXUndoRedo::RegisterStructureActions();
        CDesignController::SetImmediateInsertHandler(nullptr);
        objects.clear();
        designer.reset();
        KXTest::ResetScriptableServices();
    }

    // Bindings that accept and journal every action but the built-in ones.
    void BindAll()
    {
        for (long action : kAllDesignerActions) {
            if (kBuiltIn.count(action))
                continue;
            Bind(action, {});
        }
    }
    void Bind(long action, std::function<bool(const CDesignController&)> test)
    {
        CDesignController::RegisterAction(
            action, {std::move(test), [this, action](CDesignController&) { journal.push_back("do " + std::to_string(action)); }});
        registered.push_back(action);
    }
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
    void PushRecord()
    {
        controller->GetUndoManager()->Push(std::make_unique<JournalMemento>(&journal));
    }

    FakeSite site;
    std::vector<std::string> journal;
    std::unique_ptr<CKXDesigner> designer;
    CDesignController* controller = nullptr;
    CDSReport* report = nullptr;
    CSelectionSet* selection = nullptr;
    TestState* usual = nullptr;
    std::vector<std::unique_ptr<TestObject>> objects;
    std::vector<long> registered;
};

std::set<long> Range(long first, long last)
{
    std::set<long> codes;
    for (long code = first; code <= last; ++code)
        codes.insert(code);
    return codes;
}

std::set<long> Union(std::initializer_list<std::set<long>> sets)
{
    std::set<long> all;
    for (const auto& set : sets)
        all.insert(set.begin(), set.end());
    return all;
}

// Enabled without layout-only mode, whatever is selected (no detail grid, no page header or footer).
const std::set<long> kEditing = {103, 104, 105, 107, 301, 303, 308, 401, 402, 403, 404, 405, 409};

} // namespace

// The enabling table over the selection kinds that exist, with every
// subsystem's own test accepting, so that the controller's rules show.
TEST_F(DesignControllerTest, EnableTableOverSelections)
{
    BindAll();
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::set<long> enabled;
    };
    CDSObject* section = Make(report, TypeCode::ReportHeader);
    CDSObject* cell = Make(section, TypeCode::BandCell);
    const auto controlsOf = [&](int count, ClassTypeCode code, bool font = true) {
        for (int i = 0; i < count; ++i)
            selection->SelectControl(Make(cell, code, font), i > 0);
    };
    const std::vector<Case> cases = {
        {"report", [] {}, Union({kEditing, Range(600, 603)})},
        {"report, layout only", [&] { site.onlyLayout = true; }, {103, 104, 105, 107, 600, 601, 602, 603}},
        {"report, layout only, sub-report", [&] { site.onlyLayout = true; site.stackEmpty = false; },
         {103, 104, 105, 107, 309, 600, 601, 602, 603}},
        {"report, page header and footer present", [&] { report->InsertPageHeader(); report->InsertPageFooter(); },
         Union({{103, 104, 105, 107, 301, 303, 308, 401, 402, 405, 409}, Range(600, 603)})},
        {"one static box, nothing published", [&] { site.published = 0; controlsOf(1, TypeCode::StaticBox); },
         Union({kEditing, {106, 507, 511, 520, 521}})},
        {"one static box", [&] { controlsOf(1, TypeCode::StaticBox); },
         Union({kEditing, {106, 201, 507, 511, 520, 521}, Range(600, 612)})},
        {"one memo box", [&] { controlsOf(1, TypeCode::MemoBox); },
         Union({kEditing, {106, 201, 507, 511, 520, 521}, Range(600, 618)})},
        {"one picture box without font", [&] { controlsOf(1, TypeCode::PictureBox, false); },
         Union({kEditing, {106, 507, 511, 520, 521}, Range(604, 612)})},
        {"one static box, no delete option", [&] { site.options = ~uint32_t(kxdoCanDeleteObject); controlsOf(1, TypeCode::StaticBox); },
         Union({kEditing, {201, 507, 511, 520, 521}, Range(600, 612)})},
        {"two static boxes", [&] { controlsOf(2, TypeCode::StaticBox); },
         Union({kEditing, {106}, Range(501, 511), {513, 514}, Range(516, 521), Range(600, 612)})},
        {"three static boxes", [&] { controlsOf(3, TypeCode::StaticBox); },
         Union({kEditing, {106}, Range(501, 521), Range(600, 612)})},
        {"three memo boxes, appearance only", [&] { site.published = kxpcAppearance; controlsOf(3, TypeCode::MemoBox); },
         Union({kEditing, {106}, Range(600, 618)})},
        {"two controls, layout only", [&] { site.onlyLayout = true; controlsOf(2, TypeCode::StaticBox); },
         Union({{103, 104, 105, 107}, Range(501, 511), {513, 514}, Range(516, 521), Range(600, 612)})},
        {"a static box and a line without font", [&] {
             selection->SelectControl(Make(cell, TypeCode::StaticBox), false);
             selection->SelectControl(Make(cell, TypeCode::Line, false), true);
         },
         Union({kEditing, {106}, Range(501, 511), {513, 514}, Range(516, 521), Range(604, 612)})},
        {"report header", [&] { selection->SelectReportHeader(section); },
         Union({kEditing, {106, 204, 205}, Range(600, 603)})},
        {"report footer without font, nothing published", [&] {
             site.published = 0;
             selection->SelectReportFooter(Make(report, TypeCode::ReportFooter, false));
         },
         Union({kEditing, {106}})},
        {"content cell", [&] { selection->SelectContentCell(Make(report, TypeCode::ColumnContentCell), false); },
         Union({kEditing, {106}, Range(600, 612)})},
        {"parameters", [&] {
             selection->SelectParameter(Make(report, TypeCode::Object, false), false);
             selection->SelectParameter(Make(report, TypeCode::Object, false), true);
         },
         Union({kEditing, {106}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        site = FakeSite();
        selection->SelectReport();
        c.arrange();
        EXPECT_EQ(EnabledActions(), c.enabled);
        report->DeletePageHeader();
        report->DeletePageFooter();
    }
}

TEST_F(DesignControllerTest, OnlyTheWorkThatExistsIsLiveWithoutBindings)
{
    // Without the layout, format and structure actions the module binds at load.
    for (long action : kAllDesignerActions) {
        if (CDesignController::IsActionRegistered(action)) {
            CDesignController::UnregisterAction(action);
            registered.push_back(action);
        }
    }
    CDSObject* cell = Make(report, TypeCode::BandCell);
    selection->SelectControl(Make(cell, TypeCode::StaticBox), false);
    selection->SelectControl(Make(cell, TypeCode::StaticBox), true);
    selection->SelectControl(Make(cell, TypeCode::StaticBox), true);
    EXPECT_EQ(EnabledActions(), (std::set<long>{103, 105, 106, 107}));
    PushRecord();
    EXPECT_EQ(EnabledActions(), (std::set<long>{101, 103, 105, 106, 107}));
    controller->DoAction(101);
    EXPECT_EQ(EnabledActions(), (std::set<long>{102, 103, 105, 106, 107}));
    // Unregistered work does nothing and closes no editor.
    journal.clear();
    site.journal.clear();
    for (long action : kAllDesignerActions) {
        if (!controller->IsActionEnabled(action))
            controller->DoAction(action);
    }
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(site.journal.empty());
}

TEST_F(DesignControllerTest, SubsystemTestsNarrowTheRules)
{
    bool canCut = false;
    Bind(103, [&](const CDesignController&) { return canCut; });
    Bind(204, [](const CDesignController& c) { return c.GetSelectionSet()->GetCount() == 1; });
    EXPECT_FALSE(controller->IsActionEnabled(103));
    canCut = true;
    EXPECT_TRUE(controller->IsActionEnabled(103));
    // The binding cannot widen the controller's own rule (204 needs a header or footer).
    EXPECT_FALSE(controller->IsActionEnabled(204));
    selection->SelectReportHeader(Make(report, TypeCode::ReportHeader));
    EXPECT_TRUE(controller->IsActionEnabled(204));
    site.published = 0;
    EXPECT_FALSE(controller->IsActionEnabled(204));
    // A binding without a handler enables nothing.
    CDesignController::RegisterAction(301, {});
    registered.push_back(301);
    EXPECT_FALSE(controller->IsActionEnabled(301));
}

TEST_F(DesignControllerTest, DoActionClosesEditorsFirstExceptForEditCommands)
{
    BindAll();
    PushRecord();
    struct Case {
        long action;
        std::vector<std::string> journal; // site journal, then action journal
    };
    const std::vector<Case> cases = {
        {301, {"end edits", "do 301"}}, {401, {"end edits", "do 401"}}, {103, {"do 103"}},
        {104, {"do 104"}},              {105, {"do 105"}},              {101, {"end edits", "undo"}},
        {102, {"end edits", "redo"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        journal.clear();
        site.journal.clear();
        controller->DoAction(c.action);
        std::vector<std::string> all = site.journal;
        all.insert(all.end(), journal.begin(), journal.end());
        EXPECT_EQ(all, c.journal);
    }
    // Disabled: ignored without a word, no editor closed.
    journal.clear();
    site.journal.clear();
    site.onlyLayout = true;
    controller->DoAction(301);
    controller->DoAction(101);
    EXPECT_EQ(journal, (std::vector<std::string>{"undo"}));
    controller->DoAction(101);
    EXPECT_EQ(journal, (std::vector<std::string>{"undo"}));
    EXPECT_EQ(site.journal, (std::vector<std::string>{"end edits"}));
    EXPECT_TRUE(KXTest::MessageBoxes().Shown().isEmpty());
}

TEST_F(DesignControllerTest, EditCommandsGoToTheTextEditTarget)
{
    BindAll();
    QLineEdit edit;
    edit.setText(QStringLiteral("hello world"));
    site.textTarget = &edit;
    struct Case {
        const char* name;
        int selectionStart, selectionLength;
        bool readOnly;
        const char* clipboard; // null: empty clipboard
        std::set<long> enabled;
    };
    const std::vector<Case> cases = {
        {"no selection, empty clipboard", 0, 0, false, nullptr, {}},
        {"selection", 0, 5, false, nullptr, {103, 105}},
        {"selection, text on the clipboard", 0, 5, false, "x", {103, 104, 105}},
        {"read-only with selection", 0, 5, true, "x", {105}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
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
    journal.clear();
    site.journal.clear();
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
    controller->DoAction(107);
    EXPECT_EQ(edit.selectedText(), edit.text());
    // The copy/paste manager's work and the editor commit were left alone.
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(site.journal.empty());
}

TEST_F(DesignControllerTest, DeleteSelectionInOneUndoGroup)
{
    CDSObject* cell = Make(report, TypeCode::BandCell);
    TestObject* a = Make(cell, TypeCode::StaticBox);
    TestObject* b = Make(cell, TypeCode::StaticBox, true, false);
    TestObject* c = Make(cell, TypeCode::StaticBox);
    // Deleting a takes c with it, as a section takes its controls.
    a->onDelete = [&] { selection->Deselect(c); };
    selection->SelectControl(a, false);
    selection->SelectControl(b, true);
    selection->SelectControl(c, true);
    designer->SetDirty(false);
    controller->DoAction(106);
    EXPECT_EQ(a->deletes, 1);
    EXPECT_EQ(b->deletes, 0);
    EXPECT_EQ(c->deletes, 0);
    ASSERT_EQ(KXTest::MessageBoxes().Shown().size(), 1);
    EXPECT_EQ(KXTest::MessageBoxes().Shown().front().text, KXReuse::GetResString(26053));
    EXPECT_FALSE(controller->GetUndoManager()->IsCollecting());
    EXPECT_TRUE(designer->IsDesignDirty());
    EXPECT_TRUE(designer->IsPreviewStale());

    // Layout-only mode deletes nothing, even when called directly.
    selection->SelectControl(c, false);
    site.onlyLayout = true;
    controller->DeleteSelection();
    EXPECT_EQ(c->deletes, 0);
}

TEST_F(DesignControllerTest, SelectAllByKind)
{
    std::vector<CDSObject*> parameters;
    for (int i = 0; i < 3; ++i)
        parameters.push_back(report->AddParameter());
    int notifications = 0;
    struct Counter : CObserverBase {
        int* count;
        void OnSelectionChanged() override { ++*count; }
    } counter;
    counter.count = &notifications;
    controller->AddObserver(&counter, ChangeBit(kChangeSelection));
    selection->SelectParameter(parameters[1], false);
    notifications = 0;
    controller->DoAction(107);
    EXPECT_EQ(selection->GetSelectionKind(), KXDesign::kxdssParameter);
    EXPECT_EQ(selection->GetCount(), 3);
    EXPECT_EQ(notifications, 1);
    for (CDSObject* parameter : parameters)
        EXPECT_TRUE(selection->Contains(parameter));
    // Nothing to add: the selection stays as it is, without a notification.
    selection->SelectReport();
    notifications = 0;
    controller->DoAction(107);
    EXPECT_TRUE(selection->IsReportAlone());
    EXPECT_EQ(notifications, 0);
    controller->RemoveObserver(&counter);
}

namespace {

// Journals each call with its observer's name.
class Recorder : public CObserverBase {
public:
    Recorder(std::string name, std::vector<std::string>* journal) : m_name(std::move(name)), m_journal(journal) {}
    void OnSelectionChanged() override { Note(0); }
    void OnPropertyValuesChanged() override { Note(1); }
    void OnPropertyListChanged() override { Note(2); }
    void OnChildObjectsChanged() override { Note(3); }
    void OnObjectNameChanged() override { Note(4); }
    void OnLayoutMetricsChanged() override { Note(5); }
    void OnReportLayoutRebuilt() override { Note(6); }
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
    controller->NotifyObservers(kAllChanges);
    EXPECT_EQ(calls, (std::vector<std::string>{"a0", "a1", "a2", "a5", "a6", "a3", "a4", "b0", "b6", "b3", "c4"}));

    calls.clear();
    controller->NotifyChanges(kChangeLayoutRebuilt, kChangeLayoutMetrics);
    EXPECT_EQ(calls, (std::vector<std::string>{"a5", "a6", "b6"}));

    // a leaves after its first code, removes c and adds d: a gets nothing
    // more, c nothing, d not before the next notification.
    calls.clear();
    a.during = [&](int) {
        controller->RemoveObserver(&a);
        controller->RemoveObserver(&c);
        controller->AddObserver(&d, kAllChanges);
    };
    controller->NotifyObservers(kAllChanges);
    EXPECT_EQ(calls, (std::vector<std::string>{"a0", "b0", "b6", "b3"}));
    calls.clear();
    controller->NotifyChange(kChangeObjectName, report);
    EXPECT_EQ(controller->GetLastChangedObject(), report);
    EXPECT_EQ(calls, (std::vector<std::string>{"d4"}));

    // Removing the first entry of an observer added twice leaves the second.
    calls.clear();
    controller->AddObserver(&d, ChangeBit(1));
    controller->RemoveObserver(&d);
    controller->RemoveObserver(&c); // not listed: nothing
    controller->NotifyObservers(kAllChanges);
    EXPECT_EQ(calls, (std::vector<std::string>{"b0", "b6", "b3", "d1"}));
    controller->RemoveObserver(&b);
    controller->RemoveObserver(&d);
}

TEST_F(DesignControllerTest, ContextMenuItemsAndCommand)
{
    BindAll();
    site.stackEmpty = false;
    report->InsertPageHeader();
    QWidget frame;
    frame.setCursor(Qt::CrossCursor);
    site.frame = &frame;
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
    const std::vector<Item> items = {
        {309, "退出子报表设计", true, false}, {10001, "静态框(&T)", true, false}, {10004, "字段框(&F)", true, false},
        {403, "页眉(&F)", false, false},      {404, "页脚(&H)", true, false},     {401, "报表头(&B)", true, false},
        {405, "明细网格(&D)", true, false},   {407, "字段(&F)", false, false},    {104, "粘贴(&P)", true, false},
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
    EXPECT_EQ(journal, (std::vector<std::string>{"do 401"}));
    EXPECT_EQ(site.journal, (std::vector<std::string>{"end edits"}));

    // Page design view: the float-section item is live and checked while shown.
    site.viewMode = kxvmInPageDesign;
    site.floatSection = true;
    site.journal.clear();
    KXTest::PopupMenus().QueueAnswer(20001);
    controller->ShowContextMenu(0, 0);
    const KXPlatform::MenuItem* floatItem = KXTest::PopupMenus().Last()->menu.FindCommand(20001);
    ASSERT_NE(floatItem, nullptr);
    EXPECT_TRUE(floatItem->enabled);
    EXPECT_TRUE(floatItem->checked);
    EXPECT_EQ(site.journal, (std::vector<std::string>{"float off"}));
    site.journal.clear();
    KXTest::PopupMenus().QueueAnswer(20001);
    controller->ShowContextMenu(0, 0);
    EXPECT_FALSE(KXTest::PopupMenus().Last()->menu.FindCommand(20001)->checked);
    EXPECT_EQ(site.journal, (std::vector<std::string>{"float on"}));

    // Without the popup option no menu is shown.
    site.options = ~uint32_t(kxdoCanPopupMenu);
    const size_t before = KXTest::PopupMenus().Shown().size();
    controller->ShowContextMenu(0, 0);
    EXPECT_EQ(KXTest::PopupMenus().Shown().size(), before);
    report->DeletePageHeader();
    site.frame = nullptr;
}

// The states' own common menu, enabled by the controller.
TEST_F(DesignControllerTest, ContextMenuOfTheLibraryStates)
{
    CKXDesigner other;
    other.LoadDesign(nullptr);
    CDesignController* own = other.GetController();
    ASSERT_NE(own->GetCurrentState(), nullptr);
    own->SetSite(&site);
    site.viewMode = kxvmInPageDesign;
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

TEST_F(DesignControllerTest, InsertControlCommands)
{
    std::vector<int> immediate;
    bool accept = false;
    CDesignController::SetImmediateInsertHandler([&](CDesignController&, int16_t type) {
        immediate.push_back(type);
        return accept;
    });
    controller->OnMenuCommand(10004);
    EXPECT_EQ(immediate, (std::vector<int>{4}));
    EXPECT_EQ(site.journal, (std::vector<std::string>{"prepare 4"}));
    accept = true;
    site.journal.clear();
    controller->OnMenuCommand(10001);
    EXPECT_EQ(immediate, (std::vector<int>{4, 1}));
    EXPECT_TRUE(site.journal.empty());

    // Without a site the controller enters the creating state itself.
    CDesignController::SetImmediateInsertHandler(nullptr);
    controller->SetSite(nullptr);
    controller->OnMenuCommand(10008);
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
        selection->SelectReportHeader(header);
        if (c.selected == cell)
            selection->AddObject(cell, false);
        const int before = cell->GetControlCount();
        const int records = undo->GetCount();
        controller->OnMenuCommand(c.command);
        ASSERT_EQ(cell->GetControlCount(), before + 1);
        CDSControl* control = cell->GetControl(before);
        EXPECT_EQ(control->GetTypeId(), c.code);
        const RECT bounds = control->GetBoundsRect();
        EXPECT_EQ(bounds.left, 0);
        EXPECT_EQ(bounds.top, 0);
        EXPECT_EQ(bounds.right, 100);
        EXPECT_EQ(bounds.bottom, 20);
        EXPECT_TRUE(selection->IsSingle());
        EXPECT_EQ(selection->GetCurrent(), control);
        EXPECT_EQ(undo->GetCount(), records + 1);
        EXPECT_TRUE(site.journal.empty());
    }
    // Undo takes the control away again.
    controller->DoAction(101);
    EXPECT_EQ(cell->GetControlCount(), 1);

    // Two objects selected: the creating state instead.
    selection->SelectControl(cell->GetControl(0), false);
    selection->AddObject(header, true);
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
    controller->PrepareInsertControl(3);
    EXPECT_EQ(controller->GetStateKind(), kStateCreating);
    EXPECT_EQ(controller->GetInsertControlType(), 3);
    EXPECT_EQ(controller->GetCurrentState(), controller->GetState(kStateCreating));
    controller->CancelInsertControl();
    EXPECT_EQ(controller->GetStateKind(), kStateUsual);

    // The selection chooses the state; cancelling follows the selection.
    CDSObject* cell = Make(report, TypeCode::BandCell);
    CDSObject* box = Make(cell, TypeCode::StaticBox);
    selection->SelectControl(box, false);
    EXPECT_EQ(controller->GetStateKind(), kStateSelected);
    controller->SetState(kStateCreating);
    controller->CancelInsertControl();
    EXPECT_EQ(controller->GetStateKind(), kStateSelected);
    controller->SetState(kStateUsual);
    controller->CancelInsertControl(); // not creating: stays
    EXPECT_EQ(controller->GetStateKind(), kStateUsual);

    controller->SetPressedBandCell(cell);
    controller->SetDragging(true);
    controller->SetState(kStateSelected);
    controller->Reset();
    EXPECT_FALSE(controller->IsDragging());
    EXPECT_EQ(controller->GetPressedBandCell(), nullptr);
    EXPECT_EQ(controller->GetStateKind(), kStateUsual);
    EXPECT_TRUE(selection->IsReportAlone());

    controller->ClearState();
    EXPECT_FALSE(controller->HasCurrentState());
    EXPECT_EQ(controller->GetCurrentState(), nullptr);
    EXPECT_EQ(controller->GetStateKind(), kStateUsual);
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
        bool handled = false;
        m_controller->OnKeyDown(keyFlags, virtualKey, &handled);
        results.push_back(handled);
    }
    std::vector<bool> results;

private:
    CDesignController* m_controller;
};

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
    BindAll();
    KeyWindow window(controller);
    window.resize(100, 100);
    window.show();

    // Ctrl with a letter runs its action when the state did not use the key.
    struct Case {
        int key;
        const char* action;
    };
    const std::vector<Case> cases = {{Qt::Key_C, "do 105"}, {Qt::Key_V, "do 104"}, {Qt::Key_X, "do 103"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        journal.clear();
        Press(window, c.key, Qt::ControlModifier);
        ASSERT_EQ(journal.size(), 2u);
        EXPECT_EQ(journal[0], "state key " + std::to_string(c.key) + " flags 4");
        EXPECT_EQ(journal[1], c.action);
    }
    PushRecord();
    journal.clear();
    window.results.clear();
    Press(window, Qt::Key_Z, Qt::ControlModifier);
    Press(window, Qt::Key_Y, Qt::ControlModifier);
    Press(window, Qt::Key_Q, Qt::ControlModifier); // no command
    Press(window, Qt::Key_Z);                      // no Ctrl
    EXPECT_EQ(journal, (std::vector<std::string>{"state key 90 flags 4", "undo", "state key 89 flags 4", "redo",
                                                 "state key 81 flags 4", "state key 90 flags 0"}));
    EXPECT_EQ(window.results, (std::vector<bool>{true, true, false, false}));

    // The state's own use of the key comes first.
    usual->takesKeys = true;
    journal.clear();
    window.results.clear();
    Press(window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(journal, (std::vector<std::string>{"state key 90 flags 4"}));
    EXPECT_EQ(window.results, (std::vector<bool>{true}));
    EXPECT_FALSE(controller->GetUndoManager()->CanRedo());
    usual->takesKeys = false;

    // Escape with the report selected does nothing; with a control its
    // section is selected. Delete runs the delete action.
    Press(window, Qt::Key_Escape);
    EXPECT_TRUE(selection->IsReportAlone());
    CDSObject* section = Make(report, TypeCode::ReportHeader);
    CDSObject* cell = Make(section, TypeCode::BandCell);
    TestObject* box = Make(cell, TypeCode::StaticBox);
    selection->SelectControl(box, false);
    journal.clear();
    Press(window, Qt::Key_Escape);
    EXPECT_EQ(selection->GetSelectionKind(), KXDesign::kxdssReportHeader);
    EXPECT_EQ(selection->GetCurrent(), section);
    EXPECT_TRUE(journal.empty()); // the state never saw the key
    selection->SelectControl(box, false);
    Press(window, Qt::Key_Delete);
    EXPECT_EQ(box->deletes, 1);
}
