#pragma once
// The report as the print viewer lays it out: page settings, bands, the
// detail grid and the controls, read once from the engine report with every
// length converted to page pixels at 96 dots per inch.
#include "kx/com/comptr.h"
#include "kx/com/font.h"
#include "kx/com/picture.h"
#include "kx/com/types.h"
#include "kx/engine/engine_interfaces.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace KXReuse {
class CChartBaseImpl;
}

namespace KXEngine {

class CPrintDocument;

// Page pixels per inch.
constexpr int kPageDpi = 96;

struct ControlModel {
    LONG type = 0;  // engine control type 1 to 12
    QString name;
    RECT bounds{};  // in its cell
    LONG backStyle = 2;
    OLE_COLOR backColor = 0xFFFFFF;
    OLE_COLOR foreColor = 0;
    OLE_COLOR borderColor = 0;
    double borderWidth = 1;
    LONG borderStyles = 0;
    LONG dock = 0;
    LONG center = 0;
    bool visible = true;
    ComPtr<IFont> font;  // the effective font
    // Text boxes.
    bool canGrow = false;
    bool canShrink = false;
    bool wordWrap = false;
    bool endEllipsis = false;
    LONG textAlign = 33;
    bool showMoneyLabel = false;
    bool showMoneyLine = false;
    QString text;       // static and memo boxes, barcodes
    QString parameter;  // static boxes
    QString dataField;  // field, summary, picture, rich text boxes and barcodes
    QString format;     // system variable and summary boxes
    LONG systemVar = 3;
    LONG summaryFun = 1;
    LONG rankNo = 1;
    LONG textOrientation = 0;
    LONG textAngle = 0;
    LONG charSpacing = 0;
    LONG lnSpacing = 0;
    // Shapes and lines.
    LONG shapeType = 4;
    OLE_COLOR penColor = 0;
    LONG penStyle = 0;
    double penWidth = 1;
    OLE_COLOR fillColor = 0;
    LONG fillStyle = 2;
    LONG lineDirection = 2;
    LONG cornerDx = 4;
    LONG cornerDy = 4;
    POINT p1{}, p2{};  // line end points in the cell
    // Pictures.
    LONG alignment = 3;
    LONG sizeMode = 3;
    LONG imageIndex = 0;
    bool transparent = false;
    ComPtr<IPicture> picture;
    // Rich text.
    QString rtf;
    // Barcodes.
    LONG barcodeType = 4;
    LONG direction = 1;
    LONG captionPosition = 3;
    double barWidthUnits = 0;
    double barRatio = 2;
    bool checkSum = false;
    // Sub-reports: the report printed in the box, laid out at its width.
    ComPtr<IEngineReport> subReport;
    std::shared_ptr<CPrintDocument> nested;
    // Charts.
    std::shared_ptr<KXReuse::CChartBaseImpl> chart;
    ComPtr<IFont> titleFont;
};

enum class BandKind { ReportHeader, PageHeader, PageFooter, ReportFooter, GroupHeader, GroupFooter, TitleRow, ContentRow };

// A cell of controls: a report section's one cell, a group section's cell, a
// column cell.
struct CellModel {
    RECT rect{};  // in its band
    OLE_COLOR backColor = 0xFFFFFF;
    bool freeCell = true;
    bool canGrow = false;
    std::vector<ControlModel> controls;
};

struct BandModel {
    BandKind kind = BandKind::ReportHeader;
    QString name;
    int height = 0;
    bool visible = true;
    bool canGrow = false;
    bool canShrink = false;
    bool keepTogether = true;
    LONG newPage = 1;  // 1 none, 2 before, 3 after, 4 before and after
    bool repeatOnPage = false;
    bool printAtBottom = false;
    int group = -1;  // group sections: the group's index
    CellModel cell;  // report and group sections
};

struct GroupModel {
    QString name;
    QStringList byFields;
    std::vector<int> byFieldIndexes;  // into the record table's fields; -1 when unknown
    BandModel header;
    BandModel footer;
    LONG keepTogether = 1;  // the header's GroupKeepTogether: 1 none, 2 first detail, 3 all
    bool pageGroup = false;  // every run starts a page
};

// A title cell: a column's leaf, or a group cell over several columns.
struct TitleCellModel {
    QString name;
    RECT rect{};  // in the title row
    int column = -1;  // leaves: the column
    CellModel cell;
};

struct ColumnModel {
    QString name;
    int width = 0;
    int left = 0;  // in the grid rows
    CellModel content;
};

struct GridModel {
    bool present = false;
    int width = 0;  // the rows' width, borders included
    OLE_COLOR backColor = 0xFFFFFF;
    OLE_COLOR borderColor = 0;
    int borderLeft = 0, borderTop = 0, borderRight = 0, borderBottom = 0;
    int colLine = 0, rowLine = 0;
    OLE_COLOR colLineColor = 0;
    OLE_COLOR rowLineColor = 0;
    BandModel titleRow;
    std::vector<TitleCellModel> titleCells;
    LONG repeatStyle = 1;
    BandModel contentRow;
    OLE_COLOR alternatingBackColor = 0xFFFFFF;
    bool alternating = false;
    LONG rowsPerPage = 0;
    // Blank content rows fill the rest of each page's grid part; at the
    // end they come after the last group footers when appendBlankRowAtLast.
    bool appendBlankRow = false;
    // The last row of each page's grid part reaches down to the page's bottom.
    bool growToBottom = false;
    // Page columns side by side, filled top to bottom one after the other.
    int pageColumns = 1;
    int pageColumnWidth = 0;
    int pageColumnSpacing = 0;
    bool appendBlankRowAtLast = false;
    std::vector<ColumnModel> columns;  // visible columns in print order
    std::vector<GroupModel> groups;
};

struct ReportModel {
    int pageWidth = 0;
    int pageHeight = 0;
    int leftMargin = 0, topMargin = 0, rightMargin = 0, bottomMargin = 0;
    double pixelsPerUnit = 0;
    QString title;
    QString fileName;  // the report file (sub-reports' files are beside it)
    QString connectionString;  // the recordset's, inherited by sub-reports without one
    OLE_COLOR backColor = 0xFFFFFF;
    LONG moneyDigits = 12;
    int moneyColumnWidth = 0;
    OLE_COLOR moneyLineColor = 0x808000;
    OLE_COLOR moneySepLineColor = 0x800080;
    std::vector<BandModel> reportHeaders;
    std::vector<BandModel> reportFooters;
    std::unique_ptr<BandModel> pageHeader;
    std::unique_ptr<BandModel> pageFooter;
    GridModel grid;
    std::vector<ComPtr<IPicture>> images;
    // The watermark, over the printable area of every page; the background
    // picture, over the whole page in the preview only when backImagePreview.
    ComPtr<IPicture> watermark;
    LONG watermarkAlignment = 3;
    LONG watermarkSizeMode = 1;
    ComPtr<IPicture> backImage;
    bool backImagePreview = false;
    // Printed pages move right and down by the print offsets.
    int printOffsetX = 0;
    int printOffsetY = 0;
    // Parameters: name and value text.
    std::vector<std::pair<QString, QString>> parameters;

    int PrintableWidth() const { return pageWidth - leftMargin - rightMargin; }
    int ContentTop() const { return topMargin; }
    int ContentBottom() const { return pageHeight - bottomMargin; }
};

class CRecordTable;

class CReportReader {
public:
    // Reads the report; the record table resolves the groups' fields.
    static void Read(IEngineReport* report, const CRecordTable& records, ReportModel* model);
};

} // namespace KXEngine
