#pragma once
// CDSParameter: a report parameter, its data type and its value as text.
// Static boxes link to it by name; a design-time query run puts a sample
// literal of its type where the SQL text refers to it.
#include "model/object.h"
#include "model/object_link.h"

#include "kx/com/bstr.h"

namespace KXDesign {

// Parameter data types (the `DataType` enumeration).
inline constexpr int32_t kParamTypeString = 1;
inline constexpr int32_t kParamTypeInteger = 2;
inline constexpr int32_t kParamTypeFloat = 3;
inline constexpr int32_t kParamTypeBoolean = 4;
inline constexpr int32_t kParamTypeDateTime = 5;

class CDSParameter : public CDSObject, public CObjectAttacher {
public:
    // owner: the report.
    CDSParameter(CDSObject* owner, IDesignHost* designer);
    ~CDSParameter() override;

    // CDSObject
    ClassTypeCode GetTypeId() const override { return TypeCode::Parameter; }
    void CollectAttachmentRecords(std::vector<AttachmentRecord>& records) override;
    KXEngine::IEngineObject* CreateEngineObject() override;
    void GetObjectPath(ObjectPath& path) const override;
    int GetTreeImageIndex() const override { return kImageOther; }
    QString GetTypeDisplayName() const override;
    QString GetTypeNameEnglish() const override;
    QString GetTypeNameLocal() const override;
    CDSObject* GetDeleteTarget() override { return this; }
    bool IsNameUnique(const QString& name) const override;
    int GetDragKind() const override { return kDragParameter; }
    void Select(bool addToSelection) override;
    void LoadFromEngine(KXEngine::IEngineObject* engine, bool full) override;
    void SaveToEngine(KXEngine::IEngineObject* engine, bool full) override;
    void Delete() override;

    QString Format() const { return m_format.ToQString(); }
    void SetFormat(const QString& format) { AssignText(m_format, format); }
    int32_t DataType() const { return m_dataType; }
    void SetDataType(int32_t type) { m_dataType = type; }
    QString Value() const { return m_value.ToQString(); }
    void SetValue(const QString& value) { AssignText(m_value, value); }

    // The text that stands for the parameter in a design-time query.
    QString GetSampleLiteral() const;
    // The value callback of a design-time query run; context: the report.
    // Throws 26064 when the report has no parameter of that name.
    static QString SubstituteParameterSample(const QString& name, void* context);

private:
    CComBSTR m_format;
    int32_t m_dataType = kParamTypeString;
    CComBSTR m_value;
};

} // namespace KXDesign
