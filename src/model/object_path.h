#pragma once
// Class type codes and object paths. A ClassTypeCode spells the class path in
// hexadecimal digits, the root kind lowest; an ObjectPath names one object by
// its place in the report tree, so that undo records and paste can find it
// again after the objects were rebuilt.
#include "kx/com/types.h"

#include <cstdint>

namespace KXDesign {

class CDSObject;
class CDSReport;

using ClassTypeCode = int32_t;

// d x 16^n + b, n the number of hexadecimal digits of b; d when b is 0.
constexpr ClassTypeCode MakeTypeKey(int32_t digit, ClassTypeCode base)
{
    if (base == 0)
        return digit;
    uint32_t scale = 16;
    while (scale <= uint32_t(base) && scale < 0x10000000u)
        scale *= 16;
    return ClassTypeCode(uint32_t(digit) * scale + uint32_t(base));
}

// a ends with the hexadecimal digits of b (always true for b 0).
constexpr bool IsKindOfPart(ClassTypeCode a, ClassTypeCode b)
{
    if (b == 0)
        return true;
    uint64_t scale = 16;
    while (scale <= uint64_t(uint32_t(b)))
        scale *= 16;
    return uint64_t(uint32_t(a)) % scale == uint64_t(uint32_t(b));
}

constexpr bool IsKindOf(ClassTypeCode a, ClassTypeCode b)
{
    return a == b || IsKindOfPart(a, b);
}

// The codes of every design class.
namespace TypeCode {
inline constexpr ClassTypeCode Object = 0x0; // also the explorer folder nodes
inline constexpr ClassTypeCode Report = 0x1;
inline constexpr ClassTypeCode BandObject = 0x2;
inline constexpr ClassTypeCode DetailGrid = MakeTypeKey(1, BandObject);       // 0x12
inline constexpr ClassTypeCode Section = MakeTypeKey(2, BandObject);          // 0x22, also the detail-child section base
inline constexpr ClassTypeCode ReportSection = MakeTypeKey(1, Section);       // 0x122
inline constexpr ClassTypeCode ReportHeader = MakeTypeKey(1, ReportSection);  // 0x1122
inline constexpr ClassTypeCode ReportFooter = MakeTypeKey(2, ReportSection);  // 0x2122
inline constexpr ClassTypeCode PageHeader = MakeTypeKey(3, ReportSection);    // 0x3122
inline constexpr ClassTypeCode PageFooter = MakeTypeKey(4, ReportSection);    // 0x4122
inline constexpr ClassTypeCode ColumnContent = MakeTypeKey(2, Section);       // 0x222
inline constexpr ClassTypeCode ColumnTitle = MakeTypeKey(3, Section);         // 0x322
inline constexpr ClassTypeCode GroupSection = MakeTypeKey(4, Section);        // 0x422
inline constexpr ClassTypeCode FloatSection = MakeTypeKey(5, Section);        // 0x522
inline constexpr ClassTypeCode GroupHeader = MakeTypeKey(1, GroupSection);    // 0x1422
inline constexpr ClassTypeCode GroupFooter = MakeTypeKey(2, GroupSection);    // 0x2422
inline constexpr ClassTypeCode BandCell = 0x3; // every band cell but the column cells
inline constexpr ClassTypeCode ColumnCellBase = MakeTypeKey(3, BandCell);     // 0x33
inline constexpr ClassTypeCode ColumnContentCell = MakeTypeKey(1, ColumnCellBase); // 0x133
inline constexpr ClassTypeCode ColumnTitleCell = MakeTypeKey(2, ColumnCellBase);   // 0x233
inline constexpr ClassTypeCode Control = 0x4;
inline constexpr ClassTypeCode ShapeBox = MakeTypeKey(1, Control);            // 0x14
inline constexpr ClassTypeCode TextBox = MakeTypeKey(2, Control);             // 0x24
inline constexpr ClassTypeCode PictureBox = MakeTypeKey(3, Control);          // 0x34
inline constexpr ClassTypeCode RichTextBox = MakeTypeKey(4, Control);         // 0x44
inline constexpr ClassTypeCode Line = MakeTypeKey(5, Control);                // 0x54
inline constexpr ClassTypeCode SubReport = MakeTypeKey(6, Control);           // 0x64
inline constexpr ClassTypeCode Chart = MakeTypeKey(7, Control);               // 0x74
inline constexpr ClassTypeCode Barcode = MakeTypeKey(8, Control);             // 0x84
inline constexpr ClassTypeCode StaticBox = MakeTypeKey(1, TextBox);           // 0x124
inline constexpr ClassTypeCode SystemVarBox = MakeTypeKey(2, TextBox);        // 0x224
inline constexpr ClassTypeCode FieldBox = MakeTypeKey(3, TextBox);            // 0x324
inline constexpr ClassTypeCode SummaryBox = MakeTypeKey(4, TextBox);          // 0x424
inline constexpr ClassTypeCode MemoBox = MakeTypeKey(5, TextBox);             // 0x524
inline constexpr ClassTypeCode Group = 0x5;
inline constexpr ClassTypeCode Recordset = 0x6;
inline constexpr ClassTypeCode Field = 0x7;
inline constexpr ClassTypeCode Column = 0x8;
inline constexpr ClassTypeCode Parameter = 0x9;
inline constexpr ClassTypeCode ImageList = 0xa;
inline constexpr ClassTypeCode CrossTab = 0xc; // no class has 0xb
} // namespace TypeCode

// What a path names.
namespace PathKind {
inline constexpr int32_t Report = 1;
inline constexpr int32_t ImageList = 2;
inline constexpr int32_t PageHeader = 3;
inline constexpr int32_t PageFooter = 4;
inline constexpr int32_t ReportHeader = 5;
inline constexpr int32_t ReportFooter = 6;
inline constexpr int32_t DetailGrid = 7;
inline constexpr int32_t Column = 8;
inline constexpr int32_t ColumnContent = 9;
inline constexpr int32_t ColumnTitle = 10;
inline constexpr int32_t ColumnContentCell = 11;
inline constexpr int32_t ColumnTitleCell = 12;
inline constexpr int32_t Group = 13;
inline constexpr int32_t GroupHeader = 14;
inline constexpr int32_t GroupFooter = 15;
inline constexpr int32_t Recordset = 16;
inline constexpr int32_t Field = 17;
inline constexpr int32_t Parameter = 18;
inline constexpr int32_t PageHeaderControl = 20;
inline constexpr int32_t PageFooterControl = 21;
inline constexpr int32_t ReportHeaderControl = 22;
inline constexpr int32_t ReportFooterControl = 23;
inline constexpr int32_t GroupHeaderControl = 24;
inline constexpr int32_t GroupFooterControl = 25;
inline constexpr int32_t ContentCellControl = 26;
inline constexpr int32_t TitleCellControl = 27;
inline constexpr int32_t FloatControl = 28;
inline constexpr int32_t CrossTab = 30;
inline constexpr int32_t First = 1;
inline constexpr int32_t Last = 30;
} // namespace PathKind

constexpr bool IsControlPathKind(int32_t kind)
{
    return kind >= PathKind::PageHeaderControl && kind <= PathKind::FloatControl;
}

// Packed to 12 bytes, the form undo records and clipboard blocks keep.
#pragma pack(push, 4)
struct ObjectPath {
    int32_t kind = 0;
    int32_t index = -1;      // position in its collection; -1 when none
    int16_t ownerIndex = -1; // position of the collection's holder; -1 when none
    int16_t controlKind = -1; // engine control type for kinds 20 to 28

    friend bool operator==(const ObjectPath&, const ObjectPath&) = default;
};
#pragma pack(pop)
static_assert(sizeof(ObjectPath) == 12, "ObjectPath is a 12-byte record");

constexpr ObjectPath MakePath(int32_t kind, int32_t index = -1, int16_t ownerIndex = -1, int16_t controlKind = -1)
{
    return ObjectPath{kind, index, ownerIndex, controlKind};
}

// The 12 bytes of a path (little-endian fields in order), and back.
void PackObjectPath(const ObjectPath& path, BYTE out[12]);
ObjectPath UnpackObjectPath(const BYTE in[12]);

// Each kind of path is resolved and created by the code that owns its
// objects; they register here. The report registers its own kinds.
using PathFinder = CDSObject* (*)(CDSReport& report, const ObjectPath& path);
using PathCreator = void (*)(CDSReport& report, const ObjectPath& path);
// For kinds 20 to 28: the band cell holding the controls of the path, and
// the control creation in a cell (engine control type, move to index).
using PathCellFinder = CDSObject* (*)(CDSReport& report, const ObjectPath& path);
using PathControlFinder = CDSObject* (*)(CDSObject& cell, const ObjectPath& path);
using PathControlCreator = void (*)(CDSObject& cell, const ObjectPath& path);

void RegisterPathKind(int32_t kind, PathFinder finder, PathCreator creator);
void RegisterControlPathKind(int32_t kind, PathCellFinder cellFinder);
void RegisterControlPathHandlers(PathControlFinder finder, PathControlCreator creator);

// The band cell that holds the controls a path of kind 20 to 28 speaks of;
// null for other kinds or a missing holder.
CDSObject* GetSectionOfPath(CDSReport& report, const ObjectPath& path);
// Creates an empty object of the path's kind at its place and returns it as
// found by the report; null when the lookup fails afterwards.
CDSObject* CreateObjectAtPath(CDSReport& report, const ObjectPath& path);
// The resolution behind CDSReport::FindObjectByPath.
CDSObject* ResolveObjectPath(CDSReport& report, const ObjectPath& path);

} // namespace KXDesign
