#pragma once
// CDSColumnCellBase: a cell of the detail grid's content or title row. A free
// cell holds freely placed controls; a non-free cell (the usual case) shows
// one inner text box, its control 0, that fills it and keeps the cell's text
// properties.
#include "model/band_cell.h"

namespace KXDesign {

class CDSColumn;
class CDSDetailGrid;
class CDSTextBox;

// What the inner control gets whenever a cell establishes it.
inline constexpr int32_t kInnerControlTextAlign = 33; // middle left

class CDSColumnCellBase : public CDSBandCell {
public:
    CDSColumnCellBase(CDSObject* row, IDesignHost* designer, OLE_COLOR backColor);

    // CDSObject. A leaf or content cell shows its column's name.
    ClassTypeCode GetTypeId() const override { return TypeCode::ColumnCellBase; }
    QString GetDisplayName() const override;
    QString GetDisplayNameEnglish() const override;
    CDSObject* GetDeleteTarget() override;
    bool IsNameUnique(const QString& name) const override;
    void OnLayoutChanged() override { OnResized(0, 0); }

    // CDSBandCell
    CDSObject* GetControlsNode() override { return this; }
    void DrawOverlay() override;

    // Virtual operation added by the column cells.
    virtual CDSColumn* GetColumn() const = 0;

    CDSDetailGrid* GetGrid() const;
    // The inner text box of a non-free cell; null for a free cell or while
    // control 0 is no text box.
    CDSTextBox* GetInnerTextBox() const;

    // The text properties of a non-free cell, kept by its inner control. The
    // getters answer the control's defaults while there is none; the setters
    // do nothing then. The caller records undo first.
    OLE_COLOR GetForeColor() const;
    void SetForeColor(OLE_COLOR color);
    bool GetWordWrap() const;
    void SetWordWrap(bool on);
    bool GetEndEllipsis() const;
    void SetEndEllipsis(bool on);
    int32_t GetTextAlign() const;
    void SetTextAlign(int32_t align);
    bool GetShowMoneyLabel() const;
    void SetShowMoneyLabel(bool on);
    bool GetShowMoneyLine() const;
    void SetShowMoneyLine(bool on);
    bool GetShrinkFontToFit() const;
    void SetShrinkFontToFit(bool on);
    int32_t GetPrintType() const;
    void SetPrintType(int32_t value);
    int32_t GetCursor() const;
    void SetCursor(int32_t value);

protected:
    // CreateInnerControl's work for the box of the given engine type and class code.
    void EstablishInnerControl(int16_t controlType, ClassTypeCode typeCode);
    // The engine cell's "Controls" loaded into the cell.
    void LoadCellControls(KXEngine::IEngineObject* engine);
    // Control 0 into item 1 of the engine cell's controls (non-free), or with
    // full every control added (free).
    void SaveCellControls(KXEngine::IEngineObject* engine, bool full);
    // Font and back colour reading and writing shared by both cells.
    void LoadFreeCellFlag(KXEngine::IEngineObject* engine);
    void LoadFontAndBackColor(KXEngine::IEngineObject* engine);
    void SaveFont(KXEngine::IEngineObject* engine);
    // Shows the column in the grid after the cell was selected.
    void ShowColumn(CDSColumn* column);
};

} // namespace KXDesign
