#pragma once
// The limits of the properties whose values the design objects refuse, with
// the message each refusal carries. The objects' set operations test them
// after the change is recorded; a refused value throws CKXException.
#include "model/object_path.h"

#include "kx/com/types.h"

#include <QString>

namespace KXDesign::KXProperty {

inline constexpr UINT kMsgUnreasonableValue = 24214;

// How a value is compared with its limits.
enum class LimitKind {
    Integer,      // a whole number as it is
    Unsigned,     // a 32-bit value taken unsigned
    RoundedWidth, // a double reduced to single precision, tested as the nearest integer
    Centimetres,  // a length in report units, tested in centimetres
};

struct PropertyLimit {
    ClassTypeCode classKey;
    const char16_t* property;
    LimitKind kind;
    double minimum;
    double maximum;
    UINT message;
};

// The limit of a class's property (the class or one it derives from); null
// when the property has none here (its object computes its own, as column
// widths and section heights do).
const PropertyLimit* FindPropertyLimit(ClassTypeCode code, const QString& property);
// Throws the limit's CKXException when the value lies outside. inches: the
// report measures in inches (Centimetres limits convert).
void CheckPropertyLimit(const PropertyLimit& limit, double value, bool inches = false);
// Looks the limit up and checks it; nothing for a property without one.
void CheckPropertyLimit(ClassTypeCode code, const QString& property, double value, bool inches = false);

} // namespace KXDesign::KXProperty
