#pragma once
// CDSMemoBox: a text box with mixed text, orientation, spacing and flow into a
// further memo box of the same cell. It is also the target of the FlowTo links
// of other memo boxes.
#include "model/text_box.h"

namespace KXDesign {

class CDSMemoBox : public CDSTextBox, public CObjectAttacher {
public:
    explicit CDSMemoBox(CDSBandCell* cell);
    ~CDSMemoBox() override;

    ClassTypeCode GetTypeId() const override { return TypeCode::MemoBox; }
    void CollectAttachmentRecords(std::vector<AttachmentRecord>& records) override;
    void LoadFromEngine(KXEngine::IEngineObject* engine, bool full) override;
    void SaveToEngine(KXEngine::IEngineObject* engine, bool full) override;
    void InitNewObject() override;
    void AfterLoadLinks() override;

    void OnAttacherGone(CObjectAttacher* attacher) override;
    void AttachTo(CObjectAttacher* attacher, int32_t attacherKind) override;
    void ReattachAll() override;
    void DetachAll() override;

    void BeginQuickEdit() override { RunQuickEdit(); }
    void EditAction() override { RunEditText(); }
    bool CanBeginQuickEdit() const override { return QuickEditAvailable(); }
    bool CanEditText() const override { return EditTextAvailable(); }

    QString GetDisplayText() const override { return GetText(); }
    void DrawText(const QString& text, const RECT& rect) override;
    SIZE MeasureDisplayText(HDC__* dc, const QString& text, int32_t width) const override;

    QString GetText() const override { return m_text.ToQString(); }
    void SetText(const QString& text) override;
    int32_t TextOrientation() const { return m_textOrientation; }
    void SetTextOrientation(int32_t value);
    int16_t TextAngle() const { return m_textAngle; }
    void SetTextAngle(int16_t value);
    int16_t CharSpacing() const { return m_charSpacing; }
    void SetCharSpacing(int16_t value);
    int16_t LnSpacing() const { return m_lnSpacing; }
    void SetLnSpacing(int16_t value);

    CDSObject* FlowTo() const { return m_flowTo.Target(); }
    QString GetFlowToName() const { return m_flowTo.TargetName(); }
    // By name: empty clears; a name that is no memo box of the cell throws 24227.
    void AttachFlowTo(const QString& name);
    // Links the loaded FlowTo name to a memo box of the same cell, silently.
    void ResolveFlowTo();

    // Where the oriented block of w x h goes in the rectangle by the alignment.
    static RECT PlaceBlock(const RECT& rect, int32_t align, int32_t w, int32_t h);

private:
    CDSMemoBox* FindMemoBoxInCell(const QString& name) const;

    CComBSTR m_text;
    int32_t m_textOrientation = 0;
    int16_t m_textAngle = 0;
    int16_t m_charSpacing = 0;
    int16_t m_lnSpacing = 0;
    CComBSTR m_flowToName;
    CSingleLink m_flowTo;
};

} // namespace KXDesign
