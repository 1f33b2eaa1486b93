#pragma once
// CDSSummaryBox: a text box showing an aggregate of a field.
#include "model/text_box.h"

namespace KXDesign {

class CDSSummaryBox : public CDSTextBox {
public:
    explicit CDSSummaryBox(CDSBandCell* cell);
    ~CDSSummaryBox() override;

    ClassTypeCode GetTypeId() const override { return TypeCode::SummaryBox; }
    void LoadFromEngine(KXEngine::IEngineObject* engine, bool full) override;
    void SaveToEngine(KXEngine::IEngineObject* engine, bool full) override;

    void OnAttacherGone(CObjectAttacher* attacher) override;
    void AttachTo(CObjectAttacher* attacher, int32_t attacherKind) override;
    void ReattachAll() override;
    void DetachAll() override;

    QString GetDisplayText() const override;
    // The Format.
    QString GetText() const override { return m_format.ToQString(); }
    void SetText(const QString& text) override;

    int32_t SummaryFun() const { return m_summaryFun; }
    void SetSummaryFun(int32_t value);
    int16_t RankNo() const { return m_rankNo; }
    void SetRankNo(int16_t value);
    QString ExtraText() const { return m_extraText.ToQString(); }

    CDSObject* DataField() const { return m_dataField.Field(); }
    // The linked field's name, else the held text.
    QString GetDataFieldName() const;
    // A name that finds no field is held as text.
    void AttachDataField(const QString& name);

private:
    CComBSTR m_format;
    int32_t m_summaryFun = 1;
    int16_t m_rankNo = 1;
    CComBSTR m_extraText;
    CDataFieldLink m_dataField;
    CComBSTR m_heldName;
};

} // namespace KXDesign
