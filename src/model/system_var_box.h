#pragma once
// CDSSystemVarBox: a text box showing a system variable such as the page number.
#include "model/text_box.h"

namespace KXDesign {

class CDSSystemVarBox : public CDSTextBox {
public:
    explicit CDSSystemVarBox(CDSBandCell* cell);

    ClassTypeCode GetTypeId() const override { return TypeCode::SystemVarBox; }
    void LoadFromEngine(KXEngine::IEngineObject* engine, bool full) override;
    void SaveToEngine(KXEngine::IEngineObject* engine, bool full) override;

    QString GetDisplayText() const override;
    // The Format.
    QString GetText() const override { return m_format.ToQString(); }
    void SetText(const QString& text) override;

    int32_t SystemVar() const { return m_systemVar; }
    void SetSystemVar(int32_t value);

private:
    CComBSTR m_format;
    int32_t m_systemVar = 3;
};

} // namespace KXDesign
