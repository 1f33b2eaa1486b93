/*
 * Holds the allowed range of certain numeric properties in one constant table and throws when a
 * value falls outside it. A lookup by class and property name yields a row; the row's kind says
 * how the value is converted before it is compared with both inclusive bounds, and its message id
 * goes into the exception. Callers can look up and check in one call or keep the row and check it
 * themselves.
 */
#include "property/property_limits.h"

#include "toolkit/kx_exception.h"

#include <cmath>
#include <cstdint>

namespace KXDesign::KXProperty {

namespace {

constexpr ClassTypeCode kDetailGrid = TypeCode::DetailGrid;
constexpr LimitKind I = LimitKind::Integer;
constexpr LimitKind W = LimitKind::RoundedWidth;

// The limits table, one row per class and property.
constexpr PropertyLimit kLimits[] = {
    {TypeCode::MemoBox, u"TextAngle", I, 0, 3599, 24188},
    {TypeCode::MemoBox, u"CharSpacing", I, -32768, 20000, kMsgUnreasonableValue},
    {TypeCode::MemoBox, u"LnSpacing", I, 0, 20000, kMsgUnreasonableValue},
    {TypeCode::ShapeBox, u"CornerDx", I, 0, 100, kMsgUnreasonableValue},
    {TypeCode::ShapeBox, u"CornerDy", I, 0, 100, kMsgUnreasonableValue},
    {TypeCode::ShapeBox, u"PenWidth", W, 0, 50, kMsgUnreasonableValue},
    {TypeCode::Line, u"PenWidth", W, 0, 50, kMsgUnreasonableValue},
    {TypeCode::Control, u"BorderWidth", W, 0, 20, kMsgUnreasonableValue},
    {kDetailGrid, u"BorderWidth", W, 0, 20, kMsgUnreasonableValue},
    {kDetailGrid, u"ColLineWidth", W, 0, 20, kMsgUnreasonableValue},
    {kDetailGrid, u"RowLineWidth", W, 0, 20, kMsgUnreasonableValue},
    {kDetailGrid, u"FixCols", I, 0, 20, kMsgUnreasonableValue},
    {kDetailGrid, u"PageColumnCount", I, 1, 50, 24015},
    {kDetailGrid, u"PageColumnSpacing", LimitKind::Centimetres, 0, 5, kMsgUnreasonableValue},
    {kDetailGrid, u"PrintAdaptRFCStep", I, 1, 10, kMsgUnreasonableValue},
    {TypeCode::ColumnContent, u"RowsPerPage", I, 0, 200, kMsgUnreasonableValue},
    {TypeCode::Chart, u"MarginGap", I, 0, 100, 24162},
    {TypeCode::Chart, u"GroupCount", I, 1, 1000, 24163},
    {TypeCode::Chart, u"SeriesCount", I, 1, 1000, 24164},
    {TypeCode::Chart, u"BarWidthPercent", I, 1, 100, 24165},
    {TypeCode::Chart, u"LineWeight", I, 1, 50, 24166},
    {TypeCode::Chart, u"PointWeight", I, 1, 50, 24166},
    {TypeCode::Report, u"GridColsPerUnit", I, 1, 50, 24016},
    {TypeCode::Report, u"GridRowsPerUnit", I, 1, 50, 24017},
    {TypeCode::Report, u"ShowMoneyDigit", I, 5, 20, kMsgUnreasonableValue},
    {TypeCode::Report, u"ShowMoneyWidth", LimitKind::Centimetres, 0, 10, kMsgUnreasonableValue},
    {TypeCode::Report, u"PageDivideCount", I, 1, 20, kMsgUnreasonableValue},
    {TypeCode::Report, u"PageDivideSpacing", LimitKind::Centimetres, 0, 5, kMsgUnreasonableValue},
    {TypeCode::Field, u"Length", LimitKind::Unsigned, 0, 9999999, kMsgUnreasonableValue},
};

} // namespace

const PropertyLimit* FindPropertyLimit(ClassTypeCode code, const QString& property)
{
    // The first matching row wins, so a row for a derived class would have to stand before one for
    // its base with the same property. Names match exactly, including case. The returned pointer
    // refers to static data and stays valid.
    for (const PropertyLimit& limit : kLimits)
        if (IsKindOf(code, limit.classKey) && property == QString::fromUtf16(limit.property))
            return &limit;
    return nullptr;
}

void CheckPropertyLimit(const PropertyLimit& limit, double value, bool inches)
{
    double tested = value;
    switch (limit.kind) {
    case LimitKind::Integer: break;
    // A negative value wraps to a large one: -1 becomes 4294967295 and fails a maximum of 9999999.
    case LimitKind::Unsigned: tested = double(uint32_t(int64_t(value))); break;
    // With a maximum of 50, 50.4 becomes 50 and passes while 50.5 becomes 51 and fails. At the
    // lower end -0.5 becomes 0 and passes a minimum of 0.
    case LimitKind::RoundedWidth: tested = std::floor(double(float(value)) + 0.5); break;
    // With a maximum of 5, a value of 2 passes in centimetres, but 2 inches make 5.08 and fail.
    case LimitKind::Centimetres: tested = inches ? value * 2.54 : value; break;
    }
    // Written as a negated range test so that a NaN, for which both comparisons are false, is
    // refused too.
    if (!(tested >= limit.minimum && tested <= limit.maximum))
        throw KXReuse::CKXException(limit.message);
}

void CheckPropertyLimit(ClassTypeCode code, const QString& property, double value, bool inches)
{
    // A property without a row accepts any value here, so a misspelt name silently turns the check
    // off.
    if (const PropertyLimit* limit = FindPropertyLimit(code, property))
        CheckPropertyLimit(*limit, value, inches);
}

} // namespace KXDesign::KXProperty
