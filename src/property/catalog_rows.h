#pragma once
// The pieces the catalog tables are written with: one call per row making
// the typed property with its names, ids, refresh kind, category and state
// rule, and accessor templates bound to the named field operations of a
// design class.
#include "property/boolean_property.h"
#include "property/color_property.h"
#include "property/enum_property.h"
#include "property/font_property.h"
#include "property/number_property.h"
#include "property/property_catalog.h"

#include "kx/com/comptr.h"
#include "platform/com/ole_font.h"
#include "platform/gdi/gdi.h"

#include <memory>
#include <type_traits>
#include <vector>

namespace KXDesign::KXProperty {

struct RowHeader {
    ClassTypeCode classKey;
    const WCHAR* english;
    int32_t displayId;
    int32_t descriptionId;
    uint32_t category;
    PropertyRefreshKind refresh;
    PropertyStateFn state = nullptr;
};

// Appends the row and returns its property for the accessors.
template <class TProperty>
TProperty& AddRow(CPropertyCatalog& catalog, const RowHeader& header, bool singleObject = false)
{
    auto property = std::make_unique<TProperty>();
    TProperty& typed = *property;
    property->SetEnglishName(header.english);
    property->SetDisplayId(header.displayId);
    property->SetDescriptionId(header.descriptionId);
    property->SetRefreshKind(header.refresh);
    CPropertyEntry entry;
    entry.classKey = header.classKey;
    entry.category = header.category;
    entry.stateFn = header.state;
    entry.singleObject = singleObject ? 1 : 0;
    entry.property = std::move(property);
    catalog.Append(std::move(entry));
    return typed;
}

// The held value type of a field read by Get (a flag is held as 0 or 1).
template <class TValue, class TField>
TValue HeldValue(TField field)
{
    if constexpr (std::is_same_v<TField, bool>)
        return TValue(field ? 1 : 0);
    else
        return static_cast<TValue>(field);
}

// Getter of a field operation Get of class T.
template <class TValue, class T, auto Get>
void ReadField(CDSObject* object, TValue* value)
{
    if (auto* typed = dynamic_cast<T*>(object))
        *value = HeldValue<TValue>((typed->*Get)());
}

// Standard setter: nothing for an equal value, else the property record
// first, then the field operation (which tests the limit and may throw).
template <class TValue, class T, auto Get, auto Set>
void WriteField(CPropertyBase* property, CDSObject* object, const TValue* value)
{
    auto* typed = dynamic_cast<T*>(object);
    if (!typed || HeldValue<TValue>((typed->*Get)()) == *value)
        return;
    object->RecordPropertyChange(property->GetRefreshKind());
    if constexpr (std::is_same_v<TValue, int16_t> && std::is_same_v<decltype((typed->*Get)()), bool>)
        (typed->*Set)(*value != 0);
    else
        (typed->*Set)(*value);
}

// Texts: QString field operations held as BSTR values.
template <class T, auto Get>
void ReadText(CDSObject* object, CComBSTR* value)
{
    if (auto* typed = dynamic_cast<T*>(object))
        *value = (typed->*Get)();
}

template <class T, auto Get, auto Set>
void WriteText(CPropertyBase* property, CDSObject* object, const CComBSTR* value)
{
    auto* typed = dynamic_cast<T*>(object);
    const QString text = value->ToQString();
    if (!typed || (typed->*Get)() == text)
        return;
    object->RecordPropertyChange(property->GetRefreshKind());
    (typed->*Set)(text);
}

// Is-default test against a constant of the tables.
template <class T, auto Get, auto Default>
bool FieldIsDefault(CDSObject* object)
{
    auto* typed = dynamic_cast<T*>(object);
    return typed && (typed->*Get)() == Default;
}

template <class T, auto Get, auto Set>
void FlagRow(CPropertyCatalog& catalog, const RowHeader& header, PropertyIsDefaultFn isDefault = nullptr)
{
    auto& property = AddRow<CBooleanProperty>(catalog, header);
    property.SetAccessors(&WriteField<int16_t, T, Get, Set>, &ReadField<int16_t, T, Get>);
    property.SetIsDefaultFn(isDefault);
}

template <class T, auto Get, auto Set>
void ColorRow(CPropertyCatalog& catalog, const RowHeader& header, PropertyIsDefaultFn isDefault = nullptr)
{
    auto& property = AddRow<CColorProperty>(catalog, header);
    property.SetAccessors(&WriteField<OLE_COLOR, T, Get, Set>, &ReadField<OLE_COLOR, T, Get>);
    property.SetIsDefaultFn(isDefault);
}

template <class T, auto Get, auto Set>
void FloatRow(CPropertyCatalog& catalog, const RowHeader& header, PropertyIsDefaultFn isDefault = nullptr)
{
    auto& property = AddRow<CFloatProperty>(catalog, header);
    property.SetAccessors(&WriteField<double, T, Get, Set>, &ReadField<double, T, Get>);
    property.SetIsDefaultFn(isDefault);
}

template <class T, auto Get, auto Set>
void ShortRow(CPropertyCatalog& catalog, const RowHeader& header, PropertyIsDefaultFn isDefault = nullptr)
{
    auto& property = AddRow<CShortProperty>(catalog, header);
    property.SetAccessors(&WriteField<int16_t, T, Get, Set>, &ReadField<int16_t, T, Get>);
    property.SetIsDefaultFn(isDefault);
}

template <class T, auto Get, auto Set>
void EnumRow(CPropertyCatalog& catalog, const RowHeader& header, void (*filler)(std::vector<CEnumItem>&),
             PropertyIsDefaultFn isDefault = nullptr)
{
    auto& property = AddRow<CEnumProperty>(catalog, header);
    property.SetAccessors(&WriteField<int32_t, T, Get, Set>, &ReadField<int32_t, T, Get>);
    property.SetIsDefaultFn(isDefault);
    filler(property.Items());
}

// Fonts: the LOGFONTW of the object's font object; a change builds a new
// font object from the chosen logical font.
ComPtr<IFont> MakeFontObject(const KXPlatform::LOGFONTW& font);
void GetObjectFontValue(CDSObject* object, KXPlatform::LOGFONTW* value);
void SetObjectFontValue(CPropertyBase* property, CDSObject* object, const KXPlatform::LOGFONTW* value);
void FontRow(CPropertyCatalog& catalog, const RowHeader& header);

} // namespace KXDesign::KXProperty
