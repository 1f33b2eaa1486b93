/*
 * Decides for a property row whether the inspected objects as a group allow editing; each rule
 * answers editable or disabled. Most rules pass a test on one object type to AnyOf or EveryOf,
 * which skip objects of other types, and turn the result into a state through DisabledWhen. A few
 * look only at the first object or at the size of the list. Nothing is stored, so an answer holds
 * only for the objects' state at the time of the call.
 */
#include "property/property_states.h"

#include "model/band_cell.h"
#include "model/chart.h"
#include "model/column_title_cell.h"
#include "model/control.h"
#include "model/cross_tab.h"
#include "model/design_host.h"
#include "model/field.h"
#include "model/group.h"
#include "model/summary_box.h"

#include "kx/designer_enums.h"

#include <algorithm>

namespace KXDesign::KXProperty {

namespace {

// SummaryFun MinN and MaxN.
constexpr int32_t kSummaryMinN = 16;
constexpr int32_t kSummaryMaxN = 17;
constexpr ClassTypeCode kReportSectionKey = 0x122;
constexpr ClassTypeCode kGroupSectionKey = 0x422;

// Objects that are not a T, null ones included, never count as a match. An empty list gives false,
// so a rule of the form DisabledWhen(AnyOf) leaves the row editable for it.
template <class T, class Test>
bool AnyOf(const InspectedObjects& objects, Test test)
{
    return std::any_of(objects.begin(), objects.end(), [&](CDSObject* object) {
        const auto* typed = dynamic_cast<const T*>(object);
        return typed && test(*typed);
    });
}

// Objects that are not a T count as passing, and an empty list gives true. A rule that must reject
// foreign types or an empty list therefore needs its own check, as StateGroupTitleCell has.
template <class T, class Test>
bool EveryOf(const InspectedObjects& objects, Test test)
{
    return std::all_of(objects.begin(), objects.end(), [&](CDSObject* object) {
        const auto* typed = dynamic_cast<const T*>(object);
        return !typed || test(*typed);
    });
}

// The XY and category rules both use this one list, so a chart type added here moves from one rule
// to the other and never fits both.
bool IsXYChartType(int32_t type)
{
    return type == KXReuse::kXYScatterChart || type == KXReuse::kXYLineChart || type == KXReuse::kXYCurveLineChart
           || type == KXReuse::kBubble;
}

PropertyState DisabledWhen(bool condition) { return condition ? kPropertyDisabled : kPropertyEditable; }

// Every inspected field has the first field's type and the type passes.
template <class Test>
bool FieldsShareAType(const InspectedObjects& objects, Test test)
{
    // The first object sets the type to compare with, so an empty list or a first object that is
    // not a field fails. Later objects that are not fields are skipped by EveryOf.
    const auto* first = objects.empty() ? nullptr : dynamic_cast<const CDSField*>(objects.front());
    if (!first || !test(first->Type()))
        return false;
    return EveryOf<CDSField>(objects, [&](const CDSField& field) { return field.Type() == first->Type(); });
}

} // namespace

// An empty list disables the row as well, not just a multiple selection.
PropertyState StateSingleObject(const InspectedObjects& objects) { return DisabledWhen(objects.size() != 1); }

PropertyState StateNotColumnAligned(const InspectedObjects& objects)
{
    // One control with either kind of column alignment is enough to disable the row for the whole
    // selection.
    return DisabledWhen(AnyOf<CDSControl>(
        objects, [](const CDSControl& control) { return control.AlignColumn() || control.AlignColumnEx(); }));
}

PropertyState StateInReportOrGroupSection(const InspectedObjects& objects)
{
    return DisabledWhen(AnyOf<CDSControl>(objects, [](const CDSControl& control) {
        // The section is the owner of the control's cell. A control without a cell, or a cell
        // without an owner, is tested with code 0 instead of being skipped.
        const CDSObject* section = control.GetCell() ? control.GetCell()->GetOwner() : nullptr;
        const ClassTypeCode code = section ? section->GetTypeId() : 0;
        return !IsKindOf(code, kReportSectionKey) && !IsKindOf(code, kGroupSectionKey);
    }));
}

PropertyState StateBoxAppearance(const InspectedObjects& objects)
{
    return DisabledWhen(AnyOf<CDSControl>(objects, [](const CDSControl& control) { return control.IsShapeOrLine(); }));
}

PropertyState StateNotSubReport(const InspectedObjects& objects)
{
    return DisabledWhen(
        AnyOf<CDSControl>(objects, [](const CDSControl& control) { return control.GetTypeId() == TypeCode::SubReport; }));
}

PropertyState StateRankFunction(const InspectedObjects& objects)
{
    // A single summary box with another function disables the row, while a selection without
    // summary boxes leaves it editable.
    return DisabledWhen(!EveryOf<CDSSummaryBox>(objects, [](const CDSSummaryBox& box) {
        return box.SummaryFun() == kSummaryMinN || box.SummaryFun() == kSummaryMaxN;
    }));
}

PropertyState StateXYChart(const InspectedObjects& objects)
{
    return DisabledWhen(
        !EveryOf<CDSChart>(objects, [](const CDSChart& chart) { return IsXYChartType(chart.ChartType()); }));
}

PropertyState StateCategoryChart(const InspectedObjects& objects)
{
    // This is not simply the opposite of StateXYChart: an XY chart and a category chart together
    // disable both rows, and a selection without charts disables neither.
    return DisabledWhen(
        !EveryOf<CDSChart>(objects, [](const CDSChart& chart) { return !IsXYChartType(chart.ChartType()); }));
}

PropertyState StatePeriodTypeSet(const InspectedObjects& objects)
{
    // Only the first object counts: it must be a cross tab with a positive period type, whatever
    // else is selected.
    const auto* crossTab = objects.empty() ? nullptr : dynamic_cast<const CDSCrossTab*>(objects.front());
    return DisabledWhen(!crossTab || crossTab->GetHCrossPeriodType() <= 0);
}

PropertyState StateGroupTitleCell(const InspectedObjects& objects)
{
    // Every inspected title cell must group columns: a leaf's name and height
    // come from its column and the title row.
    return DisabledWhen(objects.empty() || !std::all_of(objects.begin(), objects.end(), [](CDSObject* object) {
        // std::all_of is used directly because, unlike in EveryOf, an object of another type has
        // to fail the rule.
        const auto* cell = dynamic_cast<const CDSColumnTitleCell*>(object);
        return cell && cell->IsGroup();
    }));
}

PropertyState StateNotFreeCell(const InspectedObjects& objects)
{
    // Both conditions must hold for the same cell; a free cell of another class does not disable
    // the row.
    return DisabledWhen(AnyOf<CDSBandCell>(objects, [](const CDSBandCell& cell) {
        return IsKindOf(cell.GetTypeId(), 0x33) && cell.IsFreeCell();
    }));
}

PropertyState StateNoPageGroup(const InspectedObjects& objects)
{
    return DisabledWhen(AnyOf<CDSGroup>(objects, [](const CDSGroup& group) { return group.GetPageGroup(); }));
}

PropertyState StateDatabaseSettings(const InspectedObjects& objects)
{
    // The first object's controller answers for the whole selection. With no object, or an object
    // without a controller, there is nobody to ask and the row is disabled.
    const IDesignHost* host = objects.empty() || !objects.front() ? nullptr : objects.front()->GetController();
    return DisabledWhen(!host || !host->IsActionEnabled(kxdaSetupDBQuery));
}

PropertyState StateFieldFormat(const InspectedObjects& objects)
{
    // Passing the type test is not enough: an integer field selected with a float field still
    // disables the row, because the types differ.
    return DisabledWhen(!FieldsShareAType(objects, [](int32_t type) {
        return type == kFieldTypeInteger || type == kFieldTypeFloat || type == kFieldTypeCurrency
               || type == kFieldTypeBoolean || type == kFieldTypeDateTime;
    }));
}

PropertyState StateStringField(const InspectedObjects& objects)
{
    // A selection that begins with a string field is disabled as soon as it holds a field of
    // another type.
    return DisabledWhen(!FieldsShareAType(objects, [](int32_t type) { return type == kFieldTypeString; }));
}

} // namespace KXDesign::KXProperty
