/*
 * Builds the property rows of the detail grid and its parts: columns, content and title rows,
 * their cells, and groups with their headers and footers. Most rows bind a model getter and setter
 * through a row helper and compare with a fixed default. The functions at the top serve rows whose
 * default depends on a parent object or whose write needs its own steps. Back colours are compared
 * along a chain, grid with report, row with grid and cell with row. Rows are added in call order,
 * and the title cell's name row relies on being the last entry when its state is set.
 */
#include "property/grid_catalog.h"

#include "editing/detail_grid_memento.h"
#include "editing/undo_manager.h"
#include "model/column.h"
#include "model/column_cell_base.h"
#include "model/column_content.h"
#include "model/column_content_cell.h"
#include "model/column_title_cell.h"
#include "model/group.h"
#include "model/group_footer.h"
#include "model/group_header.h"
#include "model/recordset.h"
#include "model/column_title.h"
#include "model/detail_grid.h"
#include "model/group_section.h"
#include "model/report.h"
#include "property/base_properties.h"
#include "property/bitset_property.h"
#include "property/catalog_rows.h"
#include "property/collection_members.h"
#include "property/collection_property.h"
#include "property/custom_property.h"
#include "property/property_commands.h"
#include "property/string_property.h"
#include "toolkit/kx_exception.h"
#include "property/property_states.h"
#include "property/vocabularies.h"

namespace KXDesign::KXProperty {

namespace {

constexpr uint32_t kAppearance = kCategoryAppearance;
constexpr uint32_t kAction = kCategoryAction;
constexpr uint32_t kLayout = kCategoryLayout;
// The default of the grid's border and line colours, as a plain RGB value.
constexpr OLE_COLOR kBlack = 0;
// DrawLeft, DrawTop, DrawRight and DrawBottom.
constexpr int32_t kAllBorders = 15;

using Grid = CDSDetailGrid;
using Content = CDSColumnContent;
using Title = CDSColumnTitle;
using GroupSection = CDSGroupSection;
using Cell = CDSColumnCellBase;
using ContentCell = CDSColumnContentCell;
using TitleCell = CDSColumnTitleCell;
using Header = CDSGroupHeader;
// The id of the exception thrown when a data field is not found; the refused name goes along as
// its argument.
constexpr UINT kMsgNoSuchField = 24014;
// MiddleLeft, Content and system colour 8 (WindowText).
constexpr int32_t kMiddleLeft = 33;
// The value of the print type item, not its position in the drop-down.
constexpr int32_t kPrintContent = 2;
// The set high bit makes this OLE_COLOR a system colour index and not an RGB value. A cell given
// plain black, 0, therefore counts as changed even where the system colour is black too.
constexpr OLE_COLOR kWindowText = 0x80000008;

// InitBitsetProperty is given two functions, so this one and the setter below wrap the generic
// templates for the border styles.
void GetGridBorderStyles(CDSObject* object, int32_t* value) { ReadField<int32_t, Grid, &Grid::GetBorderStyles>(object, value); }

void SetGridBorderStyles(CPropertyBase* property, CDSObject* object, const int32_t* value)
{
    WriteField<int32_t, Grid, &Grid::GetBorderStyles, &Grid::SetBorderStyles>(property, object, value);
}

// The grid's colour rows default to the report's colour.
bool GridBackColorIsDefault(CDSObject* object)
{
    auto* grid = dynamic_cast<Grid*>(object);
    // A grid outside a report has nothing to compare with, so the result is false, as it is for an
    // object that is not a grid.
    const CDSReport* report = grid ? grid->GetReport() : nullptr;
    // Both colours are read at the time of the call. If the report changes from white to grey, a
    // grid that stays white stops being default although nobody touched it.
    return report && grid->GetBackColor() == report->BackColor();
}

// One template serves the content row and the title row, since both offer BackColor and GetGrid.
// The answer follows the grid's present colour, so it can change without the row being edited; a
// row outside a grid gives false.
template <class TRow>
bool RowBackColorIsDefault(CDSObject* object)
{
    auto* row = dynamic_cast<TRow*>(object);
    return row && row->GetGrid() && row->BackColor() == row->GetGrid()->GetBackColor();
}

bool AlternatingIsDefault(CDSObject* object)
{
    auto* row = dynamic_cast<Content*>(object);
    // The comparison is with the grid's colour and not with the row's own BackColor. A row painted
    // yellow in a white grid is still at its default here while its alternating colour is white.
    return row && row->GetGrid() && row->AlternatingBackColor() == row->GetGrid()->GetBackColor();
}

// Boolean rows carry their value as int16_t, so the flag is turned into 1 or 0. The output is not
// touched when the object is no cell.
void GetFreeCellValue(CDSObject* object, int16_t* value)
{
    if (auto* cell = dynamic_cast<CDSColumnCellBase*>(object))
        *value = cell->IsFreeCell() ? 1 : 0;
}

// The last link of the colour chain: a cell is compared with the row it stands in, and a cell
// without a row gives false.
template <class TCell>
bool CellBackColorIsDefault(CDSObject* object)
{
    auto* cell = dynamic_cast<TCell*>(object);
    return cell && cell->GetRow() && cell->BackColor() == cell->GetRow()->BackColor();
}

// The collection rows are default while the collection is empty.
bool GridColumnsAreDefault(CDSObject* object)
{
    auto* grid = dynamic_cast<Grid*>(object);
    return grid && grid->Columns().empty();
}

bool GridGroupsAreDefault(CDSObject* object)
{
    auto* grid = dynamic_cast<Grid*>(object);
    return grid && grid->Groups().empty();
}

// Height returns an object whose units member holds the number. Reading the row and testing for a
// change both go through this function, so they work on the same figure.
double TitleCellHeight(const TitleCell& cell) { return cell.Height().units; }

void GetTitleCellHeight(CDSObject* object, double* value)
{
    if (auto* cell = dynamic_cast<TitleCell*>(object))
        *value = TitleCellHeight(*cell);
}

// Height gives that object while SetHeight takes the bare number, so this row has a setter of its
// own. It keeps the usual order: cast, compare, record, store.
void SetTitleCellHeight(CPropertyBase* property, CDSObject* object, const double* value)
{
    auto* cell = dynamic_cast<TitleCell*>(object);
    // The doubles are compared exactly, so even a tiny difference counts as a change.
    if (!cell || TitleCellHeight(*cell) == *value)
        return;
    // The cell must still have its old height at this point, as undo needs it.
    object->RecordPropertyChange(property->GetRefreshKind());
    cell->SetHeight(*value);
}

// The rows a cell keeps in its inner text control; free cells have none.
void AddCellTextRow(CPropertyCatalog& catalog, ClassTypeCode key, const WCHAR* name)
{
    // The name picks the row's whole definition: ids, category, accessors and default. Content and
    // title cells call this with their own key and so get equal rows, each in its own order. A
    // name that fits no branch adds no row and reports nothing, so a new text row needs a branch
    // here as well as a call.
    const QString english = QString::fromUtf16(name);
    if (english == QLatin1String("ShrinkFontToFit"))
        FlagRow<Cell, &Cell::GetShrinkFontToFit, &Cell::SetShrinkFontToFit>(
            catalog, {key, name, 22102, 24209, kAction, kRefreshLayout, &StateNotFreeCell},
            &FieldIsDefault<Cell, &Cell::GetShrinkFontToFit, false>);
    else if (english == QLatin1String("ForeColor"))
        ColorRow<Cell, &Cell::GetForeColor, &Cell::SetForeColor>(
            catalog, {key, name, 22001, 24005, kAppearance, kRefreshLayout, &StateNotFreeCell},
            &FieldIsDefault<Cell, &Cell::GetForeColor, kWindowText>);
    else if (english == QLatin1String("WordWrap"))
        FlagRow<Cell, &Cell::GetWordWrap, &Cell::SetWordWrap>(
            catalog, {key, name, 22101, 24060, kAppearance, kRefreshLayout, &StateNotFreeCell},
            &FieldIsDefault<Cell, &Cell::GetWordWrap, false>);
    else if (english == QLatin1String("EndEllipsis"))
        FlagRow<Cell, &Cell::GetEndEllipsis, &Cell::SetEndEllipsis>(
            catalog, {key, name, 22100, 24059, kAppearance, kRefreshLayout, &StateNotFreeCell},
            &FieldIsDefault<Cell, &Cell::GetEndEllipsis, false>);
    else if (english == QLatin1String("TextAlign"))
        EnumRow<Cell, &Cell::GetTextAlign, &Cell::SetTextAlign>(
            catalog, {key, name, 22099, 24058, kAppearance, kRefreshLayout, &StateNotFreeCell}, &FillTextAlignEnum,
            &FieldIsDefault<Cell, &Cell::GetTextAlign, kMiddleLeft>);
    else if (english == QLatin1String("ShowMoneyLabel"))
        FlagRow<Cell, &Cell::GetShowMoneyLabel, &Cell::SetShowMoneyLabel>(
            catalog, {key, name, 22104, 24167, kAppearance, kRefreshLayout, &StateNotFreeCell},
            &FieldIsDefault<Cell, &Cell::GetShowMoneyLabel, false>);
    else if (english == QLatin1String("ShowMoneyLine"))
        FlagRow<Cell, &Cell::GetShowMoneyLine, &Cell::SetShowMoneyLine>(
            catalog, {key, name, 22103, 24168, kAppearance, kRefreshLayout, &StateNotFreeCell},
            &FieldIsDefault<Cell, &Cell::GetShowMoneyLine, false>);
    else if (english == QLatin1String("PrintType"))
        EnumRow<Cell, &Cell::GetPrintType, &Cell::SetPrintType>(
            catalog, {key, name, 22095, 24057, kAction, kRefreshLayout, &StateNotFreeCell}, &FillPrintTypeEnum,
            &FieldIsDefault<Cell, &Cell::GetPrintType, kPrintContent>);
    else if (english == QLatin1String("Cursor"))
        EnumRow<Cell, &Cell::GetCursor, &Cell::SetCursor>(
            catalog, {key, name, 22094, 24184, kAction, kRefreshLayout, &StateNotFreeCell}, &FillCursorEnum,
            &FieldIsDefault<Cell, &Cell::GetCursor, 0>);
}

} // namespace

// Binds a content cell to a field by name and refuses a name that the grid's recordset does not
// have. An empty name skips the lookup and goes straight to SetDataField, so a cell can be left
// without a field.
void SetContentCellDataField(CPropertyBase* property, CDSObject* object, const CComBSTR* value)
{
    auto* cell = dynamic_cast<ContentCell*>(object);
    const QString name = value->ToQString();
    // The name already held returns before the lookup, so it is neither checked again nor
    // recorded.
    if (!cell || cell->GetDataField() == name)
        return;
    object->RecordPropertyChange(property->GetRefreshKind());
    const CDSDetailGrid* grid = cell->GetGrid();
    // A cell outside a grid, or in a grid without a recordset, has no fields to search; any other
    // name than an empty one is refused there.
    const CDSRecordset* recordset = grid ? grid->GetRecordset() : nullptr;
    // FindFieldByName returns an index, and a negative one means no match, so index 0 is a valid
    // first field. The order of the tests matters: the recordset is checked for null before it is
    // searched.
    if (!name.isEmpty() && (!recordset || recordset->FindFieldByName(name) < 0))
        throw KXReuse::CKXException(kMsgNoSuchField, {name});
    cell->SetDataField(name);
}

// Turns a free cell into a plain one or back. The undo step is a memento of the grid, pushed here
// directly, so RecordPropertyChange is not called and the property parameter stays unnamed.
void SetFreeCellValue(CPropertyBase*, CDSObject* object, const int16_t* value)
{
    auto* cell = dynamic_cast<CDSColumnCellBase*>(object);
    // Any value other than 0 means free, so 1 and -1 ask for the same thing. A cell already in the
    // wanted state returns here and leaves no undo step.
    if (!cell || cell->IsFreeCell() == (*value != 0))
        return;
    // Free and plain cells hold different children: only the whole grid
    // brings the former contents back.
    IDesignHost* host = cell->GetController();
    // The memento is made before SetFreeCell runs because it has to hold the old contents. Host
    // and grid are tested before the host is asked for its undo manager; if one of the three is
    // absent, the switch below still takes place, just without an undo step.
    if (CDSDetailGrid* grid = cell->GetGrid(); host && grid && host->GetUndoManager())
        host->GetUndoManager()->Push(std::make_unique<KXUndoRedo::CDetailGridMemento>(grid));
    cell->SetFreeCell(*value != 0);
}

void AddDetailGridProperties(CPropertyCatalog& catalog)
{
    // The key files the rows below under the grid itself; columns, rows, cells and groups have
    // functions and keys of their own.
    constexpr ClassTypeCode key = TypeCode::DetailGrid;
    // The one default in this function that is taken from another object, the report; the
    // constants given to the other value rows are fixed.
    ColorRow<Grid, &Grid::GetBackColor, &Grid::SetBackColor>(
        catalog, {key, u"BackColor", 22000, 24000, kAppearance, kRefreshLayout}, &GridBackColorIsDefault);
    FloatRow<Grid, &Grid::GetBorderWidth, &Grid::SetBorderWidth>(
        catalog, {key, u"BorderWidth", 22092, 24055, kAppearance, kRefreshLayout},
        &FieldIsDefault<Grid, &Grid::GetBorderWidth, 1.0f>);
    ColorRow<Grid, &Grid::GetBorderColor, &Grid::SetBorderColor>(
        catalog, {key, u"BorderColor", 22093, 24056, kAppearance, kRefreshLayout},
        &FieldIsDefault<Grid, &Grid::GetBorderColor, kBlack>);
    {
        // Accessors, name, display id and items go in through InitBitsetProperty instead of a row
        // helper. The name and display id are therefore written twice, here and in the header, and
        // should be changed together.
        auto& styles = AddRow<CBitsetProperty>(catalog, {key, u"BorderStyles", 22091, 24054, kAppearance, kRefreshLayout});
        styles.InitBitsetProperty(u"BorderStyles", 22091, &GetGridBorderStyles, &SetGridBorderStyles,
                                  &FillBorderStylesEnum);
        // The default is the whole mask, 1 + 2 + 4 + 8 = 15. Taking away the border with bit 1
        // leaves 14, and the row counts as changed.
        styles.SetIsDefaultFn(&FieldIsDefault<Grid, &Grid::GetBorderStyles, kAllBorders>);
    }
    // FontRow is given no class, accessors or default test, just the header, so the same call form
    // serves the grid, its rows and the group sections.
    FontRow(catalog, {key, u"Font", 22002, 24112, kAppearance, kRefreshLayout});
    // Column lines and row lines are described in parallel: a colour, a visibility flag and a
    // width for either direction, with the same defaults of black, shown and 1.0. A change to one
    // row of a pair usually concerns its twin.
    ColorRow<Grid, &Grid::GetColLineColor, &Grid::SetColLineColor>(
        catalog, {key, u"ColLineColor", 22187, 24091, kAppearance, kRefreshLayout},
        &FieldIsDefault<Grid, &Grid::GetColLineColor, kBlack>);
    ColorRow<Grid, &Grid::GetRowLineColor, &Grid::SetRowLineColor>(
        catalog, {key, u"RowLineColor", 22188, 24206, kAppearance, kRefreshLayout},
        &FieldIsDefault<Grid, &Grid::GetRowLineColor, kBlack>);
    FlagRow<Grid, &Grid::GetShowColLine, &Grid::SetShowColLine>(
        catalog, {key, u"ShowColLine", 22179, 24083, kAppearance, kRefreshLayout},
        &FieldIsDefault<Grid, &Grid::GetShowColLine, true>);
    FlagRow<Grid, &Grid::GetShowRowLine, &Grid::SetShowRowLine>(
        catalog, {key, u"ShowRowLine", 22180, 24084, kAppearance, kRefreshLayout},
        &FieldIsDefault<Grid, &Grid::GetShowRowLine, true>);
    FloatRow<Grid, &Grid::GetColLineWidth, &Grid::SetColLineWidth>(
        catalog, {key, u"ColLineWidth", 22181, 24124, kAppearance, kRefreshLayout},
        &FieldIsDefault<Grid, &Grid::GetColLineWidth, 1.0f>);
    FloatRow<Grid, &Grid::GetRowLineWidth, &Grid::SetRowLineWidth>(
        catalog, {key, u"RowLineWidth", 22182, 24125, kAppearance, kRefreshLayout},
        &FieldIsDefault<Grid, &Grid::GetRowLineWidth, 1.0f>);
    // The column count and the spacing ask for kRefreshMetrics, unlike the direction between them,
    // which asks for kRefreshLayout.
    ShortRow<Grid, &Grid::GetPageColumnCount, &Grid::SetPageColumnCount>(
        catalog, {key, u"PageColumnCount", 22190, 24093, kAction, kRefreshMetrics},
        &FieldIsDefault<Grid, &Grid::GetPageColumnCount, int16_t(1)>);
    // The defaults of enum rows, such as this 1, are item values as the getter returns them. They
    // are not positions in the drop-down, so reordering the vocabulary does not affect them.
    EnumRow<Grid, &Grid::GetPageColumnDirection, &Grid::SetPageColumnDirection>(
        catalog, {key, u"PageColumnDirection", 22189, 24092, kAction, kRefreshLayout}, &FillPageColumnDirectionEnum,
        &FieldIsDefault<Grid, &Grid::GetPageColumnDirection, 1>);
    // No default test is passed for the spacing, although the column count above has one.
    FloatRow<Grid, &Grid::GetPageColumnSpacing, &Grid::SetPageColumnSpacing>(
        catalog, {key, u"PageColumnSpacing", 22191, 24094, kAction, kRefreshMetrics});
    // Four rows describe print adaptation: this method, with item value 4 as its default, then the
    // repeat and fit text flags and the step. Repeat starts as true and fit text as false.
    EnumRow<Grid, &Grid::GetPrintAdaptMethod, &Grid::SetPrintAdaptMethod>(
        catalog, {key, u"PrintAdaptMethod", 22193, 24096, kAction, kRefreshLayout}, &FillPrintAdaptMethodEnum,
        &FieldIsDefault<Grid, &Grid::GetPrintAdaptMethod, 4>);
    FlagRow<Grid, &Grid::GetPrintAdaptRepeat, &Grid::SetPrintAdaptRepeat>(
        catalog, {key, u"PrintAdaptRepeat", 22194, 24126, kAction, kRefreshLayout},
        &FieldIsDefault<Grid, &Grid::GetPrintAdaptRepeat, true>);
    FlagRow<Grid, &Grid::GetPrintAdaptFitText, &Grid::SetPrintAdaptFitText>(
        catalog, {key, u"PrintAdaptFitText", 22195, 24232, kAction, kRefreshLayout},
        &FieldIsDefault<Grid, &Grid::GetPrintAdaptFitText, false>);
    // The step starts at 1, whereas FixCols further down starts at 0; both defaults are written as
    // int16_t, the value type of a short row.
    ShortRow<Grid, &Grid::GetPrintAdaptRFCStep, &Grid::SetPrintAdaptRFCStep>(
        catalog, {key, u"PrintAdaptRFCStep", 22240, 24269, kAction, kRefreshLayout},
        &FieldIsDefault<Grid, &Grid::GetPrintAdaptRFCStep, int16_t(1)>);
    EnumRow<Grid, &Grid::GetNewPage, &Grid::SetNewPage>(
        catalog, {key, u"NewPage", 22059, 24039, kAction, kRefreshLayout}, &FillNewPageEnum,
        &FieldIsDefault<Grid, &Grid::GetNewPage, 1>);
    // The three blank row and column flags start as false, and the width that goes with blank
    // columns starts at 0.0.
    FlagRow<Grid, &Grid::GetAppendBlankRow, &Grid::SetAppendBlankRow>(
        catalog, {key, u"AppendBlankRow", 22196, 24097, kAction, kRefreshLayout},
        &FieldIsDefault<Grid, &Grid::GetAppendBlankRow, false>);
    FlagRow<Grid, &Grid::GetAppendBlankRowAtLast, &Grid::SetAppendBlankRowAtLast>(
        catalog, {key, u"AppendBlankRowAtLast", 22197, 24240, kAction, kRefreshLayout},
        &FieldIsDefault<Grid, &Grid::GetAppendBlankRowAtLast, false>);
    FlagRow<Grid, &Grid::GetAppendBlankCol, &Grid::SetAppendBlankCol>(
        catalog, {key, u"AppendBlankCol", 22198, 24242, kAction, kRefreshLayout},
        &FieldIsDefault<Grid, &Grid::GetAppendBlankCol, false>);
    FloatRow<Grid, &Grid::GetAppendBlankColWidth, &Grid::SetAppendBlankColWidth>(
        catalog, {key, u"AppendBlankColWidth", 22199, 24252, kAction, kRefreshLayout},
        &FieldIsDefault<Grid, &Grid::GetAppendBlankColWidth, 0.0>);
    FlagRow<Grid, &Grid::GetGrowToBottom, &Grid::SetGrowToBottom>(
        catalog, {key, u"GrowToBottom", 22200, 24210, kAction, kRefreshLayout},
        &FieldIsDefault<Grid, &Grid::GetGrowToBottom, false>);
    // Just the switch lives here. The detailed cross-tab settings are rows under the CrossTab key,
    // added by AddCrossTabProperties.
    FlagRow<Grid, &Grid::GetIsCrossTab, &Grid::SetIsCrossTab>(
        catalog, {key, u"IsCrossTab", 22176, 24243, kAction, kRefreshLayout},
        &FieldIsDefault<Grid, &Grid::GetIsCrossTab, false>);
    ShortRow<Grid, &Grid::GetFixCols, &Grid::SetFixCols>(
        catalog, {key, u"FixCols", 22177, 24077, kAction, kRefreshLayout},
        &FieldIsDefault<Grid, &Grid::GetFixCols, int16_t(0)>);
    // Unlike the cross-tab and grow flags above, this one starts as true.
    FlagRow<Grid, &Grid::GetCenterView, &Grid::SetCenterView>(
        catalog, {key, u"CenterView", 22178, 24080, kAction, kRefreshLayout},
        &FieldIsDefault<Grid, &Grid::GetCenterView, true>);
    {
        // A collection row takes its members from an Init function and its default from a test for
        // emptiness, so a grid with one column already counts as changed. The reference lives in a
        // block because both calls need it.
        auto& columns = AddRow<CCollectionProperty>(
            catalog, {key, u"Columns", kIdColumnsDisplay, kIdColumnsDescription, kCategoryMisc, kRefreshLayout});
        InitColumnsCollection(columns);
        columns.SetIsDefaultFn(&GridColumnsAreDefault);
    }
    {
        // Built like the Columns row; the Init function and the emptiness test must both be those
        // of the groups.
        auto& groups = AddRow<CCollectionProperty>(
            catalog, {key, u"Groups", kIdGroupsDisplay, kIdGroupsDescription, kCategoryMisc, kRefreshLayout});
        InitGroupsCollection(groups);
        groups.SetIsDefaultFn(&GridGroupsAreDefault);
    }
    // This row gets a callback in place of accessors: its button starts the title layout action,
    // and there is no value to read or store.
    AddRow<CCustomProperty>(catalog, {key, u"TitleLayout", 22233, 24114, kCategoryMisc, kRefreshLayout})
        .SetCustomFn(&EditColumnTitleLayoutAction);
}

void AddColumnProperties(CPropertyCatalog& catalog)
{
    // The short list for a single column; what its cells look like is set by the rows of the cell
    // types.
    constexpr ClassTypeCode key = TypeCode::Column;
    AddNameProperty(catalog, key);
    // Changing the width asks for kRefreshMetrics, whereas showing or hiding the column below asks
    // for kRefreshLayout. The width has no default test.
    FloatRow<CDSColumn, &CDSColumn::GetWidth, &CDSColumn::SetWidth>(
        catalog, {key, u"Width", 22018, 24026, kLayout, kRefreshMetrics});
    FlagRow<CDSColumn, &CDSColumn::GetVisible, &CDSColumn::SetVisible>(
        catalog, {key, u"Visible", 22005, 24008, kAction, kRefreshLayout},
        &FieldIsDefault<CDSColumn, &CDSColumn::GetVisible, true>);
}

void AddColumnContentProperties(CPropertyCatalog& catalog)
{
    // These rows describe the content row as a whole. The cells in it have their own rows, and
    // their back colour is judged against the one set here.
    constexpr ClassTypeCode key = TypeCode::ColumnContent;
    ColorRow<Content, &Content::AlternatingBackColor, &Content::SetAlternatingBackColor>(
        catalog, {key, u"AlternatingBackColor", 22186, 24089, kAppearance, kRefreshLayout}, &AlternatingIsDefault);
    // The row's setter gives the colour to the cells that had the old one.
    ColorRow<Content, &Content::BackColor, &Content::SetBackColor>(
        catalog, {key, u"BackColor", 22000, 24000, kAppearance, kRefreshMetrics}, &RowBackColorIsDefault<Content>);
    FontRow(catalog, {key, u"Font", 22002, 24112, kAppearance, kRefreshLayout});
    // AdjustRowHeight and KeepTogether start as true, GrowToNextRow between them as false.
    FlagRow<Content, &Content::AdjustRowHeight, &Content::SetAdjustRowHeight>(
        catalog, {key, u"AdjustRowHeight", 22183, 24116, kAction, kRefreshLayout},
        &FieldIsDefault<Content, &Content::AdjustRowHeight, true>);
    FlagRow<Content, &Content::GrowToNextRow, &Content::SetGrowToNextRow>(
        catalog, {key, u"GrowToNextRow", 22184, 24237, kAction, kRefreshLayout},
        &FieldIsDefault<Content, &Content::GrowToNextRow, false>);
    FlagRow<Content, &Content::KeepTogether, &Content::SetKeepTogether>(
        catalog, {key, u"KeepTogether", 22058, 24038, kAction, kRefreshLayout},
        &FieldIsDefault<Content, &Content::KeepTogether, true>);
    // 0 is the default, so a row set to 20 counts as changed.
    ShortRow<Content, &Content::RowsPerPage, &Content::SetRowsPerPage>(
        catalog, {key, u"RowsPerPage", 22185, 24086, kAction, kRefreshLayout},
        &FieldIsDefault<Content, &Content::RowsPerPage, int16_t(0)>);
    // Cells have a Cursor row too, with the same ids, items and default 0; theirs also has a state
    // function, which this one lacks.
    EnumRow<Content, &Content::Cursor, &Content::SetCursor>(
        catalog, {key, u"Cursor", 22094, 24184, kAction, kRefreshLayout}, &FillCursorEnum,
        &FieldIsDefault<Content, &Content::Cursor, 0>);
}

void AddColumnTitleProperties(CPropertyCatalog& catalog)
{
    // The title row shares its colour test template and its KeepTogether definition with the
    // content row. It has no alternating colour, and it adds a repeat style.
    constexpr ClassTypeCode key = TypeCode::ColumnTitle;
    ColorRow<Title, &Title::BackColor, &Title::SetBackColor>(
        catalog, {key, u"BackColor", 22000, 24000, kAppearance, kRefreshMetrics}, &RowBackColorIsDefault<Title>);
    FontRow(catalog, {key, u"Font", 22002, 24112, kAppearance, kRefreshLayout});
    FlagRow<Title, &Title::KeepTogether, &Title::SetKeepTogether>(
        catalog, {key, u"KeepTogether", 22058, 24038, kAction, kRefreshLayout},
        &FieldIsDefault<Title, &Title::KeepTogether, true>);
    EnumRow<Title, &Title::RepeatStyle, &Title::SetRepeatStyle>(
        catalog, {key, u"RepeatStyle", 22192, 24095, kAction, kRefreshLayout}, &FillRepeatStyleEnum,
        &FieldIsDefault<Title, &Title::RepeatStyle, 1>);
}

void AddGroupSectionProperties(CPropertyCatalog& catalog)
{
    // Rows filed under the GroupSection key. The header and footer functions further down add more
    // under keys of their own, so what both kinds of section need belongs here.
    constexpr ClassTypeCode key = TypeCode::GroupSection;
    FlagRow<GroupSection, &GroupSection::CanGrow, &GroupSection::SetCanGrow>(
        catalog, {key, u"CanGrow", 22062, 24042, kAction, kRefreshLayout},
        &FieldIsDefault<GroupSection, &GroupSection::CanGrow, false>);
    FlagRow<GroupSection, &GroupSection::CanShrink, &GroupSection::SetCanShrink>(
        catalog, {key, u"CanShrink", 22063, 24043, kAction, kRefreshLayout},
        &FieldIsDefault<GroupSection, &GroupSection::CanShrink, false>);
    // No default test is passed, so a section's colour stays outside the chain that compares grid,
    // row and cell colours.
    ColorRow<GroupSection, &GroupSection::GetBackColor, &GroupSection::SetBackColor>(
        catalog, {key, u"BackColor", 22000, 24000, kAppearance, kRefreshLayout});
    FontRow(catalog, {key, u"Font", 22002, 24112, kAppearance, kRefreshLayout});
    // KeepTogether and NewPage take their state from StateNotPageGroup; the remaining rows of this
    // function have no state function.
    FlagRow<GroupSection, &GroupSection::GetKeepTogether, &GroupSection::SetKeepTogether>(
        catalog, {key, u"KeepTogether", 22058, 24038, kAction, kRefreshLayout, &StateNotPageGroup},
        &FieldIsDefault<GroupSection, &GroupSection::GetKeepTogether, true>);
    EnumRow<GroupSection, &GroupSection::GetNewPage, &GroupSection::SetNewPage>(
        catalog, {key, u"NewPage", 22059, 24039, kAction, kRefreshLayout, &StateNotPageGroup}, &FillNewPageEnum,
        &FieldIsDefault<GroupSection, &GroupSection::GetNewPage, 1>);
    FlagRow<GroupSection, &GroupSection::GetPrintGridBorder, &GroupSection::SetPrintGridBorder>(
        catalog, {key, u"PrintGridBorder", 22206, 24003, kAction, kRefreshLayout},
        &FieldIsDefault<GroupSection, &GroupSection::GetPrintGridBorder, true>);
}

void AddColumnCellProperties(CPropertyCatalog& catalog)
{
    // Filed under the base cell key, and the accessors cast to that base type, so they are not
    // bound to content or title cells. The written-out setter is needed for its undo step of the
    // whole grid; WriteField would not make one.
    auto& property =
        AddRow<CBooleanProperty>(catalog, {TypeCode::ColumnCellBase, u"FreeCell", 22201, 24098, kAction, kRefreshLayout});
    property.SetAccessors(&SetFreeCellValue, &GetFreeCellValue);
}

void AddContentCellProperties(CPropertyCatalog& catalog)
{
    // Rows bound to ContentCell are written out, while those of the inner text control come from
    // AddCellTextRow. The two kinds are mixed because call order sets the order of the catalog
    // entries.
    constexpr ClassTypeCode key = TypeCode::ColumnContentCell;
    FlagRow<ContentCell, &ContentCell::GetCanGrow, &ContentCell::SetCanGrow>(
        catalog, {key, u"CanGrow", 22062, 24042, kAction, kRefreshLayout},
        &FieldIsDefault<ContentCell, &ContentCell::GetCanGrow, false>);
    FlagRow<ContentCell, &ContentCell::GetCanShrink, &ContentCell::SetCanShrink>(
        catalog, {key, u"CanShrink", 22063, 24043, kAction, kRefreshLayout},
        &FieldIsDefault<ContentCell, &ContentCell::GetCanShrink, false>);
    AddCellTextRow(catalog, key, u"ShrinkFontToFit");
    // The back colour belongs to the cell itself and has no state function, whereas the ForeColor
    // row that follows is tied to StateNotFreeCell.
    ColorRow<ContentCell, &ContentCell::BackColor, &ContentCell::SetBackColor>(
        catalog, {key, u"BackColor", 22000, 24000, kAppearance, kRefreshLayout}, &CellBackColorIsDefault<ContentCell>);
    AddCellTextRow(catalog, key, u"ForeColor");
    AddCellTextRow(catalog, key, u"WordWrap");
    AddCellTextRow(catalog, key, u"EndEllipsis");
    AddCellTextRow(catalog, key, u"TextAlign");
    AddCellTextRow(catalog, key, u"ShowMoneyLabel");
    AddCellTextRow(catalog, key, u"ShowMoneyLine");
    {
        // The provider suggests names, but the check is made in SetContentCellDataField, so a text
        // is tested however it reaches the row.
        auto& field = AddRow<CListStringProperty>(
            catalog, {key, u"DataField", 22096, 24070, kCategoryData, kRefreshLayout, &StateNotFreeCell});
        field.SetAccessors(&SetContentCellDataField, &ReadText<ContentCell, &ContentCell::GetDataField>);
        field.SetListProvider(&ListDataFieldNames);
    }
    // A content cell ends with PrintType and Cursor; title cells get the first of these but not
    // the second.
    AddCellTextRow(catalog, key, u"PrintType");
    AddCellTextRow(catalog, key, u"Cursor");
}

void AddTitleCellProperties(CPropertyCatalog& catalog)
{
    // Title cells get more rows of their own than content cells do: a name, a height, a fixed text
    // and a visibility flag.
    constexpr ClassTypeCode key = TypeCode::ColumnTitleCell;
    AddNameProperty(catalog, key);
    // AddNameProperty is called without a state function, so it is set on the entry afterwards.
    // This line has to follow that call directly: with another row added in between, back() would
    // be that row, and the name would be left without its state.
    catalog.Entries().back().stateFn = &StateGroupTitleCell;
    // Name and height share one state function, so the two rows follow the same condition.
    auto& height = AddRow<CFloatProperty>(
        catalog, {key, u"Height", 22019, 24027, kLayout, kRefreshMetrics, &StateGroupTitleCell});
    // The accessors are the pair written above, which unwraps the height's units; no default test
    // is set.
    height.SetAccessors(&SetTitleCellHeight, &GetTitleCellHeight);
    ColorRow<TitleCell, &TitleCell::BackColor, &TitleCell::SetBackColor>(
        catalog, {key, u"BackColor", 22000, 24000, kAppearance, kRefreshLayout}, &CellBackColorIsDefault<TitleCell>);
    AddCellTextRow(catalog, key, u"ForeColor");
    AddCellTextRow(catalog, key, u"WordWrap");
    AddCellTextRow(catalog, key, u"EndEllipsis");
    {
        // The title cell's counterpart to DataField: a fixed text in the same category, under the
        // same free cell state. The text is stored as given, without a lookup such as the data
        // field has.
        auto& text = AddRow<CCommandStringProperty>(
            catalog, {key, u"Text", 22084, 24048, kCategoryData, kRefreshLayout, &StateNotFreeCell});
        text.SetAccessors(&WriteText<TitleCell, &TitleCell::GetText, &TitleCell::SetText>,
                          &ReadText<TitleCell, &TitleCell::GetText>);
        text.SetCommandFn(&EditTextCommand);
    }
    AddCellTextRow(catalog, key, u"TextAlign");
    AddCellTextRow(catalog, key, u"ShowMoneyLabel");
    AddCellTextRow(catalog, key, u"ShowMoneyLine");
    // The position differs from the content cell, where this row comes before the back colour; the
    // definition is the same since both use AddCellTextRow.
    AddCellTextRow(catalog, key, u"ShrinkFontToFit");
    AddCellTextRow(catalog, key, u"PrintType");
    // Bound to the title cell and not to its inner text control, so no free cell state is given.
    FlagRow<TitleCell, &TitleCell::GetVisible, &TitleCell::SetVisible>(
        catalog, {key, u"Visible", 22005, 24008, kAction, kRefreshLayout},
        &FieldIsDefault<TitleCell, &TitleCell::GetVisible, true>);
}

void AddGroupProperties(CPropertyCatalog& catalog)
{
    // The group's own rows say what it groups by and which scripts go with it; the look of its
    // header and footer is set by the section rows.
    constexpr ClassTypeCode key = TypeCode::Group;
    AddNameProperty(catalog, key);
    FlagRow<CDSGroup, &CDSGroup::GetPageGroup, &CDSGroup::SetPageGroup>(
        catalog, {key, u"PageGroup", 22203, 24100, kAction, kRefreshLayout},
        &FieldIsDefault<CDSGroup, &CDSGroup::GetPageGroup, false>);
    {
        // The state function here is StateNoPageGroup, not the StateNotPageGroup of the section
        // and header rows. The names differ by one letter, so take care when copying a header.
        auto& fields = AddRow<CMultiObjRelProperty>(
            catalog, {key, u"ByFields", 22202, 24099, kAction, kRefreshLayout, &StateNoPageGroup});
        fields.SetAccessors(&WriteText<CDSGroup, &CDSGroup::GetByFields, &CDSGroup::SetByFields>,
                            &ReadText<CDSGroup, &CDSGroup::GetByFields>);
        fields.SetObjectProvider(&ListRecordsetFieldObjects);
    }
    // The two scripts differ in name, ids and accessors, so a loop over tuples builds both. The
    // tuples must have one and the same type to form the list: the names decay to pointers despite
    // their different lengths, and the accessors have matching signatures. A further entry has to
    // keep to the same types.
    for (const auto& [name, display, description, get, set] :
         {std::tuple{u"GroupBeginScript", 22204, 24197, &ReadText<CDSGroup, &CDSGroup::GetGroupBeginScript>,
                     &WriteText<CDSGroup, &CDSGroup::GetGroupBeginScript, &CDSGroup::SetGroupBeginScript>},
          std::tuple{u"GroupEndScript", 22205, 24198, &ReadText<CDSGroup, &CDSGroup::GetGroupEndScript>,
                     &WriteText<CDSGroup, &CDSGroup::GetGroupEndScript, &CDSGroup::SetGroupEndScript>}}) {
        auto& script = AddRow<CCommandStringProperty>(
            catalog, {key, name, display, description, kCategoryEvent, kRefreshLayout});
        // The writer comes first here, the reverse of the order in the tuple.
        script.SetAccessors(set, get);
        script.SetCommandFn(&EditScriptCommand);
    }
}

void AddGroupHeaderProperties(CPropertyCatalog& catalog)
{
    // The header's rows hang on two conditions. VAlign, SameAsColumn, OccupiedColumns and
    // IncludeFooter use StateOccupyColumn, NewPageColumn uses StateNotOccupyColumn, and
    // OccupyColumn, GroupKeepTogether and RepeatOnPage use StateNotPageGroup. A new row should be
    // given the condition of the setting it depends on.
    constexpr ClassTypeCode key = TypeCode::GroupHeader;
    EnumRow<Header, &Header::GetVAlign, &Header::SetVAlign>(
        catalog, {key, u"VAlign", 22211, 24105, kLayout, kRefreshLayout, &StateOccupyColumn}, &FillVAlignEnum,
        &FieldIsDefault<Header, &Header::GetVAlign, 1>);
    // The switch behind StateOccupyColumn is not tied to that function itself, as its state would
    // then hang on its own value.
    FlagRow<Header, &Header::GetOccupyColumn, &Header::SetOccupyColumn>(
        catalog, {key, u"OccupyColumn", 22207, 24101, kLayout, kRefreshLayout, &StateNotPageGroup},
        &FieldIsDefault<Header, &Header::GetOccupyColumn, false>);
    // Starts as true, unlike OccupyColumn and IncludeFooter, which start as false.
    FlagRow<Header, &Header::GetSameAsColumn, &Header::SetSameAsColumn>(
        catalog, {key, u"SameAsColumn", 22209, 24103, kLayout, kRefreshLayout, &StateOccupyColumn},
        &FieldIsDefault<Header, &Header::GetSameAsColumn, true>);
    {
        // The columns are exchanged as text through the accessors and offered by the same provider
        // as the cross-tab's percent columns.
        auto& columns = AddRow<CMultiObjRelProperty>(
            catalog, {key, u"OccupiedColumns", 22208, 24102, kLayout, kRefreshLayout, &StateOccupyColumn});
        columns.SetAccessors(&WriteText<Header, &Header::GetOccupiedColumnsText, &Header::SetOccupiedColumnsText>,
                             &ReadText<Header, &Header::GetOccupiedColumnsText>);
        columns.SetObjectProvider(&ListDetailGridColumnObjects);
    }
    FlagRow<Header, &Header::GetIncludeFooter, &Header::SetIncludeFooter>(
        catalog, {key, u"IncludeFooter", 22210, 24104, kLayout, kRefreshLayout, &StateOccupyColumn},
        &FieldIsDefault<Header, &Header::GetIncludeFooter, false>);
    EnumRow<Header, &Header::GetGroupKeepTogether, &Header::SetGroupKeepTogether>(
        catalog, {key, u"GroupKeepTogether", 22212, 24106, kAction, kRefreshLayout, &StateNotPageGroup},
        &FillGroupKeepTogetherEnum, &FieldIsDefault<Header, &Header::GetGroupKeepTogether, 1>);
    // The default 1 is an item value of its own vocabulary, not that of the section's NewPage row,
    // though both start at 1.
    EnumRow<Header, &Header::GetNewPageColumn, &Header::SetNewPageColumn>(
        catalog, {key, u"NewPageColumn", 22213, 24107, kAction, kRefreshLayout, &StateNotOccupyColumn},
        &FillNewPageColumnEnum, &FieldIsDefault<Header, &Header::GetNewPageColumn, 1>);
    FlagRow<Header, &Header::GetRepeatOnPage, &Header::SetRepeatOnPage>(
        catalog, {key, u"RepeatOnPage", 22061, 24041, kAction, kRefreshLayout, &StateNotPageGroup},
        &FieldIsDefault<Header, &Header::GetRepeatOnPage, false>);
}

void AddGroupFooterProperties(CPropertyCatalog& catalog)
{
    // The footer adds this one row under its own key, with false as its default and no state
    // function.
    FlagRow<CDSGroupFooter, &CDSGroupFooter::GetPrintAtBottom, &CDSGroupFooter::SetPrintAtBottom>(
        catalog, {TypeCode::GroupFooter, u"PrintAtBottom", 22060, 24040, kAction, kRefreshLayout},
        &FieldIsDefault<CDSGroupFooter, &CDSGroupFooter::GetPrintAtBottom, false>);
}

} // namespace KXDesign::KXProperty
