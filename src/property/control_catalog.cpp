/*
 * Builds the catalog rows of the report controls and holds the functions that read, write and
 * default-test their fields. The row macros and some hand-written functions produce a getter, a
 * setter and often an is-default test per row; the Add functions then put these function pointers
 * into typed properties and append them to the catalog. At edit time a setter casts the object to
 * its class, stops when the value is unchanged (fonts apart), records the change and then calls
 * the class's own setter. The macros have to be expanded before the tables that name their
 * functions.
 */
#include "property/control_catalog.h"

#include "editing/order_memento.h"
#include "editing/undo_manager.h"
#include "model/band_cell.h"
#include "model/barcode.h"
#include "model/field_box.h"
#include "model/line.h"
#include "model/memo_box.h"
#include "model/picture_box.h"
#include "model/rich_text_box.h"
#include "model/shape_box.h"
#include "model/static_box.h"
#include "model/sub_report.h"
#include "model/summary_box.h"
#include "model/system_var_box.h"
#include "model/text_box.h"
#include "platform/com/ole_font.h"
#include "property/base_properties.h"
#include "property/bitset_property.h"
#include "property/chart_catalog.h"
#include "property/boolean_property.h"
#include "property/color_property.h"
#include "property/enum_property.h"
#include "property/float_pair_property.h"
#include "property/font_property.h"
#include "property/number_property.h"
#include "property/picture_property.h"
#include "property/property_commands.h"
#include "property/property_limits.h"
#include "property/property_states.h"
#include "property/string_property.h"
#include "property/vocabularies.h"

#include <cmath>
#include <memory>
#include <type_traits>

namespace KXDesign::KXProperty {

namespace {

using KXPlatform::LOGFONTW;

// The standard setter: nothing when the value is unchanged; else the change
// is recorded first, then the limit (when the row has one) is tested and the
// value stored.
template <class Object, class Value, class Store>
void StoreStandard(CPropertyBase* property, Object* object, const Value& current, const Value& value, Store store,
                   const char16_t* limitedProperty = nullptr)
{
    // current and value share one template type, so a caller whose accessor returns another type
    // has to convert it first, as the macros do with Value(typed->Read()). An unchanged value ends
    // here: no record is made, no limit is tested and the setter is not called.
    if (current == value)
        return;
    // The record comes before the store so that it can still take the old value; after
    // store(value) the object no longer has it.
    object->RecordPropertyChange(property->GetRefreshKind());
    // Texts reach this template as QString, which has no conversion to double, so the limit test
    // must be left out at compile time; a plain if would not build.
    if constexpr (std::is_arithmetic_v<Value>) {
        // A null name means that no limit is tested here. Otherwise it must be the name under
        // which the class's limit is known: it is a literal in the macro call, separate from the
        // name in the row table. A refusal has to leave by exception, so that store is not
        // reached.
        if (limitedProperty)
            CheckPropertyLimit(object->GetTypeId(), QString::fromUtf16(limitedProperty), double(value));
    }
    store(value);
}

// Getter, standard setter and is-default test of a row over one field of a
// class (Read and Write are the class's own accessors of the field); the set
// operation tests the limit of the class's property Limited, when not null.
#define KX_LIMITED_ROW(Row, Class, Value, Read, Write, Default, Limited)                                   \
    void Get##Row(CDSObject* object, Value* value)                                                         \
    {                                                                                                      \
        if (const auto* typed = dynamic_cast<const Class*>(object))                                        \
            *value = Value(typed->Read());                                                                 \
    }                                                                                                      \
    void Set##Row(CPropertyBase* property, CDSObject* object, const Value* value)                          \
    {                                                                                                      \
        if (auto* typed = dynamic_cast<Class*>(object))                                                    \
            StoreStandard(property, typed, Value(typed->Read()), *value, [typed](Value v) { typed->Write(static_cast<decltype(typed->Read())>(v)); }, \
                          Limited);                                                                        \
    }                                                                                                      \
    [[maybe_unused]] bool IsDefault##Row(CDSObject* object)                                                \
    {                                                                                                      \
        const auto* typed = dynamic_cast<const Class*>(object);                                            \
        return typed && Value(typed->Read()) == Value(Default);                                            \
    }

// KX_VALUE_ROW(ControlCenter, CDSControl, int32_t, Center, SetCenter, 0) defines GetControlCenter,
// SetControlCenter and IsDefaultControlCenter, the names the tables below refer to. Value is the
// type the property edits; the setter casts it back to the type Read returns, so an enum or a
// narrower field can sit behind an int32_t row.
#define KX_VALUE_ROW(Row, Class, Value, Read, Write, Default) \
    KX_LIMITED_ROW(Row, Class, Value, Read, Write, Default, nullptr)

// A yes/no row: the value is 1 or 0.
#define KX_BOOLEAN_ROW(Row, Class, Read, Write, Default)                                                   \
    void Get##Row(CDSObject* object, int16_t* value)                                                       \
    {                                                                                                      \
        if (const auto* typed = dynamic_cast<const Class*>(object))                                        \
            *value = typed->Read() ? 1 : 0;                                                                \
    }                                                                                                      \
    void Set##Row(CPropertyBase* property, CDSObject* object, const int16_t* value)                        \
    {                                                                                                      \
        if (auto* typed = dynamic_cast<Class*>(object))                                                    \
            StoreStandard(property, typed, typed->Read(), *value != 0, [typed](bool v) { typed->Write(v); }); \
    }                                                                                                      \
    bool IsDefault##Row(CDSObject* object)                                                                 \
    {                                                                                                      \
        const auto* typed = dynamic_cast<const Class*>(object);                                            \
        return typed && typed->Read() == Default;                                                          \
    }

// A text row without a default.
#define KX_TEXT_ROW(Row, Class, Read, Write)                                                               \
    void Get##Row(CDSObject* object, CComBSTR* value)                                                      \
    {                                                                                                      \
        if (const auto* typed = dynamic_cast<const Class*>(object))                                        \
            *value = typed->Read();                                                                        \
    }                                                                                                      \
    void Set##Row(CPropertyBase* property, CDSObject* object, const CComBSTR* value)                       \
    {                                                                                                      \
        if (auto* typed = dynamic_cast<Class*>(object))                                                    \
            StoreStandard(property, typed, typed->Read(), value->ToQString(),                              \
                          [typed](const QString& v) { typed->Write(v); });                                 \
    }

// A name link: the getter shows the linked object's name; a changed text is
// recorded and handed to the link operation, which refuses an unknown name
// with its message and keeps the old link.
#define KX_LINK_ROW(Row, Class, ReadName, Attach) KX_TEXT_ROW(Row, Class, ReadName, Attach)

// Control rows.
KX_VALUE_ROW(ControlAnchor, CDSControl, int32_t, Anchor, SetAnchor, kAnchorLeft | kAnchorTop)
KX_VALUE_ROW(ControlAlignColumnSide, CDSControl, int32_t, AlignColumnSide, SetAlignColumnSide, kAlignSideBoth)
KX_LINK_ROW(ControlAlignColumn, CDSControl, GetAlignColumnName, AttachAlignColumn)
KX_LINK_ROW(ControlAlignColumnEx, CDSControl, GetAlignColumnExName, AttachAlignColumnEx)
KX_VALUE_ROW(ControlCenter, CDSControl, int32_t, Center, SetCenter, 0)
KX_VALUE_ROW(ControlBackStyle, CDSControl, int32_t, BackStyle, SetBackStyle, kBackStyleTransparent)
KX_VALUE_ROW(ControlForeColor, CDSControl, OLE_COLOR, ForeColor, SetForeColor, 0x80000008u)
KX_LIMITED_ROW(ControlBorderWidth, CDSControl, double, BorderWidth, SetBorderWidth, 1.0,
               u"BorderWidth")
KX_VALUE_ROW(ControlBorderColor, CDSControl, OLE_COLOR, BorderColor, SetBorderColor, 0u)
KX_VALUE_ROW(ControlBorderStyles, CDSControl, int32_t, BorderStyles, SetBorderStyles, 0)
KX_VALUE_ROW(ControlPrintType, CDSControl, int32_t, PrintType, SetPrintType, kPrintContent)
KX_BOOLEAN_ROW(ControlVisible, CDSControl, IsVisible, SetVisible, true)
KX_BOOLEAN_ROW(ControlCustomDraw, CDSControl, CustomDraw, SetCustomDraw, false)
KX_VALUE_ROW(ControlCursor, CDSControl, int32_t, Cursor, SetCursor, 0)
KX_TEXT_ROW(ControlCustomDrawScript, CDSControl, GetCustomDrawScript, SetCustomDrawScript)

// The colour of the band cell is the default.
void GetControlBackColor(CDSObject* object, OLE_COLOR* value)
{
    if (const auto* control = dynamic_cast<const CDSControl*>(object))
        *value = control->BackColor();
}
void SetControlBackColor(CPropertyBase* property, CDSObject* object, const OLE_COLOR* value)
{
    if (auto* control = dynamic_cast<CDSControl*>(object))
        StoreStandard(property, control, control->BackColor(), *value,
                      [control](OLE_COLOR v) { control->SetBackColor(v); });
}
bool IsDefaultControlBackColor(CDSObject* object)
{
    // The default is read from the cell at each test, where the macro rows compare with a fixed
    // value, so the answer can change with the cell's colour. A control without a cell is not
    // default, and testing the cell first keeps the null pointer from being used.
    const auto* control = dynamic_cast<const CDSControl*>(object);
    return control && control->GetCell() && control->BackColor() == control->GetCell()->BackColor();
}

// Dock moves the control to the end of its cell's list; the order record
// pushed after the property record lets undo restore both.
void GetControlDock(CDSObject* object, int32_t* value)
{
    if (const auto* control = dynamic_cast<const CDSControl*>(object))
        *value = control->Dock();
}
void SetControlDock(CPropertyBase* property, CDSObject* object, const int32_t* value)
{
    auto* control = dynamic_cast<CDSControl*>(object);
    // Choosing the same dock again must end here, since the steps below also move the control
    // within its cell and would change the order for nothing.
    if (!control || control->Dock() == *value)
        return;
    control->RecordPropertyChange(property->GetRefreshKind());
    // The index has to be read before MoveToLastInCell changes it. A control at index 1 of four
    // ends at index 3, and the order record keeps the 1 to put it back.
    const int oldIndex = control->GetCell()->IndexOfControl(control);
    control->SetDock(*value);
    control->MoveToLastInCell();
    // A control without a host or an undo manager is still docked and moved; just the order record
    // is left out.
    IDesignHost* host = control->GetController();
    if (KXUndoRedo::CUndoManager* undo = host ? host->GetUndoManager() : nullptr)
        undo->Push(std::make_unique<KXUndoRedo::CControlOrderMemento>(control, oldIndex));
}
bool IsDefaultControlDock(CDSObject* object)
{
    const auto* control = dynamic_cast<const CDSControl*>(object);
    return control && control->Dock() == 0;
}

// Location and Size in report units; the halves are set in order.
using ControlMeasure = const MeasurePair& (CDSControl::*)() const;
using ControlMeasureSetter = void (CDSControl::*)(double);
void GetControlPair(CDSObject* object, CFloatPair* value, ControlMeasure first, ControlMeasure second)
{
    // Location and Size share this reader; the member pointers pick the two measures, and the
    // units half of each MeasurePair is what the property edits.
    if (const auto* control = dynamic_cast<const CDSControl*>(object))
        *value = {(control->*first)().units, (control->*second)().units};
}
void SetControlPair(CPropertyBase* property, CDSObject* object, const CFloatPair* value, ControlMeasure first,
                    ControlMeasure second, ControlMeasureSetter setFirst, ControlMeasureSetter setSecond)
{
    auto* control = dynamic_cast<CDSControl*>(object);
    // Nothing is done when both halves are equal. If one differs, both setters run under a single
    // record: from (2.0, 3.0) to (2.0, 4.0) the first setter gets the unchanged 2.0 and the second
    // gets 4.0.
    if (!control || (value->first == (control->*first)().units && value->second == (control->*second)().units))
        return;
    control->RecordPropertyChange(property->GetRefreshKind());
    (control->*setFirst)(value->first);
    (control->*setSecond)(value->second);
}
void GetControlLocation(CDSObject* object, CFloatPair* value)
{
    GetControlPair(object, value, &CDSControl::Left, &CDSControl::Top);
}
void SetControlLocation(CPropertyBase* property, CDSObject* object, const CFloatPair* value)
{
    // The measures and their setters are passed in the same order, Left before Top; a swap would
    // compile, because the types are equal, and would exchange the two halves.
    SetControlPair(property, object, value, &CDSControl::Left, &CDSControl::Top, &CDSControl::SetLeftUnits,
                   &CDSControl::SetTopUnits);
}
void GetControlSize(CDSObject* object, CFloatPair* value)
{
    GetControlPair(object, value, &CDSControl::Width, &CDSControl::Height);
}
void SetControlSize(CPropertyBase* property, CDSObject* object, const CFloatPair* value)
{
    SetControlPair(property, object, value, &CDSControl::Width, &CDSControl::Height, &CDSControl::SetWidthUnits,
                   &CDSControl::SetHeightUnits);
}

// Text box rows.
KX_BOOLEAN_ROW(TextBoxCanGrow, CDSTextBox, CanGrow, SetCanGrow, false)
KX_BOOLEAN_ROW(TextBoxCanShrink, CDSTextBox, CanShrink, SetCanShrink, false)
KX_BOOLEAN_ROW(TextBoxShrinkFontToFit, CDSTextBox, ShrinkFontToFit, SetShrinkFontToFit, false)
KX_BOOLEAN_ROW(TextBoxEndEllipsis, CDSTextBox, EndEllipsis, SetEndEllipsis, false)
KX_BOOLEAN_ROW(TextBoxWordWrap, CDSTextBox, WordWrap, SetWordWrap, false)
KX_VALUE_ROW(TextBoxTextAlign, CDSTextBox, int32_t, TextAlign, SetTextAlign, 33)
KX_BOOLEAN_ROW(TextBoxShowMoneyLabel, CDSTextBox, ShowMoneyLabel, SetShowMoneyLabel, false)
KX_BOOLEAN_ROW(TextBoxShowMoneyLine, CDSTextBox, ShowMoneyLine, SetShowMoneyLine, false)
KX_TEXT_ROW(TextBoxGetDisplayTextScript, CDSTextBox, GetGetDisplayTextScript, SetGetDisplayTextScript)

// The font values of a logical font made by the font dialog or a getter.
KXPlatform::FontValues FontValuesOf(const LOGFONTW& font)
{
    KXPlatform::FontValues values;
    values.name = KXPlatform::FaceNameOf(font);
    // A negative lfHeight asks for a character height and a positive one for a cell height; the
    // sign is dropped here and both are read as pixels at 96 per inch.
    const double height = std::abs(double(font.lfHeight));
    // An lfHeight of -13 gives 13 * 72 / 96 = 9.75 points. Whole pixels give multiples of 0.75, so
    // rounding to hundredths keeps the result and strips just floating-point noise.
    values.points = std::round(height * 72.0 / 96.0 * 100.0) / 100.0;
    values.weight = font.lfWeight;
    values.charset = font.lfCharSet;
    values.italic = font.lfItalic != 0;
    values.underline = font.lfUnderline != 0;
    values.strike = font.lfStrikeOut != 0;
    return values;
}

// A box without its own font reads its container's (text boxes and barcodes).
template <class Box>
void GetBoxFont(CDSObject* object, LOGFONTW* value)
{
    // The value read here does not tell an own font from the container's; IsDefaultBoxFont asks
    // OwnFont to keep the two cases apart.
    if (const auto* box = dynamic_cast<const Box*>(object))
        *value = KXPlatform::LogFontFromIFont(box->GetFont());
}
// Font rows do not compare: every commit records and gives a new font.
template <class Box>
void SetBoxFont(CPropertyBase* property, CDSObject* object, const LOGFONTW* value)
{
    auto* box = dynamic_cast<Box*>(object);
    if (!box)
        return;
    box->RecordPropertyChange(property->GetRefreshKind());
    // The named ComPtr holds the new font until the function ends; SetFont gets a borrowed
    // pointer, and the box has to take its own reference to keep it.
    const ComPtr<IFont> font = KXPlatform::CreateFont(FontValuesOf(*value));
    box->SetFont(font.Get());
}
template <class Box>
bool IsDefaultBoxFont(CDSObject* object)
{
    const auto* box = dynamic_cast<const Box*>(object);
    if (!box)
        return false;
    // The fonts are compared by their values, not by pointer, so a separate font object with the
    // same values is still default. An own font with no container font to compare with is not
    // default, while a box without an own font is default in either case.
    IFont* container = box->GetContainerFont();
    return !box->OwnFont() || (container && KXPlatform::GetFontValues(box->OwnFont()) ==
                                                KXPlatform::GetFontValues(container));
}

// Static box rows.
KX_TEXT_ROW(StaticBoxText, CDSStaticBox, GetText, SetText)
KX_LINK_ROW(StaticBoxParameter, CDSStaticBox, GetParameterName, AttachParameter)

// Memo box rows.
KX_TEXT_ROW(MemoBoxText, CDSMemoBox, GetText, SetText)
KX_VALUE_ROW(MemoBoxTextOrientation, CDSMemoBox, int32_t, TextOrientation, SetTextOrientation, 0)
KX_LIMITED_ROW(MemoBoxTextAngle, CDSMemoBox, int16_t, TextAngle, SetTextAngle, 0, u"TextAngle")
KX_LIMITED_ROW(MemoBoxCharSpacing, CDSMemoBox, int16_t, CharSpacing, SetCharSpacing, 0, u"CharSpacing")
KX_LIMITED_ROW(MemoBoxLnSpacing, CDSMemoBox, int16_t, LnSpacing, SetLnSpacing, 0, u"LnSpacing")
KX_LINK_ROW(MemoBoxFlowTo, CDSMemoBox, GetFlowToName, AttachFlowTo)

// Field box row.
KX_LINK_ROW(FieldBoxDataField, CDSFieldBox, GetDataFieldName, AttachDataField)

// Summary box rows. DataField links a field of the grid's recordset, or
// holds any other text as the box's expression.
KX_LINK_ROW(SummaryBoxDataField, CDSSummaryBox, GetDataFieldName, AttachDataField)
KX_VALUE_ROW(SummaryBoxSummaryFun, CDSSummaryBox, int32_t, SummaryFun, SetSummaryFun, 1)
KX_VALUE_ROW(SummaryBoxRankNo, CDSSummaryBox, int16_t, RankNo, SetRankNo, 1)
KX_TEXT_ROW(SummaryBoxFormat, CDSSummaryBox, GetText, SetText)

// System variable box rows.
KX_TEXT_ROW(SystemVarBoxFormat, CDSSystemVarBox, GetText, SetText)
KX_VALUE_ROW(SystemVarBoxSystemVar, CDSSystemVarBox, int32_t, SystemVar, SetSystemVar, 3)

// Shape box rows.
KX_VALUE_ROW(ShapeBoxShapeType, CDSShapeBox, int32_t, ShapeType, SetShapeType, 4)
KX_VALUE_ROW(ShapeBoxPenColor, CDSShapeBox, OLE_COLOR, PenColor, SetPenColor, 0u)
KX_VALUE_ROW(ShapeBoxPenStyle, CDSShapeBox, int32_t, PenStyle, SetPenStyle, 0)
KX_LIMITED_ROW(ShapeBoxPenWidth, CDSShapeBox, double, PenWidth, SetPenWidth, 1.0, u"PenWidth")
KX_VALUE_ROW(ShapeBoxFillColor, CDSShapeBox, OLE_COLOR, FillColor, SetFillColor, 0u)
KX_VALUE_ROW(ShapeBoxFillStyle, CDSShapeBox, int32_t, FillStyle, SetFillStyle, 2)
KX_LIMITED_ROW(ShapeBoxCornerDx, CDSShapeBox, int16_t, CornerDx, SetCornerDx, 4, u"CornerDx")
KX_LIMITED_ROW(ShapeBoxCornerDy, CDSShapeBox, int16_t, CornerDy, SetCornerDy, 4, u"CornerDy")

// Line rows.
KX_VALUE_ROW(LinePenColor, CDSLine, OLE_COLOR, PenColor, SetPenColor, 0u)
KX_VALUE_ROW(LinePenStyle, CDSLine, int32_t, PenStyle, SetPenStyle, 0)
KX_LIMITED_ROW(LinePenWidth, CDSLine, double, PenWidth, SetPenWidth, 1.0, u"PenWidth")

// The end points in report units; x is set before y.
void GetLineEnd(CDSObject* object, CFloatPair* value, void (CDSLine::*read)(double*, double*) const)
{
    // The member function fills both halves at once, so first receives x and second y. For an
    // object that is not a line the pair is left as the caller had it.
    if (const auto* line = dynamic_cast<const CDSLine*>(object))
        (line->*read)(&value->first, &value->second);
}
void SetLineEnd(CPropertyBase* property, CDSObject* object, const CFloatPair* value,
                void (CDSLine::*read)(double*, double*) const, void (CDSLine::*setX)(double),
                void (CDSLine::*setY)(double))
{
    auto* line = dynamic_cast<CDSLine*>(object);
    if (!line)
        return;
    CFloatPair current;
    (line->*read)(&current.first, &current.second);
    // The comparison is the one CFloatPairProperty itself offers, so the setter and the property
    // agree on what counts as a change.
    if (CFloatPairProperty::ValueEquals(current, *value))
        return;
    // One record covers the two setters below, so a move of the end point is one change even when
    // both coordinates differ.
    line->RecordPropertyChange(property->GetRefreshKind());
    (line->*setX)(value->first);
    (line->*setY)(value->second);
}
void GetLineX1Y1(CDSObject* object, CFloatPair* value)
{
    GetLineEnd(object, value, &CDSLine::GetLineX1Y1);
}
void SetLineX1Y1(CPropertyBase* property, CDSObject* object, const CFloatPair* value)
{
    // The reader and the two setters must belong to the same end. With X1Y1 read and X2 written,
    // the comparison would look at one end and change the other, and the compiler would not
    // notice, as the signatures are the same.
    SetLineEnd(property, object, value, &CDSLine::GetLineX1Y1, &CDSLine::SetX1Units, &CDSLine::SetY1Units);
}
void GetLineX2Y2(CDSObject* object, CFloatPair* value)
{
    GetLineEnd(object, value, &CDSLine::GetLineX2Y2);
}
void SetLineX2Y2(CPropertyBase* property, CDSObject* object, const CFloatPair* value)
{
    SetLineEnd(property, object, value, &CDSLine::GetLineX2Y2, &CDSLine::SetX2Units, &CDSLine::SetY2Units);
}

// Barcode rows.
KX_VALUE_ROW(BarcodeBarcodeType, CDSBarcode, int32_t, BarcodeType, SetBarcodeType, 4)
KX_VALUE_ROW(BarcodeDirection, CDSBarcode, int32_t, Direction, SetDirection, 1)
KX_VALUE_ROW(BarcodeAlignment, CDSBarcode, int32_t, Alignment, SetAlignment, 2)
KX_VALUE_ROW(BarcodeCaptionPosition, CDSBarcode, int32_t, CaptionPosition, SetCaptionPosition, 3)
KX_VALUE_ROW(BarcodeBarWidth, CDSBarcode, double, BarWidth, SetBarWidth, 0.0)
KX_VALUE_ROW(BarcodeBarRatio, CDSBarcode, double, BarRatio, SetBarRatio, 2.0)
KX_BOOLEAN_ROW(BarcodeCheckSum, CDSBarcode, CheckSum, SetCheckSum, false)
KX_LINK_ROW(BarcodeDataField, CDSBarcode, GetDataFieldName, AttachDataField)
KX_TEXT_ROW(BarcodeText, CDSBarcode, GetText, SetText)

// Picture box rows. The picture changes only through its load dialog; the
// setter compares the interface.
KX_VALUE_ROW(PictureBoxAlignment, CDSPictureBox, int32_t, Alignment, SetAlignment, 3)
KX_VALUE_ROW(PictureBoxSizeMode, CDSPictureBox, int32_t, SizeMode, SetSizeMode, 3)
KX_BOOLEAN_ROW(PictureBoxTransparent, CDSPictureBox, Transparent, SetTransparent, false)
KX_LINK_ROW(PictureBoxDataField, CDSPictureBox, GetDataFieldName, AttachDataField)
KX_VALUE_ROW(PictureBoxImageIndex, CDSPictureBox, int16_t, ImageIndex, SetImageIndex, 0)

void GetPictureBoxPicture(CDSObject* object, ComPtr<IPicture>* value)
{
    if (const auto* box = dynamic_cast<const CDSPictureBox*>(object))
        *value = box->GetPicture();
}
void SetPictureBoxPicture(CPropertyBase* property, CDSObject* object, const ComPtr<IPicture>* value)
{
    auto* box = dynamic_cast<CDSPictureBox*>(object);
    // Two picture objects with the same image are different here, because just the interface
    // pointers are compared; loading the same file into a new object therefore counts as a change.
    // Null against null is equal and ends here as well.
    if (!box || box->GetPicture().Get() == value->Get())
        return;
    box->RecordPropertyChange(property->GetRefreshKind());
    box->SetPicture(value->Get());
}

// Rich text box rows.
KX_BOOLEAN_ROW(RichTextBoxCanGrow, CDSRichTextBox, CanGrow, SetCanGrow, false)
KX_BOOLEAN_ROW(RichTextBoxCanShrink, CDSRichTextBox, CanShrink, SetCanShrink, false)
KX_LINK_ROW(RichTextBoxDataField, CDSRichTextBox, GetDataFieldName, AttachDataField)
KX_TEXT_ROW(RichTextBoxRTF, CDSRichTextBox, GetRTF, SetRTF)

// Sub-report rows; a sub-report grows by default.
KX_BOOLEAN_ROW(SubReportCanGrow, CDSSubReport, CanGrow, SetCanGrow, true)
KX_BOOLEAN_ROW(SubReportCanShrink, CDSSubReport, CanShrink, SetCanShrink, false)
KX_TEXT_ROW(SubReportReportFile, CDSSubReport, GetReportFile, SetReportFile)

#undef KX_VALUE_ROW
#undef KX_LIMITED_ROW
#undef KX_BOOLEAN_ROW
#undef KX_TEXT_ROW
#undef KX_LINK_ROW

// What every row gives: class key, category, state, English name, display
// id, description id and refresh kind.
struct Row {
    ClassTypeCode key;
    uint32_t category;
    // Null means no state rule. Mind the position: here the category and the state come right
    // after the key, whereas RowHeader of catalog_rows.h has the name and ids first, so a row
    // cannot be copied between the two kinds of table as it stands.
    PropertyStateFn state;
    const WCHAR* name;
    int32_t display;
    int32_t description;
    // The tables below leave this out, so their rows get refresh kind 0; a row that needs another
    // kind has to give it as the seventh value.
    PropertyRefreshKind refresh = 0;
};

template <class P>
P& Append(CPropertyCatalog& catalog, const Row& row, std::unique_ptr<P> property)
{
    // The names, ids and refresh kind are set on the property itself; the class key, category and
    // state rule go on the catalog entry around it.
    property->SetEnglishName(row.name);
    property->SetDisplayId(row.display);
    property->SetDescriptionId(row.description);
    property->SetRefreshKind(row.refresh);
    // Taken before the unique_ptr is moved away, after which property is null. Moving the pointer
    // does not move the object, so the reference stays good for as long as the catalog keeps the
    // property.
    P& held = *property;
    CPropertyEntry entry;
    entry.classKey = row.key;
    entry.category = row.category;
    entry.stateFn = row.state;
    entry.property = std::move(property);
    catalog.Append(std::move(entry));
    return held;
}

template <class P>
P& Add(CPropertyCatalog& catalog, const Row& row, typename P::Setter setter, typename P::Getter getter,
       PropertyIsDefaultFn isDefault = nullptr)
{
    // P::Setter and P::Getter tie the functions to the value type of the property, so a getter for
    // int32_t does not compile with a CShortProperty. The is-default function stays null for rows
    // that have no default, such as texts, links and the picture.
    auto property = std::make_unique<P>();
    property->SetAccessors(setter, getter);
    property->SetIsDefaultFn(isDefault);
    return Append(catalog, row, std::move(property));
}

void AddEnum(CPropertyCatalog& catalog, const Row& row, CEnumProperty::Setter setter, CEnumProperty::Getter getter,
             PropertyIsDefaultFn isDefault, void (*filler)(std::vector<CEnumItem>&))
{
    // The property is already in the catalog when its items are filled in; this works because Add
    // returns a reference to the held object. The filler runs once per row, when the table is
    // built.
    filler(Add<CEnumProperty>(catalog, row, setter, getter, isDefault).Items());
}

void AddBitset(CPropertyCatalog& catalog, const Row& row, CBitsetProperty::Setter setter,
               CBitsetProperty::Getter getter, PropertyIsDefaultFn isDefault,
               CBitsetProperty::EnumFiller filler)
{
    auto property = std::make_unique<CBitsetProperty>();
    // InitBitsetProperty takes the getter before the setter, the reverse of SetAccessors. It is
    // given the name and display id itself, and Append sets the same two again together with the
    // description id and the refresh kind.
    property->InitBitsetProperty(row.name, row.display, getter, setter, filler);
    property->SetIsDefaultFn(isDefault);
    Append(catalog, row, std::move(property));
}

void AddPair(CPropertyCatalog& catalog, const Row& row, CFloatPairProperty::Setter setter,
             CFloatPairProperty::Getter getter, const WCHAR* firstName, int32_t firstDisplay,
             const WCHAR* secondName, int32_t secondDisplay)
{
    // The constructor wants both names and then both ids, while AddPair takes name and id side by
    // side, which keeps each half together in the tables. Pair rows set no is-default function.
    auto property = std::make_unique<CFloatPairProperty>(firstName, secondName, firstDisplay, secondDisplay);
    property->SetAccessors(setter, getter);
    Append(catalog, row, std::move(property));
}

void AddCommand(CPropertyCatalog& catalog, const Row& row, CCommandStringProperty::Setter setter,
                CCommandStringProperty::Getter getter, PropertyCommandFn command)
{
    // No is-default function is passed on, so it stays null. The rows differ in the command, for
    // instance EditScriptCommand for scripts and BrowseReportFileCommand for a report file.
    Add<CCommandStringProperty>(catalog, row, setter, getter).SetCommandFn(command);
}

void AddList(CPropertyCatalog& catalog, const Row& row, CListStringProperty::Setter setter,
             CListStringProperty::Getter getter, ValueListProvider provider)
{
    // A provider function is stored in place of the fixed items an enum row has, since the names
    // of columns, fields or parameters come from the report at hand.
    Add<CListStringProperty>(catalog, row, setter, getter).SetListProvider(provider);
}

constexpr uint32_t kLayout = kCategoryLayout;
constexpr uint32_t kAppearance = kCategoryAppearance;
constexpr uint32_t kData = kCategoryData;
constexpr uint32_t kAction = kCategoryAction;
constexpr uint32_t kEvent = kCategoryEvent;

// The functions of one row, for the rows several classes share.
template <class P>
struct RowFns {
    // RowFns<CBooleanProperty> takes just the accessors of a yes/no row, so the shared helpers
    // cannot be handed functions of another value type.
    typename P::Setter set;
    typename P::Getter get;
    PropertyIsDefaultFn isDefault = nullptr;
};

// CanGrow and CanShrink of the boxes that grow with their content.
void AddGrowRows(CPropertyCatalog& catalog, ClassTypeCode key, const RowFns<CBooleanProperty>& canGrow,
                 const RowFns<CBooleanProperty>& canShrink)
{
    // Text box, rich text box and sub-report share these two rows. The default test comes from the
    // caller because it differs: CanGrow is false by default for the two boxes and true for the
    // sub-report.
    Add<CBooleanProperty>(catalog, {key, kAction, nullptr, u"CanGrow", 22062, 24042}, canGrow.set, canGrow.get,
                          canGrow.isDefault);
    Add<CBooleanProperty>(catalog, {key, kAction, nullptr, u"CanShrink", 22063, 24043}, canShrink.set,
                          canShrink.get, canShrink.isDefault);
}

// The pen of the shape box and the line.
void AddPenRows(CPropertyCatalog& catalog, ClassTypeCode key, const RowFns<CColorProperty>& color,
                const RowFns<CEnumProperty>& style, const RowFns<CFloatProperty>& width)
{
    // The names, ids and category are the same for both classes, so an edit here shows in both
    // tables; the caller's key and functions keep the shape box and the line apart.
    Add<CColorProperty>(catalog, {key, kAppearance, nullptr, u"PenColor", 22113, 24064}, color.set, color.get,
                        color.isDefault);
    AddEnum(catalog, {key, kAppearance, nullptr, u"PenStyle", 22114, 24065}, style.set, style.get, style.isDefault,
            &FillPenStyleEnum);
    // The limit of PenWidth is tested inside each class's setter, with the type id of the object,
    // so the two classes can have different limits under the same name.
    Add<CFloatProperty>(catalog, {key, kAppearance, nullptr, u"PenWidth", 22112, 24063}, width.set, width.get,
                        width.isDefault);
}

template <class Box>
void AddFontRow(CPropertyCatalog& catalog, ClassTypeCode key)
{
    // The box class is given twice, as the template argument for the functions and as the key for
    // the catalog. The two must fit each other, else the casts in the accessors fail and the row
    // does nothing.
    Add<CFontProperty>(catalog, {key, kAppearance, nullptr, u"Font", 22002, 24112}, &SetBoxFont<Box>,
                       &GetBoxFont<Box>, &IsDefaultBoxFont<Box>);
}

// The link to a field of the recordset.
void AddDataFieldRow(CPropertyCatalog& catalog, ClassTypeCode key, CListStringProperty::Setter setter,
                     CListStringProperty::Getter getter)
{
    // The summary box does not use this helper, because its DataField also takes an expression and
    // needs another property type.
    AddList(catalog, {key, kData, nullptr, u"DataField", 22096, 24070}, setter, getter, &ListDataFieldNames);
}

} // namespace

void AddControlProperties(CPropertyCatalog& catalog)
{
    constexpr ClassTypeCode key = TypeCode::Control;
    AddNameProperty(catalog, key);
    AddBitset(catalog, {key, kLayout, nullptr, u"Anchor", 22085, 24049}, &SetControlAnchor, &GetControlAnchor,
              &IsDefaultControlAnchor, &FillAnchorEnum);
    // The three align-column rows carry the same state rule, StateInReportOrGroupSection, and the
    // two links below take their names from one provider, ListColumnNames.
    AddEnum(catalog, {key, kLayout, &StateInReportOrGroupSection, u"AlignColumnSide", 22088, 24051},
            &SetControlAlignColumnSide, &GetControlAlignColumnSide, &IsDefaultControlAlignColumnSide,
            &FillAlignColumnSideEnum);
    AddList(catalog, {key, kLayout, &StateInReportOrGroupSection, u"AlignColumn", 22086, 24050},
            &SetControlAlignColumn, &GetControlAlignColumn, &ListColumnNames);
    AddList(catalog, {key, kLayout, &StateInReportOrGroupSection, u"AlignColumnEx", 22087, 24211},
            &SetControlAlignColumnEx, &GetControlAlignColumnEx, &ListColumnNames);
    // Center and Dock are tied to one rule, StateNotColumnAligned, separate from the rule of the
    // align-column rows above.
    AddEnum(catalog, {key, kLayout, &StateNotColumnAligned, u"Center", 22089, 24052}, &SetControlCenter,
            &GetControlCenter, &IsDefaultControlCenter, &FillCenterEnum);
    AddEnum(catalog, {key, kLayout, &StateNotColumnAligned, u"Dock", 22090, 24053}, &SetControlDock,
            &GetControlDock, &IsDefaultControlDock, &FillDockEnum);
    // Left and Top must stand here in the same order as in SetControlLocation, as the first half
    // of the pair is the one stored as Left.
    AddPair(catalog, {key, kLayout, nullptr, u"Location", 22014, 24022}, &SetControlLocation, &GetControlLocation,
            u"Left", 22016, u"Top", 22017);
    AddPair(catalog, {key, kLayout, nullptr, u"Size", 22015, 24023}, &SetControlSize, &GetControlSize, u"Width",
            22018, u"Height", 22019);
    // The six colour, style and border rows from here on share StateBoxAppearance, so a change to
    // that function affects the whole group.
    Add<CColorProperty>(catalog, {key, kAppearance, &StateBoxAppearance, u"BackColor", 22000, 24000},
                        &SetControlBackColor, &GetControlBackColor, &IsDefaultControlBackColor);
    AddEnum(catalog, {key, kAppearance, &StateBoxAppearance, u"BackStyle", 22083, 24047}, &SetControlBackStyle,
            &GetControlBackStyle, &IsDefaultControlBackStyle, &FillBackStyleEnum);
    Add<CColorProperty>(catalog, {key, kAppearance, &StateBoxAppearance, u"ForeColor", 22001, 24005},
                        &SetControlForeColor, &GetControlForeColor, &IsDefaultControlForeColor);
    // This name is for the catalog; the limit test uses the separate literal in the KX_LIMITED_ROW
    // line, so a rename has to be made in both places and with the limit itself.
    Add<CFloatProperty>(catalog, {key, kAppearance, &StateBoxAppearance, u"BorderWidth", 22092, 24055},
                        &SetControlBorderWidth, &GetControlBorderWidth, &IsDefaultControlBorderWidth);
    Add<CColorProperty>(catalog, {key, kAppearance, &StateBoxAppearance, u"BorderColor", 22093, 24056},
                        &SetControlBorderColor, &GetControlBorderColor, &IsDefaultControlBorderColor);
    // A bitset row, as border styles can be combined; its default of 0 has no bit set. Anchor
    // above is the other bitset, with the left and top bits joined as its default.
    AddBitset(catalog, {key, kAppearance, &StateBoxAppearance, u"BorderStyles", 22091, 24054},
              &SetControlBorderStyles, &GetControlBorderStyles, &IsDefaultControlBorderStyles, &FillBorderStylesEnum);
    AddEnum(catalog, {key, kAction, nullptr, u"PrintType", 22095, 24057}, &SetControlPrintType, &GetControlPrintType,
            &IsDefaultControlPrintType, &FillPrintTypeEnum);
    Add<CBooleanProperty>(catalog, {key, kAction, nullptr, u"Visible", 22005, 24008}, &SetControlVisible,
                          &GetControlVisible, &IsDefaultControlVisible);
    Add<CBooleanProperty>(catalog, {key, kAction, &StateNotSubReport, u"CustomDraw", 22097, 24230},
                          &SetControlCustomDraw, &GetControlCustomDraw, &IsDefaultControlCustomDraw);
    AddEnum(catalog, {key, kAction, nullptr, u"Cursor", 22094, 24184}, &SetControlCursor, &GetControlCursor,
            &IsDefaultControlCursor, &FillCursorEnum);
    // The same rule as for the CustomDraw flag, so the flag and its script are restricted
    // together.
    AddCommand(catalog, {key, kEvent, &StateNotSubReport, u"CustomDrawScript", 22098, 24231},
               &SetControlCustomDrawScript, &GetControlCustomDrawScript, &EditScriptCommand);
}

void AddTextBoxProperties(CPropertyCatalog& catalog)
{
    constexpr ClassTypeCode key = TypeCode::TextBox;
    AddGrowRows(catalog, key, {&SetTextBoxCanGrow, &GetTextBoxCanGrow, &IsDefaultTextBoxCanGrow},
                {&SetTextBoxCanShrink, &GetTextBoxCanShrink, &IsDefaultTextBoxCanShrink});
    Add<CBooleanProperty>(catalog, {key, kAction, nullptr, u"ShrinkFontToFit", 22102, 24209},
                          &SetTextBoxShrinkFontToFit, &GetTextBoxShrinkFontToFit, &IsDefaultTextBoxShrinkFontToFit);
    Add<CBooleanProperty>(catalog, {key, kAppearance, nullptr, u"EndEllipsis", 22100, 24059},
                          &SetTextBoxEndEllipsis, &GetTextBoxEndEllipsis, &IsDefaultTextBoxEndEllipsis);
    Add<CBooleanProperty>(catalog, {key, kAppearance, nullptr, u"WordWrap", 22101, 24060}, &SetTextBoxWordWrap,
                          &GetTextBoxWordWrap, &IsDefaultTextBoxWordWrap);
    AddFontRow<CDSTextBox>(catalog, key);
    AddEnum(catalog, {key, kAppearance, nullptr, u"TextAlign", 22099, 24058}, &SetTextBoxTextAlign,
            &GetTextBoxTextAlign, &IsDefaultTextBoxTextAlign, &FillTextAlignEnum);
    Add<CBooleanProperty>(catalog, {key, kAppearance, nullptr, u"ShowMoneyLabel", 22104, 24167},
                          &SetTextBoxShowMoneyLabel, &GetTextBoxShowMoneyLabel, &IsDefaultTextBoxShowMoneyLabel);
    Add<CBooleanProperty>(catalog, {key, kAppearance, nullptr, u"ShowMoneyLine", 22103, 24168},
                          &SetTextBoxShowMoneyLine, &GetTextBoxShowMoneyLine, &IsDefaultTextBoxShowMoneyLine);
    // The property's own name starts with Get, which is why the class accessor is
    // GetGetDisplayTextScript and the generated getter is GetTextBoxGetDisplayTextScript.
    AddCommand(catalog, {key, kEvent, nullptr, u"GetDisplayTextScript", 22081, 24203},
               &SetTextBoxGetDisplayTextScript, &GetTextBoxGetDisplayTextScript, &EditScriptCommand);
}

void AddStaticBoxProperties(CPropertyCatalog& catalog)
{
    constexpr ClassTypeCode key = TypeCode::StaticBox;
    // The name and ids are those of the memo box's Text row, but the command differs:
    // EditTextCommand here, EditMemoTextCommand there.
    AddCommand(catalog, {key, kData, nullptr, u"Text", 22084, 24048}, &SetStaticBoxText, &GetStaticBoxText,
               &EditTextCommand);
    // A changed name goes to AttachParameter, which may refuse it, so the row can still show the
    // old name after a commit.
    AddList(catalog, {key, kData, nullptr, u"Parameter", 22236, 24113}, &SetStaticBoxParameter,
            &GetStaticBoxParameter, &ListParameterNames);
}

void AddMemoBoxProperties(CPropertyCatalog& catalog)
{
    constexpr ClassTypeCode key = TypeCode::MemoBox;
    AddCommand(catalog, {key, kData, nullptr, u"Text", 22084, 24048}, &SetMemoBoxText, &GetMemoBoxText,
               &EditMemoTextCommand);
    AddEnum(catalog, {key, kAppearance, nullptr, u"TextOrientation", 22105, 24186}, &SetMemoBoxTextOrientation,
            &GetMemoBoxTextOrientation, &IsDefaultMemoBoxTextOrientation, &FillTextOrientationEnum);
    // This row and the next two are limited in their setters: a new TextAngle is recorded, tested
    // against the limit named TextAngle and then stored. A commit of 0 on a box that still has 0
    // ends before the test.
    Add<CShortProperty>(catalog, {key, kAppearance, nullptr, u"TextAngle", 22106, 24187}, &SetMemoBoxTextAngle,
                        &GetMemoBoxTextAngle, &IsDefaultMemoBoxTextAngle);
    Add<CShortProperty>(catalog, {key, kAppearance, nullptr, u"CharSpacing", 22107, 24189},
                        &SetMemoBoxCharSpacing, &GetMemoBoxCharSpacing, &IsDefaultMemoBoxCharSpacing);
    Add<CShortProperty>(catalog, {key, kAppearance, nullptr, u"LnSpacing", 22108, 24190}, &SetMemoBoxLnSpacing,
                        &GetMemoBoxLnSpacing, &IsDefaultMemoBoxLnSpacing);
    // The row relies on the rule StateSingleObject; Append above does not set the entry's
    // singleObject field.
    AddList(catalog, {key, kAppearance, &StateSingleObject, u"FlowTo", 22109, 24225}, &SetMemoBoxFlowTo,
            &GetMemoBoxFlowTo, &ListFlowToMemoBoxNames);
}

void AddFieldBoxProperties(CPropertyCatalog& catalog)
{
    AddDataFieldRow(catalog, TypeCode::FieldBox, &SetFieldBoxDataField, &GetFieldBoxDataField);
}

void AddSummaryBoxProperties(CPropertyCatalog& catalog)
{
    constexpr ClassTypeCode key = TypeCode::SummaryBox;
    // The reference is kept because two more functions have to be set on the property. The name
    // and ids repeat those of AddDataFieldRow, so a change there has to be made here too.
    auto& dataField = Add<CListStringExProperty>(catalog, {key, kData, nullptr, u"DataField", 22096, 24070},
                                                 &SetSummaryBoxDataField, &GetSummaryBoxDataField);
    dataField.SetListProvider(&ListSummaryDataFieldNames);
    dataField.SetItemChosenFn(&ChooseSummaryExpression);
    AddEnum(catalog, {key, kData, nullptr, u"SummaryFun", 22166, 24069}, &SetSummaryBoxSummaryFun,
            &GetSummaryBoxSummaryFun, &IsDefaultSummaryBoxSummaryFun, &FillSummaryFunEnum);
    // RankNo carries a state rule of its own. Its setter comes from KX_VALUE_ROW and so tests no
    // limit before it calls SetRankNo.
    Add<CShortProperty>(catalog, {key, kData, &StateRankFunction, u"RankNo", 22167, 24258}, &SetSummaryBoxRankNo,
                        &GetSummaryBoxRankNo, &IsDefaultSummaryBoxRankNo);
    // The accessors behind this row are the box's GetText and SetText, so the format is the box's
    // text and changes with whatever else sets that text.
    AddCommand(catalog, {key, kAppearance, nullptr, u"Format", 22009, 24046}, &SetSummaryBoxFormat,
               &GetSummaryBoxFormat, &EditNumericFormatCommand);
}

void AddSystemVarBoxProperties(CPropertyCatalog& catalog)
{
    constexpr ClassTypeCode key = TypeCode::SystemVarBox;
    // Shares its name and ids with the summary box's Format row and also works on GetText and
    // SetText, but has EditSystemVarFormatCommand as its command.
    AddCommand(catalog, {key, kAppearance, nullptr, u"Format", 22009, 24046}, &SetSystemVarBoxFormat,
               &GetSystemVarBoxFormat, &EditSystemVarFormatCommand);
    AddEnum(catalog, {key, kData, nullptr, u"SystemVar", 22168, 24072}, &SetSystemVarBoxSystemVar,
            &GetSystemVarBoxSystemVar, &IsDefaultSystemVarBoxSystemVar, &FillSystemVarEnum);
}

void AddShapeBoxProperties(CPropertyCatalog& catalog)
{
    constexpr ClassTypeCode key = TypeCode::ShapeBox;
    AddEnum(catalog, {key, kAppearance, nullptr, u"ShapeType", 22118, 24071}, &SetShapeBoxShapeType,
            &GetShapeBoxShapeType, &IsDefaultShapeBoxShapeType, &FillShapeTypeEnum);
    AddPenRows(catalog, key, {&SetShapeBoxPenColor, &GetShapeBoxPenColor, &IsDefaultShapeBoxPenColor},
               {&SetShapeBoxPenStyle, &GetShapeBoxPenStyle, &IsDefaultShapeBoxPenStyle},
               {&SetShapeBoxPenWidth, &GetShapeBoxPenWidth, &IsDefaultShapeBoxPenWidth});
    Add<CColorProperty>(catalog, {key, kAppearance, nullptr, u"FillColor", 22115, 24066}, &SetShapeBoxFillColor,
                        &GetShapeBoxFillColor, &IsDefaultShapeBoxFillColor);
    // The items come from FillBackStyleEnum, the filler of the control's BackStyle row, so a
    // change to that list reaches both rows.
    AddEnum(catalog, {key, kAppearance, nullptr, u"FillStyle", 22116, 24067}, &SetShapeBoxFillStyle,
            &GetShapeBoxFillStyle, &IsDefaultShapeBoxFillStyle, &FillBackStyleEnum);
    Add<CShortProperty>(catalog, {key, kAppearance, nullptr, u"CornerDx", 22110, 24061}, &SetShapeBoxCornerDx,
                        &GetShapeBoxCornerDx, &IsDefaultShapeBoxCornerDx);
    Add<CShortProperty>(catalog, {key, kAppearance, nullptr, u"CornerDy", 22111, 24062}, &SetShapeBoxCornerDy,
                        &GetShapeBoxCornerDy, &IsDefaultShapeBoxCornerDy);
}

void AddLineProperties(CPropertyCatalog& catalog)
{
    constexpr ClassTypeCode key = TypeCode::Line;
    AddPenRows(catalog, key, {&SetLinePenColor, &GetLinePenColor, &IsDefaultLinePenColor},
               {&SetLinePenStyle, &GetLinePenStyle, &IsDefaultLinePenStyle},
               {&SetLinePenWidth, &GetLinePenWidth, &IsDefaultLinePenWidth});
    // The half ids are not in pair order: 22119 and 22120 are X1 and X2, 22121 and 22122 are Y1
    // and Y2, so the pair X1Y1 takes 22119 and 22121.
    AddPair(catalog, {key, kLayout, nullptr, u"X1Y1", 22123, 24131}, &SetLineX1Y1, &GetLineX1Y1, u"X1", 22119,
            u"Y1", 22121);
    AddPair(catalog, {key, kLayout, nullptr, u"X2Y2", 22124, 24132}, &SetLineX2Y2, &GetLineX2Y2, u"X2", 22120,
            u"Y2", 22122);
}

void AddBarcodeProperties(CPropertyCatalog& catalog)
{
    constexpr ClassTypeCode key = TypeCode::Barcode;
    AddFontRow<CDSBarcode>(catalog, key);
    AddEnum(catalog, {key, kAppearance, nullptr, u"BarcodeType", 22163, 24217}, &SetBarcodeBarcodeType,
            &GetBarcodeBarcodeType, &IsDefaultBarcodeBarcodeType, &FillBarcodeTypeEnum);
    AddEnum(catalog, {key, kAppearance, nullptr, u"Direction", 22164, 24218}, &SetBarcodeDirection,
            &GetBarcodeDirection, &IsDefaultBarcodeDirection, &FillBarcodeDirectionEnum);
    // The ids 22169 and 24073 are also those of the picture box's Alignment, but the items come
    // from a different filler, so the two rows have separate value lists.
    AddEnum(catalog, {key, kAppearance, nullptr, u"Alignment", 22169, 24073}, &SetBarcodeAlignment,
            &GetBarcodeAlignment, &IsDefaultBarcodeAlignment, &FillBarcodeAlignmentEnum);
    AddEnum(catalog, {key, kAppearance, nullptr, u"CaptionPosition", 22165, 24219}, &SetBarcodeCaptionPosition,
            &GetBarcodeCaptionPosition, &IsDefaultBarcodeCaptionPosition, &FillCaptionPositionEnum);
    // Neither BarWidth nor BarRatio tests a limit in its setter here, and both are compared
    // exactly with their defaults, 0.0 and 2.0.
    Add<CFloatProperty>(catalog, {key, kAppearance, nullptr, u"BarWidth", 22160, 24220}, &SetBarcodeBarWidth,
                        &GetBarcodeBarWidth, &IsDefaultBarcodeBarWidth);
    Add<CFloatProperty>(catalog, {key, kAppearance, nullptr, u"BarRatio", 22161, 24224}, &SetBarcodeBarRatio,
                        &GetBarcodeBarRatio, &IsDefaultBarcodeBarRatio);
    Add<CBooleanProperty>(catalog, {key, kAppearance, nullptr, u"CheckSum", 22162, 24221}, &SetBarcodeCheckSum,
                          &GetBarcodeCheckSum, &IsDefaultBarcodeCheckSum);
    AddDataFieldRow(catalog, key, &SetBarcodeDataField, &GetBarcodeDataField);
    // A plain string row without a command, unlike Text of the static and memo boxes; it has their
    // display id 22084 but its own description id, 24223.
    Add<CStringProperty>(catalog, {key, kData, nullptr, u"Text", 22084, 24223}, &SetBarcodeText, &GetBarcodeText);
}

void AddPictureBoxProperties(CPropertyCatalog& catalog)
{
    constexpr ClassTypeCode key = TypeCode::PictureBox;
    AddEnum(catalog, {key, kLayout, nullptr, u"Alignment", 22169, 24073}, &SetPictureBoxAlignment,
            &GetPictureBoxAlignment, &IsDefaultPictureBoxAlignment, &FillPictureAlignmentEnum);
    AddEnum(catalog, {key, kLayout, nullptr, u"SizeMode", 22170, 24074}, &SetPictureBoxSizeMode,
            &GetPictureBoxSizeMode, &IsDefaultPictureBoxSizeMode, &FillSizeModeEnum);
    Add<CBooleanProperty>(catalog, {key, kAction, nullptr, u"Transparent", 22171, 24213},
                          &SetPictureBoxTransparent, &GetPictureBoxTransparent, &IsDefaultPictureBoxTransparent);
    AddDataFieldRow(catalog, key, &SetPictureBoxDataField, &GetPictureBoxDataField);
    Add<CShortProperty>(catalog, {key, kData, nullptr, u"ImageIndex", 22172, 24178}, &SetPictureBoxImageIndex,
                        &GetPictureBoxImageIndex, &IsDefaultPictureBoxImageIndex);
    // No is-default function is given for the picture. The value is a ComPtr, so a picture that
    // has been read stays alive while the property holds it.
    Add<CPictureProperty>(catalog, {key, kData, nullptr, u"Picture", 22173, 24075}, &SetPictureBoxPicture,
                          &GetPictureBoxPicture);
}

void AddRichTextBoxProperties(CPropertyCatalog& catalog)
{
    constexpr ClassTypeCode key = TypeCode::RichTextBox;
    AddGrowRows(catalog, key, {&SetRichTextBoxCanGrow, &GetRichTextBoxCanGrow, &IsDefaultRichTextBoxCanGrow},
                {&SetRichTextBoxCanShrink, &GetRichTextBoxCanShrink, &IsDefaultRichTextBoxCanShrink});
    AddDataFieldRow(catalog, key, &SetRichTextBoxDataField, &GetRichTextBoxDataField);
    // The RTF source is held as a CComBSTR like the other texts and compared as a whole, so a
    // difference in a formatting code alone counts as a change.
    Add<CRichTextProperty>(catalog, {key, kData, nullptr, u"RTF", 22174, 24076}, &SetRichTextBoxRTF,
                           &GetRichTextBoxRTF);
}

void AddSubReportProperties(CPropertyCatalog& catalog)
{
    constexpr ClassTypeCode key = TypeCode::SubReport;
    AddGrowRows(catalog, key, {&SetSubReportCanGrow, &GetSubReportCanGrow, &IsDefaultSubReportCanGrow},
                {&SetSubReportCanShrink, &GetSubReportCanShrink, &IsDefaultSubReportCanShrink});
    AddCommand(catalog, {key, kData, nullptr, u"ReportFile", 22175, 24215}, &SetSubReportReportFile,
               &GetSubReportReportFile, &BrowseReportFileCommand);
}

// The order of these calls is the order in which the rows enter the catalog, with the rows common
// to controls first. A new control class needs its Add function called here, or this path leaves
// its rows out. The chart's rows come from chart_catalog.cpp and are built with RowHeader, not
// with the local Row.
void AddControlCatalogs(CPropertyCatalog& catalog)
{
    AddControlProperties(catalog);
    AddTextBoxProperties(catalog);
    AddStaticBoxProperties(catalog);
    AddMemoBoxProperties(catalog);
    AddFieldBoxProperties(catalog);
    AddSummaryBoxProperties(catalog);
    AddSystemVarBoxProperties(catalog);
    AddShapeBoxProperties(catalog);
    AddLineProperties(catalog);
    AddChartProperties(catalog);
    AddBarcodeProperties(catalog);
    AddPictureBoxProperties(catalog);
    AddRichTextBoxProperties(catalog);
    AddSubReportProperties(catalog);
}

} // namespace KXDesign::KXProperty
