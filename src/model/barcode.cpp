/*
 * Implements the barcode control of the design view: it moves the settings between engine and
 * members, keeps the link to a data field, and hands the painting to the toolkit's encoder. The
 * property setters skip unchanged values and otherwise store and invalidate; the picture appears
 * when DrawContent next runs with a paint context. The field name has two sources, the live link
 * and a held name, and the load, attach and save paths must keep them in step. Font and text may
 * be null, meaning the container's font and an empty text.
 */
#include "model/barcode.h"

#include "model/control_factory.h"
#include "platform/gdi/gdi.h"
#include "toolkit/dc_device.h"
#include "toolkit/resource_strings.h"
#include "toolkit/text_layout.h"
#include "model/design_host.h"

#include <cmath>
#include <memory>

namespace KXDesign {

using namespace KXPlatform;

namespace {

constexpr UINT kEnglishName = 483;
constexpr UINT kChineseName = 23036;

std::unique_ptr<CDSControl> CreateBarcode(CDSBandCell* cell, int16_t) { return std::make_unique<CDSBarcode>(cell); }

// The comma expression registers the creator while the file's statics are initialised, so the
// factory can build barcodes without naming this class. The constant itself only carries the side
// effect.
const bool kCreatorRegistered = (RegisterControlCreator(ControlType::Barcode, &CreateBarcode), true);

// The pointer refers to the string's own buffer and holds only while that string lives unchanged.
// A temporary passed in lasts until the end of the full expression, which covers the engine call.
const WCHAR* Chars(const QString& text) { return reinterpret_cast<const WCHAR*>(text.utf16()); }

// Restores the shared device's context when the paint leaves, also by an exception.
class DeviceScope {
public:
    // The previous context is read before the body replaces it. Members are initialised in
    // declaration order, so m_device has to stay declared ahead of m_previous.
    explicit DeviceScope(HDC dc) : m_device(KXReuse::SharedDCDevice()), m_previous(m_device.DC())
    {
        m_device.SetDC(dc);
    }
    ~DeviceScope() { m_device.SetDC(m_previous); }
    DeviceScope(const DeviceScope&) = delete;
    DeviceScope& operator=(const DeviceScope&) = delete;
    KXReuse::CDCDevice& Device() { return m_device; }

private:
    KXReuse::CDCDevice& m_device;
    HDC m_previous;
};

} // namespace

CDSBarcode::CDSBarcode(CDSBandCell* cell) : CDSControl(cell, ControlType::Barcode), m_dataField(this) {}

// Detaches while m_dataField still exists. In a base destructor the virtual call would no longer
// reach this class's DetachAll.
CDSBarcode::~CDSBarcode() { DetachAll(); }

QString CDSBarcode::GetTypeDisplayName() const { return GetTypeDisplayText(kEnglishName, kChineseName); }
QString CDSBarcode::GetTypeNameEnglish() const { return KXReuse::GetResString(kEnglishName); }
QString CDSBarcode::GetTypeNameLocal() const { return KXReuse::GetResString(kChineseName); }

// The container's font is looked up on each call and not stored, so a barcode without its own font
// follows later changes of the container.
IFont* CDSBarcode::GetFont() const { return m_font ? m_font.Get() : GetContainerFont(); }

void CDSBarcode::SetFont(IFont* font)
{
    m_font = font;
    InvalidateArea();
}

void CDSBarcode::LoadFromEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSControl::LoadFromEngine(engine, full);
    if (!engine)
        return;
    // Each numeric read starts from the current member, so a property the engine leaves untouched
    // keeps its setting.
    LONG value = m_symbology;
    engine->GetLong(u"BarcodeType", &value);
    m_symbology = int32_t(value);
    // Unlike the numbers, the font starts as null: when the engine gives none, an earlier own font
    // is dropped and the container's applies.
    ComPtr<IFont> font;
    engine->GetFont(u"Font", font.GetAddressOf());
    m_font = std::move(font);
    value = m_direction;
    engine->GetLong(u"Direction", &value);
    m_direction = int32_t(value);
    value = m_alignment;
    engine->GetLong(u"Alignment", &value);
    m_alignment = int32_t(value);
    value = m_captionPosition;
    engine->GetLong(u"CaptionPosition", &value);
    m_captionPosition = int32_t(value);
    engine->GetDouble(u"BarWidth", &m_barWidth);
    engine->GetDouble(u"BarRatio", &m_ratio);
    VARIANT_BOOL check = m_checkSum ? VARIANT_TRUE : VARIANT_FALSE;
    engine->GetBool(u"CheckSum", &check);
    m_checkSum = check != VARIANT_FALSE ? 1 : 0;
    BSTR text = nullptr;
    // On success the member takes over the returned string, so just the old one is freed. On
    // failure the old text stays.
    if (SUCCEEDED(engine->GetText(u"Text", &text))) {
        SysFreeString(m_text1);
        m_text1 = text;
    } else {
        SysFreeString(text);
    }

    CComBSTR name;
    engine->GetText(u"DataField", &name.m_str);
    m_dataField.LoadByName(Report(), name.ToQString());
    // Leaves one source for GetDataFieldName: a resolved link empties the held name, an unresolved
    // one fills it.
    AssignText(m_heldName, m_dataField.Field() ? QString() : name.ToQString());
}

void CDSBarcode::SaveToEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSControl::SaveToEngine(engine, full);
    if (!engine)
        return;
    engine->PutLong(u"BarcodeType", m_symbology);
    // A font equal to the container's is not stored: the barcode follows the container.
    if (m_font && !KXReuse::IsSameFont(m_font.Get(), GetContainerFont()))
        engine->PutFont(u"Font", m_font.Get());
    engine->PutLong(u"Direction", m_direction);
    engine->PutLong(u"Alignment", m_alignment);
    engine->PutLong(u"CaptionPosition", m_captionPosition);
    engine->PutDouble(u"BarWidth", m_barWidth);
    engine->PutDouble(u"BarRatio", m_ratio);
    engine->PutBool(u"CheckSum", m_checkSum ? VARIANT_TRUE : VARIANT_FALSE);
    // SetText keeps an empty text as null, which is written here as an empty string.
    engine->PutText(u"Text", m_text1 ? m_text1 : u"");
    engine->PutText(u"DataField", Chars(GetDataFieldName()));
}

// ---- links

void CDSBarcode::OnAttacherGone(CObjectAttacher* attacher)
{
    CDSControl::OnAttacherGone(attacher);
    m_dataField.OnAttacherGone(attacher);
}

void CDSBarcode::AttachTo(CObjectAttacher* attacher, int32_t attacherKind)
{
    CDSControl::AttachTo(attacher, attacherKind);
    // The held name is dropped only once the link accepts the attacher; until then it is still the
    // name to save.
    if (attacher && m_dataField.AttachTo(attacher, attacherKind))
        AssignText(m_heldName, QString());
}

void CDSBarcode::ReattachAll()
{
    CDSControl::ReattachAll();
    m_dataField.ReattachAll();
}

void CDSBarcode::DetachAll()
{
    CDSControl::DetachAll();
    m_dataField.DetachAll();
}

QString CDSBarcode::GetDataFieldName() const
{
    return m_dataField.Field() ? m_dataField.GetName() : m_heldName.ToQString();
}

void CDSBarcode::AttachDataField(const QString& name)
{
    // Attaching comes first: when an unknown name throws, the held name is still there.
    m_dataField.AttachByName(Report(), name, true);
    AssignText(m_heldName, QString());
}

// ---- painting

int32_t CDSBarcode::ModuleWidth() const { return int32_t(std::trunc(m_barWidth * 8 * ScaleX() + 0.5)); }

void CDSBarcode::DrawContent(const RECT& content)
{
    // The context comes from the designer, so a call outside a paint draws nothing.
    HDC dc = m_designer ? m_designer->CurrentPaintDC() : nullptr;
    if (dc == nullptr)
        return;
    // An OLE_COLOR can name a system colour, so both are turned into plain RGB values for the
    // encoder.
    const COLORREF back = TranslateOleColor(m_backColor);
    const COLORREF fore = TranslateOleColor(m_foreColor);
    DeviceScope scope(dc);
    // The design view shows the text, also when the barcode is bound to a field.
    KXReuse::CBarcodeBaseImpl::Draw(content, &scope.Device(), m_text1, ModuleWidth(), GetFont(), back, fore);
}

// ---- properties

void CDSBarcode::SetBarcodeType(int32_t value)
{
    if (m_symbology == value)
        return;
    m_symbology = value;
    InvalidateArea();
}

void CDSBarcode::SetDirection(int32_t value)
{
    if (m_direction == value)
        return;
    m_direction = value;
    InvalidateArea();
}

void CDSBarcode::SetAlignment(int32_t value)
{
    if (m_alignment == value)
        return;
    m_alignment = value;
    InvalidateArea();
}

void CDSBarcode::SetCaptionPosition(int32_t value)
{
    if (m_captionPosition == value)
        return;
    m_captionPosition = value;
    InvalidateArea();
}

void CDSBarcode::SetBarWidth(double value)
{
    if (m_barWidth == value)
        return;
    m_barWidth = value;
    InvalidateArea();
}

void CDSBarcode::SetBarRatio(double value)
{
    if (m_ratio == value)
        return;
    m_ratio = value;
    InvalidateArea();
}

void CDSBarcode::SetCheckSum(bool on)
{
    // Stored as 0 or 1, the form LoadFromEngine also uses, so the comparison detects real changes
    // only.
    const int16_t value = on ? 1 : 0;
    if (m_checkSum == value)
        return;
    m_checkSum = value;
    InvalidateArea();
}

QString CDSBarcode::GetText() const { return BstrToQString(m_text1); }

void CDSBarcode::SetText(const QString& text)
{
    if (GetText().localeAwareCompare(text) == 0)
        return;
    SysFreeString(m_text1);
    m_text1 = text.isEmpty() ? nullptr : SysAllocStringQ(text);
    InvalidateArea();
}

} // namespace KXDesign
