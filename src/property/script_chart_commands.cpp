#include "property/script_chart_commands.h"

#include "property/property_dialog_runners.h"

namespace KXDesign::KXProperty {

QString EditScriptCommand(QString* text, CPropertyBase* property, const InspectedObjects& objects, bool* changed)
{
    if (changed)
        *changed = false;
    const auto& run = GetPropertyDialogRunners().editEventScript;
    CDSObject* first = objects.empty() ? nullptr : objects.front();
    if (!run || first == nullptr || property == nullptr)
        return QString();
    const WCHAR* name = property->GetEnglishName();
    const QString eventName = name ? QString::fromUtf16(name) : QString();
    bool edited = false;
    const QString result = run(first, eventName, text ? *text : QString(), &edited);
    if (!edited)
        return QString();
    if (text)
        *text = result;
    if (changed)
        *changed = true;
    return result;
}

void BrowseReportScriptsAction(CDSObject* object)
{
    const auto& run = GetPropertyDialogRunners().browseReportScripts;
    if (run && object && object->GetReport())
        run(object->GetReport());
}

void EditChartDataAction(CDSObject* object)
{
    const auto& run = GetPropertyDialogRunners().editChartData;
    if (run && object)
        run(object);
}

} // namespace KXDesign::KXProperty
