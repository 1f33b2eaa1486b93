/*
 * Draws a picture box in the design view, moves its settings to and from the engine and keeps its
 * link to a data field. The image index decides the source: 0 is the box's own picture, above 0 an
 * entry of the report's image list, below 0 a built-in image of the engine. The field is kept as a
 * live link or, when a loaded name matched no field, as held text, which linking clears. The edit
 * action reaches the picture dialog through hooks that must be installed first.
 */
#include "model/picture_box.h"

#include "model/control_factory.h"
#include "model/image_list.h"
#include "model/report.h"
#include "platform/gdi/gdi.h"
#include "platform/win/message_box.h"
#include "toolkit/pictures.h"
#include "toolkit/resource_strings.h"
#include "model/design_host.h"

#include <memory>

namespace KXDesign {

using namespace KXPlatform;

namespace {

constexpr UINT kEnglishName = 296;
constexpr UINT kChineseName = 23040;

// A static inside a function is built on first use, so the hooks can be installed whatever the
// order in which start-up code runs.
PictureBoxEditHooks& EditHooks()
{
    static PictureBoxEditHooks hooks;
    return hooks;
}

std::unique_ptr<CDSControl> CreatePictureBox(CDSBandCell* cell, int16_t)
{
    return std::make_unique<CDSPictureBox>(cell);
}

// The comma expression is there for its side effect: the creator is registered when static
// variables are initialised, and the constant itself is just true.
const bool kCreatorRegistered = (RegisterControlCreator(ControlType::PictureBox, &CreatePictureBox), true);

const WCHAR* Chars(const QString& text) { return reinterpret_cast<const WCHAR*>(text.utf16()); }

} // namespace

void SetPictureBoxEditHooks(const PictureBoxEditHooks& hooks) { EditHooks() = hooks; }
const PictureBoxEditHooks& GetPictureBoxEditHooks() { return EditHooks(); }

CDSPictureBox::CDSPictureBox(CDSBandCell* cell) : CDSControl(cell, ControlType::PictureBox), m_dataField(this) {}

// Links are cut while m_dataField still exists; in a destructor the virtual call stays in this
// class, which then calls the base.
CDSPictureBox::~CDSPictureBox() { DetachAll(); }

QString CDSPictureBox::GetTypeDisplayName() const { return GetTypeDisplayText(kEnglishName, kChineseName); }
QString CDSPictureBox::GetTypeNameEnglish() const { return KXReuse::GetResString(kEnglishName); }
QString CDSPictureBox::GetTypeNameLocal() const { return KXReuse::GetResString(kChineseName); }

void CDSPictureBox::LoadFromEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSControl::LoadFromEngine(engine, full);
    if (!engine)
        return;
    // The locals start with the current values, so a getter that writes nothing leaves its member
    // as it was.
    LONG value = m_alignment;
    engine->GetLong(u"Alignment", &value);
    m_alignment = int32_t(value);
    value = m_sizeMode;
    engine->GetLong(u"SizeMode", &value);
    m_sizeMode = int32_t(value);
    value = m_imageIndex;
    engine->GetLong(u"ImageIndex", &value);
    m_imageIndex = int16_t(value);
    VARIANT_BOOL transparent = m_transparent ? VARIANT_TRUE : VARIANT_FALSE;
    engine->GetBool(u"Transparent", &transparent);
    m_transparent = transparent != VARIANT_FALSE ? 1 : 0;
    double extra = m_extraValue;
    engine->GetDouble(u"ExtraValue", &extra);
    m_extraValue = float(extra);

    CComBSTR name;
    engine->GetText(u"DataField", &name.m_str);
    m_dataField.LoadByName(Report(), name.ToQString());
    // With no field called Photo, the text "Photo" is held, GetDataFieldName returns it and
    // SaveToEngine writes it back. Once a field is linked the held text is empty.
    AssignText(m_heldName, m_dataField.Field() ? QString() : name.ToQString());

    // Lets go of the old picture first, so that its reference is not overwritten and a failed read
    // leaves the box without a picture.
    m_picture.Reset();
    engine->GetPicture(u"Picture", m_picture.GetAddressOf());
}

void CDSPictureBox::SaveToEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSControl::SaveToEngine(engine, full);
    if (!engine)
        return;
    engine->PutLong(u"Alignment", m_alignment);
    engine->PutLong(u"SizeMode", m_sizeMode);
    engine->PutLong(u"ImageIndex", m_imageIndex);
    engine->PutBool(u"Transparent", m_transparent ? VARIANT_TRUE : VARIANT_FALSE);
    engine->PutDouble(u"ExtraValue", double(m_extraValue));
    engine->PutText(u"DataField", Chars(GetDataFieldName()));
    engine->PutPicture(u"Picture", m_picture.Get());
}

// ---- links

void CDSPictureBox::OnAttacherGone(CObjectAttacher* attacher)
{
    CDSControl::OnAttacherGone(attacher);
    m_dataField.OnAttacherGone(attacher);
}

void CDSPictureBox::AttachTo(CObjectAttacher* attacher, int32_t attacherKind)
{
    CDSControl::AttachTo(attacher, attacherKind);
    // The held name goes only when this link took the attacher; one that it does not take leaves
    // the name alone.
    if (attacher && m_dataField.AttachTo(attacher, attacherKind))
        AssignText(m_heldName, QString());
}

void CDSPictureBox::ReattachAll()
{
    CDSControl::ReattachAll();
    m_dataField.ReattachAll();
}

void CDSPictureBox::DetachAll()
{
    CDSControl::DetachAll();
    m_dataField.DetachAll();
}

QString CDSPictureBox::GetDataFieldName() const
{
    return m_dataField.Field() ? m_dataField.GetName() : m_heldName.ToQString();
}

void CDSPictureBox::AttachDataField(const QString& name)
{
    // An unknown name throws here, before the next line, so the held name survives a failed call.
    m_dataField.AttachByName(Report(), name, true);
    AssignText(m_heldName, QString());
}

// ---- painting

IPicture* CDSPictureBox::DesignPicture() const
{
    if (m_imageIndex == 0)
        return m_picture.Get();
    // DrawContent fetches the built-in images itself, as bitmaps rather than IPicture objects.
    if (m_imageIndex < 0)
        return nullptr;
    CDSReport* report = Report();
    const auto* list = report ? dynamic_cast<const CDSImageList*>(report->ImageList()) : nullptr;
    // ImageIndex counts from 1; past the end of the list there is none.
    return list ? list->PictureAt(m_imageIndex - 1) : nullptr;
}

void CDSPictureBox::DrawContent(const RECT& content)
{
    // A device context here also proves that m_designer is set, which the calls below rely on.
    HDC dc = m_designer ? m_designer->CurrentPaintDC() : nullptr;
    if (dc == nullptr)
        return;
    const COLORREF back = TranslateOleColor(m_backColor);
    if (m_imageIndex < 0) {
        // Every report of the engine has the same images; before a report is
        // attached the scratch report answers.
        KXEngine::IEngineReport* engine = m_designer->GetCurrentEngineReport();
        if (engine == nullptr)
            engine = m_designer->GetScratchReport();
        HBITMAP__* bitmap = nullptr;
        if (engine)
            engine->GetBuiltInImage(m_imageIndex, &bitmap);
        if (bitmap)
            KXReuse::DrawBitmapInRect(bitmap, m_alignment, m_sizeMode, dc, &content, back, m_backStyle,
                                      m_transparent != 0);
        return;
    }
    if (IPicture* picture = DesignPicture())
        KXReuse::DrawPictureInRect(picture, m_alignment, m_sizeMode, dc, &content, back, m_backStyle,
                                   m_transparent != 0, nullptr);
}

void CDSPictureBox::EditAction()
{
    const PictureBoxEditHooks& hooks = GetPictureBoxEditHooks();
    if (hooks.editPicture == nullptr)
        return;
    // The dialog gets a second reference, so Cancel leaves the box's picture in place. A change
    // goes in through setPictureWithUndo, because SetPicture records no undo; without that hook it
    // is dropped. The focus goes back to the layout view either way.
    ComPtr<IPicture> picture = m_picture;
    if (hooks.editPicture(this, KXPlatform::GetActiveWindow(), &picture) && hooks.setPictureWithUndo)
        hooks.setPictureWithUndo(this, picture.Get());
    if (hooks.focusLayoutView)
        hooks.focusLayoutView(this);
}

// ---- properties

void CDSPictureBox::SetAlignment(int32_t value)
{
    // An unchanged value returns early and saves a repaint; the other setters do the same.
    if (m_alignment == value)
        return;
    m_alignment = value;
    InvalidateArea();
}

void CDSPictureBox::SetSizeMode(int32_t value)
{
    if (m_sizeMode == value)
        return;
    m_sizeMode = value;
    InvalidateArea();
}

void CDSPictureBox::SetTransparent(bool on)
{
    // Stored as 0 or 1, as in LoadFromEngine, so the comparison sees a difference only when the
    // setting really changes.
    const int16_t value = on ? 1 : 0;
    if (m_transparent == value)
        return;
    m_transparent = value;
    InvalidateArea();
}

void CDSPictureBox::SetImageIndex(int16_t value)
{
    if (m_imageIndex == value)
        return;
    m_imageIndex = value;
    InvalidateArea();
}

void CDSPictureBox::SetPicture(IPicture* picture)
{
    // Compared by pointer, not by content: an equal picture in another object still replaces the
    // old one.
    if (m_picture.Get() == picture)
        return;
    m_picture = picture;
    InvalidateArea();
}

} // namespace KXDesign
