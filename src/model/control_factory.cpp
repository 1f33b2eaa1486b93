/*
 * Maps control type numbers to their table entries and builds design controls from them. Creators
 * registered per type sit in one shared array, and creation normalises the number, looks up the
 * creator, falls back to the kept control and hands ownership to the cell. Registration has to
 * come before creation, or the type gets a kept control.
 */
#include "model/control_factory.h"

#include "model/band_cell.h"
#include "model/control.h"
#include "model/kept_control.h"
#include "model/report.h"

#include <array>

namespace KXDesign {

namespace {

// Entries stand in type order because lookups index by type minus one: Line, type 10, is read at
// index 9.
constexpr std::array<ControlTypeInfo, ControlType::Count> kControlTypes = {{
    {ControlType::StaticBox, TypeCode::StaticBox, u"StaticBox", 286, 21022},
    {ControlType::ShapeBox, TypeCode::ShapeBox, u"ShapeBox", 294, 21024},
    {ControlType::SystemVarBox, TypeCode::SystemVarBox, u"SystemVarBox", 288, 21030},
    {ControlType::FieldBox, TypeCode::FieldBox, u"FieldBox", 290, 21031},
    {ControlType::SummaryBox, TypeCode::SummaryBox, u"SummaryBox", 292, 21032},
    {ControlType::RichTextBox, TypeCode::RichTextBox, u"RichTextBox", 298, 21029},
    {ControlType::PictureBox, TypeCode::PictureBox, u"PictureBox", 296, 21028},
    {ControlType::MemoBox, TypeCode::MemoBox, u"MemoBox", 369, 21023},
    {ControlType::SubReport, TypeCode::SubReport, u"SubReport", 373, 21033},
    {ControlType::Line, TypeCode::Line, u"Line", 371, 21025},
    {ControlType::Chart, TypeCode::Chart, u"Chart", 396, 21026},
    {ControlType::Barcode, TypeCode::Barcode, u"Barcode", 483, 21027},
}};

std::array<ControlCreator, ControlType::Count + 1>& Creators()
{
    // Built on first use, so a creator can register during static initialisation of another source
    // file. Slot 0 stays empty because types index it directly.
    static std::array<ControlCreator, ControlType::Count + 1> creators{};
    return creators;
}

std::unique_ptr<CDSControl> MakeKeptControl(CDSBandCell* cell, int16_t type)
{
    return std::make_unique<CDSKeptControl>(cell, type);
}

} // namespace

int16_t NormalizeControlType(int16_t type)
{
    return type >= 1 && type <= ControlType::Count ? type : ControlType::Barcode;
}

const ControlTypeInfo& GetControlTypeInfo(int16_t type)
{
    return kControlTypes[size_t(NormalizeControlType(type) - 1)];
}

QString ControlVocabularyName(int16_t type)
{
    // Unlike GetControlTypeInfo, this does not fall back to Barcode: 13 gives an empty name here
    // but the Barcode entry there.
    if (type < 1 || type > ControlType::Count)
        return {};
    return QString::fromUtf16(kControlTypes[size_t(type - 1)].vocabularyName);
}

int16_t ControlTypeOfEngineClass(const QString& className)
{
    for (const ControlTypeInfo& info : kControlTypes)
        if (className == QString::fromUtf16(info.vocabularyName))
            return info.type;
    return 0;
}

QString MakeControlName(CDSReport& report, int16_t type) { return report.MakeUniqueName(ControlVocabularyName(type)); }

void RegisterControlCreator(int16_t type, ControlCreator creator)
{
    if (type >= 1 && type <= ControlType::Count)
        Creators()[size_t(type)] = creator;
}

ControlCreator GetControlCreator(int16_t type)
{
    const int16_t normal = NormalizeControlType(type);
    ControlCreator creator = Creators()[size_t(normal)];
    return creator ? creator : MakeKeptControl;
}

CDSControl* CreateControlOfType(CDSBandCell* cell, int16_t type)
{
    const int16_t normal = NormalizeControlType(type);
    std::unique_ptr<CDSControl> control = GetControlCreator(normal)(cell, normal);
    // A registered creator may return null; the kept control then takes its place, so the cell is
    // never handed a null control.
    if (!control)
        control = MakeKeptControl(cell, normal);
    return cell->AppendControl(std::move(control));
}

} // namespace KXDesign
