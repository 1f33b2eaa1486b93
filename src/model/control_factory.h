#pragma once
// The engine control types and the control factory that turns an engine
// control type into a design control of its class.
#include "model/object_path.h"

#include "kx/com/types.h"

#include <QString>

#include <memory>

namespace KXDesign {

class CDSBandCell;
class CDSControl;
class CDSReport;

// Engine control types.
namespace ControlType {
inline constexpr int16_t StaticBox = 1;
inline constexpr int16_t ShapeBox = 2;
inline constexpr int16_t SystemVarBox = 3;
inline constexpr int16_t FieldBox = 4;
inline constexpr int16_t SummaryBox = 5;
inline constexpr int16_t RichTextBox = 6;
inline constexpr int16_t PictureBox = 7;
inline constexpr int16_t MemoBox = 8;
inline constexpr int16_t SubReport = 9;
inline constexpr int16_t Line = 10;
inline constexpr int16_t Chart = 11;
inline constexpr int16_t Barcode = 12;
inline constexpr int16_t Count = 12;
} // namespace ControlType

struct ControlTypeInfo {
    int16_t type;
    ClassTypeCode typeCode;
    const char16_t* vocabularyName; // also the engine class
    UINT englishId;
    UINT displayId;
};

// The type itself for 1 to 12, a barcode for any other value.
int16_t NormalizeControlType(int16_t type);
const ControlTypeInfo& GetControlTypeInfo(int16_t type);
// The vocabulary name of types 1 to 12; empty for any other value.
QString ControlVocabularyName(int16_t type);
// The engine control type of an engine control class; 0 when none.
int16_t ControlTypeOfEngineClass(const QString& className);
// The report's default name for a new control of the type: the vocabulary
// name followed by one more than the largest number used after it.
QString MakeControlName(CDSReport& report, int16_t type);

// Makes the design control of one engine type for a cell; each control class
// registers its own, the kept control stands in for a type without one.
using ControlCreator = std::unique_ptr<CDSControl> (*)(CDSBandCell* cell, int16_t type);
void RegisterControlCreator(int16_t type, ControlCreator creator);
ControlCreator GetControlCreator(int16_t type);

// Creates the control of the type (any type outside 1 to 12 becomes a barcode)
// and appends it to the top of the cell's z-order.
CDSControl* CreateControlOfType(CDSBandCell* cell, int16_t type);

} // namespace KXDesign
