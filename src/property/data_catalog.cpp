/*
 * Builds the property rows of parameters, recordsets, fields and cross-tabs by binding model
 * getters and setters to typed rows at compile time. Small helpers add a row, install its write
 * and read accessors, and then attach what the row kind needs: a command, a provider, an item list
 * or a default test. The write accessors spelled out here share one order: cast the object, leave
 * if the value is unchanged, record the change, then store. The accessors keep no state, so one
 * row can serve whichever object is passed to it.
 */
#include "property/data_catalog.h"

#include "model/cross_tab.h"
#include "model/field.h"
#include "model/parameter.h"
#include "model/recordset.h"
#include "property/base_properties.h"
#include "property/catalog_rows.h"
#include "property/collection_members.h"
#include "property/collection_property.h"
#include "property/property_commands.h"
#include "property/property_states.h"
#include "property/string_property.h"
#include "property/vocabularies.h"

namespace KXDesign::KXProperty {

namespace {

using Recordset = CDSRecordset;
using Field = CDSField;
using Parameter = CDSParameter;
using CrossTab = CDSCrossTab;

constexpr uint32_t kDesign = kCategoryDesign;
constexpr uint32_t kAppearance = kCategoryAppearance;
constexpr uint32_t kData = kCategoryData;
constexpr uint32_t kAction = kCategoryAction;
constexpr uint32_t kEvent = kCategoryEvent;

// A text row with its "..." command (and no is-default test).
template <class T, auto Get, auto Set>
CCommandStringProperty& CommandRow(CPropertyCatalog& catalog, const RowHeader& header, PropertyCommandFn command)
{
    // AddRow hands back a reference, so the calls below configure the added row itself and not a
    // copy.
    auto& property = AddRow<CCommandStringProperty>(catalog, header);
    property.SetAccessors(&WriteText<T, Get, Set>, &ReadText<T, Get>);
    property.SetCommandFn(command);
    // Returned so that a caller can add what this helper leaves out; the PercentFormat row chains
    // its default test onto it.
    return property;
}

// A ";"-list of linked objects offered by the provider.
template <class T, auto Get, auto Set>
void RelationRow(CPropertyCatalog& catalog, const RowHeader& header, ObjectListProvider provider)
{
    // The links travel as text through the same accessors as a plain string row; the provider just
    // supplies the objects to choose from.
    auto& property = AddRow<CMultiObjRelProperty>(catalog, header);
    property.SetAccessors(&WriteText<T, Get, Set>, &ReadText<T, Get>);
    property.SetObjectProvider(provider);
}

// The data type setters: after the record and the store the object tells
// that its appearance changed, as an undo of the change does.
template <class T, auto Get, auto Set>
void WriteTypeField(CPropertyBase* property, CDSObject* object, const int32_t* value)
{
    // The cast result is tested before the getter is used. An object of another type, or one that
    // already has the value, returns here, so choosing the current type again neither records a
    // change nor notifies.
    auto* typed = dynamic_cast<T*>(object);
    if (!typed || (typed->*Get)() == *value)
        return;
    // Recorded before the store, while the object still has the old type; undo needs that value.
    object->RecordPropertyChange(property->GetRefreshKind());
    (typed->*Set)(*value);
    object->NotifyAppearanceChanged();
}

// Adds an enum row whose writes go through WriteTypeField and therefore notify the object. Besides
// the data types of parameters and fields, the cross-tab's HCrossPeriodType uses it.
template <class T, auto Get, auto Set>
void TypeRow(CPropertyCatalog& catalog, const RowHeader& header, void (*filler)(std::vector<CEnumItem>&),
             PropertyIsDefaultFn isDefault)
{
    // The same getter serves for reading the value and, inside WriteTypeField, for detecting a
    // change, so a wrong getter would spoil both.
    auto& property = AddRow<CEnumProperty>(catalog, header);
    property.SetAccessors(&WriteTypeField<T, Get, Set>, &ReadField<int32_t, T, Get>);
    property.SetIsDefaultFn(isDefault);
    // Items gives access to the row's own vector, so the list is filled once, while the catalog is
    // built.
    filler(property.Items());
}

// The recordset's scripts, one accessor pair per script.
template <Recordset::Script Which>
QString RecordsetScript(const Recordset& recordset)
{
    // The script is a template argument, which gives each script its own function and spares the
    // accessors a run-time selector.
    return recordset.GetScript(Which);
}

template <Recordset::Script Which>
void SetRecordsetScript(Recordset& recordset, const QString& text)
{
    recordset.SetScript(Which, text);
}

template <Recordset::Script Which>
void RecordsetScriptRow(CPropertyCatalog& catalog, const WCHAR* name, int32_t display, int32_t description)
{
    // The type key, category and refresh kind are fixed here because the four script rows share
    // them; callers give the name and the two text ids.
    auto& property = AddRow<CCommandStringProperty>(catalog, {TypeCode::Recordset, name, display, description, kEvent,
                                                              kRefreshLayout});
    // Neither lambda captures anything. Which is known at compile time, so it can be used inside
    // them without being passed along.
    property.SetAccessors(
        [](CPropertyBase* row, CDSObject* object, const CComBSTR* value) {
            auto* recordset = dynamic_cast<Recordset*>(object);
            // Converted once, so that the comparison and the store work on the same text.
            const QString text = value->ToQString();
            if (!recordset || RecordsetScript<Which>(*recordset) == text)
                return;
            // Placed after the equality test and before the store: an unchanged script leaves no
            // record, and a changed one is recorded with its old text still in place.
            object->RecordPropertyChange(row->GetRefreshKind());
            SetRecordsetScript<Which>(*recordset, text);
        },
        [](CDSObject* object, CComBSTR* value) {
            // If the object is not a recordset, the output is left as the caller passed it.
            if (auto* recordset = dynamic_cast<Recordset*>(object))
                *value = RecordsetScript<Which>(*recordset);
        });
    property.SetCommandFn(&EditScriptCommand);
}

// The Fields row is default while the recordset has no fields; a single field is enough to make it
// differ. Another object type gives false.
bool FieldsAreDefault(CDSObject* object)
{
    auto* recordset = dynamic_cast<Recordset*>(object);
    return recordset && recordset->FieldCount() == 0;
}

// Compares the exact text, so 0.##% is default while 0.#% is not.
bool PercentFormatIsDefault(CDSObject* object)
{
    auto* crossTab = dynamic_cast<CrossTab*>(object);
    return crossTab && crossTab->GetPercentFormat() == QStringLiteral("0.##%");
}

// The date parameter rows show the linked parameter's name and link the
// parameter the text names (none for an empty text).
template <auto Get, auto Attach>
void DateParameterRow(CPropertyCatalog& catalog, const RowHeader& header)
{
    // Get and Attach must belong to the same date. Get decides whether a write is a change, so a
    // mixed pair would compare the new name with the other date's parameter.
    auto& property = AddRow<CListStringProperty>(catalog, header);
    property.SetAccessors(
        [](CPropertyBase* row, CDSObject* object, const CComBSTR* value) {
            auto* crossTab = dynamic_cast<CrossTab*>(object);
            const QString name = value->ToQString();
            // Choosing the name already linked returns here and leaves no record.
            if (!crossTab || (crossTab->*Get)() == name)
                return;
            // The former link must still be in place when the change is recorded, so this comes
            // before Attach.
            object->RecordPropertyChange(row->GetRefreshKind());
            (crossTab->*Attach)(name);
        },
        &ReadText<CrossTab, Get>);
    // The list offers names, but the write accessor does not check the text against it; what
    // arrives is handed to Attach as it is.
    property.SetListProvider(&ListParameterNames);
}

} // namespace

void AddParameterProperties(CPropertyCatalog& catalog)
{
    // Of the three rows written out below, the data type alone has a default test; Value and
    // Format come from CommandRow, which installs none.
    constexpr ClassTypeCode key = TypeCode::Parameter;
    AddNameProperty(catalog, key);
    TypeRow<Parameter, &Parameter::DataType, &Parameter::SetDataType>(
        catalog, {key, u"DataType", 22055, 24037, kData, kRefreshAppearance}, &FillParameterDataTypeEnum,
        &FieldIsDefault<Parameter, &Parameter::DataType, kParamTypeString>);
    CommandRow<Parameter, &Parameter::Value, &Parameter::SetValue>(
        catalog, {key, u"Value", 22056, 24002, kData, kRefreshLayout}, &EditTextCommand);
    // The name and text ids are the same as in the field's Format row, but the command function is
    // a different one, so the two rows cannot share a definition.
    CommandRow<Parameter, &Parameter::Format, &Parameter::SetFormat>(
        catalog, {key, u"Format", 22009, 24046, kAppearance, kRefreshLayout}, &EditParameterFormatCommand);
}

void AddRecordsetProperties(CPropertyCatalog& catalog)
{
    using R = Recordset;
    // Unlike parameters and fields, the recordset gets no name row. The order of the calls below
    // is the order in which its rows are added.
    constexpr ClassTypeCode key = TypeCode::Recordset;
    // "..." runs the designer's query dialog, which records its own change.
    CommandRow<R, &R::ConnectionString, &R::SetConnectionString>(
        catalog, {key, u"ConnectionString", 22066, 24123, kData, kRefreshLayout, &StateDatabaseSettings},
        &SetupDatabaseQueryCommand);
    // Connection string and SQL share one command and one state function, so either button leads
    // to the same dialog.
    CommandRow<R, &R::QuerySQL, &R::SetQuerySQL>(
        catalog, {key, u"QuerySQL", 22067, 24120, kData, kRefreshLayout, &StateDatabaseSettings},
        &SetupDatabaseQueryCommand);
    FlagRow<R, &R::SkipQuery, &R::SetSkipQuery>(catalog, {key, u"SkipQuery", 22068, 24004, kData, kRefreshLayout},
                                                &FieldIsDefault<R, &R::SkipQuery, false>);
    {
        // The reference is kept in a block of its own because two further calls are needed: one
        // sets up the collection's members, the other gives the test for an empty field list.
        auto& fields = AddRow<CCollectionProperty>(
            catalog, {key, u"Fields", kIdFieldsDisplay, kIdFieldsDescription, kData, kRefreshLayout});
        InitFieldsCollection(fields);
        fields.SetIsDefaultFn(&FieldsAreDefault);
    }
    // Sort fields are chosen from the recordset's own fields, and the row has no default test.
    RelationRow<R, &R::GetSortFieldsText, &R::SetSortFieldsText>(
        catalog, {key, u"SortFields", 22069, 24175, kAction, kRefreshLayout}, &ListRecordsetFieldObjects);
    // True is the default here, so clearing the flag makes the row differ; for SortCaseSensitive
    // below it is setting the flag that does.
    FlagRow<R, &R::SortAsc, &R::SetSortAsc>(catalog, {key, u"SortAsc", 22070, 24176, kAction, kRefreshLayout},
                                            &FieldIsDefault<R, &R::SortAsc, true>);
    FlagRow<R, &R::SortCaseSensitive, &R::SetSortCaseSensitive>(
        catalog, {key, u"SortCaseSensitive", 22071, 24177, kAction, kRefreshLayout},
        &FieldIsDefault<R, &R::SortCaseSensitive, false>);
    FlagRow<R, &R::Editable, &R::SetEditable>(catalog, {key, u"Editable", 22072, 24181, kAction, kRefreshLayout},
                                              &FieldIsDefault<R, &R::Editable, true>);
    // The script is the template argument and the row name an ordinary string, and nothing ties
    // the two together. A wrong pairing would still compile and would edit another script under
    // this name.
    RecordsetScriptRow<R::FetchRecordScript>(catalog, u"FetchRecordScript", 22073, 24199);
    RecordsetScriptRow<R::BeforePostRecordScript>(catalog, u"BeforePostRecordScript", 22074, 24200);
    RecordsetScriptRow<R::ProcessRecordScript>(catalog, u"ProcessRecordScript", 22075, 24201);
    RecordsetScriptRow<R::PageProcessRecordScript>(catalog, u"PageProcessRecordScript", 22076, 24202);
}

void AddFieldProperties(CPropertyCatalog& catalog)
{
    using F = Field;
    constexpr ClassTypeCode key = TypeCode::Field;
    AddNameProperty(catalog, key);
    // A plain text row: no command, list or default test is attached.
    AddRow<CStringProperty>(catalog, {key, u"DBFieldName", 22077, 24222, kDesign, kRefreshLayout})
        .SetAccessors(&WriteText<F, &F::DBFieldName, &F::SetDBFieldName>, &ReadText<F, &F::DBFieldName>);
    // The string type is the default, so a field of another type shows as changed.
    TypeRow<F, &F::Type, &F::SetType>(catalog, {key, u"Type", 22078, kIdFieldTypeDescription, kAction, kRefreshAppearance},
                                      &FillFieldTypeEnum, &FieldIsDefault<F, &F::Type, kFieldTypeString>);
    CommandRow<F, &F::Format, &F::SetFormat>(
        catalog, {key, u"Format", 22009, 24046, kAppearance, kRefreshLayout, &StateFieldFormat},
        &EditFieldFormatCommand);
    {
        // SetLength refuses values above 9999999 taken unsigned.
        auto& length = AddRow<CIntegerProperty>(
            catalog, {key, u"Length", 22079, 24180, kAction, kRefreshLayout, &StateStringField});
        // The accessors are set by hand with int32_t, the value type that the row's getter and
        // setter are bound to.
        length.SetAccessors(&WriteField<int32_t, F, &F::Length, &F::SetLength>, &ReadField<int32_t, F, &F::Length>);
        // A length of 0 counts as default, a length of 20 does not.
        length.SetIsDefaultFn(&FieldIsDefault<F, &F::Length, 0>);
    }
    FlagRow<F, &F::RTrimBlankChars, &F::SetRTrimBlankChars>(
        catalog, {key, u"RTrimBlankChars", 22080, 24207, kAction, kRefreshLayout},
        &FieldIsDefault<F, &F::RTrimBlankChars, false>);
    // The property's own name begins with Get, which is why its setter is called
    // SetGetDisplayTextScript.
    CommandRow<F, &F::GetDisplayTextScript, &F::SetGetDisplayTextScript>(
        catalog, {key, u"GetDisplayTextScript", 22081, 24203, kEvent, kRefreshLayout}, &EditScriptCommand);
}

void AddCrossTabProperties(CPropertyCatalog& catalog)
{
    using C = CrossTab;
    constexpr ClassTypeCode key = TypeCode::CrossTab;
    // CommandRow installs no default test, so one is chained on here.
    CommandRow<C, &C::GetPercentFormat, &C::SetPercentFormat>(
        catalog, {key, u"PercentFormat", 22215, 24235, kAppearance, kRefreshLayout}, &EditNumericFormatCommand)
        .SetIsDefaultFn(&PercentFormatIsDefault);
    // The flags in this function do not share a default: HTotalAtFirst starts as false, while
    // HResort, HSortAsc, VSortAsc and GroupAutoSum start as true. Check the last argument when
    // copying a row.
    FlagRow<C, &C::GetHTotalAtFirst, &C::SetHTotalAtFirst>(
        catalog, {key, u"HTotalAtFirst", 22216, 24236, kAction, kRefreshLayout},
        &FieldIsDefault<C, &C::GetHTotalAtFirst, false>);
    FlagRow<C, &C::GetHResort, &C::SetHResort>(catalog, {key, u"HResort", 22217, 24257, kAction, kRefreshLayout},
                                               &FieldIsDefault<C, &C::GetHResort, true>);
    FlagRow<C, &C::GetHSortAsc, &C::SetHSortAsc>(catalog, {key, u"HSortAsc", 22218, 24228, kAction, kRefreshLayout},
                                                 &FieldIsDefault<C, &C::GetHSortAsc, true>);
    FlagRow<C, &C::GetVSortAsc, &C::SetVSortAsc>(catalog, {key, u"VSortAsc", 22219, 24229, kAction, kRefreshLayout},
                                                 &FieldIsDefault<C, &C::GetVSortAsc, true>);
    FlagRow<C, &C::GetGroupAutoSum, &C::SetGroupAutoSum>(
        catalog, {key, u"GroupAutoSum", 22220, 24234, kAction, kRefreshLayout},
        &FieldIsDefault<C, &C::GetGroupAutoSum, true>);
    // The two cross field rows choose among the recordset's fields, whereas the four percent rows
    // below choose among the grid's columns.
    RelationRow<C, &C::GetHCrossFields, &C::SetHCrossFields>(
        catalog, {key, u"HCrossFields", 22221, 24244, kAction, kRefreshLayout}, &ListRecordsetFieldObjects);
    RelationRow<C, &C::GetVCrossFields, &C::SetVCrossFields>(
        catalog, {key, u"VCrossFields", 22222, 24238, kAction, kRefreshLayout}, &ListRecordsetFieldObjects);
    // The default is written as int16_t to match the value type of a short row; a bare 1 would be
    // an int.
    ShortRow<C, &C::GetListCols, &C::SetListCols>(catalog, {key, u"ListCols", 22223, 24239, kAction, kRefreshLayout},
                                                  &FieldIsDefault<C, &C::GetListCols, int16_t(1)>);
    ShortRow<C, &C::GetTotalCols, &C::SetTotalCols>(catalog, {key, u"TotalCols", 22224, 24245, kAction, kRefreshLayout},
                                                    &FieldIsDefault<C, &C::GetTotalCols, int16_t(0)>);
    ShortRow<C, &C::GetSubtotalCols, &C::SetSubtotalCols>(
        catalog, {key, u"SubtotalCols", 22241, 24270, kAction, kRefreshLayout},
        &FieldIsDefault<C, &C::GetSubtotalCols, int16_t(0)>);
    RelationRow<C, &C::GetHPercentColumns, &C::SetHPercentColumns>(
        catalog, {key, u"HPercentColumns", 22225, 24246, kAction, kRefreshLayout}, &ListDetailGridColumnObjects);
    RelationRow<C, &C::GetVPercentColumns, &C::SetVPercentColumns>(
        catalog, {key, u"VPercentColumns", 22226, 24247, kAction, kRefreshLayout}, &ListDetailGridColumnObjects);
    RelationRow<C, &C::GetTotalHPercentColumns, &C::SetTotalHPercentColumns>(
        catalog, {key, u"TotalHPercentColumns", 22227, 24248, kAction, kRefreshLayout}, &ListDetailGridColumnObjects);
    RelationRow<C, &C::GetTotalVPercentColumns, &C::SetTotalVPercentColumns>(
        catalog, {key, u"TotalVPercentColumns", 22228, 24249, kAction, kRefreshLayout}, &ListDetailGridColumnObjects);
    // Written through WriteTypeField, so a new period type notifies the object although the row's
    // refresh kind is kRefreshLayout and not kRefreshAppearance.
    TypeRow<C, &C::GetHCrossPeriodType, &C::SetHCrossPeriodType>(
        catalog, {key, u"HCrossPeriodType", 22229, 24241, kAction, kRefreshLayout}, &FillPeriodTypeEnum,
        &FieldIsDefault<C, &C::GetHCrossPeriodType, kPeriodNone>);
    // Both date rows take their state from the same function and differ in their header and
    // accessor pair.
    DateParameterRow<&C::GetBeginDateParameter, &C::AttachBeginDateParameter>(
        catalog, {key, u"BeginDateParameter", 22230, 24250, kAction, kRefreshLayout, &StatePeriodTypeSet});
    DateParameterRow<&C::GetEndDateParameter, &C::AttachEndDateParameter>(
        catalog, {key, u"EndDateParameter", 22231, 24251, kAction, kRefreshLayout, &StatePeriodTypeSet});
}

} // namespace KXDesign::KXProperty
