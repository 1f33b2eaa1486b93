#pragma once
// CDSFieldBox: a text box showing the value of a recordset field.
#include "model/text_box.h"

namespace KXDesign {

class CDSFieldBox : public CDSTextBox {
public:
    explicit CDSFieldBox(CDSBandCell* cell);
    ~CDSFieldBox() override;

    ClassTypeCode GetTypeId() const override { return TypeCode::FieldBox; }
    void LoadFromEngine(KXEngine::IEngineObject* engine, bool full) override;
    void SaveToEngine(KXEngine::IEngineObject* engine, bool full) override;

    void OnAttacherGone(CObjectAttacher* attacher) override;
    void AttachTo(CObjectAttacher* attacher, int32_t attacherKind) override;
    void ReattachAll() override;
    void DetachAll() override;

    void BeginQuickEdit() override { RunQuickEdit(); }
    bool CanBeginQuickEdit() const override { return QuickEditAvailable(); }

    QString GetDisplayText() const override;

    CDSObject* DataField() const { return m_dataField.Field(); }
    // The linked field's name, else the name held from the load.
    QString GetDataFieldName() const;
    // By name: empty clears; an unknown name throws 24014.
    void AttachDataField(const QString& name);

private:
    CDataFieldLink m_dataField;
    // A loaded name that names no field, kept so that the next save does not lose it.
    CComBSTR m_heldName;
};

} // namespace KXDesign
