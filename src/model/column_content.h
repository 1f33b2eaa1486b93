#pragma once
// CDSColumnContent: the detail grid's content row, whose cells stand for the
// fields printed in every record, one content cell per column.
#include "model/detail_child_section_base.h"

#include "kx/com/comptr.h"

namespace KXDesign {

class CDSColumn;
class CDSColumnContentCell;

inline constexpr int32_t kGridRowInitialHeight = 24;
inline constexpr int16_t kMaxRowsPerPage = 200;
inline constexpr UINT kMsgRowsPerPageRefused = 24214;

// The engine column of an engine grid whose name equals the text, letters A
// to Z compared without case; null when none.
ComPtr<KXEngine::IEngineObject> FindEngineColumn(KXEngine::IEngineObject* engineGrid, const QString& name);

class CDSColumnContent : public CDSDetailChildSectionBase {
public:
    // The colours start as the grid's back colour.
    CDSColumnContent(CDSDetailGrid* grid, IDesignHost* designer);
    ~CDSColumnContent() override;

    // CDSObject
    ClassTypeCode GetTypeId() const override { return TypeCode::ColumnContent; }
    KXEngine::IEngineObject* CreateEngineObject() override;
    void GetObjectPath(ObjectPath& path) const override;
    QString GetTypeDisplayName() const override;
    QString GetTypeNameEnglish() const override;
    QString GetTypeNameLocal() const override;
    void AddChildrenToExplorer(QTreeWidgetItem* item) override;
    void AddChildrenToObjectList() override;
    void Select(bool addToSelection) override;
    // The row goes only with its grid.
    CDSObject* GetDeleteTarget() override { return nullptr; }
    void Delete() override {}
    IFont* GetFont() const override;
    void SetFont(IFont* font) override;
    void OnMetricsChanged() override;
    void LoadFromEngine(KXEngine::IEngineObject* engine, bool full) override;
    void SaveToEngine(KXEngine::IEngineObject* engine, bool full) override;

    // CDSSection
    void UpdateLayout() override;
    void LayoutCells(bool keepRelative) override;

    // Cells, one per column.
    CDSColumnContentCell* GetContentCell(int index) const;
    // Appends a new cell for the column (free until made otherwise).
    CDSColumnContentCell* AddContentCell(CDSColumn* column);
    // Sorts the cells by the left edge of their columns' title cells.
    void SortCells();

    // Fields.
    bool AdjustRowHeight() const { return m_adjustRowHeight != 0; }
    void SetAdjustRowHeight(bool on) { m_adjustRowHeight = on ? 1 : 0; }
    bool GrowToNextRow() const { return m_growToNextRow != 0; }
    void SetGrowToNextRow(bool on) { m_growToNextRow = on ? 1 : 0; }
    OLE_COLOR AlternatingBackColor() const { return m_alternatingBackColor; }
    void SetAlternatingBackColor(OLE_COLOR color);
    OLE_COLOR BackColor() const { return m_backColor; }
    // Spreads the change to every cell that had the old row colour.
    void SetBackColor(OLE_COLOR color);
    bool KeepTogether() const { return m_keepTogether != 0; }
    void SetKeepTogether(bool on) { m_keepTogether = on ? 1 : 0; }
    int16_t RowsPerPage() const { return m_rowsPerPage; }
    // 0 to 200, else CKXException 24214.
    void SetRowsPerPage(int16_t rows);
    int32_t Cursor() const { return m_cursor; }
    void SetCursor(int32_t cursor) { m_cursor = cursor; }
    IFont* OwnFont() const { return m_font.Get(); }

    // The colour a row's back colour had before its last change, shared by
    // both rows (the undo of a row colour spreads from it again).
    static OLE_COLOR PreviousRowColor();
    static void SetPreviousRowColor(OLE_COLOR color);

private:
    void SpreadBackColor(OLE_COLOR from);

    int16_t m_adjustRowHeight = 1;
    int16_t m_growToNextRow = 0;
    OLE_COLOR m_alternatingBackColor;
    OLE_COLOR m_backColor;
    int16_t m_keepTogether = 1;
    int16_t m_rowsPerPage = 0;
    int32_t m_cursor = 0;
    ComPtr<IFont> m_font;
};

} // namespace KXDesign
