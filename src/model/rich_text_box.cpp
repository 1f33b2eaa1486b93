/*
 * Holds a rich text control's RTF and its link to a data field, and draws the text with the shared
 * renderer. A field name that cannot be linked at load is held as text, so saving writes it back.
 * Editing goes through hooks installed from outside, which keeps the dialog out of this code. The
 * control enters the factory during static initialization.
 */
#include "model/rich_text_box.h"

#include "model/control_factory.h"
#include "model/report.h"
#include "platform/richedit/code_page.h"
#include "platform/win/message_box.h"
#include "toolkit/module_state.h"
#include "toolkit/resource_strings.h"
#include "toolkit/rich_text.h"
#include "model/design_host.h"

#include <memory>

namespace KXDesign {

namespace {

constexpr UINT kEnglishName = 298;
constexpr UINT kChineseName = 23006;

// A static inside the function is built on first use, so hooks can be installed even while other
// static objects are being initialized.
RichTextBoxEditHooks& EditHooks()
{
    static RichTextBoxEditHooks hooks;
    return hooks;
}

std::unique_ptr<CDSControl> CreateRichTextBox(CDSBandCell* cell, int16_t)
{
    return std::make_unique<CDSRichTextBox>(cell);
}

// The comma expression makes the initializer true, so the registration runs as a side effect of
// initializing this constant.
const bool kCreatorRegistered = (RegisterControlCreator(ControlType::RichTextBox, &CreateRichTextBox), true);

// The result points into the string's own buffer. In SaveToEngine the temporary strings live until
// the PutText call ends, but a pointer stored for later would dangle.
const WCHAR* Chars(const QString& text) { return reinterpret_cast<const WCHAR*>(text.utf16()); }

} // namespace

void SetRichTextBoxEditHooks(const RichTextBoxEditHooks& hooks) { EditHooks() = hooks; }
const RichTextBoxEditHooks& GetRichTextBoxEditHooks() { return EditHooks(); }

CDSRichTextBox::CDSRichTextBox(CDSBandCell* cell) : CDSControl(cell, ControlType::RichTextBox), m_dataField(this) {}

// The links are dropped here while m_dataField still exists; a virtual call from the base
// destructor would no longer reach this class's DetachAll.
CDSRichTextBox::~CDSRichTextBox()
{
    DetachAll();
    m_rtf.Empty();
}

QString CDSRichTextBox::GetTypeDisplayName() const { return GetTypeDisplayText(kEnglishName, kChineseName); }
QString CDSRichTextBox::GetTypeNameEnglish() const { return KXReuse::GetResString(kEnglishName); }
QString CDSRichTextBox::GetTypeNameLocal() const { return KXReuse::GetResString(kChineseName); }

void CDSRichTextBox::LoadFromEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSControl::LoadFromEngine(engine, full);
    if (!engine)
        return;
    auto loadBool = [&](const OLECHAR* key, int16_t& member) {
        // The present value seeds the read because its result is not checked: if the engine writes
        // nothing, the member stays as it was.
        VARIANT_BOOL value = member ? VARIANT_TRUE : VARIANT_FALSE;
        engine->GetBool(key, &value);
        member = value != VARIANT_FALSE ? 1 : 0;
    };
    loadBool(u"CanGrow", m_canGrow);
    loadBool(u"CanShrink", m_canShrink);
    CComBSTR name;
    engine->GetText(u"DataField", &name.m_str);
    m_dataField.LoadByName(Report(), name.ToQString());
    // If "Total" names no field, the link stays empty and "Total" is held for the next save; if it
    // does, the held name is cleared and the link supplies the name.
    AssignText(m_heldName, m_dataField.Field() ? QString() : name.ToQString());
    CComBSTR rtf;
    engine->GetText(u"RTF", &rtf.m_str);
    AssignText(m_rtf, rtf.ToQString());
}

void CDSRichTextBox::SaveToEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSControl::SaveToEngine(engine, full);
    if (!engine)
        return;
    engine->PutBool(u"CanGrow", m_canGrow ? VARIANT_TRUE : VARIANT_FALSE);
    engine->PutBool(u"CanShrink", m_canShrink ? VARIANT_TRUE : VARIANT_FALSE);
    engine->PutText(u"DataField", Chars(GetDataFieldName()));
    engine->PutText(u"RTF", Chars(GetRTF()));
}

// ---- links

void CDSRichTextBox::OnAttacherGone(CObjectAttacher* attacher)
{
    CDSControl::OnAttacherGone(attacher);
    m_dataField.OnAttacherGone(attacher);
}

void CDSRichTextBox::AttachTo(CObjectAttacher* attacher, int32_t attacherKind)
{
    CDSControl::AttachTo(attacher, attacherKind);
    // Once the link accepts the attacher the held name is out of date and is dropped, so it cannot
    // come back when the field is detached later.
    if (attacher && m_dataField.AttachTo(attacher, attacherKind))
        AssignText(m_heldName, QString());
}

void CDSRichTextBox::ReattachAll()
{
    CDSControl::ReattachAll();
    m_dataField.ReattachAll();
}

void CDSRichTextBox::DetachAll()
{
    CDSControl::DetachAll();
    m_dataField.DetachAll();
}

QString CDSRichTextBox::GetDataFieldName() const
{
    return m_dataField.Field() ? m_dataField.GetName() : m_heldName.ToQString();
}

void CDSRichTextBox::AttachDataField(const QString& name)
{
    // An unknown name throws here, before the next line, so the held name survives a failed
    // attach.
    m_dataField.AttachByName(Report(), name, true);
    AssignText(m_heldName, QString());
}

// ---- painting

void CDSRichTextBox::DrawContent(const RECT& content)
{
    // The host has a paint DC only while the section paints its cells, so a call at another time
    // draws nothing.
    HDC__* dc = m_designer ? m_designer->CurrentPaintDC() : nullptr;
    if (dc == nullptr)
        return;
    const int codePage = int(KXReuse::CModuleState::Instance().CurrentLanguage().codePage);
    // The renderer takes bytes, so the text is encoded in the code page of the current interface
    // language.
    const QByteArray bytes = KXPlatform::EncodeCodePage(GetRTF(), codePage);
    if (!KXReuse::LoadRichTextRenderer(bytes.constData(), size_t(bytes.size()), false))
        return;
    // Keeps the text off the border: content of 10,10,110,50 gives 12,11,109,49.
    const RECT inner{content.left + 2, content.top + 1, content.right - 1, content.bottom - 1};
    KXReuse::RenderRichText(dc, &inner);
}

void CDSRichTextBox::EditAction()
{
    const RichTextBoxEditHooks& hooks = GetRichTextBoxEditHooks();
    if (hooks.editRTF == nullptr)
        return;
    // The dialog works on a copy, so cancelling leaves the stored text alone. The change is
    // written only through the undo hook, and focus goes back to the layout view whether or not
    // the text changed.
    QString rtf = GetRTF();
    if (hooks.editRTF(this, KXPlatform::GetActiveWindow(), &rtf) && hooks.setRTFWithUndo)
        hooks.setRTFWithUndo(this, rtf);
    if (hooks.focusLayoutView)
        hooks.focusLayoutView(this);
}

// ---- properties

void CDSRichTextBox::SetCanGrow(bool on)
{
    const int16_t value = on ? 1 : 0;
    if (m_canGrow != value)
        m_canGrow = value;
}

void CDSRichTextBox::SetCanShrink(bool on)
{
    const int16_t value = on ? 1 : 0;
    if (m_canShrink != value)
        m_canShrink = value;
}

void CDSRichTextBox::SetRTF(const QString& text)
{
    if (AssignText(m_rtf, text))
        InvalidateArea();
}

} // namespace KXDesign
