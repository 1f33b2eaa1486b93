#pragma once
// CDSColumnContentCell: a column's cell in the content row, standing for the
// field printed in every record. Its inner control is a field box.
#include "model/column_cell_base.h"

namespace KXDesign {

class CDSColumnContent;

class CDSColumnContentCell : public CDSColumnCellBase {
public:
    // Stores itself as the column's content cell; the back colour starts as the row's.
    CDSColumnContentCell(CDSColumnContent* row, CDSColumn* column, IDesignHost* designer);

    // CDSObject
    ClassTypeCode GetTypeId() const override { return TypeCode::ColumnContentCell; }
    KXEngine::IEngineObject* CreateEngineObject() override;
    void GetObjectPath(ObjectPath& path) const override;
    QString GetName() const override;
    void SetName(const QString& name) override;
    QString GetTypeDisplayName() const override;
    QString GetTypeNameEnglish() const override;
    QString GetTypeNameLocal() const override;
    void Select(bool addToSelection) override;
    void Delete() override {}
    void LoadFromEngine(KXEngine::IEngineObject* engine, bool full) override;
    void SaveToEngine(KXEngine::IEngineObject* engine, bool full) override;

    // CDSBandCell
    int32_t GetControlPathKind() const override { return PathKind::ContentCellControl; }
    IFont* GetDefaultFont() const override;
    int32_t GetPathIndex() const override;
    bool CanHoldControlType(int16_t type, int x, int y) const override;
    void CreateInnerControl() override;
    void OnResized(int dx, int dy) override;

    // CDSColumnCellBase
    CDSColumn* GetColumn() const override { return m_column; }

    CDSColumnContent* GetRow() const;

    // Kept in the cell and, for a non-free cell, in the inner control, from
    // which a non-free cell reads them back.
    bool GetCanGrow() const;
    void SetCanGrow(bool on);
    bool GetCanShrink() const;
    void SetCanShrink(bool on);

    // The inner field box's field, by name (through its field link).
    QString GetDataField() const;
    void SetDataField(const QString& name);

private:
    CDSColumn* m_column;
    int16_t m_canGrow = 0;
    int16_t m_canShrink = 0;
};

} // namespace KXDesign
