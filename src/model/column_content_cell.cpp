/*
 * Represents one column in the content row, normally by showing a single field box. The cell and
 * its column point at each other, and the cell's name is the column's name. The grow and shrink
 * settings are held both in the cell and in the inner text box: the box answers while there is
 * one, and a newly created box takes the cell's values. Loading reads the free-cell flag first,
 * since it decides whether the controls are loaded and whether a missing inner box is made. A
 * resize is passed on to the controls linked to the column.
 */
#include "model/column_content_cell.h"

#include "model/column.h"
#include "model/column_content.h"
#include "model/control.h"
#include "model/control_factory.h"
#include "model/detail_grid.h"
#include "model/field_box.h"
#include "model/object_link.h"
#include "model/selection_set.h"
#include "toolkit/resource_strings.h"
#include "model/design_host.h"

#include <algorithm>

namespace KXDesign {

namespace {
constexpr UINT kEnglishName = 304;
constexpr UINT kChineseName = 23009;

OLE_COLOR RowBackColor(const CDSColumnContent* row) { return row ? row->BackColor() : OLE_COLOR(0x80000005); }

// An engine content cell is reached through a column, so a fresh column is added to the scratch
// grid on each successful call. Null when any step fails.
ComPtr<KXEngine::IEngineObject> AddScratchColumn(IDesignHost* controller)
{
    KXEngine::IEngineReport* scratch = controller ? controller->GetScratchReport() : nullptr;
    ComPtr<KXEngine::IEngineObject> grid;
    if (!(grid = EngineDetailGridOf(scratch)))
        return {};
    ComPtr<KXEngine::IEngineCollection> columns;
    ComPtr<KXEngine::IEngineObject> column;
    if (FAILED(grid->GetCollection(u"Columns", columns.GetAddressOf())) || !columns ||
        FAILED(columns->Add(column.GetAddressOf())))
        return {};
    return column;
}
} // namespace

CDSColumnContentCell::CDSColumnContentCell(CDSColumnContent* row, CDSColumn* column, IDesignHost* designer)
    : CDSColumnCellBase(row, designer, RowBackColor(row)), m_column(column)
{
    // A cell can exist without a column; its name is then empty and a resize reaches no linked
    // controls.
    if (m_column)
        m_column->SetContentCell(this);
}

CDSColumnContent* CDSColumnContentCell::GetRow() const { return dynamic_cast<CDSColumnContent*>(GetOwner()); }

KXEngine::IEngineObject* CDSColumnContentCell::CreateEngineObject()
{
    ComPtr<KXEngine::IEngineObject> column = AddScratchColumn(GetController());
    ComPtr<KXEngine::IEngineObject> cell;
    if (!column || FAILED(column->GetChild(u"ContentCell", cell.GetAddressOf())))
        return nullptr;
    // The scratch grid keeps the column, and the column its cell.
    return cell.Get();
}

void CDSColumnContentCell::GetObjectPath(ObjectPath& path) const
{
    path = MakePath(PathKind::ColumnContentCell, GetPathIndex());
}

QString CDSColumnContentCell::GetName() const { return m_column ? m_column->GetName() : QString(); }

void CDSColumnContentCell::SetName(const QString& name)
{
    // Renaming the cell renames its column; without a column the name is dropped.
    if (m_column)
        m_column->SetName(name);
}

QString CDSColumnContentCell::GetTypeDisplayName() const { return GetTypeDisplayText(kEnglishName, kChineseName); }
QString CDSColumnContentCell::GetTypeNameEnglish() const { return KXReuse::GetResString(kEnglishName); }
QString CDSColumnContentCell::GetTypeNameLocal() const { return KXReuse::GetResString(kChineseName); }

void CDSColumnContentCell::Select(bool addToSelection)
{
    IDesignHost* controller = GetController();
    CSelectionSet* selection = controller ? controller->GetSelectionSet() : nullptr;
    if (selection == nullptr)
        return;
    // Adding a cell that is selected already takes it out of the selection, and the column is then
    // not brought into view.
    if (addToSelection && GetSelectionState() != kNotSelected) {
        selection->Deselect(this);
        return;
    }
    selection->SelectContentCell(this, addToSelection);
    ShowColumn(m_column);
}

IFont* CDSColumnContentCell::GetDefaultFont() const
{
    const CDSColumnContent* row = GetRow();
    return row ? row->GetFont() : nullptr;
}

int32_t CDSColumnContentCell::GetPathIndex() const
{
    const CDSColumnContent* row = GetRow();
    // The position in the row, or -1 for a cell without a row.
    return row ? row->IndexOfCell(this) : -1;
}

bool CDSColumnContentCell::CanHoldControlType(int16_t type, int, int) const
{
    // A non-free cell refuses every type, because its one place belongs to the inner box. The
    // position plays no part.
    return IsFreeCell() && type != ControlType::SummaryBox;
}

void CDSColumnContentCell::CreateInnerControl()
{
    EstablishInnerControl(ControlType::FieldBox, TypeCode::FieldBox);
    // The flags set while the cell had no box were kept in the members and take effect in the new
    // box here.
    if (CDSTextBox* box = GetInnerTextBox()) {
        box->SetCanGrow(m_canGrow != 0);
        box->SetCanShrink(m_canShrink != 0);
    }
}

void CDSColumnContentCell::OnResized(int dx, int dy)
{
    CDSColumnCellBase::OnResized(dx, dy);
    CObjectAttacher* attacher = m_column ? AttacherOf(m_column) : nullptr;
    if (attacher == nullptr)
        return;
    // A control holding both of its column links is listed twice.
    std::vector<CDSControl*> aligned;
    // The loop runs over a copy, so links changed by AlignToColumns cannot invalidate it.
    // Referrers that are not controls are passed over.
    for (CObjectAttachee* referrer : std::vector<CObjectAttachee*>(attacher->Referrers())) {
        auto* control = dynamic_cast<CDSControl*>(referrer->ReferrerObject());
        if (control == nullptr || std::find(aligned.begin(), aligned.end(), control) != aligned.end())
            continue;
        // Noted before aligning, so a control linked to this column twice is aligned once.
        aligned.push_back(control);
        control->AlignToColumns();
    }
}

bool CDSColumnContentCell::GetCanGrow() const
{
    // The box's own value wins, since it can differ from the member; the member answers for a free
    // cell.
    if (const CDSTextBox* box = GetInnerTextBox())
        return box->CanGrow();
    return m_canGrow != 0;
}

void CDSColumnContentCell::SetCanGrow(bool on)
{
    // The member is written even when a box exists, so that a box created later by
    // CreateInnerControl starts with the same value.
    m_canGrow = on ? 1 : 0;
    if (CDSTextBox* box = GetInnerTextBox())
        box->SetCanGrow(on);
}

bool CDSColumnContentCell::GetCanShrink() const
{
    if (const CDSTextBox* box = GetInnerTextBox())
        return box->CanShrink();
    return m_canShrink != 0;
}

void CDSColumnContentCell::SetCanShrink(bool on)
{
    // Kept in both places for the same reason as the grow flag.
    m_canShrink = on ? 1 : 0;
    if (CDSTextBox* box = GetInnerTextBox())
        box->SetCanShrink(on);
}

QString CDSColumnContentCell::GetDataField() const
{
    // Empty for a free cell and for an inner box that is not a field box; SetDataField does
    // nothing in those cases.
    const auto* box = dynamic_cast<const CDSFieldBox*>(GetInnerTextBox());
    return box ? box->GetDataFieldName() : QString();
}

void CDSColumnContentCell::SetDataField(const QString& name)
{
    if (auto* box = dynamic_cast<CDSFieldBox*>(GetInnerTextBox()))
        box->AttachDataField(name);
}

void CDSColumnContentCell::LoadFromEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSObject::LoadFromEngine(engine, full);
    // Has to come before the control steps below, which branch on IsFreeCell.
    LoadFreeCellFlag(engine);
    VARIANT_BOOL flag = VARIANT_FALSE;
    // A failed read leaves the present setting alone.
    if (SUCCEEDED(engine->GetBool(u"CanGrow", &flag)))
        m_canGrow = flag != VARIANT_FALSE ? 1 : 0;
    flag = VARIANT_FALSE;
    if (SUCCEEDED(engine->GetBool(u"CanShrink", &flag)))
        m_canShrink = flag != VARIANT_FALSE ? 1 : 0;
    LoadFontAndBackColor(engine);
    // A non-free cell always gets its inner control back.
    if (full || !IsFreeCell())
        LoadCellControls(engine);
    // An engine cell that lost its inner control gets a new one.
    if (!IsFreeCell() && GetControlCount() == 0)
        CreateInnerControl();
}

void CDSColumnContentCell::SaveToEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSObject::SaveToEngine(engine, full);
    engine->PutBool(u"FreeCell", IsFreeCell() ? VARIANT_TRUE : VARIANT_FALSE);
    // Written through the getter, so the inner box's current value is saved and not a member that
    // may lag behind it.
    engine->PutBool(u"CanGrow", GetCanGrow() ? VARIANT_TRUE : VARIANT_FALSE);
    engine->PutBool(u"CanShrink", GetCanShrink() ? VARIANT_TRUE : VARIANT_FALSE);
    SaveFont(engine);
    engine->PutColor(u"BackColor", m_backColor);
    SaveCellControls(engine, full);
}

} // namespace KXDesign
