/*
 * Runs the designer's commands: it decides which actions are enabled, carries them out, holds the
 * current interaction state and passes design changes on to observers. Menu and keyboard commands
 * meet in DoAction, which checks IsActionEnabled and then chooses between the active text edit, a
 * registered handler and the built-in work, in that order. Bindings and the state factory are
 * static and shared by the controllers, so the factory must be set before a controller is
 * constructed, unless SetStates supplies the states. Selection changes come back through a
 * callback that switches the state.
 */
#include "workspace/design_controller.h"

#include "editing/copy_cut_paste_manager.h"

#include "editing/add_memento.h"
#include "editing/undo_host.h"
#include "editing/undo_manager.h"
#include "model/band_cell.h"
#include "model/control.h"
#include "model/object.h"
#include "model/report.h"
#include "model/section.h"
#include "model/selection_set.h"
#include "platform/win/clipboard.h"
#include "platform/win/cursors.h"
#include "platform/win/popup_menu.h"
#include "toolkit/kx_exception.h"
#include "workspace/kx_designer.h"
#include "workspace/layout_state_base.h"

#include "kx/designer_enums.h"
#include "kx/engine/engine.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <map>

namespace KXDesign {

namespace {

// Key flags of the keyboard path.
constexpr UINT kFlagCtrl = 4;

// Virtual-key codes the controller handles itself.
constexpr UINT kKeyEscape = 0x1B;
constexpr UINT kKeyDelete = 0x2E;

// Action codes handled by the controller itself.
constexpr long kActionUndo = kxdaEditUndo;
constexpr long kActionRedo = kxdaEditRedo;
constexpr long kActionCut = kxdaEditCut;
constexpr long kActionPaste = kxdaEditPaste;
constexpr long kActionCopy = kxdaEditCopy;
constexpr long kActionDelete = kxdaEditDelete;
constexpr long kActionSelectAll = kxdaEditSelectAll;

// Engine-type codes of the text controls the format actions test.
constexpr bool IsStaticOrMemoBox(ClassTypeCode code)
{
    return IsKindOf(code, TypeCode::StaticBox) || IsKindOf(code, TypeCode::MemoBox);
}

// A function-local static is built on first use, so a registration made during static
// initialisation finds the map ready.
std::map<long, ActionBinding>& ActionBindings()
{
    static std::map<long, ActionBinding> bindings;
    return bindings;
}

LayoutStateFactory& StateFactory()
{
    static LayoutStateFactory factory;
    return factory;
}

// The text of a text edit: its selection, read-only flag and edit commands.
struct TextEditAccess {
    QLineEdit* line = nullptr;
    QTextEdit* rich = nullptr;
    QPlainTextEdit* plain = nullptr;

    // At most one of the three pointers is set, because none of these Qt classes derives from
    // another. A null widget leaves them all null.
    explicit TextEditAccess(QWidget* edit)
        : line(qobject_cast<QLineEdit*>(edit)), rich(qobject_cast<QTextEdit*>(edit)),
          plain(qobject_cast<QPlainTextEdit*>(edit))
    {
    }
    bool IsTextEdit() const { return line || rich || plain; }
    bool HasSelection() const
    {
        if (line)
            return line->hasSelectedText();
        if (rich)
            return rich->textCursor().hasSelection();
        return plain && plain->textCursor().hasSelection();
    }
    bool IsReadOnly() const
    {
        if (line)
            return line->isReadOnly();
        if (rich)
            return rich->isReadOnly();
        return plain && plain->isReadOnly();
    }
    // The edit commands end in an untested use of the plain pointer, so IsTextEdit must have
    // returned true before one of them is called.
    void Cut() { line ? line->cut() : rich ? rich->cut() : plain->cut(); }
    void Copy() { line ? line->copy() : rich ? rich->copy() : plain->copy(); }
    void Paste() { line ? line->paste() : rich ? rich->paste() : plain->paste(); }
    void SelectAll() { line ? line->selectAll() : rich ? rich->selectAll() : plain->selectAll(); }
};

bool ClipboardHoldsText()
{
    return KXPlatform::IsClipboardFormatAvailable(KXPlatform::CF_UNICODETEXT) ||
           KXPlatform::IsClipboardFormatAvailable(KXPlatform::CF_TEXT);
}

// The objects a walk collects, in walk order.
struct Collected {
    std::vector<CDSObject*> objects;
    std::function<bool(CDSObject*)> accept;
};

// The walk functions take a plain function and an untyped argument, hence the cast. An empty
// accept takes each visited object, which the column, field and parameter walks of SelectAll rely
// on.
void CollectVisitor(CDSObject* object, void* argument)
{
    auto* collected = static_cast<Collected*>(argument);
    if (!collected->accept || collected->accept(object))
        collected->objects.push_back(object);
}

bool IsControl(const CDSObject* object) { return IsKindOf(object->GetTypeId(), TypeCode::Control); }

// A band cell that is not a column cell: its controls lie freely in it.
bool IsFreeBandCell(const CDSObject* object)
{
    const ClassTypeCode code = object->GetTypeId();
    return IsKindOf(code, TypeCode::BandCell) && !IsKindOf(code, TypeCode::ColumnCellBase);
}

// The section that holds a control: its band cell's owner.
CDSObject* SectionOfControl(const CDSObject* control)
{
    // Two owner steps: from the control to its cell, then from the cell to the section. A break in
    // the chain gives null.
    CDSObject* cell = control->GetOwner();
    return cell ? cell->GetOwner() : nullptr;
}

} // namespace

// Registrations.

void CDesignController::RegisterAction(long action, ActionBinding binding)
{
    // Registering an action again replaces its earlier binding.
    ActionBindings()[action] = std::move(binding);
}

void CDesignController::UnregisterAction(long action) { ActionBindings().erase(action); }

bool CDesignController::IsActionRegistered(long action) { return ActionBindings().count(action) != 0; }

void CDesignController::SetLayoutStateFactory(LayoutStateFactory factory) { StateFactory() = std::move(factory); }

// Life.

CDesignController::CDesignController(CKXDesigner* designer) : m_designer(designer)
{
    m_undoManager.reset(new KXUndoRedo::CUndoManager(designer));
    // Without a factory the three states stay null, so code that uses the current state has to
    // test the pointer, as OnKeyDown and ShowContextMenu do.
    if (const LayoutStateFactory& factory = StateFactory()) {
        m_usualState = factory(designer, kStateUsual);
        m_creatingState = factory(designer, kStateCreating);
        m_selectedState = factory(designer, kStateSelected);
    }
    m_selectionSet.reset(new CSelectionSet(designer));
    m_copyCutPaste.reset(new KXCopyCutPaste::CCopyCutPasteManager(designer));
    // The selection decides between the usual and the selected state.
    m_selectionSet->SetInteractionStateHandler(
        [this](bool controlsSelected) { SetState(controlsSelected ? kStateSelected : kStateUsual); });
    // The temporary engine report serves only to create the working report. If either step fails,
    // the scratch report can stay null, which the destructor tests for.
    ComPtr<KXEngine::IEngineReport> temporary;
    if (SUCCEEDED(KXEngine::CreateEngineReport(temporary.GetAddressOf())) && temporary)
        temporary->CreateWorkingReport(m_scratchReport.GetAddressOf());
}

// The deleters are defined where the full class definitions are included; deleting through an
// incomplete type would not run the destructor.
void CDesignController::UndoManagerDeleter::operator()(KXUndoRedo::CUndoManager* manager) const { delete manager; }

void CDesignController::SelectionSetDeleter::operator()(CSelectionSet* selection) const { delete selection; }

void CDesignController::CopyCutPasteDeleter::operator()(KXCopyCutPaste::CCopyCutPasteManager* manager) const
{
    delete manager;
}

CDesignController::~CDesignController()
{
    // The working report is closed while the reference to it is still held.
    if (m_scratchReport)
        m_scratchReport->CloseWorkingReport();
    m_scratchReport.Reset();
    m_observers.clear();
    // The selection set goes before the states because its callback captures this controller and
    // selects among them. The undo manager, made first, goes last.
    m_copyCutPaste.reset();
    m_selectionSet.reset();
    // With no current kind, GetCurrentState returns null while the states are being destroyed.
    m_currentKind = -1;
    m_selectedState.reset();
    m_creatingState.reset();
    m_usualState.reset();
    m_undoManager.reset();
}

// Designer settings.

uint32_t CDesignController::GetOptions() const { return m_site ? m_site->GetOptions() : 0xFFFFFFFFu; }

// Without a site all bits read as set, so neither the options nor the published categories hold an
// action back.
uint32_t CDesignController::GetPublished() const { return m_site ? m_site->GetPublished() : 0xFFFFFFFFu; }

// The site's answer takes precedence over the designer's. With neither, the result is false and
// the layout-only limit does not apply.
bool CDesignController::IsOnlyLayout() const
{
    if (m_site)
        return m_site->GetOnlyLayout();
    return m_designer && m_designer->OnlyLayout();
}

long CDesignController::GetViewMode() const
{
    if (m_site)
        return m_site->GetViewMode();
    return m_designer ? m_designer->ViewMode() : kViewModeDesign;
}

// Without a site the stack counts as empty, which keeps the exit from a sub-report disabled.
bool CDesignController::IsSubReportStackEmpty() const { return !m_site || m_site->IsSubReportStackEmpty(); }

// Interaction states.

void CDesignController::SetStates(std::unique_ptr<CLayoutStateBase> usual, std::unique_ptr<CLayoutStateBase> creating,
                                  std::unique_ptr<CLayoutStateBase> selected)
{
    // The previous states are destroyed here, so pointers got from GetState become invalid. The
    // current kind stays, and the new object of that kind takes over at once.
    m_usualState = std::move(usual);
    m_creatingState = std::move(creating);
    m_selectedState = std::move(selected);
}

void CDesignController::SetState(int kind)
{
    // A value other than the two named kinds falls back to the usual state, so this method cannot
    // bring about the stateless condition that ClearState does.
    if (kind == kStateCreating || kind == kStateSelected)
        m_currentKind = kind;
    else
        m_currentKind = kStateUsual;
}

// Reports the usual state even after ClearState, when GetCurrentState returns null. The kind
// therefore does not prove that a state object exists.
int CDesignController::GetStateKind() const
{
    return m_currentKind == kStateCreating || m_currentKind == kStateSelected ? m_currentKind : kStateUsual;
}

CLayoutStateBase* CDesignController::GetState(int kind) const
{
    switch (kind) {
    case kStateUsual: return m_usualState.get();
    case kStateCreating: return m_creatingState.get();
    case kStateSelected: return m_selectedState.get();
    default: return nullptr;
    }
}

CLayoutStateBase* CDesignController::GetCurrentState() const { return GetState(m_currentKind); }

void CDesignController::Reset()
{
    // The drag fields are cleared before the selection changes, so whatever that change sets off
    // sees no drag in progress.
    m_dragging = false;
    m_pressedBandCell = nullptr;
    m_currentKind = kStateUsual;
    m_selectionSet->SelectReport();
}

void CDesignController::ClearState()
{
    // Leaves no current state at all: until a kind is set again, keys skip the state and context
    // menus get no items from one.
    m_currentKind = -1;
    m_selectionSet->Forget();
}

void CDesignController::PrepareInsertControl(int16_t controlType)
{
    // Focus moves before the state changes, so anything that reacts to the focus change still runs
    // under the old state.
    if (QWidget* container = m_site ? m_site->GetBandContainerWindow() : nullptr)
        container->setFocus(Qt::OtherFocusReason);
    // Kept for CCreatingState, which reads the type from here when it sets the cursor and when the
    // button goes down.
    m_insertControlType = controlType;
    m_currentKind = kStateCreating;
}

void CDesignController::CancelInsertControl()
{
    // Selecting a freshly made control may already have switched the state through the selection
    // callback; in that case there is nothing to leave.
    if (m_currentKind != kStateCreating)
        return;
    const KXSelectionObjectType kind = m_selectionSet->GetSelectionKind();
    m_currentKind = kind == kxdssControlSingle || kind == kxdssControlMulti ? kStateSelected : kStateUsual;
}

// The enabling table.

bool CDesignController::IsEnabledByRules(long action) const
{
    // Judges only by selection, permissions and report content. Whether something exists to carry
    // the action out is checked afterwards in IsActionEnabled.
    const CSelectionSet& selection = *m_selectionSet;
    const KXSelectionObjectType k = selection.GetSelectionKind();
    const int n = selection.GetCount();
    const uint32_t options = GetOptions();
    const uint32_t published = GetPublished();
    // Short names for the table below: L and A are the published layout and appearance categories,
    // E means editing is not limited to layout, and G means the report has a detail grid.
    const bool L = (published & kxpcLayout) != 0;
    const bool A = (published & kxpcAppearance) != 0;
    const bool E = !IsOnlyLayout();
    const CDSReport* report = m_designer ? m_designer->GetReport() : nullptr;
    const bool G = report && report->DetailGrid();
    const bool controls = k == kxdssControlSingle || k == kxdssControlMulti;
    // True for an empty selection as well, as std::all_of is, so the rules that use it also test
    // the selection kind.
    const auto everySelected = [&selection](auto test) {
        return std::all_of(selection.Objects().begin(), selection.Objects().end(), test);
    };

    switch (action) {
    case 101: return m_undoManager->CanUndo();
    case 102: return m_undoManager->CanRedo();
    case 103: case 104: case 105: return true; // the clipboard target decides
    // Three separate conditions: editing beyond layout, the delete option, and a selection that
    // agrees to be deleted.
    case 106: return E && (options & kxdoCanDeleteObject) && selection.CanDelete();
    case 107: return true;
    case 201: return L && k == kxdssControlSingle && selection.GetCurrent() &&
                     IsStaticOrMemoBox(selection.GetCurrent()->GetTypeId());
    case 202: case 203: return E && G;
    case 204: case 205: return L && (k == kxdssReportHeader || k == kxdssReportFooter);
    case 301: case 303: case 308: return E;
    case 302: return (options & kxdoCanModifyDBSettings) && E && G;
    case 304: case 305: case 306: case 307: return E && G;
    case 309: return !IsSubReportStackEmpty();
    case 401: case 402: case 409: return E;
    // A page header can be added only while the report has none; the next rule does the same for
    // the page footer.
    case 403: return E && report && !report->PageHeader();
    case 404: return E && report && !report->PageFooter();
    // This action needs a report without a detail grid, while the three on the next line need one
    // with it.
    case 405: return E && !G;
    case 406: case 407: case 408: return E && G;
    default: break;
    }
    // These work on several controls at once. The gaps in the ranges, 507, 511, 512 and 515, have
    // rules of their own below.
    if ((action >= 501 && action <= 506) || (action >= 508 && action <= 510) || action == 513 || action == 514 ||
        (action >= 516 && action <= 519))
        return L && k == kxdssControlMulti;
    // At least three controls are needed here: with two selected, 512 is disabled while 513 is
    // enabled.
    if (action == 512 || action == 515)
        return L && k == kxdssControlMulti && n >= 3;
    if (action == 507 || action == 511 || action == 520 || action == 521)
        return (L && k == kxdssControlMulti) || k == kxdssControlSingle;
    if (action >= 600 && action <= 603) {
        if (!A)
            return false;
        // For controls, one without a font disables the action. Other selections are judged by
        // their first object alone, and having no first object passes.
        if (controls)
            return everySelected([](const CDSObject* object) { return object->HasFont(); });
        const CDSObject* first = selection.GetAt(0);
        return first == nullptr || first->HasFont();
    }
    if (action >= 604 && action <= 612) // the text alignment and free-cell tests are the format actions' own
        return A && (controls || k == kxdssColumnContentCell || k == kxdssColumnTitleCell);
    // Stricter than the range before: one selected control that is not a memo box disables these.
    if (action >= 613 && action <= 618)
        return A && controls &&
               everySelected([](const CDSObject* object) { return IsKindOf(object->GetTypeId(), TypeCode::MemoBox); });
    return false;
}

bool CDesignController::IsTextEditActionEnabled(long action, QWidget* edit) const
{
    // Select-all is not in this table; IsActionEnabled does not ask about it here, and it stays
    // enabled through the rules.
    TextEditAccess access(edit);
    if (!access.IsTextEdit())
        return false;
    switch (action) {
    case kActionCut: return access.HasSelection() && !access.IsReadOnly();
    case kActionCopy: return access.HasSelection();
    case kActionPaste: return !access.IsReadOnly() && ClipboardHoldsText();
    default: return false;
    }
}

bool CDesignController::IsActionEnabled(long action) const
{
    // The rules are a first gate that nothing later can override; a registered binding can narrow
    // them but not widen them.
    if (!IsEnabledByRules(action))
        return false;
    if (action == kActionCut || action == kActionPaste || action == kActionCopy) {
        // With a text target present, its answer is final: copy is disabled when no text is
        // selected there, even if design objects could be copied.
        if (QWidget* edit = m_site ? m_site->GetClipboardTextTarget() : nullptr)
            return IsTextEditActionEnabled(action, edit);
    }
    const auto& bindings = ActionBindings();
    const auto found = bindings.find(action);
    // A binding hides the built-in work for its code. One with an empty handler therefore disables
    // the action, and one without an enabled test leaves the decision to the rules.
    if (found != bindings.end()) {
        if (!found->second.handler)
            return false;
        return !found->second.enabled || found->second.enabled(*this);
    }
    // Work the controller does itself.
    switch (action) {
    case kActionUndo: case kActionRedo: case kActionDelete: case kActionSelectAll: return true;
    case kxdaExitSubReportDesign: return m_designer != nullptr; // the rule reads the stack
    case kActionCut: return m_copyCutPaste->CanCut();
    case kActionPaste: return m_copyCutPaste->CanPaste();
    case kActionCopy: return m_copyCutPaste->CanCopy();
    default: return false;
    }
}

// Dispatch.

void CDesignController::DoAction(long action)
{
    // Tested again here, so a shortcut or other direct call cannot run an action that a menu would
    // show greyed.
    if (!IsActionEnabled(action))
        return;
    // Cut, copy, paste and select-all may be meant for the open editor, so they must not close it.
    // The other actions end pending edits before they touch the design.
    if (action != kActionCut && action != kActionPaste && action != kActionCopy && action != kActionSelectAll) {
        if (m_site)
            m_site->EndPendingEdits();
    }
    if (action == kActionCut || action == kActionPaste || action == kActionCopy || action == kActionSelectAll) {
        if (QWidget* edit = m_site ? m_site->GetClipboardTextTarget() : nullptr) {
            // Only select-all can arrive here with a target that is no text edit, since
            // IsActionEnabled has already refused the other three. It then goes on to the design
            // objects.
            if (TextEditAccess(edit).IsTextEdit()) {
                DoTextEditAction(action, edit);
                return;
            }
        }
    }
    const auto& bindings = ActionBindings();
    const auto found = bindings.find(action);
    if (found != bindings.end()) {
        // A copy: the handler may register or unregister bindings.
        const std::function<void(CDesignController&)> handler = found->second.handler;
        handler(*this);
        return;
    }
    RunBuiltInAction(action);
}

void CDesignController::DoTextEditAction(long action, QWidget* edit)
{
    TextEditAccess access(edit);
    switch (action) {
    case kActionCut: access.Cut(); break;
    case kActionCopy: access.Copy(); break;
    case kActionPaste: access.Paste(); break;
    case kActionSelectAll: access.SelectAll(); break;
    default: break;
    }
}

bool CDesignController::RunBuiltInAction(long action)
{
    switch (action) {
    case kActionUndo: m_undoManager->Undo(); return true;
    case kActionRedo: m_undoManager->Redo(); return true;
    case kActionDelete: DeleteSelection(); return true;
    case kActionSelectAll: SelectAll(); return true;
    case kxdaExitSubReportDesign:
        if (m_designer)
            m_designer->ExitSubReportDesign();
        return true;
    case kActionCut: m_copyCutPaste->Cut(); return true;
    case kActionPaste: m_copyCutPaste->Paste(); return true;
    case kActionCopy: m_copyCutPaste->Copy(); return true;
    default: return false;
    }
}

void CDesignController::MarkDirty()
{
    // The undo host is told when there is one; the designer is the fallback, so the flags are set
    // once and not on both.
    if (KXUndoRedo::IUndoHost* host = m_undoManager->GetHost()) {
        host->SetDirty(true);
        host->SetPreviewStale(true);
    } else if (m_designer) {
        m_designer->SetDirty(true);
        m_designer->SetPreviewStale(true);
    }
}

void CDesignController::DeleteSelection()
{
    if (IsOnlyLayout())
        return;
    // A copy, because deleting objects changes the selection while the loop runs.
    const std::vector<CDSObject*> objects = m_selectionSet->Objects();
    {
        // The scope makes one undo group of all the deletions and closes it at the end of this
        // block, before the design is marked dirty. If the third of three deletions throws, the
        // first two are still together in that group.
        KXUndoRedo::CUndoMacroScope group(m_undoManager.get());
        try {
            for (CDSObject* object : objects) {
                // An object that went with one deleted before it is no longer selected.
                if (!m_selectionSet->Contains(object))
                    continue;
                DeleteDesignObject(object);
            }
        } catch (const KXReuse::CKXException&) {
            // The objects deleted so far stay deleted, in the one undo group.
        }
    }
    MarkDirty();
}

void CDesignController::SelectAll()
{
    CDSReport* report = m_designer ? m_designer->GetReport() : nullptr;
    // What is selected now decides what "all" means, so an empty selection gives no starting point
    // and nothing happens.
    if (report == nullptr || m_selectionSet->IsEmpty())
        return;
    // A copy that outlives the walk, because the section test below holds a reference to it.
    const std::vector<CDSObject*> selected = m_selectionSet->Objects();
    CDSObject* first = selected.front();
    CSelectionSet& selection = *m_selectionSet;
    Collected collected;
    // The selection path each found object joins by.
    void (CSelectionSet::*join)(CDSObject*, bool) = &CSelectionSet::SelectControl;
    switch (selection.GetSelectionKind()) {
    // With the report selected, all means each control that the walk finds, in whatever section it
    // lies.
    case kxdssReport:
        collected.accept = IsControl;
        report->ForEachObject(CollectVisitor, &collected);
        break;
    case kxdssPageHeader: case kxdssPageFooter: case kxdssReportHeader: case kxdssReportFooter:
    case kxdssGroupHeader: case kxdssGroupFooter:
        // Takes controls lying freely in one of the selected sections. With two headers selected,
        // the controls of both are collected; those in column cells are left out.
        collected.accept = [&selected](CDSObject* object) {
            if (!IsControl(object) || object->GetOwner() == nullptr || !IsFreeBandCell(object->GetOwner()))
                return false;
            return std::find(selected.begin(), selected.end(), SectionOfControl(object)) != selected.end();
        };
        report->ForEachObject(CollectVisitor, &collected);
        break;
    // Extends to the controls of the same section. When several are selected, the section of the
    // first one counts.
    case kxdssControlSingle: case kxdssControlMulti: {
        CDSObject* section = SectionOfControl(first);
        if (section == nullptr)
            break;
        collected.accept = [section](CDSObject* object) {
            return IsControl(object) && SectionOfControl(object) == section;
        };
        report->ForEachObject(CollectVisitor, &collected);
        break;
    }
    // No accept test is set here or for fields and parameters, because those walks are made for
    // one kind of object already.
    case kxdssColumn:
        join = &CSelectionSet::SelectColumn;
        report->ForEachColumn(CollectVisitor, &collected);
        break;
    case kxdssGroup:
        join = &CSelectionSet::SelectGroup;
        collected.accept = [](CDSObject* object) { return IsKindOf(object->GetTypeId(), TypeCode::Group); };
        report->ForEachObject(CollectVisitor, &collected);
        break;
    case kxdssRecordset: case kxdssField:
        join = &CSelectionSet::SelectField;
        report->ForEachField(CollectVisitor, &collected);
        break;
    case kxdssParameter:
        join = &CSelectionSet::SelectParameter;
        report->ForEachParameter(CollectVisitor, &collected);
        break;
    default:
        // Cell rows come with the column cells; the grid and the cross-tab have no siblings.
        break;
    }
    // Selection starts only after the walk has ended, so it cannot disturb the walk. With nothing
    // found, the old selection stays.
    if (collected.objects.empty())
        return;
    // One selection notification for the whole step.
    selection.BeginUpdate();
    // Each object joins through the member function chosen in the switch, so columns, groups and
    // fields take their own selection path.
    for (CDSObject* object : collected.objects)
        (selection.*join)(object, true);
    selection.EndUpdate();
}

// Places a control from the menu without a mouse drag. It needs one selected band cell, or a
// section, whose first cell is then used. False tells OnMenuCommand to fall back to placing with
// the mouse.
bool CDesignController::InsertControlIntoSelectedCell(int16_t controlType)
{
    if (!m_selectionSet->IsSingle())
        return false;
    CDSObject* selected = m_selectionSet->GetAt(0);
    CDSBandCell* cell = nullptr;
    if (IsKindOf(selected->GetTypeId(), TypeCode::BandCell)) {
        cell = dynamic_cast<CDSBandCell*>(selected);
    } else if (IsKindOf(selected->GetTypeId(), TypeCode::ReportSection)) {
        if (auto* section = dynamic_cast<CDSSection*>(selected))
            cell = section->GetCell(0);
    }
    // The cell is asked about the point (0, 0) because the control is put at its top left corner,
    // with the same 100 by 20 size that a click gives.
    if (cell == nullptr || !cell->CanHoldControlType(controlType, 0, 0))
        return false;
    CDSControl* control = cell->CreateControl(controlType, true);
    if (control == nullptr)
        return false;
    control->SetBoundsRect(RECT{0, 0, 100, 20});
    control->Select(false);
    m_undoManager->Push(std::make_unique<KXUndoRedo::CAddObjectMemento>(control));
    return true;
}

// Context menu.

void CDesignController::EnableMenuItems(KXPlatform::PopupMenu& menu) const
{
    const long viewMode = GetViewMode();
    for (KXPlatform::MenuItem& item : menu.Items()) {
        // Submenus are handled by recursion; the entry that opens one keeps its own enabled flag.
        if (item.popup) {
            EnableMenuItems(item.submenu);
            continue;
        }
        if (item.separator || item.id == 0)
            continue;
        // Insert commands are no action codes, so they keep the state they had when the menu was
        // filled.
        if (item.id >= kMenuInsertControlFirst && item.id <= kMenuInsertControlLast)
            continue;
        // Enabled only in page view, and checked only there too, even if the site's setting is on
        // in another view.
        if (item.id == kMenuShowFloatSection) {
            item.enabled = viewMode == kViewModePage;
            item.checked = item.enabled && m_site && m_site->GetViewFloatSection();
            continue;
        }
        if (item.id < kMenuShowFloatSection)
            item.enabled = item.enabled && IsActionEnabled(long(item.id)); // greys, never un-greys
    }
}

void CDesignController::ShowContextMenu(int x, int y)
{
    if ((GetOptions() & kxdoCanPopupMenu) == 0)
        return;
    QWidget* owner = m_site ? m_site->GetLayoutFrameWindow() : nullptr;
    if (owner)
        KXPlatform::SetCursor(owner, KXPlatform::IDC_ARROW);
    // The current state supplies the items, the rules then grey them, and the menu returns the
    // chosen id instead of sending a command. The command thus runs after the menu has closed; 0
    // means nothing was chosen.
    KXPlatform::PopupMenu menu;
    if (CLayoutStateBase* state = GetCurrentState())
        state->FillContextMenu(menu);
    EnableMenuItems(menu);
    const UINT chosen = KXPlatform::TrackPopupMenu(
        menu, KXPlatform::TPM_LEFTALIGN | KXPlatform::TPM_RIGHTBUTTON | KXPlatform::TPM_RETURNCMD, x, y, owner);
    if (chosen != 0)
        OnMenuCommand(chosen);
}

void CDesignController::OnMenuCommand(UINT id)
{
    if (id >= kMenuInsertControlFirst && id <= kMenuInsertControlLast) {
        // The control type is the distance from the first insert id: an id 9 above it gives type
        // 9, which CCreatingState handles as a sub-report.
        const auto type = int16_t(id - kMenuInsertControlFirst);
        if (InsertControlIntoSelectedCell(type))
            return;
        // The site is preferred when present; without one, the controller enters the creating
        // state itself.
        if (m_site)
            m_site->PrepareInsertControl(type);
        else
            PrepareInsertControl(type);
        return;
    }
    // Ids below this mark are action codes as they stand, matching the test in EnableMenuItems.
    if (id < kMenuShowFloatSection) {
        DoAction(long(id));
        return;
    }
    if (id == kMenuShowFloatSection && m_site)
        m_site->PutViewFloatSection(!m_site->GetViewFloatSection());
}

// Keyboard.

void CDesignController::OnKeyDown(UINT flags, UINT key, bool* handled)
{
    bool used = false;
    if (key == kKeyEscape) {
        CDSObject* first = m_selectionSet->GetAt(0);
        // Escape moves the selection one owner up: from a control to its cell, then to the
        // section, and so on until the report is selected. The key counts as handled even when
        // nothing moves.
        if (first && first->GetTypeId() != TypeCode::Report && first->GetOwner())
            first->GetOwner()->Select(false);
        used = true;
    } else if (key == kKeyDelete) {
        DoAction(kActionDelete);
        used = true;
    } else {
        // The state sees the key first, and a Ctrl shortcut is tried only if the state leaves it
        // unused.
        if (CLayoutStateBase* state = GetCurrentState())
            state->KeyDown(flags, key, &used);
        if (!used && (flags & kFlagCtrl)) {
            long action = 0;
            // Virtual-key codes of letters equal their capital ASCII codes, so the comparison
            // holds whether or not Shift is down.
            switch (key) {
            case 'A': action = kActionSelectAll; break;
            case 'C': action = kActionCopy; break;
            case 'V': action = kActionPaste; break;
            case 'X': action = kActionCut; break;
            case 'Y': action = kActionRedo; break;
            case 'Z': action = kActionUndo; break;
            default: break;
            }
            if (action != 0) {
                DoAction(action);
                // Marked as used even if DoAction refuses the action, so a disabled shortcut is
                // not passed on as an unhandled key.
                used = true;
            }
        }
    }
    if (handled)
        *handled = used;
}

// Observers.

void CDesignController::AddObserver(CObserverBase* observer, DesignChangeSet mask)
{
    // The serial identifies the registration, not the observer. One that is removed and added
    // again during a delivery gets a new serial and is not mistaken for its old entry.
    m_observers.push_back({observer, mask, m_nextObserverSerial++});
}

void CDesignController::RemoveObserver(CObserverBase* observer)
{
    // Removes the first entry only, so an observer added twice has to be removed twice.
    auto it = std::find_if(m_observers.begin(), m_observers.end(),
                           [observer](const ObserverEntry& entry) { return entry.observer == observer; });
    if (it != m_observers.end())
        m_observers.erase(it);
}

namespace {

// The codes whose observers read nothing but the current design: hearing a
// run of them once gives the same views as hearing each.
constexpr DesignChangeSet kBatchableChanges = ChangeBit(kChangeSelection) | ChangeBit(kChangePropertyValues) |
                                              ChangeBit(kChangePropertyList) | ChangeBit(kChangeLayoutMetrics);

} // namespace

// Batches nest, and each call needs its EndChangeBatch; otherwise batchable changes stay held.
void CDesignController::BeginChangeBatch() { ++m_changeBatchDepth; }

void CDesignController::EndChangeBatch()
{
    // Only the outermost end delivers: at depth 2 the first call goes to 1 and returns, the second
    // reaches 0 and flushes. A call at depth 0 is ignored, so the counter cannot wrap.
    if (m_changeBatchDepth == 0 || --m_changeBatchDepth > 0)
        return;
    FlushHeldChanges();
}

void CDesignController::FlushHeldChanges()
{
    // Taken and cleared before delivery, so changes that observers cause meanwhile are collected
    // afresh and not lost.
    const DesignChangeSet held = m_heldChanges;
    m_heldChanges = 0;
    // Objects may have left the design while the codes were held: the
    // selection goes first, so that no observer reads an object it held before.
    if (held != 0)
        DeliverToObservers(held | ChangeBit(kChangeSelection));
}

void CDesignController::NotifyObservers(DesignChangeSet codes)
{
    if (m_changeBatchDepth > 0) {
        // One code outside the batchable set sends the whole set through at once. A held property
        // change followed by a rebuilt layout is delivered as two passes, in that order, and the
        // batch stays open for later codes.
        if ((codes & ~kBatchableChanges) == 0) {
            m_heldChanges |= codes;
            return;
        }
        // Observers hear what was held before the code that names an object.
        FlushHeldChanges();
    }
    DeliverToObservers(codes);
}

void CDesignController::DeliverToObservers(DesignChangeSet codes)
{
    // Fixes the order within one set of codes, whatever order they were raised in. Selection
    // leads, so the later callbacks already work with an updated selection.
    static constexpr int32_t kOrder[] = {kChangeSelection, kChangePropertyValues, kChangePropertyList,
                                         kChangeLayoutMetrics, kChangeLayoutRebuilt, kChangeChildObjects,
                                         kChangeObjectName};
    // Observers may come and go while notified: walk a snapshot, and skip an
    // entry once it has left the list, since its observer may be gone.
    const std::vector<ObserverEntry> entries = m_observers;
    const auto stillRegistered = [this](const ObserverEntry& entry) {
        return std::any_of(m_observers.begin(), m_observers.end(),
                           [&entry](const ObserverEntry& live) { return live.serial == entry.serial; });
    };
    // An observer hears all its codes before the next one hears any. Observers added during the
    // delivery are not in the snapshot and wait for the next change.
    for (const ObserverEntry& entry : entries) {
        const DesignChangeSet mine = codes & entry.mask;
        if (mine == 0)
            continue;
        for (int32_t code : kOrder) {
            if ((mine & ChangeBit(code)) == 0)
                continue;
            // Tested before each code and not once per entry, because the observer's own previous
            // callback may have removed it.
            if (!stillRegistered(entry))
                break;
            switch (code) {
            case kChangeSelection: entry.observer->OnSelectionChanged(); break;
            case kChangePropertyValues: entry.observer->OnPropertyValuesChanged(); break;
            case kChangePropertyList: entry.observer->OnPropertyListChanged(); break;
            case kChangeLayoutMetrics: entry.observer->OnLayoutMetricsChanged(); break;
            case kChangeLayoutRebuilt: entry.observer->OnReportLayoutRebuilt(); break;
            case kChangeChildObjects: entry.observer->OnChildObjectsChanged(); break;
            case kChangeObjectName: entry.observer->OnObjectNameChanged(); break;
            default: break;
            }
        }
    }
}

void CDesignController::NotifyChange(int32_t code, CDSObject* object)
{
    // Stored before delivery, so observers can look the object up during the callback. In a batch,
    // a later call overwrites it while the code is still held.
    m_lastChangedObject = object;
    NotifyObservers(ChangeBit(code));
}

void CDesignController::NotifyChanges(int32_t codeA, int32_t codeB)
{
    // Both codes go out in one pass, and the last changed object is left as it was.
    NotifyObservers(ChangeBit(codeA) | ChangeBit(codeB));
}

void CDesignController::ForgetObject(const CDSObject* object)
{
    // These are plain pointers that do not keep the object alive, so they must be dropped when it
    // goes. Only addresses are compared here; the object itself is not read.
    if (m_lastChangedObject == object)
        m_lastChangedObject = nullptr;
    if (m_pressedBandCell == object)
        m_pressedBandCell = nullptr;
}

} // namespace KXDesign
