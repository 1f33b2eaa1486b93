#pragma once
// CDSDetailGrid: the report's detail grid, the table that prints one row per
// record. It owns its columns, the column content and title rows, its groups,
// the recordset that feeds it and the cross-tab setting, the two explorer
// folders and the column ruler window. It is a band without a section window:
// a title strip and, with the column ruler option, a 24-pixel ruler band.
#include "model/band_object.h"
#include "model/column_root_node_wrap.h"
#include "model/cross_tab.h"
#include "model/group_root_node_wrap.h"
#include "model/measure_pair.h"

#include "kx/com/comptr.h"
#include "kx/com/font.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

struct HDC__;

namespace KXDesign {

class CDSColumn;
class CDSColumnContent;
class CDSColumnTitle;
class CDSGroup;
class CDSRecordset;

// Messages of the grid's setters and of the column generation.
inline constexpr UINT kMsgGridValueRefused = 24214;
inline constexpr UINT kMsgPageColumnCountRange = 24015;
inline constexpr UINT kMsgClearColumnsQuestion = 26014;
inline constexpr UINT kMsgNoFieldsDefined = 26015;

// The band of the column ruler, below the title strip.
inline constexpr int kColumnRulerHeight = 24;
// The title strip's height until the band container measures its toolbar.
inline constexpr int kDefaultGridTitleHeight = kBandTitleHeight;

// Border sides of BorderStyles.
inline constexpr int32_t kBorderLeft = 1;
inline constexpr int32_t kBorderTop = 2;
inline constexpr int32_t kBorderRight = 4;
inline constexpr int32_t kBorderBottom = 8;

// Content cell text alignment of generated numeric columns: middle right.
inline constexpr int32_t kNumericColumnTextAlign = 36;

// The engine report's detail grid; one is added when the report has none.
ComPtr<KXEngine::IEngineObject> EngineDetailGridOf(KXEngine::IEngineReport* report);

class CDSDetailGrid : public CDSBandObject {
public:
    CDSDetailGrid(CDSObject* owner, IDesignHost* designer);
    ~CDSDetailGrid() override;

    // CDSObject
    ClassTypeCode GetTypeId() const override { return TypeCode::DetailGrid; }
    void CollectAttachmentRecords(std::vector<AttachmentRecord>& records) override;
    KXEngine::IEngineObject* CreateEngineObject() override;
    void AddChildrenToExplorer(QTreeWidgetItem* item) override;
    void AddChildrenToObjectList() override;
    void GetObjectPath(ObjectPath& path) const override;
    QString GetTypeDisplayName() const override;
    QString GetTypeNameEnglish() const override;
    QString GetTypeNameLocal() const override;
    void Select(bool addToSelection) override;
    bool HasFont() const override { return true; }
    IFont* GetFont() const override;
    void SetFont(IFont* font) override;
    void LoadFromEngine(KXEngine::IEngineObject* engine, bool full) override;
    void SaveToEngine(KXEngine::IEngineObject* engine, bool full) override;
    void Delete() override;
    void OnLayoutChanged() override;
    void OnMetricsChanged() override;

    // CDSBandObject
    int GetTop() const override { return m_top; }
    int GetTitleHeight() const override { return m_titleHeight; }
    int GetHeight() const override;
    bool HasSectionWindow() const override { return false; }
    void MoveTo(int y) override;

    // The toolbar height plus 2, as the band container measured it.
    void SetTitleHeight(int height) { m_titleHeight = height; }

    // Fields.
    OLE_COLOR GetBackColor() const { return m_backColor; }
    void SetBackColor(OLE_COLOR color) { m_backColor = color; }
    // The grid's own font (not add-referenced), null when it uses the report's.
    IFont* GetOwnFont() const { return m_font.Get(); }
    OLE_COLOR GetColLineColor() const { return m_colLineColor; }
    void SetColLineColor(OLE_COLOR color) { m_colLineColor = color; }
    OLE_COLOR GetRowLineColor() const { return m_rowLineColor; }
    void SetRowLineColor(OLE_COLOR color) { m_rowLineColor = color; }
    float GetBorderWidth() const { return m_borderWidth; }
    void SetBorderWidth(float width);
    OLE_COLOR GetBorderColor() const { return m_borderColor; }
    void SetBorderColor(OLE_COLOR color) { m_borderColor = color; }
    int32_t GetBorderStyles() const { return m_borderStyles; }
    void SetBorderStyles(int32_t styles) { m_borderStyles = styles; }
    int16_t GetFixCols() const { return m_fixCols; }
    void SetFixCols(int value);
    bool GetCenterView() const { return m_centerView != 0; }
    void SetCenterView(bool on) { m_centerView = on ? 1 : 0; }
    bool GetIsCrossTab() const { return m_isCrossTab != 0; }
    // Notifies code 3 for the grid, so that the explorer re-lists its children.
    void SetIsCrossTab(bool on);
    int16_t GetPageColumnCount() const { return m_pageColumnCount; }
    void SetPageColumnCount(int value);
    int32_t GetPageColumnDirection() const { return m_pageColumnDirection; }
    void SetPageColumnDirection(int32_t value) { m_pageColumnDirection = value; }
    const MeasurePair& PageColumnSpacing() const { return m_pageColumnSpacing; }
    double GetPageColumnSpacing() const { return m_pageColumnSpacing.units; }
    // Report units; at most 5 centimetres.
    void SetPageColumnSpacing(double units);
    bool GetShowColLine() const { return m_showColLine != 0; }
    void SetShowColLine(bool on);
    bool GetShowRowLine() const { return m_showRowLine != 0; }
    void SetShowRowLine(bool on);
    float GetColLineWidth() const { return m_colLineWidth; }
    void SetColLineWidth(float width);
    float GetRowLineWidth() const { return m_rowLineWidth; }
    void SetRowLineWidth(float width);
    int32_t GetPrintAdaptMethod() const { return m_printAdaptMethod; }
    void SetPrintAdaptMethod(int32_t value) { m_printAdaptMethod = value; }
    bool GetPrintAdaptRepeat() const { return m_printAdaptRepeat != 0; }
    void SetPrintAdaptRepeat(bool on) { m_printAdaptRepeat = on ? 1 : 0; }
    bool GetPrintAdaptFitText() const { return m_printAdaptFitText != 0; }
    void SetPrintAdaptFitText(bool on) { m_printAdaptFitText = on ? 1 : 0; }
    int16_t GetPrintAdaptRFCStep() const { return m_printAdaptRFCStep; }
    void SetPrintAdaptRFCStep(int value);
    int32_t GetNewPage() const { return m_newPage; }
    void SetNewPage(int32_t value) { m_newPage = value; }
    bool GetAppendBlankRow() const { return m_appendBlankRow != 0; }
    void SetAppendBlankRow(bool on) { m_appendBlankRow = on ? 1 : 0; }
    bool GetAppendBlankRowAtLast() const { return m_appendBlankRowAtLast != 0; }
    void SetAppendBlankRowAtLast(bool on) { m_appendBlankRowAtLast = on ? 1 : 0; }
    bool GetAppendBlankCol() const { return m_appendBlankCol != 0; }
    void SetAppendBlankCol(bool on) { m_appendBlankCol = on ? 1 : 0; }
    double GetAppendBlankColWidth() const { return m_appendBlankColWidth; }
    void SetAppendBlankColWidth(double units) { m_appendBlankColWidth = units; }
    bool GetGrowToBottom() const { return m_growToBottom != 0; }
    void SetGrowToBottom(bool on) { m_growToBottom = on ? 1 : 0; }

    // Derived pixel values.
    int32_t GetColLineWidthPixels() const;
    int32_t GetRowLineWidthPixels() const;
    int32_t GetLeftBorderWidthPixels() const;
    // The width of every grid section window and of the column ruler.
    int32_t GetPageColumnWidth() const;
    // The pixel widths of the columns before the current one, in content row order.
    int32_t GetScrollOffset() const;

    // Children.
    int GetColumnCount() const { return int(m_columns.size()); }
    CDSColumn* GetColumn(int index) const;
    int IndexOfColumn(const CDSObject* column) const;
    const std::vector<std::unique_ptr<CDSColumn>>& Columns() const { return m_columns; }
    // Groups in nesting order, the outermost first.
    int GetGroupCount() const { return int(m_groups.size()); }
    CDSGroup* GetGroup(int index) const;
    int IndexOfGroup(const CDSObject* group) const;
    const std::vector<std::unique_ptr<CDSGroup>>& Groups() const { return m_groups; }
    CDSColumnContent* GetContent() const { return m_content.get(); }
    CDSColumnTitle* GetTitle() const { return m_title.get(); }
    CDSRecordset* GetRecordset() const { return m_recordset.get(); }
    CDSCrossTab* GetCrossTab() const { return m_crossTab.get(); }
    CDSColumnRootNodeWrap* GetColumnFolder() { return &m_columnFolder; }
    CDSGroupRootNodeWrap* GetGroupFolder() { return &m_groupFolder; }
    // The column ruler window of the 24-pixel band; the grid owns it.
    QWidget* GetColumnRuler() const { return m_columnRuler.data(); }
    void SetColumnRuler(QWidget* ruler);

    int32_t GetCurrentColumn() const { return m_currentColumn; }
    // Clamped to the columns; repaints when it changed.
    void SetCurrentColumn(int index);
    // Scrolls so that the column's content cell shows; returns the new current column.
    int EnsureCellColumnVisible(CDSColumn* column);

    // Re-layout and repaint.
    // Fills, in the band container's paint, the area right of the grid's
    // sections (when the page is divided into columns) and right of the
    // column ruler with the button-face colour.
    void PaintContainerArea(HDC__* dc, int containerWidth);
    void InvalidateSections();
    void InvalidateAll();
    void RelayoutTitle();
    void ConvertUnits(int32_t from, int32_t to);

    // Columns.
    CDSColumn* AddColumn(bool relayout);
    void DeleteColumn(CDSColumn* column, bool relayout);
    // Letters A to Z compared without case; -1 when none.
    int FindColumnIndexByName(const QString& name) const;
    CDSColumn* FindColumnByName(const QString& name) const;
    // 1 when it ran, 0 when it stopped.
    int GenerateColumnsFromFields();
    void MoveColumn(CDSObject* column, int index);
    // "Column" and one more than the largest number after it in the title row.
    QString MakeNewColumnName() const;

    // Groups, each inside the report's layout change.
    // Appends a new innermost group named "Group" and the next number.
    CDSGroup* AddGroup();
    // Erases and destroys the group.
    void DeleteGroup(CDSGroup* group);
    // Takes the group out and inserts it at the index, then repaints.
    void MoveGroup(CDSObject* group, int index);

private:
    void MarkDirty();
    void NotifyChildren(CDSObject* object);
    void ReleaseFont();

    // Fields in their order.
    OLE_COLOR m_backColor;
    ComPtr<IFont> m_font;
    OLE_COLOR m_colLineColor = 0;
    OLE_COLOR m_rowLineColor = 0;
    float m_borderWidth = 1.0f;
    OLE_COLOR m_borderColor = 0;
    int32_t m_borderStyles = kBorderLeft | kBorderTop | kBorderRight | kBorderBottom;
    int16_t m_fixCols = 0;
    int16_t m_centerView = 1;
    int16_t m_isCrossTab = 0;
    int16_t m_pageColumnCount = 1;
    int32_t m_pageColumnDirection = 1;
    MeasurePair m_pageColumnSpacing;
    int16_t m_showColLine = 1;
    int16_t m_showRowLine = 1;
    float m_colLineWidth = 1.0f;
    float m_rowLineWidth = 1.0f;
    int32_t m_printAdaptMethod = 4;
    int16_t m_printAdaptRepeat = 1;
    int16_t m_printAdaptFitText = 0;
    int16_t m_printAdaptRFCStep = 1;
    int32_t m_newPage = 1;
    int16_t m_appendBlankRow = 0;
    int16_t m_appendBlankRowAtLast = 0;
    int16_t m_appendBlankCol = 0;
    double m_appendBlankColWidth = 0.0;
    int16_t m_growToBottom = 0;
    std::vector<std::unique_ptr<CDSColumn>> m_columns;
    std::vector<std::unique_ptr<CDSGroup>> m_groups;
    std::unique_ptr<CDSColumnContent> m_content;
    std::unique_ptr<CDSColumnTitle> m_title;
    std::unique_ptr<CDSRecordset> m_recordset;
    std::unique_ptr<CDSCrossTab> m_crossTab;
    CDSColumnRootNodeWrap m_columnFolder;
    CDSGroupRootNodeWrap m_groupFolder;
    QPointer<QWidget> m_columnRuler;
    int32_t m_top = 0;
    int32_t m_currentColumn = 0;
    int m_titleHeight = kDefaultGridTitleHeight;
};

} // namespace KXDesign
