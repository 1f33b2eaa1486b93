/*
 * Builds the Tag and Name catalog rows and supplies the accessors behind them. Each Add function
 * configures a property object, wraps it in an entry and moves it into the catalog, which then
 * holds the row. The setters compare first, then record the change, then write, so an unchanged
 * value leaves no record and a refused name throws before the object is touched.
 */
#include "property/base_properties.h"

#include "property/property_commands.h"
#include "property/string_property.h"
#include "toolkit/kx_exception.h"

namespace KXDesign::KXProperty {

namespace {

// Only the space character counts, at both ends.
QString TrimSpaces(const QString& text)
{
    // The kept part is the half-open range from first to last; for a text of spaces only, first
    // climbs to last and the result is empty, which SetNameValue refuses.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == QLatin1Char(' '))
        ++first;
    while (last > first && text[last - 1] == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

bool EqualIgnoringAsciiCase(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    // Only A to Z are folded: adding 32 turns 'A' (65) into 'a' (97), while accented letters must
    // match exactly.
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x >= u'A' && x <= u'Z')
            x = char16_t(x + 32);
        if (y >= u'A' && y <= u'Z')
            y = char16_t(y + 32);
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

void GetTagValue(CDSObject* object, CComBSTR* value) { *value = object->GetTag(); }

void SetTagValue(CPropertyBase* property, CDSObject* object, const CComBSTR* value)
{
    const QString text = value->ToQString();
    if (text == object->GetTag())
        return;
    // Recorded before SetTag, while the object still holds the old tag.
    object->RecordPropertyChange(property->GetRefreshKind());
    object->SetTag(text);
}

void GetNameValue(CDSObject* object, CComBSTR* value) { *value = object->GetName(); }

void SetNameValue(CPropertyBase*, CDSObject* object, const CComBSTR* value)
{
    const QString name = TrimSpaces(value->ToQString());
    const QString current = object->GetName();
    if (name == current)
        return;
    if (name.isEmpty())
        throw KXReuse::CKXException(kMsgNameEmpty);
    // Going from box1 to Box1 skips the uniqueness check; going from box1 to box2 must pass it.
    if (!EqualIgnoringAsciiCase(name, current) && !object->IsNameUnique(name))
        throw KXReuse::CKXException(kMsgNameNotUnique, {name});
    object->RecordPropertyChange(kRefreshName);
    object->SetName(name);
}

void AddTagProperty(CPropertyCatalog& catalog)
{
    auto property = std::make_unique<CCommandStringProperty>();
    property->SetEnglishName(u"Tag");
    property->SetDisplayId(kIdTagDisplay);
    property->SetDescriptionId(kIdTagDescription);
    property->SetRefreshKind(kRefreshLayout);
    property->SetAccessors(&SetTagValue, &GetTagValue);
    property->SetCommandFn(&EditTextCommand);
    CPropertyEntry entry;
    entry.classKey = TypeCode::Object;
    entry.category = kCategoryMisc;
    entry.property = std::move(property);
    catalog.Append(std::move(entry));
}

void AddNameProperty(CPropertyCatalog& catalog, ClassTypeCode classKey)
{
    auto property = std::make_unique<CStringProperty>();
    property->SetEnglishName(u"Name");
    property->SetDisplayId(kIdNameDisplay);
    property->SetDescriptionId(kIdNameDescription);
    property->SetRefreshKind(kRefreshName);
    property->SetAccessors(&SetNameValue, &GetNameValue);
    CPropertyEntry entry;
    entry.classKey = classKey;
    entry.category = kCategoryDesign;
    entry.property = std::move(property);
    // The entry has been moved from by now, so the flag is set through what Append returns.
    catalog.Append(std::move(entry)).singleObject = 1;
}

} // namespace KXDesign::KXProperty
