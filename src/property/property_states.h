#pragma once
// The state rules of the catalog rows: whether a row is editable (0), shown
// read-only (1) or disabled (2) for the whole list of inspected objects.
#include "property/property_base.h"

namespace KXDesign::KXProperty {

inline constexpr PropertyState kPropertyReadOnly = 1;

PropertyState StateSingleObject(const InspectedObjects& objects);
PropertyState StateNotColumnAligned(const InspectedObjects& objects);
PropertyState StateInReportOrGroupSection(const InspectedObjects& objects);
PropertyState StateBoxAppearance(const InspectedObjects& objects);
PropertyState StateNotSubReport(const InspectedObjects& objects);
PropertyState StateRankFunction(const InspectedObjects& objects);
// Every inspected chart draws an XY kind (scatter, XY line, XY curve, bubble)
// or every one a category kind; a mixed selection fails both.
PropertyState StateXYChart(const InspectedObjects& objects);
PropertyState StateCategoryChart(const InspectedObjects& objects);
PropertyState StatePeriodTypeSet(const InspectedObjects& objects);
PropertyState StateGroupTitleCell(const InspectedObjects& objects);
PropertyState StateNotFreeCell(const InspectedObjects& objects);
PropertyState StateNoPageGroup(const InspectedObjects& objects);
// Editable only while the designer allows its database query action.
PropertyState StateDatabaseSettings(const InspectedObjects& objects);
PropertyState StateFieldFormat(const InspectedObjects& objects);
PropertyState StateStringField(const InspectedObjects& objects);

} // namespace KXDesign::KXProperty
