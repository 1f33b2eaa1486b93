#pragma once
// CDSStaticBox: a text box with fixed text, or the name of a linked report parameter.
#include "model/text_box.h"

namespace KXDesign {

class CDSStaticBox : public CDSTextBox {
public:
    explicit CDSStaticBox(CDSBandCell* cell);
    ~CDSStaticBox() override;

    ClassTypeCode GetTypeId() const override { return TypeCode::StaticBox; }
    void LoadFromEngine(KXEngine::IEngineObject* engine, bool full) override;
    void SaveToEngine(KXEngine::IEngineObject* engine, bool full) override;
    void InitNewObject() override;

    void OnAttacherGone(CObjectAttacher* attacher) override;
    void AttachTo(CObjectAttacher* attacher, int32_t attacherKind) override;
    void ReattachAll() override;
    void DetachAll() override;

    void BeginQuickEdit() override;
    void EditAction() override;
    bool CanBeginQuickEdit() const override;
    bool CanEditText() const override;

    QString GetDisplayText() const override;
    QString GetText() const override { return m_text.ToQString(); }
    // Replaces the text when it differs and repaints.
    void SetText(const QString& text) override;

    CDSObject* Parameter() const { return m_parameter.Target(); }
    QString GetParameterName() const { return m_parameter.TargetName(); }
    // By name: empty clears; an unknown name throws 24013.
    void AttachParameter(const QString& name);

private:
    CComBSTR m_text;
    CSingleLink m_parameter;
};

} // namespace KXDesign
