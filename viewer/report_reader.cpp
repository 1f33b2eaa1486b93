// Reading the engine report into the print viewer's layout model.
#include "viewer/report_model.h"

#include "kx/com/bstr.h"
#include "kx/engine/engine.h"
#include "toolkit/chart_base_impl.h"
#include "toolkit/text_layout.h"
#include "viewer/record_table.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace KXEngine {

namespace {

ComPtr<IEngineObject> Child(IEngineObject* owner, const char16_t* name)
{
    ComPtr<IEngineObject> child;
    if (owner)
        owner->GetChild(name, child.GetAddressOf());
    return child;
}

// Copies a collection into a vector, turning positions that count from 1 into indexes from 0. An
// item that cannot be fetched is left out, which moves the later ones up. A null owner or an
// absent collection gives an empty vector.
std::vector<ComPtr<IEngineObject>> Items(IEngineObject* owner, const char16_t* name)
{
    std::vector<ComPtr<IEngineObject>> out;
    ComPtr<IEngineCollection> items;
    if (!owner || FAILED(owner->GetCollection(name, items.GetAddressOf())) || !items)
        return out;
    LONG count = 0;
    items->get_Count(&count);
    for (LONG i = 1; i <= count; ++i) {
        ComPtr<IEngineObject> item;
        const CComVariant at(i);
        if (SUCCEEDED(items->Item(&at, item.GetAddressOf())) && item)
            out.push_back(item);
    }
    return out;
}

// Unlike Child and Items, the property readers from here to ClassOf use the object unchecked, so
// it must not be null.
QString Text(IEngineObject* o, const char16_t* name)
{
    CComBSTR text;
    o->GetText(name, &text);
    return text.ToQString();
}
// The status of the call is not looked at: if GetLong writes nothing, the fallback comes back.
// Double, Bool and Color work the same way.
LONG Long(IEngineObject* o, const char16_t* name, LONG fallback = 0)
{
    LONG v = fallback;
    o->GetLong(name, &v);
    return v;
}
double Double(IEngineObject* o, const char16_t* name, double fallback = 0)
{
    double v = fallback;
    o->GetDouble(name, &v);
    return v;
}
bool Bool(IEngineObject* o, const char16_t* name, bool fallback = false)
{
    VARIANT_BOOL v = fallback ? VARIANT_TRUE : VARIANT_FALSE;
    o->GetBool(name, &v);
    // Comparing with VARIANT_FALSE lets every nonzero value count as true.
    return v != VARIANT_FALSE;
}
OLE_COLOR Color(IEngineObject* o, const char16_t* name, OLE_COLOR fallback = 0)
{
    OLE_COLOR v = fallback;
    o->GetColor(name, &v);
    return v;
}
QString ClassOf(IEngineObject* o)
{
    CComBSTR name;
    o->get_ClassName(&name);
    return name.ToQString();
}
// The object's own font, or fallback when it sets none.
ComPtr<IFont> FontOf(IEngineObject* o, const ComPtr<IFont>& fallback, const char16_t* child = u"Font")
{
    ComPtr<IFont> font;
    if (o)
        o->GetFont(child, font.GetAddressOf());
    return font ? font : fallback;
}
// COM promises one fixed pointer per object only for IUnknown, so both sides are queried for it
// first; other interface pointers to the same object may differ. Null equals nothing here, not
// even another null.
bool SameObject(IUnknown* a, IUnknown* b)
{
    ComPtr<IUnknown> ua, ub;
    if (!a || !b)
        return false;
    a->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(ua.GetAddressOf()));
    b->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(ub.GetAddressOf()));
    return ua.Get() == ub.Get();
}

// A line width in pixels: 0 when off or not above 0, else rounded and at least 1.
int LineWidth(bool shown, double width)
{
    // The negated test also sends NaN to 0. For a shown line, 0.3 gives int(0.8) = 0 and is raised
    // to 1, while 1.5 gives int(2.0) = 2.
    if (!shown || !(width > 0))
        return 0;
    return std::max(1, int(width + 0.5));
}

// The type number is the place in the list plus 1: FieldBox at index 3 gives 4. The cases in
// ReadControl and the test in Arrange depend on this order, so names must not be moved or inserted
// in between. An unknown class gives 0, and ReadControl then reads just the properties that do not
// depend on the type.
LONG ControlTypeOf(const QString& className)
{
    static const char16_t* const kClasses[] = {u"StaticBox", u"ShapeBox", u"SystemVarBox", u"FieldBox",
                                               u"SummaryBox", u"RichTextBox", u"PictureBox", u"MemoBox",
                                               u"SubReport", u"Line", u"Chart", u"Barcode"};
    for (LONG i = 0; i < LONG(std::size(kClasses)); ++i) {
        if (className == QString::fromUtf16(kClasses[i]))
            return i + 1;
    }
    return 0;
}

// Holds what the recursive reading needs at all levels: the record table for looking up group
// fields, and the model being filled. The methods nest: ReadGrid uses ReadSection for bands and
// ReadCell for column and title cells, ReadSection calls ReadCell, and that calls ReadControl and
// then places the results. Page settings in the model are also input here, so CReportReader::Read
// has to set them first.
class Reader {
public:
    Reader(const CRecordTable& records, ReportModel* model) : m_records(records), m_model(model) {}

    // Needs m_model->pixelsPerUnit, which is 0 until Read sets it and would make every length 0.
    // With centimetres, 1 unit is 37.795 pixels; adding 0.5 and cutting the fraction gives 38.
    int Px(double units) const { return int(std::trunc(units * m_model->pixelsPerUnit + 0.5)); }

    // Copies the chart's settings, then its labels and sample values. The fallbacks given here
    // apply where the engine object supplies no value.
    std::shared_ptr<KXReuse::CChartBaseImpl> ReadChart(IEngineObject* o)
    {
        auto chart = std::make_shared<KXReuse::CChartBaseImpl>();
        chart->m_chartType = Long(o, u"ChartType", 1);
        chart->m_title = Text(o, u"Title");
        chart->m_marginGap = Long(o, u"MarginGap");
        chart->m_coordLineVisible = Bool(o, u"CoordLineVisible");
        chart->m_coordLineColor = Color(o, u"CoordLineColor");
        chart->m_xAxisVisible = Bool(o, u"XAxisVisible", true);
        chart->m_xAxisLabel = Text(o, u"XAxisLabel");
        chart->m_xAxisTextAngle = int16_t(Long(o, u"XAxisTextAngle"));
        chart->m_xAxisTextVisible = Bool(o, u"XAxisTextVisible", true);
        chart->m_xAxisMaximum = Double(o, u"XAxisMaximum");
        chart->m_xAxisMinimum = Double(o, u"XAxisMinimum");
        chart->m_xAxisSpace = Double(o, u"XAxisSpace");
        chart->m_xAxisTextFormat = Text(o, u"XAxisTextFormat");
        chart->m_yAxisVisible = Bool(o, u"YAxisVisible", true);
        chart->m_yAxisLabel = Text(o, u"YAxisLabel");
        chart->m_yAxisMaximum = Double(o, u"YAxisMaximum");
        chart->m_yAxisMinimum = Double(o, u"YAxisMinimum");
        chart->m_yAxisSpace = Double(o, u"YAxisSpace");
        chart->m_yAxisTextFormat = Text(o, u"YAxisTextFormat");
        chart->m_yAxisTextVisible = Bool(o, u"YAxisTextVisible", true);
        chart->m_legendVisible = Bool(o, u"LegendVisible", true);
        chart->m_legendValueVisible = Bool(o, u"LegendValueVisible");
        chart->m_groupCount = int16_t(Long(o, u"GroupCount", 5));
        chart->m_seriesCount = int16_t(Long(o, u"SeriesCount", 2));
        chart->m_valueFormat = Text(o, u"ValueFormat");
        chart->m_zValueFormat = Text(o, u"ZValueFormat");
        chart->m_valueVisible = Bool(o, u"ValueVisible");
        chart->m_valueAsPercent = Bool(o, u"ValueAsPercent");
        chart->m_barWidthPercent = Long(o, u"BarWidthPercent", 70);
        chart->m_barSingleSeriesColor = Bool(o, u"BarSingleSeriesColor", true);
        chart->m_lineWeight = float(Long(o, u"LineWeight", 2));
        chart->m_pointWeight = Long(o, u"PointWeight", 4);
        chart->m_bubbleScalePerCm = Double(o, u"BubbleScalePerCm");
        const auto groups = Items(o, u"GroupLabels");
        // Vector indexes start at 0 and serve directly as the chart's group and series indexes.
        for (size_t g = 0; g < groups.size(); ++g)
            chart->SetGroupLabel(int32_t(g), Text(groups[g].Get(), u"Text"));
        const auto series = Items(o, u"SeriesLabels");
        for (size_t s = 0; s < series.size(); ++s)
            chart->SetSeriesLabel(int32_t(s), Text(series[s].Get(), u"Text"));
        const auto values = Items(o, u"Values");
        // Values is a flat list that holds all groups of the first series, then those of the next.
        // With 5 groups, value 7 goes to series 7 / 5 = 1 and group 7 % 5 = 2. The lower bound of
        // 1 avoids dividing by zero.
        const int groupCount = std::max<int>(1, chart->m_groupCount);
        for (size_t i = 0; i < values.size(); ++i)
            chart->SetSampleValue(int32_t(i / size_t(groupCount)), int32_t(i % size_t(groupCount)),
                                  Double(values[i].Get(), u"Value"));
        return chart;
    }

    // Reads the properties shared by all controls, then those of the control's type. containerFont
    // is the font of the enclosing cell or section, used where the control has none of its own.
    ControlModel ReadControl(IEngineObject* o, const ComPtr<IFont>& containerFont)
    {
        ControlModel c;
        c.type = ControlTypeOf(ClassOf(o));
        c.name = Text(o, u"Name");
        const double left = Double(o, u"Left"), top = Double(o, u"Top");
        const double width = Double(o, u"Width"), height = Double(o, u"Height");
        // Position and size are rounded apart, so equal sizes give equal pixel sizes wherever the
        // control stands. At 37.795 pixels per unit, left 0.65 and width 0.65 give 25 + 25 = 50,
        // whereas rounding the right edge 1.3 directly would give 49.
        c.bounds = RECT{Px(left), Px(top), Px(left) + Px(width), Px(top) + Px(height)};
        c.backStyle = Long(o, u"BackStyle", 2);
        c.backColor = Color(o, u"BackColor");
        c.foreColor = Color(o, u"ForeColor");
        c.borderColor = Color(o, u"BorderColor");
        c.borderWidth = Double(o, u"BorderWidth", 1);
        c.borderStyles = Long(o, u"BorderStyles");
        c.dock = Long(o, u"Dock");
        c.center = Long(o, u"Center");
        c.visible = Bool(o, u"Visible", true);
        // Having TextAlign marks the control as one with text box properties. Other controls keep
        // the defaults of ControlModel, though some types below read CanGrow or CanShrink
        // themselves.
        if (o->HasProperty(u"TextAlign") == S_OK) {
            c.canGrow = Bool(o, u"CanGrow");
            c.canShrink = Bool(o, u"CanShrink");
            c.wordWrap = Bool(o, u"WordWrap");
            c.endEllipsis = Bool(o, u"EndEllipsis");
            c.textAlign = Long(o, u"TextAlign", 33);
            c.showMoneyLabel = Bool(o, u"ShowMoneyLabel");
            c.showMoneyLine = Bool(o, u"ShowMoneyLine");
        }
        // Stands for types without a font of their own; the cases for text, barcode and chart
        // controls replace it.
        c.font = containerFont;
        if (o->HasProperty(u"Text") == S_OK)
            c.text = Text(o, u"Text");
        if (o->HasProperty(u"DataField") == S_OK)
            c.dataField = Text(o, u"DataField");
        switch (c.type) {
        case 1:
            c.parameter = Text(o, u"Parameter");
            c.font = FontOf(o, containerFont);
            break;
        case 3:
            c.format = Text(o, u"Format");
            c.systemVar = Long(o, u"SystemVar", 3);
            c.font = FontOf(o, containerFont);
            break;
        case 4: c.font = FontOf(o, containerFont); break;
        case 5:
            c.format = Text(o, u"Format");
            c.summaryFun = Long(o, u"SummaryFun", 1);
            c.rankNo = Long(o, u"RankNo", 1);
            c.font = FontOf(o, containerFont);
            break;
        case 8:
            c.textOrientation = Long(o, u"TextOrientation");
            c.textAngle = Long(o, u"TextAngle");
            c.charSpacing = Long(o, u"CharSpacing");
            c.lnSpacing = Long(o, u"LnSpacing");
            c.font = FontOf(o, containerFont);
            break;
        case 2:
            c.shapeType = Long(o, u"ShapeType", 4);
            c.penColor = Color(o, u"PenColor");
            c.penStyle = Long(o, u"PenStyle");
            c.penWidth = Double(o, u"PenWidth", 1);
            c.fillColor = Color(o, u"FillColor");
            c.fillStyle = Long(o, u"FillStyle", 2);
            c.lineDirection = Long(o, u"LineDirection", 2);
            c.cornerDx = Long(o, u"CornerDx", 4);
            c.cornerDy = Long(o, u"CornerDy", 4);
            break;
        case 10: {
            c.penColor = Color(o, u"PenColor");
            c.penStyle = Long(o, u"PenStyle");
            c.penWidth = Double(o, u"PenWidth", 1);
            // A line is described by its two end points in the cell, and these, not bounds, are
            // what layout has to go by.
            c.p1 = POINT{Px(Double(o, u"X1")), Px(Double(o, u"Y1"))};
            c.p2 = POINT{Px(Double(o, u"X2", 2.4)), Px(Double(o, u"Y2", 0.5))};
            break;
        }
        case 7:
            c.alignment = Long(o, u"Alignment", 3);
            c.sizeMode = Long(o, u"SizeMode", 3);
            c.imageIndex = Long(o, u"ImageIndex");
            c.transparent = Bool(o, u"Transparent");
            o->GetPicture(u"Picture", c.picture.GetAddressOf());
            break;
        case 6:
            c.canGrow = Bool(o, u"CanGrow");
            c.rtf = Text(o, u"RTF");
            break;
        case 12:
            c.barcodeType = Long(o, u"BarcodeType", 4);
            c.direction = Long(o, u"Direction", 1);
            // The fallback is 2 here but 3 for pictures, although both types share the field.
            c.alignment = Long(o, u"Alignment", 2);
            c.captionPosition = Long(o, u"CaptionPosition", 3);
            c.barWidthUnits = Double(o, u"BarWidth");
            c.barRatio = Double(o, u"BarRatio", 2);
            c.checkSum = Bool(o, u"CheckSum");
            c.font = FontOf(o, containerFont);
            break;
        case 9: {
            // Sub-report boxes grow unless told otherwise, unlike the other controls, whose
            // fallback for CanGrow is false.
            c.canGrow = Bool(o, u"CanGrow", true);
            c.canShrink = Bool(o, u"CanShrink");
            CComVariant held;
            // A report object held by the box takes precedence; the file is tried only when there
            // is none. QueryInterface hands over its own reference, so subReport stays valid after
            // held is cleared.
            if (SUCCEEDED(o->GetProperty(u"Report", &held)) && held.vt == VT_UNKNOWN && held.punkVal)
                held.punkVal->QueryInterface(IEngineReport::kIID, reinterpret_cast<void**>(c.subReport.GetAddressOf()));
            const QString file = Text(o, u"ReportFile");
            if (!c.subReport && !file.isEmpty()) {
                // A relative file name is taken beside the report that holds the box.
                QString path = file;
                // With the holding report at reports/main and the box naming sub, the path becomes
                // reports/sub. If the holding report has no file name, the relative path is used
                // as it is.
                if (QFileInfo(file).isRelative() && !m_model->fileName.isEmpty())
                    path = QFileInfo(m_model->fileName).dir().filePath(file);
                ComPtr<IEngineReport> loaded;
                VARIANT_BOOL ok = VARIANT_FALSE;
                // The new report is kept only if creating it, the call to load it and the reported
                // result all succeed; otherwise subReport stays null.
                if (SUCCEEDED(CreateEngineReport(loaded.GetAddressOf())) &&
                    SUCCEEDED(loaded->LoadFromFile(CComBSTR(path), &ok)) && ok == VARIANT_TRUE)
                    c.subReport = loaded;
            }
            break;
        }
        case 11:
            c.chart = ReadChart(o);
            c.font = FontOf(o, containerFont);
            // Falls back to the chart's font, so c.font has to be settled on the line before.
            c.titleFont = FontOf(o, c.font, u"TitleFont");
            break;
        default: break;
        }
        return c;
    }

    // Docks and centres the controls of a free cell in its size.
    static void Arrange(CellModel* cell)
    {
        // Works in coordinates relative to the cell, whose rect must already be set.
        const int width = cell->rect.right - cell->rect.left;
        const int height = cell->rect.bottom - cell->rect.top;
        // The part not yet taken by docked controls, so the order of the controls matters. In a
        // 200 by 100 cell, a control 50 wide docked left takes x 0 to 50, the next one 20 high
        // docked to the top gets x 50 to 200 and y 0 to 20, and a filling one gets the rest, x 50
        // to 200 and y 20 to 100.
        RECT area{0, 0, width, height};
        for (ControlModel& c : cell->controls) {
            // Lines are drawn from p1 to p2, so moving their bounds would have no meaning.
            if (c.type == 10)
                continue;
            RECT r = c.bounds;
            const int w = r.right - r.left, h = r.bottom - r.top;
            switch (c.dock) {
            case 1: r = RECT{area.left, area.top, std::min(area.right, area.left + w), area.bottom}; area.left = r.right; break;
            case 2: r = RECT{area.left, area.top, area.right, std::min(area.bottom, area.top + h)}; area.top = r.bottom; break;
            case 3: r = RECT{std::max(area.left, area.right - w), area.top, area.right, area.bottom}; area.right = r.left; break;
            case 4: r = RECT{area.left, std::max(area.top, area.bottom - h), area.right, area.bottom}; area.bottom = r.top; break;
            // A filling control uses up the whole area; a control docked after it gets an empty
            // rectangle.
            case 5: r = area; area.left = area.right; area.top = area.bottom; break;
            default:
                // Centring goes by the whole cell, not by the area left over by docking, and takes
                // nothing from that area. 1 centres across, 2 down and 3 both ways.
                if (c.center == 1 || c.center == 3) {
                    r.left = (width - w) / 2;
                    r.right = r.left + w;
                }
                if (c.center == 2 || c.center == 3) {
                    r.top = (height - h) / 2;
                    r.bottom = r.top + h;
                }
                break;
            }
            c.bounds = r;
        }
    }

    // cell->rect must be set before the call, because both branches derive control positions from
    // its size.
    void ReadCell(IEngineObject* o, const ComPtr<IFont>& font, CellModel* cell, bool freeCell)
    {
        // The report's colour is the last resort. Callers with a nearer source, such as the row of
        // a column cell, set backColor again afterwards.
        cell->backColor = Color(o, u"BackColor", m_model->backColor);
        cell->freeCell = freeCell;
        for (const auto& item : Items(o, u"Controls"))
            cell->controls.push_back(ReadControl(item.Get(), font));
        if (!freeCell && !cell->controls.empty()) {
            // The inner text box fills the cell; any others are not shown.
            cell->controls.resize(1);
            cell->controls[0].bounds = RECT{0, 0, cell->rect.right - cell->rect.left, cell->rect.bottom - cell->rect.top};
            // Dock 5 is the filling style, which matches the bounds just set.
            cell->controls[0].dock = 5;
        } else {
            Arrange(cell);
        }
    }

    // The band's one cell spans left to right, above the band's row line.
    void ReadSection(IEngineObject* o, BandKind kind, const ComPtr<IFont>& parentFont, int left, int right,
                     int rowLine, BandModel* band)
    {
        // The properties tested with HasProperty below exist on some kinds of section only; for
        // the others the defaults of BandModel stay.
        band->kind = kind;
        band->name = o->HasProperty(u"Name") == S_OK ? Text(o, u"Name") : QString();
        band->height = Px(Double(o, u"Height"));
        band->visible = Bool(o, u"Visible", true);
        band->canGrow = Bool(o, u"CanGrow");
        band->canShrink = Bool(o, u"CanShrink");
        if (o->HasProperty(u"KeepTogether") == S_OK)
            band->keepTogether = Bool(o, u"KeepTogether", true);
        if (o->HasProperty(u"NewPage") == S_OK)
            band->newPage = Long(o, u"NewPage", 1);
        if (o->HasProperty(u"RepeatOnPage") == S_OK)
            band->repeatOnPage = Bool(o, u"RepeatOnPage");
        if (o->HasProperty(u"PrintAtBottom") == S_OK)
            band->printAtBottom = Bool(o, u"PrintAtBottom");
        // Set before ReadCell, which arranges the controls inside it. rowLine keeps the bottom
        // line free: a band 30 high with a line of 1 has a cell 29 high.
        band->cell.rect = RECT{left, 0, right, band->height - rowLine};
        // Fonts are inherited step by step: the section's own or else the parent's, which in turn
        // is the fallback for the controls.
        ReadCell(o, FontOf(o, parentFont), &band->cell, true);
    }

    // The order of the steps matters. Row heights and colours come before the columns, since
    // column cells are built from them; the page column width comes before the column widths are
    // adapted to it; and the title cells come after the columns, since they take their span from
    // the final column positions. Group bands come last because they need the right edge of the
    // rows.
    void ReadGrid(IEngineObject* grid, const ComPtr<IFont>& reportFont)
    {
        GridModel& g = m_model->grid;
        g.present = true;
        const ComPtr<IFont> gridFont = FontOf(grid, reportFont);
        g.backColor = Color(grid, u"BackColor", m_model->backColor);
        g.borderColor = Color(grid, u"BorderColor");
        const double borderWidth = Double(grid, u"BorderWidth", 1);
        const LONG borders = Long(grid, u"BorderStyles", 15);
        // BorderStyles is a set of bits: 1 left, 2 top, 4 right, 8 bottom. The fallback 15 draws
        // all four, and 5 would draw left and right only.
        g.borderLeft = LineWidth(borders & 1, borderWidth);
        g.borderTop = LineWidth(borders & 2, borderWidth);
        g.borderRight = LineWidth(borders & 4, borderWidth);
        g.borderBottom = LineWidth(borders & 8, borderWidth);
        g.colLine = LineWidth(Bool(grid, u"ShowColLine", true), Double(grid, u"ColLineWidth", 1));
        g.rowLine = LineWidth(Bool(grid, u"ShowRowLine", true), Double(grid, u"RowLineWidth", 1));
        g.colLineColor = Color(grid, u"ColLineColor");
        g.appendBlankRow = Bool(grid, u"AppendBlankRow");
        g.appendBlankRowAtLast = Bool(grid, u"AppendBlankRowAtLast");
        g.rowLineColor = Color(grid, u"RowLineColor");

        ComPtr<IEngineObject> content = Child(grid, u"ColumnContent");
        ComPtr<IEngineObject> title = Child(grid, u"ColumnTitle");
        // FontOf accepts a null object, so a grid without a content or title row passes its own
        // font on.
        const ComPtr<IFont> contentFont = FontOf(content.Get(), gridFont);
        const ComPtr<IFont> titleFont = FontOf(title.Get(), gridFont);

        // The print order of the columns: the leaves of the title tree, then
        // the columns the tree does not hold.
        const auto columnObjects = Items(grid, u"Columns");
        // Holds indexes into columnObjects, not into the model's columns; hidden columns are
        // included at this stage.
        std::vector<int> order;
        // One entry of the title tree: column is an index into columnObjects for leaves and -1 for
        // group cells, and only group cells have children.
        struct TitleNode {
            ComPtr<IEngineObject> cell;
            int column = -1;
            std::vector<TitleNode> children;
        };
        // A leaf is a column's own title cell, or an entry that names the
        // column whose title cell it places (an entry with no controls and
        // no cells); anything else is a group cell over the cells under it.
        const auto columnOf = [&](IEngineObject* item) {
            // The parent is compared first, because it identifies the column even if its title
            // cell has another name.
            ComPtr<IEngineObject> owner;
            item->get_Parent(owner.GetAddressOf());
            for (size_t i = 0; i < columnObjects.size(); ++i) {
                if (SameObject(owner.Get(), columnObjects[i].Get()))
                    return int(i);
            }
            // Tested before the names are compared, so a group cell with contents is not mistaken
            // for a column that happens to have the same name.
            if (!Items(item, u"Controls").empty() || !Items(item, u"Cells").empty())
                return -1;
            const QString name = Text(item, u"Name");
            for (size_t i = 0; i < columnObjects.size(); ++i) {
                if (Text(columnObjects[i].Get(), u"Name").compare(name, Qt::CaseInsensitive) == 0)
                    return int(i);
            }
            return -1;
        };
        // A std::function rather than a plain lambda, since the body has to call itself by name.
        // Depth-first reading puts the columns under one group cell next to each other in order,
        // which lets a single rectangle cover them.
        std::function<void(IEngineObject*, std::vector<TitleNode>*)> readTree = [&](IEngineObject* owner,
                                                                                      std::vector<TitleNode>* nodes) {
            for (const auto& cell : Items(owner, u"Cells")) {
                TitleNode node;
                node.column = columnOf(cell.Get());
                if (node.column >= 0) {
                    // A column placed twice keeps its first place.
                    if (std::find(order.begin(), order.end(), node.column) != order.end())
                        continue;
                    order.push_back(node.column);
                    // Both forms of leaf end up with the column's own title cell; an entry that
                    // merely names the column serves for its place.
                    node.cell = Child(columnObjects[size_t(node.column)].Get(), u"TitleCell");
                } else {
                    node.cell = cell;
                    readTree(cell.Get(), &node.children);
                }
                nodes->push_back(std::move(node));
            }
        };
        std::vector<TitleNode> tree;
        if (title)
            readTree(title.Get(), &tree);
        // Without a title tree this adds all columns in the order of the collection. They join the
        // tree as top-level leaves, so order and tree hold the same columns.
        for (size_t i = 0; i < columnObjects.size(); ++i) {
            if (std::find(order.begin(), order.end(), int(i)) == order.end()) {
                order.push_back(int(i));
                TitleNode leaf;
                leaf.cell = Child(columnObjects[i].Get(), u"TitleCell");
                leaf.column = int(i);
                tree.push_back(std::move(leaf));
            }
        }

        if (content) {
            // The row's own cell gets no width and its controls are dropped, because the column
            // cells supply what is printed. The call is made for the band's height, flags and
            // background colour.
            ReadSection(content.Get(), BandKind::ContentRow, gridFont, 0, 0, 0, &g.contentRow);
            g.contentRow.cell.controls.clear();
            const OLE_COLOR rowBack = Color(content.Get(), u"BackColor", g.backColor);
            g.alternatingBackColor = Color(content.Get(), u"AlternatingBackColor", rowBack);
            // Without a colour of its own the alternating one equals the row's, which switches
            // alternation off.
            g.alternating = g.alternatingBackColor != rowBack;
            g.rowsPerPage = Long(content.Get(), u"RowsPerPage");
        }
        if (title) {
            ReadSection(title.Get(), BandKind::TitleRow, gridFont, 0, 0, 0, &g.titleRow);
            g.titleRow.cell.controls.clear();
            g.repeatStyle = Long(title.Get(), u"RepeatStyle", 1);
        }

        // The page column the grid prints in.
        g.pageColumns = std::max<LONG>(1, Long(grid, u"PageColumnCount", 1));
        g.pageColumnSpacing = Px(Double(grid, u"PageColumnSpacing"));
        // The gaps lie between the page columns, one fewer than there are columns: 700 pixels with
        // 2 columns and a gap of 20 give (700 - 20) / 2 = 340. The count is at least 1, so the
        // division is defined.
        g.pageColumnWidth = (m_model->PrintableWidth() - (g.pageColumns - 1) * g.pageColumnSpacing) / g.pageColumns;
        g.growToBottom = Bool(grid, u"GrowToBottom");

        // The visible columns in print order with their widths, adapted to
        // the page column: 4 shrinks a grid that is too wide, 3 always fits
        // it, 1 drops the columns beyond the edge; the other methods print
        // the columns as wide as they are.
        std::vector<std::pair<int, int>> widths;  // column object, width
        int total = 0;
        for (int index : order) {
            IEngineObject* column = columnObjects[size_t(index)].Get();
            if (!Bool(column, u"Visible", true))
                continue;
            widths.emplace_back(index, Px(Double(column, u"Width", 1)));
            total += widths.back().second;
        }
        const LONG adapt = Long(grid, u"PrintAdaptMethod", 4);
        // Each column's width includes the line on its right, but the last column's line gives way
        // to the border, so one line width is added back. With 340 pixels, borders of 1 and a line
        // of 1, room is 339; the grid then ends up 1 + 339 - 1 + 1 = 340 wide.
        const int room = g.pageColumnWidth - g.borderLeft - g.borderRight + g.colLine;
        if (total > 0 && room > 0 && (adapt == 3 || (adapt == 4 && total > room))) {
            int used = 0;
            for (size_t i = 0; i < widths.size(); ++i) {
                // The last column takes what rounding down left over, so the sum is exactly room.
                // Three columns of 100 in a room of 200 become 66, 66 and 68.
                widths[i].second = i + 1 == widths.size() ? room - used : int(double(widths[i].second) * room / total);
                used += widths[i].second;
            }
        } else if (adapt == 1) {
            // Cuts at the first column that crosses the edge, including narrower ones after it. In
            // a room of 339, columns of 150, 150 and 150 end at 150, 300 and 450, so two remain;
            // if the first is already too wide, none do.
            int right = 0;
            for (size_t i = 0; i < widths.size(); ++i) {
                right += widths[i].second;
                if (right > room) {
                    widths.resize(i);
                    break;
                }
            }
        }

        // Columns placed left to right after the left border.
        std::vector<int> columnOfObject(columnObjects.size(), -1);
        // columnOfObject translates an index of columnObjects into one of g.columns. It stays -1
        // for columns that are hidden or were cut off, which is how the title cells know to leave
        // them out.
        int x = g.borderLeft;
        for (const auto& [index, width] : widths) {
            IEngineObject* column = columnObjects[size_t(index)].Get();
            ColumnModel col;
            col.name = Text(column, u"Name");
            col.width = width;
            col.left = x;
            ComPtr<IEngineObject> cell = Child(column, u"ContentCell");
            // Leaves out the column line on the right and the row line at the bottom, so the cell
            // does not cover them.
            col.content.rect = RECT{x, 0, x + col.width - g.colLine, g.contentRow.height - g.rowLine};
            if (cell) {
                col.content.canGrow = Bool(cell.Get(), u"CanGrow");
                ReadCell(cell.Get(), FontOf(cell.Get(), contentFont), &col.content, Bool(cell.Get(), u"FreeCell"));
                // Comes after ReadCell, which fell back to the report's colour; a cell without its
                // own colour should take that of the content row.
                col.content.backColor = Color(cell.Get(), u"BackColor", g.contentRow.cell.backColor);
                // A cell that is not free consists of its one text box, so it may grow if either
                // of the two may.
                if (!col.content.freeCell && !col.content.controls.empty())
                    col.content.canGrow = col.content.canGrow || col.content.controls[0].canGrow;
            }
            columnOfObject[size_t(index)] = int(g.columns.size());
            g.columns.push_back(std::move(col));
            x += g.columns.back().width;
        }
        // The right edge of the rows without the last column's line. With no columns left, the
        // rows reach across the page column, which gives the group bands a width to print in.
        const int rowsRight = g.columns.empty() ? g.pageColumnWidth - g.borderRight
                                                : x - g.colLine;
        g.width = rowsRight + g.borderRight;

        // Title cells: the tree's levels share the row's height; leaves reach its bottom.
        std::function<int(const std::vector<TitleNode>&)> depthOf = [&](const std::vector<TitleNode>& nodes) {
            int depth = 0;
            for (const TitleNode& n : nodes)
                depth = std::max(depth, n.children.empty() ? 1 : 1 + depthOf(n.children));
            return depth;
        };
        // An empty tree has depth 0, and the division for levelHeight needs at least 1.
        const int depth = std::max(1, depthOf(tree));
        const int bottom = g.titleRow.height - g.rowLine;
        const int levelHeight = g.titleRow.height / depth;
        // Widens l and r to cover the printed columns under a node. False means there are none,
        // and l and r are then unchanged.
        std::function<bool(const TitleNode&, int*, int*)> spanOf = [&](const TitleNode& n, int* l, int* r) {
            if (n.column >= 0) {
                const int c = columnOfObject[size_t(n.column)];
                if (c < 0)
                    return false;
                *l = std::min(*l, g.columns[size_t(c)].left);
                *r = std::max(*r, g.columns[size_t(c)].content.rect.right);
                return true;
            }
            // In the loop below, the call stands to the left of || so that it runs for all
            // children; the other way round, the first hit would stop the rest from widening the
            // span.
            bool any = false;
            for (const TitleNode& child : n.children)
                any = spanOf(child, l, r) || any;
            return any;
        };
        // Places one level and then goes down into each group cell's children. A title row 40 high
        // with a line of 1 and two levels has levelHeight 20 and bottom 39: the group cell spans 0
        // to 19, its children start at 20 and leaves end at 39.
        std::function<void(const std::vector<TitleNode>&, int)> place = [&](const std::vector<TitleNode>& nodes, int top) {
            for (const TitleNode& n : nodes) {
                // Start values at the opposite extremes let the first column found set both edges.
                int l = INT32_MAX, r = INT32_MIN;
                // Leaves out leaves without a title cell and nodes whose columns are all hidden or
                // cut off, together with everything under them.
                if (!spanOf(n, &l, &r) || !n.cell)
                    continue;
                TitleCellModel t;
                t.name = Text(n.cell.Get(), u"Name");
                t.column = n.column >= 0 ? columnOfObject[size_t(n.column)] : -1;
                int cellBottom = bottom;
                if (n.column < 0) {
                    // A group cell's own height goes before the even share, but the cell is cut at
                    // the bottom of the row.
                    const int own = Px(Double(n.cell.Get(), u"Height"));
                    cellBottom = std::min(bottom, top + (own > 0 ? own : levelHeight) - g.rowLine);
                }
                t.cell.rect = RECT{l, top, r, cellBottom};
                ReadCell(n.cell.Get(), FontOf(n.cell.Get(), titleFont), &t.cell, Bool(n.cell.Get(), u"FreeCell"));
                // Replaces the fallback used in ReadCell with the colour of the title row.
                t.cell.backColor = Color(n.cell.Get(), u"BackColor", g.titleRow.cell.backColor);
                const int next = cellBottom + g.rowLine;
                // A group cell is stored before the cells under it, so titleCells runs from the
                // outside in. n, not the moved t, is used from here on.
                g.titleCells.push_back(std::move(t));
                if (!n.children.empty())
                    place(n.children, next);
            }
        };
        place(tree, 0);

        // Groups, outermost first.
        for (const auto& group : Items(grid, u"Groups")) {
            GroupModel gm;
            gm.name = Text(group.Get(), u"Name");
            gm.pageGroup = Bool(group.Get(), u"PageGroup");
            // A list such as "Region; City" gives two names without the blank.
            for (const QString& f : Text(group.Get(), u"ByFields").split(u';', Qt::SkipEmptyParts)) {
                gm.byFields << f.trimmed();
                // An unknown field still adds its -1, which keeps byFieldIndexes in step with
                // byFields.
                gm.byFieldIndexes.push_back(m_records.FindField(f.trimmed()));
            }
            const int groupIndex = int(g.groups.size());
            // A group without a header or footer keeps an untouched BandModel with height 0.
            if (ComPtr<IEngineObject> header = Child(group.Get(), u"Header")) {
                ReadSection(header.Get(), BandKind::GroupHeader, gridFont, g.borderLeft, rowsRight, g.rowLine,
                            &gm.header);
                gm.keepTogether = Long(header.Get(), u"GroupKeepTogether", 1);
            }
            if (ComPtr<IEngineObject> footer = Child(group.Get(), u"Footer"))
                ReadSection(footer.Get(), BandKind::GroupFooter, gridFont, g.borderLeft, rowsRight, g.rowLine,
                            &gm.footer);
            // Done after ReadSection, which sets the band's own name; header and footer both carry
            // the name of their group instead. The index is the position the group is about to
            // take in g.groups.
            for (BandModel* band : {&gm.header, &gm.footer}) {
                band->name = gm.name;
                band->group = groupIndex;
            }
            g.groups.push_back(std::move(gm));
        }
    }

    // Neither the records nor the model is owned, so both must outlive the reader.
    const CRecordTable& m_records;
    ReportModel* m_model;
};

} // namespace

// Starts from an empty model, so nothing of an earlier report is added to; a null report leaves it
// that way. What follows goes from page settings over fonts and pictures to the sections and the
// grid, because the later parts read the earlier ones from the model.
void CReportReader::Read(IEngineReport* report, const CRecordTable& records, ReportModel* model)
{
    *model = ReportModel();
    if (!report)
        return;
    CComBSTR file;
    report->get_FileName(&file);
    // Set early because sub-report boxes find their relative files by it.
    model->fileName = file.ToQString();
    Reader reader(records, model);
    const LONG unit = Long(report, u"Unit", 1);
    // Unit 2 means inches; other values are taken as centimetres. This has to precede the first
    // call to Px. The fallback paper of 21 by 29.7 becomes 794 by 1123 pixels.
    model->pixelsPerUnit = unit == 2 ? double(kPageDpi) : double(kPageDpi) / 2.54;
    const bool portrait = Long(report, u"PaperOrientation", 1) == 1;
    const int paperWidth = reader.Px(Double(report, u"PaperWidth", 21));
    const int paperLength = reader.Px(Double(report, u"PaperLength", 29.7));
    // Paper sizes are given for upright paper, so other orientations swap them: 794 by 1123 turns
    // into 1123 by 794.
    model->pageWidth = portrait ? paperWidth : paperLength;
    model->pageHeight = portrait ? paperLength : paperWidth;
    model->leftMargin = reader.Px(Double(report, u"LeftMargin"));
    model->topMargin = reader.Px(Double(report, u"TopMargin"));
    model->rightMargin = reader.Px(Double(report, u"RightMargin"));
    model->bottomMargin = reader.Px(Double(report, u"BottomMargin"));
    model->title = Text(report, u"Title");
    if (ComPtr<IEngineObject> grid = [&] {
            ComPtr<IEngineObject> g;
            report->GetDetailGrid(g.GetAddressOf());
            return g;
        }()) {
        if (ComPtr<IEngineObject> recordset = Child(grid.Get(), u"Recordset"))
            model->connectionString = Text(recordset.Get(), u"ConnectionString");
    }
    // Must be set before sections and grid are read, since ReadCell falls back to it.
    model->backColor = Color(report, u"BackColor", 0x80000005);
    model->moneyDigits = Long(report, u"ShowMoneyDigit", 12);
    model->moneyColumnWidth = reader.Px(Double(report, u"ShowMoneyWidth"));
    model->moneyLineColor = Color(report, u"ShowMoneyLineColor", 0x808000);
    model->moneySepLineColor = Color(report, u"ShowMoneySepLineColor", 0x800080);

    // The end of the font chain: control, cell or section, grid where there is one, report, and at
    // last this one.
    ComPtr<IFont> fallback;
    KXReuse::CreateGuiIFont(fallback.GetAddressOf());
    const ComPtr<IFont> reportFont = FontOf(report, fallback);

    if (ComPtr<IEngineObject> list = Child(report, u"ImageList")) {
        for (const auto& image : Items(list.Get(), u"Images")) {
            ComPtr<IPicture> picture;
            image->GetPicture(u"Picture", picture.GetAddressOf());
            // Added even if the image has no picture, so that the images after it keep their
            // positions.
            model->images.push_back(picture);
        }
    }
    if (ComPtr<IEngineObject> offset = Child(report, u"PrintOffset")) {
        model->printOffsetX = reader.Px(Double(offset.Get(), u"X"));
        model->printOffsetY = reader.Px(Double(offset.Get(), u"Y"));
    }
    report->GetPicture(u"Watermark", model->watermark.GetAddressOf());
    model->watermarkAlignment = Long(report, u"WatermarkAlignment", 3);
    model->watermarkSizeMode = Long(report, u"WatermarkSizeMode", 1);
    report->GetPicture(u"BackImage", model->backImage.GetAddressOf());
    model->backImagePreview = Bool(report, u"BackImagePreview");
    for (const auto& parameter : Items(report, u"Parameters"))
        model->parameters.emplace_back(Text(parameter.Get(), u"Name"), Text(parameter.Get(), u"Value"));

    // Depends on page width and margins, so it is worked out after them; sections span the
    // printable width.
    const int width = model->PrintableWidth();
    for (const auto& section : Items(report, u"Sections")) {
        // The class name decides where a section goes, and sections of other classes are passed
        // over. Report headers and footers are collected in the order of the collection.
        const QString kind = ClassOf(section.Get());
        BandModel band;
        if (kind == u"ReportHeader") {
            reader.ReadSection(section.Get(), BandKind::ReportHeader, reportFont, 0, width, 0, &band);
            model->reportHeaders.push_back(std::move(band));
        } else if (kind == u"ReportFooter") {
            reader.ReadSection(section.Get(), BandKind::ReportFooter, reportFont, 0, width, 0, &band);
            model->reportFooters.push_back(std::move(band));
        } else if (kind == u"PageHeader") {
            reader.ReadSection(section.Get(), BandKind::PageHeader, reportFont, 0, width, 0, &band);
            // The model has room for one page header, so a later one replaces an earlier one. The
            // page footer is handled alike.
            model->pageHeader = std::make_unique<BandModel>(std::move(band));
        } else if (kind == u"PageFooter") {
            reader.ReadSection(section.Get(), BandKind::PageFooter, reportFont, 0, width, 0, &band);
            model->pageFooter = std::make_unique<BandModel>(std::move(band));
        }
    }
    ComPtr<IEngineObject> grid;
    // Without a detail grid, model->grid keeps present at false and the rest of its defaults.
    if (report->GetDetailGrid(grid.GetAddressOf()) == S_OK && grid)
        reader.ReadGrid(grid.Get(), reportFont);
}

} // namespace KXEngine
