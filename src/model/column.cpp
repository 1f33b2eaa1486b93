/*
 * Implements a detail grid column, whose width is held both in report units and in pixels and
 * drives a list of ruler ticks. A width change stores one measure, lets the report's scale derive
 * the other, rebuilds the ticks through UpdatePixelWidth and then has the grid repaint. Loading
 * and saving exchange name, visibility and width in units with the engine object, so pixels are
 * derived again on load. Deletion runs in a fixed order: deselect the cells, record undo, then let
 * the grid destroy the column. Two local functions give column-aligned controls their view of the
 * grid.
 */
#include "model/column.h"

#include "editing/detail_grid_memento.h"
#include "editing/undo_manager.h"
#include "model/column_content.h"
#include "model/column_content_cell.h"
#include "model/column_title.h"
#include "model/column_title_cell.h"
#include "model/control.h"
#include "model/detail_grid.h"
#include "model/report.h"
#include "model/selection_set.h"
#include "toolkit/kx_exception.h"
#include "toolkit/resource_strings.h"
#include "model/design_host.h"

namespace KXDesign {

namespace {

// Returns false, leaving both outputs untouched, when the object is null, is not a column or has
// no content cell yet. A cell from 100 to 164 gives left 100 and width 64.
bool ColumnSpan(CDSObject* object, int32_t* left, int32_t* width)
{
    auto* column = dynamic_cast<CDSColumn*>(object);
    CDSColumnContentCell* cell = column ? column->GetContentCell() : nullptr;
    if (cell == nullptr)
        return false;
    const RECT& rect = cell->GetRect();
    *left = rect.left;
    *width = rect.right - rect.left;
    return true;
}

float GridLineWidth(CDSReport& report)
{
    auto* grid = dynamic_cast<CDSDetailGrid*>(report.DetailGrid());
    return grid ? grid->GetColLineWidth() : 0.0f;
}

constexpr UINT kColumnEnglish = 302;
constexpr UINT kColumnChinese = 23008;
// Loading, saving and creating an engine column share these keys, so a changed key no longer finds
// the values saved under the old one.
constexpr const OLECHAR* kNameKey = u"Name";
constexpr const OLECHAR* kVisibleKey = u"Visible";
constexpr const OLECHAR* kWidthKey = u"Width";

// Cuts toward zero (2.9 gives 2, -2.9 gives -2) and keeps the cast within range, because
// converting an out-of-range double to int32_t is undefined behaviour.
int32_t TruncTick(double value)
{
    // The negated test also catches NaN, for which each ordered comparison is false. Values at or
    // below the lower limit give 0, not INT32_MIN, whereas the upper side is clamped to INT32_MAX.
    if (!(value > -2147483648.0) || value != value)
        return 0;
    if (value >= 2147483647.0)
        return INT32_MAX;
    return int32_t(value);
}
} // namespace

// With start 0, end 1.5, 5 ticks per unit and 96/2.54 pixels per unit, first is 1 and end is
// int(7.5) + 1 = 8, so ticks 1 to 7 are made. Tick 1 lies at int(0.2 x 37.795 + 0.5) = 8 and tick
// 7 at int(52.91 + 0.5) = 53.
void ColumnWidthTicks::Build(double start, double endUnits, int32_t marginStart, int32_t marginEnd,
                             double pixelsPerUnit, int32_t ticksPerUnit)
{
    startValue = start;
    endValue = endUnits;
    startMargin = marginStart;
    endMargin = marginEnd;
    // A count of zero or less becomes 1, since n is a divisor in the loop below.
    const int32_t n = ticksPerUnit > 0 ? ticksPerUnit : 1;
    // Adding 1 leaves out the tick on the start itself. In the next line it makes the bound
    // exclusive, so a tick exactly on the end is kept: an end of 2 units at 5 per unit gives end
    // 11 and a last tick of 10.
    first = TruncTick(n * start) + 1;
    end = TruncTick(n * endUnits) + 1;
    positions.clear();
    // An end before the start would make the difference negative, and the cast to size_t would
    // turn that into an enormous reservation.
    if (end > first)
        positions.reserve(size_t(end - first));
    for (int32_t i = first; i < end; ++i)
        positions.push_back(TruncTick((double(i) / n - start) * pixelsPerUnit + 0.5));
}

CDSColumn::CDSColumn(CDSDetailGrid* grid, IDesignHost* designer)
    : CDSObject(grid, designer), CObjectAttacher(this), m_grid(grid)
{
    // Without a report there is no scale, so only the pixel measure is set. The ticks stay empty
    // until UpdatePixelWidth first runs.
    if (const CDSReport* report = GetReport())
        m_width.SetPixelsX(kDefaultColumnWidthPixels, *report);
    else
        m_width.pixels = kDefaultColumnWidthPixels;
}

// Called in the destructor body, while the column's members and bases still exist.
CDSColumn::~CDSColumn() { NotifyGone(); }

CDSDetailGrid* CDSColumn::GetGrid() const { return m_grid; }

// Looked up on each call rather than stored, so it stays right when columns are reordered.
int CDSColumn::GetIndex() const { return m_grid ? m_grid->IndexOfColumn(this) : -1; }

void CDSColumn::CollectAttachmentRecords(std::vector<AttachmentRecord>& records)
{
    records.push_back(MakeAttachmentRecord(*this));
}

// Each successful call adds another column to the scratch report. The result is a borrowed
// pointer, and null means that the controller, the scratch report, its grid or the new column
// could not be had.
KXEngine::IEngineObject* CDSColumn::CreateEngineObject()
{
    IDesignHost* controller = GetController();
    KXEngine::IEngineReport* scratch = controller ? controller->GetScratchReport() : nullptr;
    if (scratch == nullptr)
        return nullptr;
    ComPtr<KXEngine::IEngineObject> grid = EngineDetailGridOf(scratch);
    ComPtr<KXEngine::IEngineCollection> columns;
    if (!grid || FAILED(grid->GetCollection(u"Columns", columns.GetAddressOf())) || !columns)
        return nullptr;
    ComPtr<KXEngine::IEngineObject> column;
    if (FAILED(columns->Add(column.GetAddressOf())) || !column)
        return nullptr;
    // The engine's add-column: empty name, width 1.
    column->PutText(kNameKey, u"");
    column->PutDouble(kWidthKey, 1.0);
    // The collection keeps the column alive.
    return column.Get();
}

void CDSColumn::GetObjectPath(ObjectPath& path) const { path = MakePath(PathKind::Column, GetIndex()); }

void CDSColumn::SetName(const QString& name)
{
    // The name is stored before the notifications, so a listener that asks the column for its name
    // gets the new one.
    CDSObject::SetName(name);
    if (IDesignHost* controller = GetController()) {
        if (m_contentCell)
            controller->NotifyChange(kChangeObjectName, m_contentCell);
        if (m_titleCell)
            controller->NotifyChange(kChangeObjectName, m_titleCell);
    }
}

QString CDSColumn::GetTypeDisplayName() const { return GetTypeDisplayText(kColumnEnglish, kColumnChinese); }
QString CDSColumn::GetTypeNameEnglish() const { return KXReuse::GetResString(kColumnEnglish); }
QString CDSColumn::GetTypeNameLocal() const { return KXReuse::GetResString(kColumnChinese); }

bool CDSColumn::IsNameUnique(const QString& name) const
{
    CDSReport* report = GetReport();
    return report == nullptr || report->IsColumnNameUnique(name);
}

void CDSColumn::Select(bool addToSelection)
{
    IDesignHost* controller = GetController();
    CSelectionSet* selection = controller ? controller->GetSelectionSet() : nullptr;
    if (selection == nullptr)
        return;
    // With addToSelection the call works as a toggle, taking an already selected column out again.
    // Without it, a selected column goes through SelectColumn like the others.
    if (addToSelection && m_selectionState != kNotSelected)
        selection->Deselect(this);
    else
        selection->SelectColumn(this, addToSelection);
}

void CDSColumn::LoadFromEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSObject::LoadFromEngine(engine, full);
    // GetText writes straight into the raw string pointer, so the old string has to be freed first
    // or it would leak.
    m_name.Empty();
    engine->GetText(kNameKey, &m_name.m_str);
    // Preset to true so that a column stays visible if the engine supplies no value.
    VARIANT_BOOL visible = VARIANT_TRUE;
    engine->GetBool(kVisibleKey, &visible);
    m_visible = visible != VARIANT_FALSE ? 1 : 0;
    double width = 0.0;
    engine->GetDouble(kWidthKey, &width);
    if (const CDSReport* report = GetReport())
        m_width.SetUnitsX(width, *report);
    else
        m_width.units = width;
    UpdatePixelWidth();
}

void CDSColumn::SaveToEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSObject::SaveToEngine(engine, full);
    // An empty name may be held as a null pointer, so an empty string is passed in its place.
    engine->PutText(kNameKey, m_name.m_str ? m_name.m_str : u"");
    engine->PutBool(kVisibleKey, m_visible ? VARIANT_TRUE : VARIANT_FALSE);
    engine->PutDouble(kWidthKey, m_width.units);
}

void CDSColumn::Delete()
{
    IDesignHost* controller = GetController();
    if (controller != nullptr) {
        if (CSelectionSet* selection = controller->GetSelectionSet()) {
            if (m_contentCell)
                selection->Deselect(m_contentCell);
            if (m_titleCell)
                selection->Deselect(m_titleCell);
        }
        // The memento is taken from the grid while the column is still in it; taken after the
        // deletion, it would have nothing to bring back.
        if (m_grid != nullptr && controller->GetUndoManager() != nullptr)
            controller->GetUndoManager()->Push(std::make_unique<KXUndoRedo::CDetailGridMemento>(m_grid));
    }
    // Must stay the last step, because no member may be touched once the grid has deleted the
    // column.
    if (m_grid != nullptr)
        m_grid->DeleteColumn(this, true); // destroys this column
}

void CDSColumn::OnMetricsChanged()
{
    UpdatePixelWidth();
    if (m_grid)
        m_grid->InvalidateAll();
}

void CDSColumn::CheckWidth(double units) const
{
    const CDSReport* report = GetReport();
    const double scale = report ? report->PixelsPerUnitX() : 96 / 2.54;
    // Without a report the limit is 0, so only a width that converts to 0 pixels passes: 1.0
    // becomes about 38 pixels and is refused.
    const int32_t paper = report ? report->PaperWidthAlongPrint() : 0;
    // Written as a negated comparison so that NaN is refused along with negative widths.
    if (!(units >= 0.0) || UnitsToPixels(units, scale) > paper)
        throw KXReuse::CKXException(kMsgColumnWidthRefused);
}

void CDSColumn::SetWidth(double units)
{
    if (units == m_width.units)
        return;
    // Checked before anything is stored, so a refused width throws and leaves the column as it
    // was.
    CheckWidth(units);
    if (const CDSReport* report = GetReport())
        m_width.SetUnitsX(units, *report);
    else
        m_width.units = units;
    UpdatePixelWidth();
    if (m_grid)
        m_grid->InvalidateAll();
}

void CDSColumn::SetWidthPixels(int32_t pixels)
{
    if (pixels == m_width.pixels)
        return;
    // Here pixels lead and the units follow from the report's scale. Without a report the units,
    // and with them the ticks, keep their old value.
    if (const CDSReport* report = GetReport())
        m_width.SetPixelsX(pixels, *report);
    else
        m_width.pixels = pixels;
    UpdatePixelWidth();
    if (m_grid)
        m_grid->InvalidateAll();
}

// Despite the name, m_width.pixels is not changed; only the tick list is rebuilt.
void CDSColumn::UpdatePixelWidth()
{
    const CDSReport* report = GetReport();
    const double scale = report ? report->PixelsPerUnitX() : 96 / 2.54;
    const int32_t ticks = report ? report->RulerSubdivisions() : 5;
    m_widthTicks.Build(0.0, m_width.units, 0, 0, scale, ticks);
}

void CDSColumn::ConvertUnits(int32_t from, int32_t to)
{
    if (from == to)
        return;
    m_width.ConvertUnits(from, to);
    // The ticks combine the converted width with the report's current scale, so the report must
    // already be using the new unit when this runs.
    UpdatePixelWidth();
}

void CDSColumn::SetVisible(bool visible)
{
    const int16_t value = visible ? 1 : 0;
    if (value == m_visible)
        return;
    // Stored before the title cell is told. The cell can pass its change back through
    // SetVisibleDirect, which only stores, so the two do not call each other endlessly.
    m_visible = value;
    if (m_titleCell)
        m_titleCell->SetVisible(visible);
}

int32_t CDSColumn::GetColumnOffset() const
{
    const CDSColumnContent* row = m_grid ? m_grid->GetContent() : nullptr;
    if (row == nullptr)
        return 0;
    int32_t offset = 0;
    // Adds up widths until the own cell is met: after columns of 64 and 100 pixels the third one
    // starts at 164. Visibility is not tested, so hidden columns count with their full width.
    for (int i = 0; i < row->GetCellCount(); ++i) {
        const CDSColumnContentCell* cell = row->GetContentCell(i);
        if (cell == nullptr)
            continue;
        if (cell == m_contentCell)
            return offset;
        if (const CDSColumn* column = cell->GetColumn())
            offset += column->GetWidthPixels();
    }
    return offset;
}

// The functions are matched to the struct's fields by position, so their order here must follow
// its declaration.
ColumnAlignHooks DetailGridColumnAlignHooks() { return {ColumnSpan, GridLineWidth}; }

} // namespace KXDesign
