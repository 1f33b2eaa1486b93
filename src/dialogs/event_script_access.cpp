/*
 * Reads and writes event scripts through a single lookup. Dispatch finds the object's kind from
 * its type code, matches the event name and hands a getter and a setter to a visitor;
 * GetEventScript's visitor calls the first, SetEventScript's the second. An event added to
 * Dispatch therefore works in both directions at once. A result of false means that the visitor
 * did not run.
 */
#include "dialogs/event_script_access.h"

#include "model/control.h"
#include "model/field.h"
#include "model/group.h"
#include "model/recordset.h"
#include "model/report.h"
#include "model/section.h"
#include "model/text_box.h"

#include <array>

namespace KXDesign {

namespace {

// The order must be that of CDSReport::Script, because Dispatch casts the index to that enum:
// PageStartScript at index 3 becomes the script of value 3. Swapping two names would make each
// event read and store the other's script.
constexpr std::array<const char16_t*, CDSReport::ScriptCount> kReportEvents = {
    u"InitializeScript", u"ProcessBeginScript", u"ProcessEndScript", u"PageStartScript",
    u"PageEndScript",    u"BeforeSortScript",   u"ExportBeginScript", u"ShowPreviewWndScript",
};
// The same rule holds here for CDSRecordset::Script; ProcessRecordScript, at index 2, becomes
// value 2.
constexpr std::array<const char16_t*, CDSRecordset::ScriptCount> kRecordsetEvents = {
    u"FetchRecordScript", u"BeforePostRecordScript", u"ProcessRecordScript", u"PageProcessRecordScript",
};

// The comparison is exact, case included, and -1 stands for no match.
template <size_t N>
int IndexOf(const std::array<const char16_t*, N>& names, const QString& name)
{
    for (size_t i = 0; i < N; ++i)
        if (name == QStringView(names[i]))
            return static_cast<int>(i);
    return -1;
}

// The one place that maps an (object, event) pair to the object's accessors.
template <class Visit>
bool Dispatch(CDSObject* object, const QString& eventName, Visit visit)
{
    if (object == nullptr)
        return false;
    // Every branch below returns, so the first kind that matches decides and later ones are not
    // tried. A kind that also counts as another one here has to be tested before it.
    const ClassTypeCode code = object->GetTypeId();
    if (IsKindOf(code, TypeCode::Report)) {
        const int index = IndexOf(kReportEvents, eventName);
        auto* report = dynamic_cast<CDSReport*>(object);
        // The type code selects the branch and the cast has to confirm it; if the two disagree,
        // the event counts as unknown.
        if (index < 0 || report == nullptr)
            return false;
        const auto which = static_cast<CDSReport::Script>(index);
        // The lambdas capture the object pointer by value, and the visitors in use call one of
        // them before Dispatch returns.
        visit([report, which] { return report->GetScript(which); },
              [report, which](const QString& text) { report->SetScript(which, text); });
        return true;
    }
    if (IsKindOf(code, TypeCode::Recordset)) {
        const int index = IndexOf(kRecordsetEvents, eventName);
        auto* recordset = dynamic_cast<CDSRecordset*>(object);
        if (index < 0 || recordset == nullptr)
            return false;
        const auto which = static_cast<CDSRecordset::Script>(index);
        visit([recordset, which] { return recordset->GetScript(which); },
              [recordset, which](const QString& text) { recordset->SetScript(which, text); });
        return true;
    }
    if (IsKindOf(code, TypeCode::Field)) {
        auto* field = dynamic_cast<CDSField*>(object);
        if (field == nullptr || eventName != u"GetDisplayTextScript")
            return false;
        visit([field] { return field->GetDisplayTextScript(); },
              [field](const QString& text) { field->SetGetDisplayTextScript(text); });
        return true;
    }
    if (IsKindOf(code, TypeCode::Group)) {
        auto* group = dynamic_cast<CDSGroup*>(object);
        if (group == nullptr)
            return false;
        if (eventName == u"GroupBeginScript") {
            visit([group] { return group->GetGroupBeginScript(); },
                  [group](const QString& text) { group->SetGroupBeginScript(text); });
            return true;
        }
        if (eventName == u"GroupEndScript") {
            visit([group] { return group->GetGroupEndScript(); },
                  [group](const QString& text) { group->SetGroupEndScript(text); });
            return true;
        }
        return false;
    }
    if (IsKindOf(code, TypeCode::Control)) {
        auto* control = dynamic_cast<CDSControl*>(object);
        if (control == nullptr)
            return false;
        // This event is offered for every control, whereas GetDisplayTextScript below needs the
        // further cast to a text box.
        if (eventName == u"CustomDrawScript") {
            visit([control] { return control->GetCustomDrawScript(); },
                  [control](const QString& text) { control->SetCustomDrawScript(text); });
            return true;
        }
        auto* textBox = dynamic_cast<CDSTextBox*>(object);
        if (textBox != nullptr && eventName == u"GetDisplayTextScript") {
            // The event's own name starts with Get, hence the doubled prefix; the field's getter
            // above has just one.
            visit([textBox] { return textBox->GetGetDisplayTextScript(); },
                  [textBox](const QString& text) { textBox->SetGetDisplayTextScript(text); });
            return true;
        }
        return false;
    }
    if (IsKindOf(code, TypeCode::Section)) {
        auto* section = dynamic_cast<CDSSection*>(object);
        if (section == nullptr || eventName != u"FormatScript")
            return false;
        visit([section] { return section->FormatScript(); },
              [section](const QString& text) { section->SetFormatScript(text); });
        return true;
    }
    return false;
}

} // namespace

bool GetEventScript(const CDSObject* object, const QString& eventName, QString* text)
{
    QString found;
    // Reading changes nothing; the accessors are the same for both directions.
    const bool known = Dispatch(const_cast<CDSObject*>(object), eventName, [&found](auto get, auto) { found = get(); });
    // Written on failure too, so that no old text survives in the caller's variable. A caller that
    // only asks whether the event exists can pass null.
    if (text)
        *text = found;
    return known;
}

bool SetEventScript(CDSObject* object, const QString& eventName, const QString& text)
{
    // The text is handed to the setter without comparing it with the stored one.
    return Dispatch(object, eventName, [&text](auto, auto set) { set(text); });
}

} // namespace KXDesign
