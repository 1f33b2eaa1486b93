/*
 * Holds a report's detail grid: its settings, columns, groups, title and content rows, recordset
 * and cross-tab. LoadFromEngine reads them from an engine object and SaveToEngine writes them
 * back, the grid's own properties before its children. A column is tied to a title cell and a
 * content cell that point at it, so adding and deleting handle all three, and rows are destroyed
 * before columns. InvalidateAll lays out the cells and repaints, while OnMetricsChanged asks the
 * band container to place whole bands again. Most edits end in MarkDirty, NotifyChildren or both,
 * which tell the designer what changed.
 */
#include "model/detail_grid.h"
#include "model/engine_values.h"
#include "platform/gdi/gdi.h"
#include "model/owned_list.h"

#include "model/column.h"
#include "model/column_content.h"
#include "model/column_content_cell.h"
#include "model/column_title.h"
#include "model/column_title_cell.h"
#include "model/group.h"
#include "model/group_footer.h"
#include "model/group_header.h"
#include "model/cross_tab.h"
#include "model/recordset.h"
#include "model/report.h"
#include "model/selection_set.h"
#include "platform/win/message_box.h"
#include "toolkit/kx_exception.h"
#include "toolkit/message_box.h"
#include "toolkit/resource_strings.h"
#include "toolkit/text_layout.h"
#include "model/band_container.h"
#include "model/design_host.h"

#include "kx/designer_enums.h"

#include <QTreeWidgetItem>

#include <algorithm>

namespace KXDesign {

namespace {

constexpr UINT kGridEnglish = 300;
constexpr UINT kGridChinese = 23007;

constexpr int kFixColsMax = 20;
constexpr int kLineWidthMax = 20;
constexpr int kPageColumnCountMin = 1, kPageColumnCountMax = 50;
constexpr double kPageColumnSpacingMaxCm = 5.0;
constexpr int kRFCStepMin = 1, kRFCStepMax = 10;

// Drops the fraction towards zero, so 2.9 gives 2 and -2.9 gives -2. Casting a NaN or an
// out-of-range double to an integer is undefined in C++, so those cases are settled first: NaN
// gives 0 and the rest stop at the limits.
int32_t TruncToInt(double value)
{
    if (value != value)
        return 0;
    if (value <= -2147483648.0)
        return INT32_MIN;
    if (value >= 2147483647.0)
        return INT32_MAX;
    return int32_t(value);
}

// 0 when hidden or not above 0, else the rounded width and at least 1.
int32_t LinePixels(bool shown, double width)
{
    // Written as a negated comparison so that NaN also counts as no line.
    if (!shown || !(width > 0.0))
        return 0;
    // 0.3 becomes 1, 1.5 becomes 2 and 2.4 stays 2.
    return std::max(1, TruncToInt(width + 0.5));
}

// Tests the whole part alone: with a limit of 20, 20.9 passes and 21 does not, and -0.5 passes
// because it truncates to zero. NaN fails.
bool IntegerPartInRange(float width, int high)
{
    const double whole = std::trunc(double(width));
    return whole >= 0.0 && whole <= high;
}

// VARIANT_TRUE is -1, so a stored 1 has to be mapped and not just passed on.
VARIANT_BOOL VBool(int16_t value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }

// Letters A to Z compare without case; every other character exactly.
bool EqualIgnoringLatinCase(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        // Folded by hand, independent of locale: "Name1" equals "NAME1", while "é" and "É" differ.
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x >= u'a' && x <= u'z')
            x = char16_t(x - u'a' + u'A');
        if (y >= u'a' && y <= u'z')
            y = char16_t(y - u'a' + u'A');
        if (x != y)
            return false;
    }
    return true;
}

// Null when the report has no detail grid or holds one of another class.
CDSDetailGrid* GridOf(CDSReport& report) { return dynamic_cast<CDSDetailGrid*>(report.DetailGrid()); }

// Runs once during static initialisation and registers, for each path kind, how to find the object
// and how to create it. The flag exists to give the initialiser something to set, and the
// constructor refers to it.
const bool kPathsRegistered = [] {
    RegisterPathKind(
        PathKind::DetailGrid, [](CDSReport& report, const ObjectPath&) -> CDSObject* { return report.DetailGrid(); },
        [](CDSReport& report, const ObjectPath&) { report.InsertDetailGrid(); });
    RegisterPathKind(
        PathKind::Column,
        [](CDSReport& report, const ObjectPath& path) -> CDSObject* {
            CDSDetailGrid* grid = GridOf(report);
            return grid ? grid->GetColumn(path.index) : nullptr;
        },
        [](CDSReport& report, const ObjectPath& path) {
            // AddColumn appends, so the new column is then moved to the index in the path.
            if (CDSDetailGrid* grid = GridOf(report))
                grid->MoveColumn(grid->AddColumn(true), path.index);
        });
    // The grid creates its cross-tab in the constructor and keeps it, so there is no creation
    // callback.
    RegisterPathKind(
        PathKind::CrossTab,
        [](CDSReport& report, const ObjectPath&) -> CDSObject* {
            CDSDetailGrid* grid = GridOf(report);
            return grid ? grid->GetCrossTab() : nullptr;
        },
        nullptr);
    return true;
}();

} // namespace

// Gives the report's existing engine grid or adds one when there is none. The result is null if
// the report is null, has no such collection, or the add yields nothing.
ComPtr<KXEngine::IEngineObject> EngineDetailGridOf(KXEngine::IEngineReport* report)
{
    ComPtr<KXEngine::IEngineObject> grid;
    if (report == nullptr)
        return grid;
    if (report->GetDetailGrid(grid.GetAddressOf()) == S_OK && grid)
        return grid;
    // Drops whatever the failed call left behind before the same pointer receives the new grid.
    grid.Reset();
    ComPtr<KXEngine::IEngineCollection> grids = CollectionOf(report, u"DetailGrid");
    if (grids)
        grids->Add(grid.GetAddressOf());
    return grid;
}

// ---- construction

CDSDetailGrid::CDSDetailGrid(CDSObject* owner, IDesignHost* designer)
    : CDSBandObject(owner, designer, false), m_backColor(0x80000005), m_columnFolder(this, designer),
      m_groupFolder(this, designer)
{
    (void)kPathsRegistered;
    // The owner is tried as the report first; GetReport serves when the owner is something else.
    const auto* report = dynamic_cast<const CDSReport*>(owner);
    if (report == nullptr)
        report = GetReport();
    // A new grid starts with the report's background; without a report the initial colour stays.
    if (report != nullptr)
        m_backColor = report->BackColor();
    // Until these lines run the rows are null, which is why InvalidateAll and GetScrollOffset test
    // for them.
    m_content = std::make_unique<CDSColumnContent>(this, designer);
    m_title = std::make_unique<CDSColumnTitle>(this, designer);
    m_recordset = std::make_unique<CDSRecordset>(this, designer);
    m_crossTab = std::make_unique<CDSCrossTab>(this, designer);
}

CDSDetailGrid::~CDSDetailGrid()
{
    // The grid owns the ruler. Deleting null does nothing, so a grid that never had one needs no
    // test.
    delete m_columnRuler.data();
    // The order is spelled out, not left to the members' declaration order: rows and groups go
    // before the columns their cells refer to.
    m_crossTab.reset();
    m_recordset.reset();
    m_title.reset();
    m_content.reset();
    m_groups.clear();
    m_columns.clear();
    ReleaseFont();
}

void CDSDetailGrid::ReleaseFont() { m_font.Reset(); }

void CDSDetailGrid::SetColumnRuler(QWidget* ruler)
{
    // Without this test, setting the same ruler again would delete the widget about to be stored.
    if (ruler == m_columnRuler.data())
        return;
    delete m_columnRuler.data();
    m_columnRuler = ruler;
}

// ---- CDSObject

void CDSDetailGrid::CollectAttachmentRecords(std::vector<AttachmentRecord>& records)
{
    // The list is rebuilt from nothing: the columns in order, then the recordset's fields.
    records.clear();
    for (const auto& column : m_columns)
        records.push_back(MakeAttachmentRecord(*column));
    if (m_recordset)
        for (const auto& field : m_recordset->Fields())
            records.push_back(MakeAttachmentRecord(*field));
}

// The caller gets a borrowed pointer, or null without a controller or scratch report. The next
// call clears the collection, so a result must not be kept across calls.
KXEngine::IEngineObject* CDSDetailGrid::CreateEngineObject()
{
    IDesignHost* controller = GetController();
    KXEngine::IEngineReport* scratch = controller ? controller->GetScratchReport() : nullptr;
    if (scratch == nullptr)
        return nullptr;
    // A fresh grid each time: a save adds columns and groups to what it finds.
    if (ComPtr<KXEngine::IEngineCollection> grids = CollectionOf(scratch, u"DetailGrid"))
        grids->Clear();
    // The report's collection keeps the grid alive.
    return EngineDetailGridOf(scratch).Get();
}

void CDSDetailGrid::AddChildrenToExplorer(QTreeWidgetItem* item)
{
    m_columnFolder.AddToExplorer(item);
    m_content->AddToExplorer(item);
    m_title->AddToExplorer(item);
    m_groupFolder.AddToExplorer(item);
    m_recordset->AddToExplorer(item);
    // The cross-tab object exists even when switched off but is listed only while in use;
    // SetIsCrossTab therefore sends a child notice.
    if (m_isCrossTab)
        m_crossTab->AddToExplorer(item);
    if (item != nullptr)
        item->setExpanded(true);
}

void CDSDetailGrid::AddChildrenToObjectList()
{
    // Adds the object and then what it holds. The two folders are not passed through here, so they
    // contribute their children but not themselves.
    auto withDescendants = [](CDSObject* object) {
        object->AddSelfToObjectList();
        object->AddChildrenToObjectList();
    };
    m_columnFolder.AddChildrenToObjectList();
    withDescendants(m_content.get());
    withDescendants(m_title.get());
    m_groupFolder.AddChildrenToObjectList();
    withDescendants(m_recordset.get());
    if (m_isCrossTab)
        withDescendants(m_crossTab.get());
}

void CDSDetailGrid::GetObjectPath(ObjectPath& path) const { path = MakePath(PathKind::DetailGrid); }

QString CDSDetailGrid::GetTypeDisplayName() const { return GetTypeDisplayText(kGridEnglish, kGridChinese); }
QString CDSDetailGrid::GetTypeNameEnglish() const { return KXReuse::GetResString(kGridEnglish); }
QString CDSDetailGrid::GetTypeNameLocal() const { return KXReuse::GetResString(kGridChinese); }

void CDSDetailGrid::Select(bool addToSelection)
{
    IDesignHost* controller = GetController();
    CSelectionSet* selection = controller ? controller->GetSelectionSet() : nullptr;
    if (selection == nullptr)
        return;
    if (addToSelection) {
        selection->SetKind(kxdssDetailGrid);
        selection->AddObject(this, true);
    } else {
        selection->SelectDetailGrid(this);
    }
}

// The grid's own font wins, then the report's; null when neither exists. No reference is added for
// the caller.
IFont* CDSDetailGrid::GetFont() const
{
    if (m_font)
        return m_font.Get();
    const CDSReport* report = GetReport();
    return report ? report->GetFont() : nullptr;
}

void CDSDetailGrid::SetFont(IFont* font)
{
    // Releasing a font and then taking it again could destroy it in between, so the same pointer
    // is left alone. Setting null makes GetFont fall back to the report's font.
    if (font != m_font.Get()) {
        ReleaseFont();
        m_font = font;
    }
    InvalidateSections();
}

void CDSDetailGrid::Delete()
{
    if (auto* report = dynamic_cast<CDSReport*>(GetOwner()))
        report->DeleteDetailGrid(); // destroys this grid
}

void CDSDetailGrid::OnLayoutChanged()
{
    InvalidateAll();
    InvalidateSections();
}

// For changes that can alter the size of whole bands, such as the page column count or the title's
// depth. Without a container nothing happens.
void CDSDetailGrid::OnMetricsChanged()
{
    if (IBandContainer* container = GetBandContainer())
        container->RelayoutBands();
}

// ---- load and save

void CDSDetailGrid::LoadFromEngine(KXEngine::IEngineObject* engine, bool full)
{
    // Kept so that a properties-only load can tell whether the cross-tab was switched.
    const int16_t wasCrossTab = m_isCrossTab;
    CDSObject::LoadFromEngine(engine, full);

    ReleaseFont();
    // The member is emptied before the call, so if the engine supplies no font the grid uses the
    // report's.
    engine->GetFont(u"Font", m_font.ReleaseAndGetAddressOf());

    // These go straight into the members, not through the setters, so no repaint or range
    // exception interrupts a load.
    m_backColor = ReadColor(engine, u"BackColor", m_backColor);
    m_borderColor = ReadColor(engine, u"BorderColor", m_borderColor);
    m_borderWidth = float(ReadDouble(engine, u"BorderWidth", m_borderWidth));
    m_borderStyles = ReadLong(engine, u"BorderStyles", m_borderStyles);
    m_colLineColor = ReadColor(engine, u"ColLineColor", m_colLineColor);
    m_rowLineColor = ReadColor(engine, u"RowLineColor", m_rowLineColor);
    m_pageColumnCount = int16_t(ReadLong(engine, u"PageColumnCount", m_pageColumnCount));
    m_pageColumnDirection = ReadLong(engine, u"PageColumnDirection", m_pageColumnDirection);
    // Held in report units; the pixel value needs the report, and without one only the units are
    // stored.
    const double spacing = ReadDouble(engine, u"PageColumnSpacing", m_pageColumnSpacing.units);
    if (const CDSReport* report = GetReport())
        m_pageColumnSpacing.SetUnitsX(spacing, *report);
    else
        m_pageColumnSpacing.units = spacing;
    m_printAdaptMethod = ReadLong(engine, u"PrintAdaptMethod", m_printAdaptMethod);
    m_printAdaptRepeat = ReadBool(engine, u"PrintAdaptRepeat", m_printAdaptRepeat);
    m_printAdaptFitText = ReadBool(engine, u"PrintAdaptFitText", m_printAdaptFitText);
    m_printAdaptRFCStep = int16_t(ReadLong(engine, u"PrintAdaptRFCStep", m_printAdaptRFCStep));
    m_newPage = ReadLong(engine, u"NewPage", m_newPage);
    m_appendBlankRow = ReadBool(engine, u"AppendBlankRow", m_appendBlankRow);
    m_appendBlankRowAtLast = ReadBool(engine, u"AppendBlankRowAtLast", m_appendBlankRowAtLast);
    m_appendBlankCol = ReadBool(engine, u"AppendBlankCol", m_appendBlankCol);
    m_appendBlankColWidth = ReadDouble(engine, u"AppendBlankColWidth", m_appendBlankColWidth);
    m_growToBottom = ReadBool(engine, u"GrowToBottom", m_growToBottom);
    m_isCrossTab = ReadBool(engine, u"IsCrossTab", m_isCrossTab);
    m_fixCols = int16_t(ReadLong(engine, u"FixCols", m_fixCols));
    m_centerView = ReadBool(engine, u"CenterView", m_centerView);
    m_showColLine = ReadBool(engine, u"ShowColLine", m_showColLine);
    m_showRowLine = ReadBool(engine, u"ShowRowLine", m_showRowLine);
    m_colLineWidth = float(ReadDouble(engine, u"ColLineWidth", m_colLineWidth));
    m_rowLineWidth = float(ReadDouble(engine, u"RowLineWidth", m_rowLineWidth));

    // A properties-only load leaves the children as they are. The notice is needed only when the
    // cross-tab flag changed, since that adds or removes an entry in the explorer.
    if (!full) {
        if (m_isCrossTab != wasCrossTab)
            NotifyChildren(this);
        return;
    }

    // A reload replaces every child; the rows go first, as their cells point at the columns.
    if (!m_columns.empty() || !m_groups.empty()) {
        // A first load finds both lists empty and keeps the rows made by the constructor.
        // Otherwise the new rows are made only after the old columns are gone.
        m_title.reset();
        m_content.reset();
        m_groups.clear();
        m_columns.clear();
        m_content = std::make_unique<CDSColumnContent>(this, m_designer);
        m_title = std::make_unique<CDSColumnTitle>(this, m_designer);
    }

    if (ComPtr<KXEngine::IEngineObject> recordset = ChildOf(engine, u"Recordset"))
        m_recordset->LoadWithLinks(recordset.Get(), full);

    auto forEachItem = [engine](const OLECHAR* name, auto&& load) {
        ComPtr<KXEngine::IEngineCollection> items = CollectionOf(engine, name);
        if (!items)
            return;
        // Stays 0 if the count cannot be read, so nothing is loaded.
        LONG count = 0;
        items->get_Count(&count);
        // Engine collections count from 1. An item that cannot be fetched is passed over and the
        // rest still load.
        for (LONG i = 1; i <= count; ++i) {
            CComVariant index(i);
            ComPtr<KXEngine::IEngineObject> item;
            if (SUCCEEDED(items->Item(&index, item.GetAddressOf())) && item)
                load(item.Get());
        }
    };
    // Columns load before the groups and rows, because group headers and cells refer to them.
    forEachItem(u"Columns", [this](KXEngine::IEngineObject* item) {
        // Put into the list before it loads, so that the grid already knows the column while its
        // load runs.
        m_columns.push_back(std::make_unique<CDSColumn>(this, m_designer));
        m_columns.back()->LoadWithLinks(item, true);
    });
    forEachItem(u"Groups", [this](KXEngine::IEngineObject* item) {
        m_groups.push_back(std::make_unique<CDSGroup>(this, m_designer));
        // A header naming a missing column keeps no occupied columns; the
        // rest of the group and of the grid still loads.
        try {
            m_groups.back()->LoadWithLinks(item, true);
        } catch (const KXReuse::CKXException&) {
            m_groups.back()->AfterLoadLinks();
        }
    });

    if (ComPtr<KXEngine::IEngineObject> content = ChildOf(engine, u"ColumnContent"))
        m_content->LoadWithLinks(content.Get(), full);
    if (ComPtr<KXEngine::IEngineObject> title = ChildOf(engine, u"ColumnTitle"))
        m_title->LoadWithLinks(title.Get(), full);

    // The setting is kept whether or not it is in use, so that turning the
    // cross-tab off and on again across a save loses nothing.
    if (ComPtr<KXEngine::IEngineObject> crossTab = ChildOf(engine, u"CrossTab"))
        m_crossTab->LoadWithLinks(crossTab.Get(), full);

    // Unnamed columns count on from the names the title row holds.
    for (const auto& column : m_columns)
        if (column->GetName().isEmpty())
            column->SetNewObjectName(MakeNewColumnName());
}

void CDSDetailGrid::SaveToEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSObject::SaveToEngine(engine, full);

    const CDSReport* report = GetReport();
    // Written only when the grid has a font of its own that differs from the report's.
    if (m_font && !KXReuse::IsSameFont(m_font.Get(), report ? report->GetFont() : nullptr))
        engine->PutFont(u"Font", m_font.Get());

    engine->PutColor(u"BackColor", m_backColor);
    engine->PutColor(u"BorderColor", m_borderColor);
    engine->PutDouble(u"BorderWidth", m_borderWidth);
    engine->PutLong(u"BorderStyles", m_borderStyles);
    engine->PutColor(u"ColLineColor", m_colLineColor);
    engine->PutColor(u"RowLineColor", m_rowLineColor);
    engine->PutLong(u"PageColumnCount", m_pageColumnCount);
    engine->PutLong(u"PageColumnDirection", m_pageColumnDirection);
    engine->PutDouble(u"PageColumnSpacing", m_pageColumnSpacing.units);
    engine->PutLong(u"PrintAdaptMethod", m_printAdaptMethod);
    engine->PutBool(u"PrintAdaptRepeat", VBool(m_printAdaptRepeat));
    engine->PutBool(u"PrintAdaptFitText", VBool(m_printAdaptFitText));
    engine->PutLong(u"PrintAdaptRFCStep", m_printAdaptRFCStep);
    engine->PutLong(u"NewPage", m_newPage);
    engine->PutBool(u"AppendBlankRow", VBool(m_appendBlankRow));
    engine->PutBool(u"AppendBlankRowAtLast", VBool(m_appendBlankRowAtLast));
    engine->PutBool(u"AppendBlankCol", VBool(m_appendBlankCol));
    engine->PutDouble(u"AppendBlankColWidth", m_appendBlankColWidth);
    engine->PutBool(u"GrowToBottom", VBool(m_growToBottom));
    engine->PutBool(u"IsCrossTab", VBool(m_isCrossTab));
    engine->PutLong(u"FixCols", m_fixCols);
    engine->PutBool(u"CenterView", VBool(m_centerView));
    engine->PutBool(u"ShowColLine", VBool(m_showColLine));
    engine->PutBool(u"ShowRowLine", VBool(m_showRowLine));
    engine->PutDouble(u"ColLineWidth", m_colLineWidth);
    engine->PutDouble(u"RowLineWidth", m_rowLineWidth);

    // A properties-only save ends here.
    if (!full)
        return;
    if (ComPtr<KXEngine::IEngineObject> recordset = ChildOf(engine, u"Recordset"))
        m_recordset->Save(recordset.Get(), full);
    // Saved whether or not it is in use, like its load, so that a file loses nothing.
    if (ComPtr<KXEngine::IEngineObject> crossTab = ChildOf(engine, u"CrossTab"))
        m_crossTab->Save(crossTab.Get(), full);
    if (ComPtr<KXEngine::IEngineCollection> columns = CollectionOf(engine, u"Columns"))
        for (const auto& column : m_columns) {
            // Each column gets a new engine item, in list order, which is how the next load
            // recovers the order. One that cannot be added is skipped without stopping the others.
            ComPtr<KXEngine::IEngineObject> item;
            if (SUCCEEDED(columns->Add(item.GetAddressOf())) && item)
                column->Save(item.Get(), full);
        }
    if (ComPtr<KXEngine::IEngineObject> content = ChildOf(engine, u"ColumnContent"))
        m_content->Save(content.Get(), full);
    if (ComPtr<KXEngine::IEngineObject> title = ChildOf(engine, u"ColumnTitle"))
        m_title->Save(title.Get(), full);
    if (ComPtr<KXEngine::IEngineCollection> groups = CollectionOf(engine, u"Groups"))
        for (const auto& group : m_groups) {
            ComPtr<KXEngine::IEngineObject> item;
            if (SUCCEEDED(groups->Add(item.GetAddressOf())) && item)
                group->Save(item.Get(), full);
        }
}

// ---- band

int CDSDetailGrid::GetHeight() const
{
    // The ruler takes room only while the option is on and the grid is expanded; the sections'
    // heights are not part of this.
    const bool ruler = m_designer && (m_designer->GetOptionBits() & kxdoShowDetailGridColumnRuler) != 0;
    return GetTitleHeight() + (ruler && GetExpanded() ? kColumnRulerHeight : 0);
}

void CDSDetailGrid::MoveTo(int y)
{
    // Stored before the ruler test, so the position is known even without a ruler.
    m_top = y;
    QWidget* ruler = m_columnRuler.data();
    if (ruler == nullptr)
        return;
    CDSReport* report = GetReport();
    const bool page = m_designer && m_designer->ViewMode() == kViewModePage;
    // Placed by the same rule as the sections: at the left margin and y in page view, otherwise at
    // x 0 below the grid's title.
    const int left = page && report ? report->LeftMargin().pixels : 0;
    const int top = page ? y : y + GetTitleHeight();
    const int width = std::max(0, GetPageColumnWidth());
    ruler->setGeometry(left, top, width, kColumnRulerHeight);
    ruler->raise();
    const bool option = m_designer && (m_designer->GetOptionBits() & kxdoShowDetailGridColumnRuler) != 0;
    // Page view shows the ruler even for a collapsed grid, but still only with the option on.
    ruler->setVisible(option && (GetExpanded() || page));
}

// ---- validating setters

void CDSDetailGrid::SetFixCols(int value)
{
    // An unchanged value returns before the range test, so a loaded value outside the range can be
    // set again without an exception. The other limited setters do the same.
    if (value == m_fixCols)
        return;
    if (value < 0 || value > kFixColsMax)
        throw KXReuse::CKXException(kMsgGridValueRefused);
    m_fixCols = int16_t(value);
}

void CDSDetailGrid::SetBorderWidth(float width)
{
    if (width == m_borderWidth)
        return;
    if (!IntegerPartInRange(width, kLineWidthMax))
        throw KXReuse::CKXException(kMsgGridValueRefused);
    m_borderWidth = width;
    // The left border's width shifts where the cells start, so they are laid out again and not
    // just repainted.
    InvalidateAll();
}

void CDSDetailGrid::SetColLineWidth(float width)
{
    if (width == m_colLineWidth)
        return;
    if (!IntegerPartInRange(width, kLineWidthMax))
        throw KXReuse::CKXException(kMsgGridValueRefused);
    m_colLineWidth = width;
    // Column lines take up room between the cells, so the layout changes too.
    InvalidateAll();
}

void CDSDetailGrid::SetRowLineWidth(float width)
{
    if (width == m_rowLineWidth)
        return;
    if (!IntegerPartInRange(width, kLineWidthMax))
        throw KXReuse::CKXException(kMsgGridValueRefused);
    m_rowLineWidth = width;
    InvalidateAll();
}

void CDSDetailGrid::SetPageColumnCount(int value)
{
    if (value == m_pageColumnCount)
        return;
    if (value < kPageColumnCountMin || value > kPageColumnCountMax)
        throw KXReuse::CKXException(kMsgPageColumnCountRange);
    m_pageColumnCount = int16_t(value);
    // The count changes the width of every section, so the bands are placed again.
    OnMetricsChanged();
}

void CDSDetailGrid::SetPageColumnSpacing(double units)
{
    if (units == m_pageColumnSpacing.units)
        return;
    const CDSReport* report = GetReport();
    // The limit is in centimetres while the value is in the report's unit. If that is the inch,
    // 1.9 is 4.826 cm and passes, and 2 is 5.08 cm and is refused.
    const double centimetres = ConvertUnit(units, report ? report->Unit() : kUnitCentimetre, kUnitCentimetre);
    // The negated comparison refuses NaN as well as negative values.
    if (!(centimetres >= 0.0) || centimetres > kPageColumnSpacingMaxCm)
        throw KXReuse::CKXException(kMsgGridValueRefused);
    if (report != nullptr)
        m_pageColumnSpacing.SetUnitsX(units, *report);
    else
        m_pageColumnSpacing.units = units;
    OnMetricsChanged();
}

void CDSDetailGrid::SetPrintAdaptRFCStep(int value)
{
    if (value == m_printAdaptRFCStep)
        return;
    if (value < kRFCStepMin || value > kRFCStepMax)
        throw KXReuse::CKXException(kMsgGridValueRefused);
    m_printAdaptRFCStep = int16_t(value);
}

void CDSDetailGrid::SetShowColLine(bool on)
{
    // Hiding the lines makes their pixel width 0, which moves the cells, so a full layout follows.
    m_showColLine = on ? 1 : 0;
    InvalidateAll();
}

void CDSDetailGrid::SetShowRowLine(bool on)
{
    m_showRowLine = on ? 1 : 0;
    InvalidateAll();
}

void CDSDetailGrid::SetIsCrossTab(bool on)
{
    m_isCrossTab = on ? 1 : 0;
    // The explorer and object list include the cross-tab only while this is on.
    NotifyChildren(this);
}

// ---- derived pixel values

int32_t CDSDetailGrid::GetColLineWidthPixels() const { return LinePixels(m_showColLine != 0, m_colLineWidth); }
// A hidden row line gives 0, which the title and content sections draw as a one-pixel guide.
int32_t CDSDetailGrid::GetRowLineWidthPixels() const { return LinePixels(m_showRowLine != 0, m_rowLineWidth); }

int32_t CDSDetailGrid::GetLeftBorderWidthPixels() const
{
    return LinePixels((m_borderStyles & kBorderLeft) != 0, m_borderWidth);
}

int32_t CDSDetailGrid::GetPageColumnWidth() const
{
    CDSReport* report = GetReport();
    if (report == nullptr)
        return 0;
    // A loaded count may be below 1; this keeps the division valid.
    const int32_t count = std::max<int32_t>(1, m_pageColumnCount);
    // One gap fewer than there are columns. Paper 794, margins 38 and 38, two columns and spacing
    // 20 leave 698, so each gets 349. Large margins can make it negative, and the callers that
    // size windows clamp it.
    const int32_t width = report->PaperWidthAlongPrint() - (count - 1) * m_pageColumnSpacing.pixels -
                          report->LeftMargin().pixels - report->RightMargin().pixels;
    return width / count;
}

int32_t CDSDetailGrid::GetScrollOffset() const
{
    int32_t offset = 0;
    if (m_content == nullptr)
        return offset;
    // Adds the widths of the columns before the current one, in content row order: widths 80, 100
    // and 60 with current column 2 give 180.
    for (int i = 0; i < m_currentColumn && i < m_content->GetCellCount(); ++i)
        if (const CDSColumnContentCell* cell = m_content->GetContentCell(i))
            if (const CDSColumn* column = cell->GetColumn())
                offset += column->GetWidthPixels();
    return offset;
}

// ---- children

CDSColumn* CDSDetailGrid::GetColumn(int index) const
{
    // Any index outside the list gives null, so FindColumnByName can pass on the -1 of a failed
    // search.
    return index >= 0 && index < GetColumnCount() ? m_columns[size_t(index)].get() : nullptr;
}

int CDSDetailGrid::IndexOfColumn(const CDSObject* column) const { return IndexInOwnedList(m_columns, column); }

CDSGroup* CDSDetailGrid::GetGroup(int index) const
{
    return index >= 0 && index < GetGroupCount() ? m_groups[size_t(index)].get() : nullptr;
}

int CDSDetailGrid::IndexOfGroup(const CDSObject* group) const { return IndexInOwnedList(m_groups, group); }

void CDSDetailGrid::SetCurrentColumn(int index)
{
    // The upper limit is applied first: with no columns it is -1, and the outer max brings that
    // back to 0. Index 7 of five columns becomes 4.
    index = std::max(0, std::min(index, GetColumnCount() - 1));
    if (index == m_currentColumn)
        return;
    m_currentColumn = index;
    // The scroll offset depends on the current column, so the cells must move.
    InvalidateAll();
    InvalidateSections();
}

// Scrolls by whole columns until the given one is in view and returns the current column that
// results. A column without a content cell changes nothing.
int CDSDetailGrid::EnsureCellColumnVisible(CDSColumn* column)
{
    CDSColumnContentCell* cell = column ? column->GetContentCell() : nullptr;
    if (cell == nullptr)
        return m_currentColumn;
    const RECT rect = cell->GetRect();
    const int32_t pageWidth = GetPageColumnWidth();
    int current = m_currentColumn;
    // Cell rectangles include the scroll offset, so a column scrolled away has its left edge
    // before the border. It then becomes the first one shown.
    if (GetLeftBorderWidthPixels() > rect.left) {
        current = m_content->IndexOfCell(cell);
    } else if (rect.right > pageWidth) {
        // Passes leading columns until enough width is gained: a cell ending at 620 on a page of
        // 500 overflows by 120, and columns of 80 and 60 passed give 140. The last column is the
        // limit, so the loop ends even when widths are 0.
        const int32_t overflow = rect.right - pageWidth;
        int32_t added = 0;
        while (added < overflow && current < GetColumnCount() - 1) {
            const CDSColumnContentCell* passed = m_content->GetContentCell(current);
            const CDSColumn* passedColumn = passed ? passed->GetColumn() : nullptr;
            added += passedColumn ? passedColumn->GetWidthPixels() : 0;
            ++current;
        }
    }
    // The band container's go-to-column makes it current and shows it in the toolbar.
    IBandContainer* container = (m_designer ? m_designer->GetBandContainer() : nullptr);
    // The grid sets the column itself when there is no container or the container declines.
    if (container == nullptr || !container->GoToColumn(current))
        SetCurrentColumn(current);
    return m_currentColumn;
}

// ---- re-layout

void CDSDetailGrid::InvalidateSections()
{
    // Repaints without a new layout. Qt's update only schedules the paint, so repeated calls cost
    // little.
    if (m_title)
        m_title->update();
    if (m_content)
        m_content->update();
    for (const auto& group : m_groups) {
        group->GetHeader()->update();
        group->GetFooter()->update();
    }
}

void CDSDetailGrid::InvalidateAll()
{
    if (m_title) {
        m_title->UpdateLayout();
        m_title->update();
    }
    if (m_content) {
        // Sorted before the layout, so that positions follow the new order.
        m_content->SortCells();
        m_content->UpdateLayout();
        m_content->update();
    }
    // The group sections span the columns.
    for (const auto& group : m_groups)
        for (CDSSection* section : {static_cast<CDSSection*>(group->GetHeader()),
                                    static_cast<CDSSection*>(group->GetFooter())}) {
            section->UpdateLayout();
            section->update();
        }
    if (QWidget* ruler = m_columnRuler.data())
        ruler->update();
}

void CDSDetailGrid::RelayoutTitle()
{
    // The old depth is kept for comparison: a deeper or shallower title changes the row's height,
    // and then the bands must move as well. The cells are laid out in either case.
    const int32_t depth = m_title->GetDepth();
    m_title->ComputeDepth();
    if (m_title->GetDepth() != depth)
        OnMetricsChanged();
    InvalidateAll();
    MarkDirty();
}

void CDSDetailGrid::ConvertUnits(int32_t from, int32_t to)
{
    // Equal units re-grid the cells only.
    m_content->CDSSection::ConvertUnits(from, to);
    // The qualified call runs CDSSection's own conversion even if the row overrides it.
    m_title->CDSSection::ConvertUnits(from, to);
    for (const auto& group : m_groups) {
        group->GetHeader()->ConvertUnits(from, to);
        group->GetFooter()->ConvertUnits(from, to);
    }
    // The row converted the cells' controls; a group cell's own Height follows
    // (the physical size stays, so its pixels do too).
    for (int i = 0; i < m_title->GetCellCount(); ++i)
        if (CDSColumnTitleCell* cell = m_title->GetTitleCell(i); cell && cell->IsGroup())
            cell->SetHeight(ConvertUnit(cell->Height().units, from, to));
    for (const auto& column : m_columns)
        column->ConvertUnits(from, to);
}

// ---- columns

QString CDSDetailGrid::MakeNewColumnName() const { return m_title->NextColumnName(); }

// Appends a column with its content and title cells and returns it; the grid keeps ownership. A
// caller passing false for relayout must lay out and notify itself, which lets
// GenerateColumnsFromFields do so once for the whole batch.
CDSColumn* CDSDetailGrid::AddColumn(bool relayout)
{
    auto owned = std::make_unique<CDSColumn>(this, m_designer);
    CDSColumn* column = owned.get();
    // New names count on from those in the title row, so this comes before the column's own title
    // cell is added.
    column->SetNewObjectName(MakeNewColumnName());
    m_columns.push_back(std::move(owned));

    if (CDSColumnContentCell* content = m_content->AddContentCell(column))
        content->SetFreeCell(false);
    if (CDSColumnTitleCell* title = m_title->AddTitleCell(nullptr, column, false)) {
        // Joins the top level of the title tree, at the end; DeleteColumn takes it out of there
        // again.
        m_title->TopCells().push_back(title);
        title->SetFreeCell(false);
        title->SetText(column->GetName());
    }
    column->UpdatePixelWidth();

    if (relayout) {
        RelayoutTitle();
        NotifyChildren(&m_columnFolder);
        NotifyChildren(m_title.get());
        NotifyChildren(m_content.get());
    }
    MarkDirty();
    return column;
}

void CDSDetailGrid::DeleteColumn(CDSColumn* column, bool relayout)
{
    const int index = IndexOfColumn(column);
    // A column that is not in this grid is ignored.
    if (index < 0)
        return;
    if (CDSColumnTitleCell* title = column->GetTitleCell()) {
        // Taken out of the tree and cleared from the column before it is destroyed, so neither
        // keeps a pointer to a dead cell.
        CDSColumnTitle::RemoveTitleCellFromTree(m_title->TopCells(), title);
        column->SetTitleCell(nullptr);
        m_title->DestroyTitleCell(title);
    }
    NotifyChildren(m_title.get());
    if (CDSColumnContentCell* content = column->GetContentCell()) {
        // Unlinked before deletion, like the title cell.
        column->SetContentCell(nullptr);
        m_content->DeleteCell(content);
    }
    NotifyChildren(m_content.get());
    // Destroys the column, so it follows the work on its cells; the caller's pointer is invalid
    // from here on.
    m_columns.erase(m_columns.begin() + index);
    NotifyChildren(&m_columnFolder);
    // Deleting one of five columns while the last is current moves the index from 4 to 3; an empty
    // grid gives 0.
    if (m_currentColumn > std::max(0, GetColumnCount() - 1))
        m_currentColumn = std::max(0, GetColumnCount() - 1);
    if (relayout)
        RelayoutTitle();
    MarkDirty();
}

int CDSDetailGrid::FindColumnIndexByName(const QString& name) const
{
    // The first match wins when names repeat.
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (EqualIgnoringLatinCase(m_columns[i]->GetName(), name))
            return int(i);
    return -1;
}

CDSColumn* CDSDetailGrid::FindColumnByName(const QString& name) const { return GetColumn(FindColumnIndexByName(name)); }

// Returns 0 when there are no fields or the user cancels, otherwise 1, even if every field already
// had a column.
int CDSDetailGrid::GenerateColumnsFromFields()
{
    if (m_recordset->FieldCount() == 0) {
        KXReuse::ShowMessageBoxRes(kMsgNoFieldsDefined, KXPlatform::MB_ICONINFORMATION);
        return 0;
    }
    bool clear = false;
    if (!m_columns.empty()) {
        // Yes replaces the columns, No keeps them and adds the missing ones, Cancel changes
        // nothing.
        const int answer = KXReuse::AskYesNoCancelRes(kMsgClearColumnsQuestion);
        if (answer == KXPlatform::IDCANCEL)
            return 0;
        clear = answer == KXPlatform::IDYES;
    }
    // Selecting the grid first means the selection no longer rests on columns or cells that are
    // about to be deleted.
    Select(false);
    if (clear) {
        // Takes the front each time because the list shrinks, and puts off the layout until the
        // end.
        while (!m_columns.empty())
            DeleteColumn(m_columns.front().get(), false);
        // Title groups have no column, so they outlive the loop above and are removed here.
        while (m_title->GetCellCount() > 0)
            m_title->DeleteTitleCell(m_title->GetTitleCell(0), false);
    }
    SetCurrentColumn(0);
    for (const auto& field : m_recordset->Fields()) {
        const QString name = field->GetName();
        // Also sees columns added earlier in this loop, so fields "ID" and "id" give one column.
        if (FindColumnIndexByName(name) >= 0)
            continue;
        CDSColumn* column = AddColumn(false);
        // Replaces the generated name; the title text was set from that name too and is replaced
        // next.
        column->SetNameBstr(name);
        if (CDSColumnTitleCell* title = column->GetTitleCell())
            title->SetText(name);
        if (CDSColumnContentCell* content = column->GetContentCell()) {
            content->SetDataField(name);
            const int32_t type = field->Type();
            // Numeric fields get their own alignment; other types keep the cell's default.
            if (type == kFieldTypeInteger || type == kFieldTypeFloat || type == kFieldTypeCurrency)
                content->SetTextAlign(kNumericColumnTextAlign);
        }
    }
    // One layout for all the columns added with relayout off.
    RelayoutTitle();
    NotifyChildren(&m_columnFolder);
    NotifyChildren(m_title.get());
    NotifyChildren(m_content.get());
    return 1;
}

// Changes the list order only; layout, notices and the dirty flag are left to the caller.
void CDSDetailGrid::MoveColumn(CDSObject* column, int index) { MoveInOwnedList(m_columns, IndexOfColumn(column), index); }

CDSGroup* CDSDetailGrid::AddGroup()
{
    CDSReport* report = GetReport();
    // A new group brings a header and a footer, so the change is bracketed for the report. Begin
    // and end test the same pointer and so stay paired.
    if (report)
        report->BeginLayoutChange();
    m_groups.push_back(std::make_unique<CDSGroup>(this, m_designer));
    CDSGroup* group = m_groups.back().get();
    // Names come from the report; without one the group is not named here.
    if (report)
        group->SetNewObjectName(report->MakeGroupName());
    if (report)
        report->EndLayoutChange();
    return group;
}

void CDSDetailGrid::DeleteGroup(CDSGroup* group)
{
    const int index = IndexOfGroup(group);
    if (index < 0)
        return;
    CDSReport* report = GetReport();
    if (report)
        report->BeginLayoutChange();
    if (IDesignHost* controller = GetController()) {
        // The controller must drop its references before the erase below destroys the group and
        // both its sections.
        controller->ForgetObject(group->GetHeader());
        controller->ForgetObject(group->GetFooter());
        controller->ForgetObject(group);
    }
    m_groups.erase(m_groups.begin() + index);
    if (report)
        report->EndLayoutChange();
}

void CDSDetailGrid::MoveGroup(CDSObject* group, int index)
{
    const int from = IndexOfGroup(group);
    // A group of another grid is ignored before any layout change begins, so no begin is left
    // without its end.
    if (from < 0)
        return;
    CDSReport* report = GetReport();
    if (report)
        report->BeginLayoutChange();
    MoveInOwnedList(m_groups, from, index);
    if (report)
        report->EndLayoutChange();
    // Comes after the layout change has ended, so the container repaints the new order.
    if (IBandContainer* container = GetBandContainer())
        container->InvalidateContainer(true);
}

// ---- helpers

void CDSDetailGrid::MarkDirty()
{
    if (m_designer) {
        m_designer->SetDirty(true);
        m_designer->SetPreviewStale(true);
    }
}

void CDSDetailGrid::NotifyChildren(CDSObject* object)
{
    if (IDesignHost* controller = GetController())
        controller->NotifyChange(kChangeChildObjects, object);
}

void CDSDetailGrid::PaintContainerArea(HDC__* dc, int containerWidth)
{
    // Fills the strip between a window's right edge and the container's, over the window's own
    // height. Hidden windows and those reaching the edge are passed over.
    const auto fillRightOf = [dc, containerWidth](const QWidget* window) {
        if (window == nullptr || window->isHidden())
            return;
        const QRect r = window->geometry();
        // QRect::right() is one less than left plus width, so the edge is computed: left 0 and
        // width 349 start the fill at 349.
        const int left = r.left() + r.width();
        if (left >= containerWidth)
            return;
        const RECT area{left, r.top(), containerWidth, r.top() + r.height()};
        KXPlatform::HBRUSH brush = KXPlatform::CreateSolidBrush(KXPlatform::GetSysColor(KXPlatform::COLOR_BTNFACE));
        KXPlatform::FillRect(dc, &area, brush);
        KXPlatform::DeleteObject(brush);
    };
    // Sections are as wide as one page column, so several page columns leave empty space beside
    // them. The ruler is handled below for any count.
    if (m_pageColumnCount > 1) {
        fillRightOf(m_title.get());
        fillRightOf(m_content.get());
        for (const auto& group : m_groups) {
            fillRightOf(group->GetHeader());
            fillRightOf(group->GetFooter());
        }
    }
    fillRightOf(m_columnRuler.data());
}

} // namespace KXDesign
