/*
 * Implements the nested report control: its settings, its placeholder drawing and the way into its
 * design. The engine report in m_report is taken over on load, handed back on save, and created
 * only when a design is opened without one. A double step leads there: EditAction posts a request
 * to the designer, and OpenForDesign later makes sure a report exists before entering it.
 */
#include "model/sub_report.h"

#include "model/control_factory.h"
#include "toolkit/dc_device.h"
#include "toolkit/resource_strings.h"
#include "model/design_host.h"

#include "kx/engine/engine.h"

#include <memory>

namespace KXDesign {

namespace {

constexpr UINT kEnglishName = 373;
constexpr UINT kChineseName = 23034;
constexpr UINT kDoubleClickToDesign = 25149;
// TextAlign MiddleCenter.
constexpr int16_t kMiddleCenter = 2 | 32;

std::unique_ptr<CDSControl> CreateSubReport(CDSBandCell* cell, int16_t) { return std::make_unique<CDSSubReport>(cell); }

// The comma expression registers the creator during static initialisation and then yields true;
// the constant exists only for that side effect.
const bool kCreatorRegistered = (RegisterControlCreator(ControlType::SubReport, &CreateSubReport), true);

// The pointer belongs to the string and lasts only as long as it does. A temporary is good for one
// call expression, as in SaveToEngine; DrawContent keeps its text in a local.
const WCHAR* Chars(const QString& text) { return reinterpret_cast<const WCHAR*>(text.utf16()); }

} // namespace

CDSSubReport::CDSSubReport(CDSBandCell* cell) : CDSControl(cell, ControlType::SubReport) {}

CDSSubReport::~CDSSubReport() { m_reportFile.Empty(); }

QString CDSSubReport::GetTypeDisplayName() const { return GetTypeDisplayText(kEnglishName, kChineseName); }
QString CDSSubReport::GetTypeNameEnglish() const { return KXReuse::GetResString(kEnglishName); }
QString CDSSubReport::GetTypeNameLocal() const { return KXReuse::GetResString(kChineseName); }

void CDSSubReport::LoadFromEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSControl::LoadFromEngine(engine, full);
    if (!engine)
        return;
    auto loadBool = [&](const OLECHAR* key, int16_t& member) {
        // Seeded with the current value, so a read that writes nothing leaves the setting as it
        // was. The result is stored as 1 or 0.
        VARIANT_BOOL value = member ? VARIANT_TRUE : VARIANT_FALSE;
        engine->GetBool(key, &value);
        member = value != VARIANT_FALSE ? 1 : 0;
    };
    loadBool(u"CanGrow", m_canGrow);
    loadBool(u"CanShrink", m_canShrink);
    CComBSTR file;
    engine->GetText(u"ReportFile", &file.m_str);
    AssignText(m_reportFile, file.ToQString());

    // Dropped before the read, so an engine without a usable Report property leaves this control
    // with none and not with the previous one. QueryInterface takes a reference of its own,
    // separate from the one the variant releases.
    m_report.Reset();
    CComVariant value;
    if (SUCCEEDED(engine->GetProperty(u"Report", &value)) && value.vt == VT_UNKNOWN && value.punkVal)
        value.punkVal->QueryInterface(KXEngine::IEngineReport::kIID, m_report.ReleaseAndGetVoidAddress());
}

void CDSSubReport::SaveToEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSControl::SaveToEngine(engine, full);
    if (!engine)
        return;
    engine->PutBool(u"CanGrow", m_canGrow ? VARIANT_TRUE : VARIANT_FALSE);
    engine->PutBool(u"CanShrink", m_canShrink ? VARIANT_TRUE : VARIANT_FALSE);
    engine->PutText(u"ReportFile", Chars(GetReportFile()));
    CComVariant value;
    value.vt = VT_UNKNOWN;
    value.punkVal = m_report.Get();
    // The variant releases its pointer when it goes out of scope, so it needs its own reference;
    // without this AddRef the release would use up the one m_report holds. A null report is still
    // written, as an empty VT_UNKNOWN.
    if (value.punkVal)
        value.punkVal->AddRef();
    engine->PutProperty(u"Report", &value);
}

QString CDSSubReport::DesignText()
{
    return QStringLiteral("{") + KXReuse::GetResString(kChineseName) + QStringLiteral("}\r\n{") +
           KXReuse::GetResString(kDoubleClickToDesign) + QStringLiteral("}");
}

void CDSSubReport::DrawContent(const RECT& content)
{
    HDC__* dc = m_designer ? m_designer->CurrentPaintDC() : nullptr;
    if (dc == nullptr)
        return;
    KXReuse::CDCDevice& device = KXReuse::SharedDCDevice();
    // The device is shared, so its former DC is put back after drawing; otherwise later users
    // would draw to this paint DC.
    const KXPlatform::HDC previous = device.DC();
    device.SetDC(dc);
    const QString text = DesignText();
    device.DrawAlignedText(Chars(text), int32_t(text.size()), &content, kMiddleCenter, false, false, false);
    device.SetDC(previous);
}

void CDSSubReport::EditAction()
{
    if (m_designer)
        m_designer->PostDesignSubReport(this);
}

void CDSSubReport::OpenForDesign()
{
    if (!m_report)
        KXEngine::CreateEngineReport(m_report.ReleaseAndGetAddressOf());
    // The second test of m_report covers a creation that failed: the design is then not entered.
    if (m_designer && m_report)
        m_designer->EnterSubReportDesign(this);
}

// No repaint is needed here or in SetCanShrink, since DrawContent shows the same text for either
// setting.
void CDSSubReport::SetCanGrow(bool on)
{
    const int16_t value = on ? 1 : 0;
    if (m_canGrow != value)
        m_canGrow = value;
}

void CDSSubReport::SetCanShrink(bool on)
{
    const int16_t value = on ? 1 : 0;
    if (m_canShrink != value)
        m_canShrink = value;
}

} // namespace KXDesign
