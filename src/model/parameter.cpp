/*
 * Moves a report parameter between the model and the engine, and builds the literal that stands
 * for it in a design-time query. The value is held as text: loading turns the engine's variant
 * into text, saving turns the text back into the type that m_dataType names. A query run calls
 * SubstituteParameterSample with a name; it finds the parameter in the report and returns its
 * sample literal. For dates that literal depends on the delimiter cached in the report's
 * recordset. Deleting, unique names and paths go through the report.
 */
#include "model/parameter.h"

#include "model/database_access.h"
#include "model/recordset.h"
#include "model/report.h"
#include "model/selection_set.h"
#include "toolkit/kx_exception.h"
#include "toolkit/resource_strings.h"
#include "model/design_host.h"

#include "kx/com/variant.h"

#include "toolkit/date_time_format.h"

#include <QDateTime>

namespace KXDesign {

namespace {
constexpr UINT kParameterEnglish = 322;
constexpr UINT kParameterChinese = 23018;
constexpr const OLECHAR* kNameKey = u"Name";
constexpr const OLECHAR* kFormatKey = u"Format";
constexpr const OLECHAR* kDataTypeKey = u"DataType";
constexpr const OLECHAR* kValueKey = u"Value";

// Now as an automation date (days since 30 December 1899, local time).
DATE CurrentDate()
{
    // Date and time are both cut from one reading of the clock, so midnight cannot fall between
    // them. Noon on 1 January 1900 would give 2.5: two days after day 0, plus half a day.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    DATE value = 0;
    PartsToVariantTime(date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second(), &value);
    return value;
}

QString FormatNow(const QString& pattern)
{
    KXReuse::CDateTimeFormat format;
    format.SetPattern(pattern);
    QString text;
    format.FormatValue(&text, CurrentDate());
    return text;
}

// The delimiter of date literals for the effective connection string of the
// report, cached in the grid's recordset.
QChar DateDelimiter(CDSReport* report)
{
    CDSRecordset* recordset = report ? FindReportRecordset(*report) : nullptr;
    if (recordset == nullptr)
        return u'\'';
    // The provider is tested once and the answer kept in the recordset; SetConnectionString puts
    // it back to untested when it assigns a new text.
    if (recordset->DateLiteralDelimiter() == kDateLiteralUntested) {
        const bool hash = ProviderUsesHashDateLiteral(recordset->EffectiveConnectionString());
        recordset->SetDateLiteralDelimiter(hash ? kDateLiteralHash : kDateLiteralQuote);
    }
    return recordset->DateLiteralDelimiter() == kDateLiteralHash ? u'#' : u'\'';
}
} // namespace

CDSParameter::CDSParameter(CDSObject* owner, IDesignHost* designer) : CDSObject(owner, designer), CObjectAttacher(this)
{
}

// Linked objects are told here, while the parameter's own members still exist.
CDSParameter::~CDSParameter() { NotifyGone(); }

void CDSParameter::CollectAttachmentRecords(std::vector<AttachmentRecord>& records)
{
    records.push_back(MakeAttachmentRecord(*this));
}

KXEngine::IEngineObject* CDSParameter::CreateEngineObject()
{
    IDesignHost* controller = GetController();
    KXEngine::IEngineReport* scratch = controller ? controller->GetScratchReport() : nullptr;
    ComPtr<KXEngine::IEngineCollection> parameters;
    if (scratch == nullptr || FAILED(scratch->GetCollection(u"Parameters", parameters.GetAddressOf())) || !parameters)
        return nullptr;
    ComPtr<KXEngine::IEngineObject> parameter;
    if (FAILED(parameters->Add(parameter.GetAddressOf())) || !parameter)
        return nullptr;
    parameter->PutText(kNameKey, u"");
    // The collection keeps the parameter alive.
    return parameter.Get();
}

void CDSParameter::GetObjectPath(ObjectPath& path) const
{
    const auto* report = dynamic_cast<const CDSReport*>(GetOwner());
    // An owner that is not a report gives index -1.
    path = MakePath(PathKind::Parameter, report ? report->IndexOfParameter(this) : -1);
}

QString CDSParameter::GetTypeDisplayName() const { return GetTypeDisplayText(kParameterEnglish, kParameterChinese); }
QString CDSParameter::GetTypeNameEnglish() const { return KXReuse::GetResString(kParameterEnglish); }
QString CDSParameter::GetTypeNameLocal() const { return KXReuse::GetResString(kParameterChinese); }

bool CDSParameter::IsNameUnique(const QString& name) const
{
    const CDSReport* report = GetReport();
    // Without a report there is nothing to clash with, so any name passes.
    return report == nullptr || report->IsParameterNameUnique(name);
}

void CDSParameter::Select(bool addToSelection)
{
    if (IDesignHost* controller = GetController()) {
        if (CSelectionSet* selection = controller->GetSelectionSet())
            selection->SelectParameter(this, addToSelection);
    }
}

void CDSParameter::LoadFromEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSObject::LoadFromEngine(engine, full);
    CComBSTR text;
    if (SUCCEEDED(engine->GetText(kNameKey, &text.m_str)))
        AssignText(m_name, text.ToQString());
    // Frees the first string before its address is handed out again; the next GetText would
    // otherwise overwrite the pointer and leak it.
    text.Empty();
    if (SUCCEEDED(engine->GetText(kFormatKey, &text.m_str)))
        AssignText(m_format, text.ToQString());
    LONG type = m_dataType;
    if (SUCCEEDED(engine->GetLong(kDataTypeKey, &type)))
        m_dataType = type;
    // A value that cannot be read or turned into text leaves m_value as it was.
    CComVariant value;
    if (SUCCEEDED(engine->GetProperty(kValueKey, &value)) && SUCCEEDED(value.ChangeType(VT_BSTR)))
        AssignText(m_value, BstrToQString(value.bstrVal));
}

void CDSParameter::SaveToEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSObject::SaveToEngine(engine, full);
    auto text = [](const CComBSTR& member) { return member.m_str ? member.m_str : u""; };
    engine->PutText(kNameKey, text(m_name));
    engine->PutText(kFormatKey, text(m_format));
    engine->PutLong(kDataTypeKey, m_dataType);
    // An empty text writes no Value, so the engine object keeps the one it has.
    if (m_value.IsEmpty())
        return;
    // Dates are the default: kParamTypeDateTime and a type outside the list both end as VT_DATE.
    // With kParamTypeInteger the text "42" is saved as the number 42, while "abc" does not convert
    // and is saved as text.
    VARTYPE target = VT_DATE;
    switch (m_dataType) {
    case kParamTypeString: target = VT_BSTR; break;
    case kParamTypeInteger: target = VT_I4; break;
    case kParamTypeFloat: target = VT_R8; break;
    case kParamTypeBoolean: target = VT_BOOL; break;
    default: break;
    }
    CComVariant value(m_value.ToQString());
    CComVariant typed;
    // A text that does not convert is written as it stands.
    if (target == VT_BSTR || FAILED(VariantChangeType(&typed, &value, 0, target)))
        engine->PutProperty(kValueKey, &value);
    else
        engine->PutProperty(kValueKey, &typed);
}

void CDSParameter::Delete()
{
    // The report keeps the parameters in its own list, so treat this object as gone once the call
    // returns.
    if (auto* report = dynamic_cast<CDSReport*>(GetOwner()))
        report->DeleteParameter(this);
}

QString CDSParameter::GetSampleLiteral() const
{
    switch (m_dataType) {
    case kParamTypeString:
        return QStringLiteral("'str'");
    case kParamTypeInteger:
    case kParamTypeFloat:
        return QStringLiteral("987456");
    case kParamTypeBoolean:
        return QStringLiteral("True");
    default: {
        // Also reached by a type outside the list, as in SaveToEngine. The delimiter is handled in
        // the formatted text, not in the pattern: a result of 8 o'clock becomes '8 o''clock'
        // between quotes, and a#b becomes #ab# between hashes.
        const QChar delimiter = DateDelimiter(GetReport());
        // The format comes from the report file: it must not end the literal early.
        QString text = FormatNow(Format());
        if (delimiter == u'\'')
            text.replace(u'\'', QStringLiteral("''"));
        else
            text.remove(delimiter);
        return delimiter + text + delimiter;
    }
    }
}

QString CDSParameter::SubstituteParameterSample(const QString& name, void* context)
{
    auto* report = static_cast<CDSReport*>(context);
    // A null context and an unknown name both give -1 and raise the same exception.
    const int index = report ? report->IndexOfParameterByName(name) : -1;
    if (index < 0)
        throw KXReuse::CKXException(kMsgDbNoSuchParameter, {name});
    const auto* parameter = dynamic_cast<const CDSParameter*>(report->Parameters()[size_t(index)].get());
    if (parameter == nullptr)
        throw KXReuse::CKXException(kMsgDbNoSuchParameter, {name});
    return parameter->GetSampleLiteral();
}

} // namespace KXDesign
