#pragma once
// CDSField: one field of a recordset, the column of the query result it
// stands for, with its display format and type. Controls link to it by name.
#include "model/object.h"
#include "model/object_link.h"

#include "kx/com/bstr.h"

namespace KXDesign {

class CDSRecordset;

// Field types (the `Type` enumeration).
inline constexpr int32_t kFieldTypeString = 1;
inline constexpr int32_t kFieldTypeInteger = 2;
inline constexpr int32_t kFieldTypeFloat = 3;
inline constexpr int32_t kFieldTypeCurrency = 4;
inline constexpr int32_t kFieldTypeBoolean = 5;
inline constexpr int32_t kFieldTypeDateTime = 6;
inline constexpr int32_t kFieldTypeBinary = 7;

// The largest field length.
inline constexpr uint32_t kMaxFieldLength = 9999999;

class CDSField : public CDSObject, public CObjectAttacher {
public:
    // owner: the recordset that lists the field.
    CDSField(CDSObject* owner, IDesignHost* designer);
    ~CDSField() override;

    // CDSObject
    ClassTypeCode GetTypeId() const override { return TypeCode::Field; }
    void CollectAttachmentRecords(std::vector<AttachmentRecord>& records) override;
    KXEngine::IEngineObject* CreateEngineObject() override;
    void GetObjectPath(ObjectPath& path) const override;
    int GetTreeImageIndex() const override { return kImageField; }
    QString GetTypeDisplayName() const override;
    QString GetTypeNameEnglish() const override;
    QString GetTypeNameLocal() const override;
    CDSObject* GetDeleteTarget() override { return this; }
    bool IsNameUnique(const QString& name) const override;
    int GetDragKind() const override { return kDragField; }
    void Select(bool addToSelection) override;
    void LoadFromEngine(KXEngine::IEngineObject* engine, bool full) override;
    void SaveToEngine(KXEngine::IEngineObject* engine, bool full) override;
    void Delete() override;

    // The recordset holding the field; null when the owner is none.
    CDSRecordset* Recordset() const;

    QString DBFieldName() const { return m_dbFieldName.ToQString(); }
    void SetDBFieldName(const QString& name) { AssignText(m_dbFieldName, name); }
    QString Format() const { return m_format.ToQString(); }
    void SetFormat(const QString& format) { AssignText(m_format, format); }
    int32_t Type() const { return m_type; }
    void SetType(int32_t type) { m_type = type; }
    int32_t Length() const { return m_length; }
    // Nothing when equal; above 9999999 (taken unsigned) throws 24214.
    void SetLength(int32_t length);
    bool RTrimBlankChars() const { return m_rtrimBlankChars; }
    void SetRTrimBlankChars(bool on) { m_rtrimBlankChars = on; }
    QString GetDisplayTextScript() const { return m_getDisplayTextScript.ToQString(); }
    void SetGetDisplayTextScript(const QString& text) { AssignText(m_getDisplayTextScript, text); }

    // Integer, float or currency.
    bool IsNumeric() const;
    // The name of the result column: DBFieldName, else Name.
    QString ColumnKey() const;

private:
    CComBSTR m_dbFieldName;
    CComBSTR m_format;
    int32_t m_type = kFieldTypeString;
    int32_t m_length = 0;
    bool m_rtrimBlankChars = false;
    CComBSTR m_getDisplayTextScript;
};

} // namespace KXDesign
