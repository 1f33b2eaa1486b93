#pragma once
// CDSRichTextBox: a control showing rich text, fixed (RTF) or from a field.
#include "model/control.h"
#include "model/object_link.h"

class QWidget;

namespace KXDesign {

class CDSRichTextBox;

// What the rich text dialog gives the edit action. Installed by the module
// that owns the dialog; while editRTF is empty the edit action does nothing.
struct RichTextBoxEditHooks {
    // Runs the rich text dialog on *rtf, parented to parent; true when it
    // ended with OK and a change, the new text then in *rtf.
    bool (*editRTF)(CDSRichTextBox* box, QWidget* parent, QString* rtf) = nullptr;
    // Sets RTF with an undo record, the notification and the dirty mark.
    void (*setRTFWithUndo)(CDSRichTextBox* box, const QString& rtf) = nullptr;
    // Gives the keyboard focus back to the layout view.
    void (*focusLayoutView)(CDSRichTextBox* box) = nullptr;
};
void SetRichTextBoxEditHooks(const RichTextBoxEditHooks& hooks);
const RichTextBoxEditHooks& GetRichTextBoxEditHooks();

class CDSRichTextBox : public CDSControl {
public:
    static constexpr ClassTypeCode StaticTypeId = TypeCode::RichTextBox;

    explicit CDSRichTextBox(CDSBandCell* cell);
    ~CDSRichTextBox() override;

    // CDSObject
    ClassTypeCode GetTypeId() const override { return StaticTypeId; }
    QString GetTypeDisplayName() const override;
    QString GetTypeNameEnglish() const override;
    QString GetTypeNameLocal() const override;
    void LoadFromEngine(KXEngine::IEngineObject* engine, bool full) override;
    void SaveToEngine(KXEngine::IEngineObject* engine, bool full) override;

    // CObjectAttachee
    void OnAttacherGone(CObjectAttacher* attacher) override;
    void AttachTo(CObjectAttacher* attacher, int32_t attacherKind) override;
    void ReattachAll() override;
    void DetachAll() override;

    // CDSControl
    void DrawContent(const RECT& content) override;
    // The rich text dialog on RTF (through the installed hooks).
    void EditAction() override;

    // Properties. Setters store a value when it differs; the caller records undo first.
    bool CanGrow() const { return m_canGrow != 0; }
    void SetCanGrow(bool on);
    bool CanShrink() const { return m_canShrink != 0; }
    void SetCanShrink(bool on);
    QString GetRTF() const { return m_rtf.ToQString(); }
    // Replaces the text when it differs and repaints.
    void SetRTF(const QString& text);

    CDSObject* DataField() const { return m_dataField.Field(); }
    // The linked field's name, else the name held from the load.
    QString GetDataFieldName() const;
    // By name: empty clears; an unknown name throws 24014.
    void AttachDataField(const QString& name);

private:
    int16_t m_canGrow = 0;
    int16_t m_canShrink = 0;
    CComBSTR m_rtf;
    CDataFieldLink m_dataField;
    // A loaded name that names no field, kept so that the next save does not lose it.
    CComBSTR m_heldName;
};

} // namespace KXDesign
