/*
 * Turns mouse, key and menu input on the layout into selections, menu entries and quick edits.
 * ButtonDown selects the control or cell under the point and may arm the quick editor, which
 * ButtonUp starts unless a drag is under way; EndDrag selects by the marquee. KeyDown walks the
 * column cells or the bands and starts the quick editor on Return. The editors and the band walk
 * are optional hooks, each tested before its call, and the selection is read afresh from the
 * controller's selection set; the armed flag is the one thing kept between events.
 */
#include "workspace/usual_state.h"

#include "model/band_cell.h"
#include "model/control.h"
#include "model/section.h"
#include "model/selection_set.h"
#include "platform/win/cursors.h"
#include "platform/win/popup_menu.h"
#include "toolkit/kx_window_base.h"
#include "workspace/design_controller.h"

namespace KXDesign {

using namespace KXPlatform;

// The list is built on the first call and lives until the program ends, so a caller may keep the
// reference.
const std::vector<StateMenuEntry>& CUsualState::DataMenu()
{
    static const std::vector<StateMenuEntry> entries = {
        {0, nullptr},
        {302, u"数据库查询(&D)..."},
        {203, u"自动生成字段(&F)"},
        {202, u"自动生成列(&A)"},
        {0, nullptr},
        {306, u"字段集合(&F)..."},
        {304, u"分组集合(&G)..."},
        {305, u"列集合(&O)..."},
        {307, u"列标题布局(&L)..."},
    };
    return entries;
}

const std::vector<StateMenuEntry>& CUsualState::ReportSectionMenu()
{
    static const std::vector<StateMenuEntry> entries = {{0, nullptr}, {204, u"上移(&U)"}, {205, u"下移(&D)"}};
    return entries;
}

void CUsualState::EndDrag(CDSObject*, int, int) { SelectByMarquee(); }

void CUsualState::ButtonDown(CDSObject* bandCell, UINT flags, int x, int y)
{
    // Disarmed before the early returns, so a press that hits a control or no cell cannot leave an
    // earlier click's arming behind.
    m_quickEditArmed = false;
    CDSBandCell* cell = BandCellOf(bandCell);
    CDesignController* controller = Controller();
    if (cell == nullptr || controller == nullptr)
        return;
    if (CDSControl* control = cell->ControlFromPoint(x, y)) {
        control->Select(false);
        return;
    }
    CSelectionSet* selection = controller->GetSelectionSet();
    // Read before Select changes the selection and compared after it. With cell A first, pressing
    // A again finds A both times and arms the editor; if the press puts B first, it does not. An
    // empty selection gives null and never arms.
    CDSObject* firstBefore = selection->GetAt(0);
    cell->Select((flags & (kStateFlagShift | kStateFlagCtrl)) != 0);
    m_quickEditArmed = firstBefore != nullptr && selection->GetAt(0) == firstBefore;
}

void CUsualState::ButtonUp(CDSObject*, UINT, int, int)
{
    const CDesignController* controller = Controller();
    if (m_quickEditArmed && controller && !controller->IsDragging()) {
        // Cleared before the editor starts, so input handled while it opens does not find the
        // state still armed.
        m_quickEditArmed = false;
        StartQuickEdit();
    }
    // Also drops the arming when the release ends a drag, which must not open an editor.
    m_quickEditArmed = false;
}

void CUsualState::DblClick(CDSObject*, UINT, int, int)
{
    const CDesignController* controller = Controller();
    if (controller == nullptr || OnlyLayout())
        return;
    const CSelectionSet* selection = controller->GetSelectionSet();
    if (selection->GetSelectionKind() != kxdssColumnTitleCell)
        return;
    if (const auto& edit = GetLayoutStateHooks().titleCellDoubleClickEdit)
        edit(selection->GetCurrent());
}

CDSBandCell* CUsualState::NeighbourCell(CDSObject* cell, bool previous)
{
    CDSObject* owner = cell ? cell->GetOwner() : nullptr;
    // Climbs from the cell's owner to the nearest section; a chain that ends without one gives
    // null, and the selection stays as it is.
    while (owner && !IsKindOf(owner->GetTypeId(), TypeCode::Section))
        owner = owner->GetOwner();
    if (owner == nullptr)
        return nullptr;
    const auto* section = static_cast<const CDSSection*>(owner);
    const int count = section->GetCellCount();
    const int index = section->IndexOfCell(BandCellOf(cell));
    if (index < 0 || count == 0)
        return nullptr;
    // Stepping back adds count - 1 because -1 % count would be negative in C++. With 4 cells,
    // index 0 goes back to (0 + 3) % 4 = 3 and index 3 goes on to (3 + 1) % 4 = 0; a single cell
    // is its own neighbour.
    return section->GetCell((index + (previous ? count - 1 : 1)) % count);
}

void CUsualState::KeyDown(UINT flags, UINT key, bool* handled)
{
    bool used = false;
    CDesignController* controller = Controller();
    if (controller != nullptr) {
        const CSelectionSet* selection = controller->GetSelectionSet();
        const KXSelectionObjectType kind = selection->GetSelectionKind();
        const bool columnCell = kind == kxdssColumnContentCell || kind == kxdssColumnTitleCell;
        // Null unless a column cell is selected, which is also the condition under which the cases
        // below call selectNeighbour.
        CDSObject* lastCell = columnCell ? selection->GetCurrent() : nullptr;
        const bool shift = (flags & kStateFlagShift) != 0;
        const auto selectNeighbour = [lastCell](bool previous) {
            if (CDSBandCell* next = NeighbourCell(lastCell, previous))
                next->Select(false);
        };
        switch (key) {
        case KXReuse::VK_TAB:
            if (columnCell)
                selectNeighbour(shift);
            else if (const auto& next = GetLayoutStateHooks().selectNextBand)
                next(GetDesigner(), shift);
            // Tab, Return and the two arrows count as used even when they change nothing, such as
            // Left while a band is selected.
            used = true;
            break;
        case KXReuse::VK_RETURN:
            StartQuickEdit();
            used = true;
            break;
        case KXReuse::VK_LEFT:
        case KXReuse::VK_RIGHT:
            if (columnCell)
                selectNeighbour(key == KXReuse::VK_LEFT);
            used = true;
            break;
        default: break;
        }
    }
    // The caller may pass null. Otherwise the flag is written for each key, as false for other
    // keys or without a controller.
    if (handled)
        *handled = used;
}

void CUsualState::FillContextMenu(PopupMenu& menu)
{
    CLayoutStateBase::FillContextMenu(menu);
    const CDesignController* controller = Controller();
    if (controller == nullptr)
        return;
    const int kind = controller->GetSelectionSet()->GetSelectionKind();
    // The data kinds are tested as a range, so the order of the enum matters: a kind inserted
    // between these two values would get the data menu as well.
    if (kind >= kxdssDetailGrid && kind <= kxdssField)
        AppendEntries(menu, DataMenu());
    else if (kind == kxdssReportHeader || kind == kxdssReportFooter)
        AppendEntries(menu, ReportSectionMenu());
}

void CUsualState::SetCursor(CDSObject* bandCell, int x, int y)
{
    CDSBandCell* cell = BandCellOf(bandCell);
    if (cell == nullptr)
        return;
    // Until the layout is published the cell is not searched for controls, and the arrow shows
    // everywhere.
    const bool over = LayoutPublished() && cell->ControlFromPoint(x, y) != nullptr;
    KXPlatform::SetCursor(cell->GetSectionWindow(), over ? IDC_SIZEALL : IDC_ARROW);
}

// Only the two column cell kinds have an editor here; with any other selection, without a
// controller or when OnlyLayout holds, the call does nothing.
void CUsualState::QuickEdit()
{
    const CDesignController* controller = Controller();
    if (controller == nullptr || OnlyLayout())
        return;
    const CSelectionSet* selection = controller->GetSelectionSet();
    const LayoutStateHooks& hooks = GetLayoutStateHooks();
    switch (selection->GetSelectionKind()) {
    case kxdssColumnTitleCell:
        if (hooks.titleCellQuickEdit)
            hooks.titleCellQuickEdit(selection->GetCurrent());
        break;
    case kxdssColumnContentCell:
        if (hooks.contentCellQuickEdit)
            hooks.contentCellQuickEdit(selection->GetCurrent());
        break;
    default: break;
    }
}

} // namespace KXDesign
