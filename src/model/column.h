#pragma once
// CDSColumn: one column of the detail grid. It holds the column's name, width
// and visibility and ties together its content cell (in the content row) and
// its leaf title cell (in the title tree). Controls and group headers link to
// columns by name, so a column is an attacher.
#include "model/measure_pair.h"
#include "model/object.h"
#include "model/object_link.h"

#include <vector>

namespace KXDesign {

class CDSDetailGrid;
class CDSColumnContentCell;
class CDSColumnTitleCell;
struct ColumnAlignHooks;

// The default width of a new column, in pixels.
inline constexpr int32_t kDefaultColumnWidthPixels = 64;
inline constexpr UINT kMsgColumnWidthRefused = 24214;

// The tick marks of one length on a ruler: ticks first..end-1 at n per unit,
// each at the integer part of ((i / n - start) x pixels per unit + 0.5).
struct ColumnWidthTicks {
    int32_t first = 0;
    int32_t end = 0;
    int32_t startMargin = 0;
    int32_t endMargin = 0;
    double startValue = 0.0;
    double endValue = 0.0;
    std::vector<int32_t> positions; // positions[k] is tick first + k

    void Build(double start, double endUnits, int32_t marginStart, int32_t marginEnd, double pixelsPerUnit,
               int32_t ticksPerUnit);
};

class CDSColumn : public CDSObject, public CObjectAttacher {
public:
    // The width starts at 64 pixels in the report's horizontal scale.
    CDSColumn(CDSDetailGrid* grid, IDesignHost* designer);
    ~CDSColumn() override;

    // CDSObject
    ClassTypeCode GetTypeId() const override { return TypeCode::Column; }
    void CollectAttachmentRecords(std::vector<AttachmentRecord>& records) override;
    KXEngine::IEngineObject* CreateEngineObject() override;
    void GetObjectPath(ObjectPath& path) const override;
    void SetName(const QString& name) override;
    int GetTreeImageIndex() const override { return kImageOther; }
    QString GetTypeDisplayName() const override;
    QString GetTypeNameEnglish() const override;
    QString GetTypeNameLocal() const override;
    CDSObject* GetDeleteTarget() override { return this; }
    bool IsNameUnique(const QString& name) const override;
    void Select(bool addToSelection) override;
    void LoadFromEngine(KXEngine::IEngineObject* engine, bool full) override;
    void SaveToEngine(KXEngine::IEngineObject* engine, bool full) override;
    void Delete() override;
    void OnMetricsChanged() override;

    CDSDetailGrid* GetGrid() const;
    // Position in the grid's column list; -1 when not listed.
    int GetIndex() const;

    // Width in report units, validated (CKXException 24214).
    double GetWidth() const { return m_width.units; }
    void SetWidth(double units);
    void CheckWidth(double units) const;
    // Width in pixels (border drags, the column ruler, undo); not validated.
    int32_t GetWidthPixels() const { return m_width.pixels; }
    void SetWidthPixels(int32_t pixels);
    const MeasurePair& Width() const { return m_width; }
    // Rebuilds the width ticks from the width in report units.
    void UpdatePixelWidth();
    const ColumnWidthTicks& WidthTicks() const { return m_widthTicks; }
    // Report units converted between two units; the pixels stay.
    void ConvertUnits(int32_t from, int32_t to);

    bool GetVisible() const { return m_visible != 0; }
    // Gives the title cell the same value.
    void SetVisible(bool visible);
    // Stores only (the title cell passing its own change on).
    void SetVisibleDirect(bool visible) { m_visible = visible ? 1 : 0; }

    // The two cells; set by the cells' constructors.
    CDSColumnContentCell* GetContentCell() const { return m_contentCell; }
    void SetContentCell(CDSColumnContentCell* cell) { m_contentCell = cell; }
    CDSColumnTitleCell* GetTitleCell() const { return m_titleCell; }
    void SetTitleCell(CDSColumnTitleCell* cell) { m_titleCell = cell; }

    // Pixels from the left edge of the content row's first cell: the widths of
    // the columns whose content cells come before this one's (the whole row's
    // width when its cell is not in the row).
    int32_t GetColumnOffset() const;

private:
    CDSDetailGrid* m_grid;
    MeasurePair m_width;
    int16_t m_visible = 1;
    ColumnWidthTicks m_widthTicks;
    CDSColumnContentCell* m_contentCell = nullptr;
    CDSColumnTitleCell* m_titleCell = nullptr;
};

// What column-aligned controls read of the grid: a column's span is its
// content cell's left edge and width, the line width the grid's ColLineWidth.
ColumnAlignHooks DetailGridColumnAlignHooks();

} // namespace KXDesign
