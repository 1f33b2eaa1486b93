/*
 * Keeps a length's whole pixels and its report units in step: setting one recomputes the other
 * through a scale in pixels per unit, and the X and Y forms just pick the report's scale for their
 * axis.
 */
#include "model/measure_pair.h"

#include "model/report.h"

#include <cstdint>

namespace KXDesign {

double ConvertUnit(double value, int32_t from, int32_t to)
{
    if (from == to)
        return value;
    return from == kUnitCentimetre ? value / 2.54 : value * 2.54;
}

int32_t UnitsToPixels(double units, double scale)
{
    // A file may hold any value: out-of-range results stop at the limits.
    const double value = scale * units + 0.5;
    // The negated test also catches NaN, which becomes 0; without it the cast below would be
    // undefined.
    if (!(value > -2147483648.0))
        return value != value ? 0 : INT32_MIN;
    if (value >= 2147483648.0)
        return INT32_MAX;
    return int32_t(value);
}

void MeasurePair::SetUnits(double value, double scale)
{
    if (value == units)
        return;
    units = value;
    pixels = UnitsToPixels(value, scale);
}

void MeasurePair::SetPixels(int32_t value, double scale)
{
    // At 40 pixels per unit, 1.01 units give 40 pixels; setting 40 again keeps 1.01 instead of
    // rounding it to 1.0.
    if (value == pixels)
        return;
    pixels = value;
    units = double(value) / scale;
}

void MeasurePair::SetUnitsX(double value, const CDSReport& report) { SetUnits(value, report.PixelsPerUnitX()); }
void MeasurePair::SetUnitsY(double value, const CDSReport& report) { SetUnits(value, report.PixelsPerUnitY()); }
void MeasurePair::SetPixelsX(int32_t value, const CDSReport& report) { SetPixels(value, report.PixelsPerUnitX()); }
void MeasurePair::SetPixelsY(int32_t value, const CDSReport& report) { SetPixels(value, report.PixelsPerUnitY()); }

} // namespace KXDesign
