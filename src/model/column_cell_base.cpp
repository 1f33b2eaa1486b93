/*
 * Gives the cells of a detail grid's rows their shared behaviour, whose centre is an inner control
 * filling the cell. EstablishInnerControl puts that control at index 0, and the text properties
 * are passed through to it by way of GetInnerTextBox. A free cell has no such box, so there reads
 * give defaults and writes do nothing. Loading and saving treat the two kinds differently as well:
 * a free cell saves its whole control list, an ordinary one just its inner control. For naming and
 * deletion a cell stands in for its column.
 */
#include "model/column_cell_base.h"

#include "model/column.h"
#include "model/control.h"
#include "model/detail_child_section_base.h"
#include "model/detail_grid.h"
#include "model/report.h"
#include "model/text_box.h"
#include "platform/gdi/gdi.h"
#include "toolkit/text_layout.h"
#include "model/design_host.h"

namespace KXDesign {

using namespace KXPlatform;

namespace {
// The width of the selection frame band inside a selected cell's edge.
constexpr int kSelectionFrameWidth = 7;
// What GetForeColor reports when there is no inner text box to ask.
constexpr OLE_COLOR kDefaultForeColor = 0x80000008;
} // namespace

CDSColumnCellBase::CDSColumnCellBase(CDSObject* row, IDesignHost* designer, OLE_COLOR backColor)
    : CDSBandCell(row, designer, backColor)
{
}

CDSDetailGrid* CDSColumnCellBase::GetGrid() const
{
    // The grid is reached through the owning row; an owner of another type, or none, gives null.
    auto* row = dynamic_cast<CDSDetailChildSectionBase*>(GetOwner());
    return row ? row->GetGrid() : nullptr;
}

QString CDSColumnCellBase::GetDisplayName() const
{
    const QString name = GetName();
    return name.isEmpty() ? GetTypeDisplayName() : name;
}

QString CDSColumnCellBase::GetDisplayNameEnglish() const
{
    const QString name = GetName();
    return name.isEmpty() ? GetTypeNameEnglish() : name;
}

// Deleting a cell means deleting its column, since a row cannot lose a single cell on its own.
CDSObject* CDSColumnCellBase::GetDeleteTarget() { return GetColumn(); }

bool CDSColumnCellBase::IsNameUnique(const QString& name) const
{
    // The name is checked against the report's column names, just as the column itself does. With
    // no report there is nothing to clash with.
    CDSReport* report = GetReport();
    return report == nullptr || report->IsColumnNameUnique(name);
}

CDSTextBox* CDSColumnCellBase::GetInnerTextBox() const
{
    // Null for a free cell, for a cell without controls and for an inner control that is not a
    // text box. Callers therefore have to test the result.
    return IsFreeCell() ? nullptr : dynamic_cast<CDSTextBox*>(GetControl(0));
}

// ---- inner control

void CDSColumnCellBase::EstablishInnerControl(int16_t controlType, ClassTypeCode typeCode)
{
    // A control of the requested type already at index 0 is kept with its content; just its
    // docking, alignment and back style are brought into line. It can thus be called again on a
    // cell that is already set up.
    CDSControl* inner = GetControl(0);
    if (inner == nullptr || inner->GetTypeId() != typeCode) {
        // A lone control of the wrong type is replaced. When there are several, none is deleted
        // and the new one is placed in front of them.
        if (GetControlCount() == 1)
            DeleteControl(GetControl(0));
        inner = CreateControl(controlType, true);
        // The box is control 0 even when other controls were left.
        if (IndexOfControl(inner) != 0)
            MoveControl(inner, 0);
    }
    if (inner->Dock() != kDockFill) {
        inner->SetDock(kDockFill);
        inner->MoveToLastInCell();
    }
    // Applied to a kept box too, so an alignment set earlier is reset to the standard one.
    if (auto* box = dynamic_cast<CDSTextBox*>(inner))
        box->SetTextAlign(kInnerControlTextAlign);
    // Transparent, so that the cell's own back colour shows behind the text.
    if (inner->BackStyle() != kBackStyleTransparent)
        inner->SetBackStyle(kBackStyleTransparent);
}

// ---- text properties of the inner control

OLE_COLOR CDSColumnCellBase::GetForeColor() const
{
    const CDSTextBox* box = GetInnerTextBox();
    return box ? box->ForeColor() : kDefaultForeColor;
}

void CDSColumnCellBase::SetForeColor(OLE_COLOR color)
{
    // Without an inner text box the value is dropped silently, as in the other setters of this
    // group.
    if (CDSTextBox* box = GetInnerTextBox())
        box->SetForeColor(color);
}

bool CDSColumnCellBase::GetWordWrap() const
{
    const CDSTextBox* box = GetInnerTextBox();
    return box && box->WordWrap();
}

void CDSColumnCellBase::SetWordWrap(bool on)
{
    if (CDSTextBox* box = GetInnerTextBox())
        box->SetWordWrap(on);
}

bool CDSColumnCellBase::GetEndEllipsis() const
{
    const CDSTextBox* box = GetInnerTextBox();
    return box && box->EndEllipsis();
}

void CDSColumnCellBase::SetEndEllipsis(bool on)
{
    if (CDSTextBox* box = GetInnerTextBox())
        box->SetEndEllipsis(on);
}

int32_t CDSColumnCellBase::GetTextAlign() const
{
    const CDSTextBox* box = GetInnerTextBox();
    // The fallback is the alignment that EstablishInnerControl gives a text box, so a cell without
    // a box reads like a newly set up one.
    return box ? box->TextAlign() : kInnerControlTextAlign;
}

void CDSColumnCellBase::SetTextAlign(int32_t align)
{
    if (CDSTextBox* box = GetInnerTextBox())
        box->SetTextAlign(align);
}

bool CDSColumnCellBase::GetShowMoneyLabel() const
{
    const CDSTextBox* box = GetInnerTextBox();
    return box && box->ShowMoneyLabel();
}

void CDSColumnCellBase::SetShowMoneyLabel(bool on)
{
    if (CDSTextBox* box = GetInnerTextBox())
        box->SetShowMoneyLabel(on);
}

bool CDSColumnCellBase::GetShowMoneyLine() const
{
    const CDSTextBox* box = GetInnerTextBox();
    return box && box->ShowMoneyLine();
}

void CDSColumnCellBase::SetShowMoneyLine(bool on)
{
    if (CDSTextBox* box = GetInnerTextBox())
        box->SetShowMoneyLine(on);
}

bool CDSColumnCellBase::GetShrinkFontToFit() const
{
    const CDSTextBox* box = GetInnerTextBox();
    return box && box->ShrinkFontToFit();
}

void CDSColumnCellBase::SetShrinkFontToFit(bool on)
{
    if (CDSTextBox* box = GetInnerTextBox())
        box->SetShrinkFontToFit(on);
}

int32_t CDSColumnCellBase::GetPrintType() const
{
    const CDSTextBox* box = GetInnerTextBox();
    return box ? box->PrintType() : kPrintContent;
}

void CDSColumnCellBase::SetPrintType(int32_t value)
{
    if (CDSTextBox* box = GetInnerTextBox())
        box->SetPrintType(value);
}

int32_t CDSColumnCellBase::GetCursor() const
{
    const CDSTextBox* box = GetInnerTextBox();
    return box ? box->Cursor() : 0;
}

void CDSColumnCellBase::SetCursor(int32_t value)
{
    if (CDSTextBox* box = GetInnerTextBox())
        box->SetCursor(value);
}

// ---- painting

void CDSColumnCellBase::DrawOverlay()
{
    if (GetSelectionState() == kNotSelected || m_designer == nullptr)
        return;
    HDC dc = m_designer->CurrentPaintDC();
    if (dc == nullptr)
        return;
    // A stock brush belongs to the system and needs no DeleteObject.
    auto brush = reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    // A copy, because the loop shrinks it and the cell's own rectangle must stay as it is.
    RECT frame = m_rect;
    // Draws nested one-pixel rings, each one pixel further in. For a cell of 0,0,100,30 the first
    // ring is the edge itself and the last is 6,6,94,24.
    for (int i = 0; i < kSelectionFrameWidth; ++i) {
        // DrawFocusRect combines its dots with what is already there by XOR. Painting the ring
        // white first gives the same pattern on each back colour and keeps a second paint from
        // erasing the first.
        FrameRect(dc, &frame, brush);
        DrawFocusRect(dc, &frame);
        InflateRect(&frame, -1, -1);
    }
}

// ---- load and save

void CDSColumnCellBase::LoadFreeCellFlag(KXEngine::IEngineObject* engine)
{
    VARIANT_BOOL flag = VARIANT_FALSE;
    // If the flag cannot be read, the cell keeps the kind it already has.
    if (SUCCEEDED(engine->GetBool(u"FreeCell", &flag)))
        m_freeCell = flag != VARIANT_FALSE ? 1 : 0;
}

void CDSColumnCellBase::LoadFontAndBackColor(KXEngine::IEngineObject* engine)
{
    // Drops the old font before its address is handed out, so the reference is not lost. If the
    // engine then supplies no font, the cell is left without one of its own.
    m_font.Reset();
    engine->GetFont(u"Font", m_font.GetAddressOf());
    engine->GetColor(u"BackColor", &m_backColor);
}

void CDSColumnCellBase::SaveFont(KXEngine::IEngineObject* engine)
{
    // A font equal to the row's is left out so that the cell follows the row's.
    if (m_font && !KXReuse::IsSameFont(m_font.Get(), GetDefaultFont()))
        engine->PutFont(u"Font", m_font.Get());
}

void CDSColumnCellBase::LoadCellControls(KXEngine::IEngineObject* engine)
{
    ComPtr<KXEngine::IEngineCollection> controls;
    if (SUCCEEDED(engine->GetCollection(u"Controls", controls.GetAddressOf())) && controls)
        LoadControls(controls.Get());
}

void CDSColumnCellBase::SaveCellControls(KXEngine::IEngineObject* engine, bool full)
{
    ComPtr<KXEngine::IEngineCollection> controls;
    if (FAILED(engine->GetCollection(u"Controls", controls.GetAddressOf())) || !controls)
        return;
    if (IsFreeCell()) {
        // The controls of a free cell are written in a full save only, whereas the inner control
        // of an ordinary cell is written in both cases.
        if (full)
            SaveControls(controls.Get());
        return;
    }
    CDSControl* inner = GetControl(0);
    if (inner == nullptr)
        return;
    // The engine cell keeps its inner control as item 1; a fresh engine cell
    // gets one of the inner control's type.
    LONG count = 0;
    // The count starts at 0, so a failed call leads to the branch that adds a control.
    controls->get_Count(&count);
    ComPtr<KXEngine::IEngineObject> item;
    if (count >= 1) {
        // The collection counts from 1. The LONG cast selects the variant's 32-bit integer type.
        CComVariant first(LONG(1));
        controls->Item(&first, item.GetAddressOf());
    } else {
        controls->AddControl(inner->GetControlKind(), item.GetAddressOf());
    }
    // Passes true whatever this method's own full argument was, so the inner control is saved
    // completely even in a partial save.
    if (item)
        inner->Save(item.Get(), true);
}

void CDSColumnCellBase::ShowColumn(CDSColumn* column)
{
    if (CDSDetailGrid* grid = GetGrid(); grid && column)
        grid->EnsureCellColumnVisible(column);
}

} // namespace KXDesign
