/*
 * Gives the interaction states of the section windows their common ground: a factory that builds
 * them by kind, the shared context menu, the marquee, and the follow-up after a geometry change.
 * Drag data is not kept here. The pressed cell, the press point and the current point are read
 * from the design controller on each call, so drawing the marquee and selecting by it agree as
 * long as those points have not moved in between. The free functions at the end do the
 * type-checked casts and rectangle work that derived states use too. Optional work of other
 * workspace parts is reached through one shared hook record.
 */
#include "workspace/layout_state_base.h"

#include "model/band_cell.h"
#include "model/control.h"
#include "model/report.h"
#include "model/selection_set.h"
#include "platform/gdi/gdi.h"
#include "platform/win/feedback_overlay.h"
#include "platform/win/message_box.h"
#include "platform/win/popup_menu.h"
#include "toolkit/message_box.h"
#include "workspace/creating_state.h"
#include "workspace/design_controller.h"
#include "workspace/kx_designer.h"
#include "workspace/selected_state.h"
#include "workspace/usual_state.h"

#include <algorithm>

namespace KXDesign {

using namespace KXPlatform;

namespace {

// The record is a function-local static, built on first use, so a caller running during static
// initialisation of another file still finds it constructed.
LayoutStateHooks& Hooks()
{
    static LayoutStateHooks hooks;
    return hooks;
}

// Every controller gets the three states of this library.
const bool g_statesRegistered = [] {
    // Runs as the initialiser of a namespace-scope constant, so the factory is set as a side
    // effect of static initialisation; the returned true carries no information. An unknown kind
    // yields a null pointer, and ownership of a new state passes to the caller.
    CDesignController::SetLayoutStateFactory([](CKXDesigner* designer, int kind) -> std::unique_ptr<CLayoutStateBase> {
        switch (kind) {
        case kStateUsual: return std::make_unique<CUsualState>(designer);
        case kStateCreating: return std::make_unique<CCreatingState>(designer);
        case kStateSelected: return std::make_unique<CSelectedState>(designer);
        default: return nullptr;
        }
    });
    return true;
}();

constexpr UINT kMenuExitSubReport = 309;

// The submenus of "插入(&I)" and the edit items after it.
const StateMenuEntry kTrailingEditItems[] = {
    {0, nullptr}, {104, u"粘贴(&P)"}, {105, u"复制(&C)"}, {103, u"剪切(&T)"}, {106, u"删除(&D)"},
};
const StateMenuEntry kInsertObjectItems[] = {
    {0, nullptr}, {407, u"字段(&F)"}, {408, u"列(&C)"}, {406, u"分组(&G)"}, {409, u"参数(&P)"},
};

} // namespace

// Replaces the whole record: a hook left empty in the argument drops the one set before. To add a
// single hook, copy the current record, change the copy and pass it back.
void SetLayoutStateHooks(LayoutStateHooks hooks) { Hooks() = std::move(hooks); }

const LayoutStateHooks& GetLayoutStateHooks() { return Hooks(); }

const std::vector<StateMenuEntry>& CLayoutStateBase::InsertControlMenu()
{
    static const std::vector<StateMenuEntry> entries = {
        {10001, u"静态框(&T)"},  {10008, u"综合文字框(&M)"}, {10003, u"系统变量框(&V)"},
        {10004, u"字段框(&F)"},  {10005, u"统计框(&U)"},     {10006, u"RTF文本框(&R)"},
        {10007, u"图像框(&P)"},  {10010, u"线段(&L)"},       {10009, u"子报表(&R)"},
    };
    return entries;
}

const std::vector<StateMenuEntry>& CLayoutStateBase::InsertSectionMenu()
{
    static const std::vector<StateMenuEntry> entries = {
        {403, u"页眉(&F)"}, {404, u"页脚(&H)"}, {0, nullptr}, {401, u"报表头(&B)"},
        {402, u"报表尾(&L)"}, {0, nullptr}, {405, u"明细网格(&D)"},
    };
    return entries;
}

// Texts are read as zero-terminated UTF-16. For id 0 the text is not touched, which is why
// separators may carry a null pointer.
void CLayoutStateBase::AppendEntries(PopupMenu& menu, const std::vector<StateMenuEntry>& entries)
{
    for (const StateMenuEntry& entry : entries) {
        if (entry.id == 0)
            menu.AppendSeparator();
        else
            menu.AppendMenu(MF_STRING, entry.id, QString::fromUtf16(entry.text));
    }
}

// Derived states call this first and then append their own entries, so the order here fixes the
// upper part of their menus. Without a controller the sub-report and float-section entries are
// left out.
void CLayoutStateBase::FillContextMenu(PopupMenu& menu)
{
    const CDesignController* controller = Controller();
    if (controller && !controller->IsSubReportStackEmpty()) {
        menu.AppendMenu(MF_STRING, kMenuExitSubReport, QStringLiteral(u"退出子报表设计"));
        menu.AppendSeparator();
    }
    // The reference is used again after two nested submenus have been added to it, so it has to
    // stay valid across those calls.
    PopupMenu& insert = menu.AppendSubMenu(QStringLiteral(u"插入(&I)"));
    AppendEntries(insert.AppendSubMenu(QStringLiteral(u"部件框(&C)")), InsertControlMenu());
    AppendEntries(insert.AppendSubMenu(QStringLiteral(u"报表节(&S)")), InsertSectionMenu());
    // The table starts with a separator, which divides the object entries from the two submenus
    // above.
    AppendEntries(insert, std::vector<StateMenuEntry>(std::begin(kInsertObjectItems), std::end(kInsertObjectItems)));
    AppendEntries(menu, std::vector<StateMenuEntry>(std::begin(kTrailingEditItems), std::end(kTrailingEditItems)));
    if (controller && controller->GetViewMode() == kViewModePage) {
        menu.AppendSeparator();
        menu.AppendMenu(MF_STRING, kMenuShowFloatSection, QStringLiteral(u"显示浮动节"));
    }
}

CDesignController* CLayoutStateBase::Controller() const { return m_designer ? m_designer->GetController() : nullptr; }

CDSReport* CLayoutStateBase::Report() const { return m_designer ? m_designer->GetReport() : nullptr; }

// Tests the layout bit of the published set; having no controller counts as not published.
bool CLayoutStateBase::LayoutPublished() const
{
    const CDesignController* controller = Controller();
    return controller && (controller->GetPublished() & kxpcLayout) != 0;
}

// Without a controller the answer is true, the restrictive one, since states use it to refuse
// content editing.
bool CLayoutStateBase::OnlyLayout() const
{
    const CDesignController* controller = Controller();
    return controller ? controller->IsOnlyLayout() : true;
}

// The call goes to the controller's current state, which need not be this object.
void CLayoutStateBase::StartQuickEdit()
{
    CDesignController* controller = Controller();
    if (controller == nullptr || (controller->GetOptions() & kxdoEnableQuickEdit) == 0)
        return;
    if (CLayoutStateBase* state = controller->GetCurrentState())
        state->QuickEdit();
}

// Drawing is a toggle: a second call with unchanged points erases the first. The old frame must
// therefore be toggled off before the controller's current point moves.
void CLayoutStateBase::DrawMarquee()
{
    CDesignController* controller = Controller();
    CDSBandCell* cell = controller ? BandCellOf(controller->GetPressedBandCell()) : nullptr;
    if (cell == nullptr || !cell->IsFreeCell())
        return;
    const RECT marquee = NormalizedTrackRect(controller->GetPressPoint(), controller->GetCurrentPoint());
    ToggleTrackFrame(cell->GetSectionWindow(), cell->CellToSectionRect(marquee));
}

// Adds to the selection and removes nothing from it. Bounds and marquee are both in cell
// coordinates, so no conversion is needed here, unlike in DrawMarquee.
void CLayoutStateBase::SelectByMarquee()
{
    CDesignController* controller = Controller();
    CDSBandCell* cell = controller ? BandCellOf(controller->GetPressedBandCell()) : nullptr;
    if (cell == nullptr || !cell->IsFreeCell())
        return;
    const RECT marquee = NormalizedTrackRect(controller->GetPressPoint(), controller->GetCurrentPoint());
    CSelectionSet* selection = controller->GetSelectionSet();
    selection->BeginUpdate();
    for (int i = 0; i < cell->GetControlCount(); ++i) {
        CDSControl* control = cell->GetControl(i);
        RECT bounds = control->GetBoundsRect();
        // IntersectRect finds nothing for a rectangle without area, so a flat control would be
        // missed. Growing by one pixel turns {10,20,60,20} into {9,19,61,21}, which a marquee can
        // hit.
        InflateRect(&bounds, 1, 1);
        RECT common{};
        if (IntersectRect(&common, &bounds, &marquee))
            control->Select(true);
    }
    selection->EndUpdate();
}

void CLayoutStateBase::FinishGeometryChange(CDSObject* object)
{
    if (CDesignController* controller = Controller())
        controller->NotifyChange(kChangePropertyValues, object);
    if (m_designer) {
        m_designer->SetDirty(true);
        m_designer->SetPreviewStale(true);
    }
}

void CLayoutStateBase::ReportError(const QString& message)
{
    KXReuse::ShowMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
}

// The type id is checked before the cast, so an object of another kind gives null as well, and one
// null check at the caller covers both cases.
CDSBandCell* BandCellOf(CDSObject* object)
{
    return object && IsKindOf(object->GetTypeId(), TypeCode::BandCell) ? static_cast<CDSBandCell*>(object) : nullptr;
}

CDSControl* ControlOf(CDSObject* object)
{
    return object && IsKindOf(object->GetTypeId(), TypeCode::Control) ? static_cast<CDSControl*>(object) : nullptr;
}

// Gives an empty list when there is no selection set, and skips selected objects that are not
// controls. The list is a copy of pointers, so callers can walk it while the selection changes; it
// does not own the controls.
std::vector<CDSControl*> SelectedControlsOf(const CDesignController& controller, const CDSBandCell* cell)
{
    std::vector<CDSControl*> controls;
    const CSelectionSet* selection = controller.GetSelectionSet();
    if (selection == nullptr)
        return controls;
    for (CDSObject* object : selection->Objects())
        if (CDSControl* control = ControlOf(object); control && (cell == nullptr || control->GetCell() == cell))
            controls.push_back(control);
    return controls;
}

// Makes the drag direction irrelevant: (50,40) and (20,70) give {20,40,50,70}.
RECT NormalizedTrackRect(POINT a, POINT b)
{
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void ToggleTrackFrame(QWidget* window, const RECT& rect)
{
    if (window == nullptr)
        return;
    // The polyline through the four corners covers the right and bottom coordinates too.
    const RECT covered{rect.left, rect.top, rect.right + 1, rect.bottom + 1};
    // For example {10,10,20,20} is passed on as {10,10,21,21}. Toggling the same rectangle on the
    // same window again removes it.
    FeedbackOverlay::Toggle(window, FeedbackShape::MakeRectangle(covered));
}

} // namespace KXDesign
