#pragma once
// MeasurePair: one length kept twice, as whole layout pixels and as report
// units, in step through the report's scale.
#include <cstdint>

namespace KXDesign {

class CDSReport;

// Report units.
inline constexpr int32_t kUnitCentimetre = 1;
inline constexpr int32_t kUnitInch = 2;

// The value in to units; from centimetres divides by 2.54, otherwise multiplies.
double ConvertUnit(double value, int32_t from, int32_t to);
// scale x units + 0.5, truncated toward zero.
int32_t UnitsToPixels(double units, double scale);

struct MeasurePair {
    int32_t pixels = 0;
    double units = 0.0;

    // Horizontal pairs use the report's horizontal scale, vertical ones its vertical scale.
    void SetUnitsX(double value, const CDSReport& report);
    void SetUnitsY(double value, const CDSReport& report);
    void SetPixelsX(int32_t value, const CDSReport& report);
    void SetPixelsY(int32_t value, const CDSReport& report);
    // The same with an explicit scale (pixels per unit).
    void SetUnits(double value, double scale);
    void SetPixels(int32_t value, double scale);
    // Units converted between report units; pixels untouched.
    void ConvertUnits(int32_t from, int32_t to) { units = ConvertUnit(units, from, to); }
};

} // namespace KXDesign
