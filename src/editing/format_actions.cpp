/*
 * Changes font, colour, alignment and orientation of the designer's selected objects, and answers
 * what the selection shows now. A command copies the list of selected objects, opens an undo scope
 * and, for an object whose value differs, records the old state before setting the new one; the
 * design is marked dirty and a value change is notified. The selection kind picks the path:
 * controls are changed directly, column cells mostly through their one inner control.
 * RegisterFormatActions binds the style toggles, alignments and orientations to the installed
 * registrar, while font name, size and the colours are plain calls.
 */
#include "editing/format_actions.h"

#include "editing/font_memento.h"
#include "editing/text_align_memento.h"
#include "editing/undo_host.h"
#include "editing/undo_manager.h"
#include "model/band_cell.h"
#include "model/control.h"
#include "model/memo_box.h"
#include "model/report.h"
#include "model/section.h"
#include "model/selection_set.h"
#include "model/text_box.h"
#include "toolkit/text_layout.h"
#include "model/design_host.h"

#include "kx/com/comptr.h"
#include "kx/designer_enums.h"

// The detail grid, its cell rows and the column cells are built apart from
// the actions: each call below binds to the class's member when the class is
// in the build and leaves the object alone otherwise.
#if __has_include("model/detail_grid.h")
#include "model/detail_grid.h"
#endif
#if __has_include("model/column_content.h")
#include "model/column_content.h"
#endif
#if __has_include("model/column_title.h")
#include "model/column_title.h"
#endif
#if __has_include("model/column_cell_base.h")
#include "model/column_cell_base.h"
#endif

#include <algorithm>
#include <memory>
#include <vector>

namespace KXDesign {
// These declarations keep the names usable as template arguments when a header is absent; the
// class is then incomplete, the requires tests below yield false and the casts are discarded.
class CDSDetailGrid;
class CDSColumnContent;
class CDSColumnTitle;
class CDSColumnCellBase;
} // namespace KXDesign

namespace KXDesign::KXUndoRedo {

namespace {

// Back colour of an object of a class that may not be in the build.
template <class T>
bool ProbeBackColor(CDSObject* object, OLE_COLOR& colour)
{
    // The choice between the two getter names is made at compile time for T. With neither of them,
    // only the final return false is left.
    if constexpr (requires(T* t) { OLE_COLOR(t->BackColor()); }) {
        if (auto* t = dynamic_cast<T*>(object)) {
            colour = t->BackColor();
            return true;
        }
    } else if constexpr (requires(T* t) { OLE_COLOR(t->GetBackColor()); }) {
        if (auto* t = dynamic_cast<T*>(object)) {
            colour = t->GetBackColor();
            return true;
        }
    }
    return false;
}

// Returns true only when T has the setter and the object really is a T, so the caller can tell a
// set colour from an object left alone.
template <class T>
bool ProbeSetBackColor(CDSObject* object, OLE_COLOR colour)
{
    if constexpr (requires(T* t, OLE_COLOR c) { t->SetBackColor(c); }) {
        if (auto* t = dynamic_cast<T*>(object)) {
            t->SetBackColor(colour);
            return true;
        }
    }
    return false;
}

// The class is a template parameter, although the default serves, because a requires test on a
// fixed incomplete type would be a compile error and not simply false. On false, align keeps the
// caller's value.
template <class Cell = CDSColumnCellBase>
bool ProbeCellTextAlign(CDSObject* object, int32_t& align)
{
    if constexpr (requires(Cell* c) { int32_t(c->GetTextAlign()); }) {
        if (auto* cell = dynamic_cast<Cell*>(object)) {
            align = int32_t(cell->GetTextAlign());
            return true;
        }
    }
    return false;
}

// A false result tells SetSelectionForeColor to colour the cell's inner control itself.
template <class Cell = CDSColumnCellBase>
bool ProbeCellSetForeColor(CDSObject* object, OLE_COLOR colour)
{
    if constexpr (requires(Cell* c, OLE_COLOR v) { c->SetForeColor(v); }) {
        if (auto* cell = dynamic_cast<Cell*>(object)) {
            cell->SetForeColor(colour);
            return true;
        }
    }
    return false;
}

bool IsControlKind(KXSelectionObjectType k) { return k == kxdssControlSingle || k == kxdssControlMulti; }
bool IsCellKind(KXSelectionObjectType k) { return k == kxdssColumnContentCell || k == kxdssColumnTitleCell; }

// The selection set is dereferenced untested, so the controller must have one. The result refers
// to the live set; commands copy its Objects() before they change anything.
const CSelectionSet& Selection(const IDesignHost& controller) { return *controller.GetSelectionSet(); }

// A column cell that shows one inner control (not a free cell).
CDSBandCell* NonFreeCell(CDSObject* object)
{
    // A null object, or one that is no CDSBandCell, gives null as well, since dynamic_cast passes
    // null through.
    auto* cell = dynamic_cast<CDSBandCell*>(object);
    return cell != nullptr && !cell->IsFreeCell() ? cell : nullptr;
}

// The inner control of a non-free column cell.
CDSControl* InnerControl(CDSObject* object)
{
    // Null for a free cell and for a cell without controls, so callers have to test it.
    CDSBandCell* cell = NonFreeCell(object);
    return cell != nullptr && cell->GetControlCount() > 0 ? cell->GetControl(0) : nullptr;
}

// An empty selection gives true, as all_of finds nothing that fails; an object that is no band
// cell gives false.
bool NoFreeCellSelected(const CSelectionSet& selection)
{
    return std::all_of(selection.Objects().begin(), selection.Objects().end(),
                       [](CDSObject* object) { return NonFreeCell(object) != nullptr; });
}

// The designer's Dirty and preview-stale flags.
void MarkDirty(IDesignHost* controller)
{
    // Setters pass an object's GetController() straight in, so null has to be accepted here and in
    // NotifyValues.
    if (controller == nullptr)
        return;
    // The undo manager's host takes both flags when there is one; the designer is only the
    // fallback for a missing manager or host.
    if (IUndoHost* host = controller->GetUndoManager() ? controller->GetUndoManager()->GetHost() : nullptr) {
        host->SetDirty(true);
        host->SetPreviewStale(true);
    } else if (IDesignHost* designer = controller) {
        designer->SetDirty(true);
        designer->SetPreviewStale(true);
    }
}

void NotifyValues(IDesignHost* controller)
{
    if (controller != nullptr)
        controller->NotifyChange(kChangePropertyValues, nullptr);
}

// The font flags, read and written alike.
using FontFlagGetter = HRESULT (IFont::*)(BOOL*);
using FontFlagSetter = HRESULT (IFont::*)(BOOL);

// A null font and a failing getter both read as "off". Comparing with FALSE counts any nonzero
// BOOL as set.
bool FontFlag(IFont* font, FontFlagGetter getter)
{
    BOOL flag = FALSE;
    if (font == nullptr || FAILED((font->*getter)(&flag)))
        return false;
    return flag != FALSE;
}

// An empty name stands for a null font or a failing call.
QString FontName(IFont* font)
{
    CComBSTR name;
    if (font == nullptr || FAILED(font->get_Name(&name)))
        return {};
    return name.ToQString();
}

// IFont gives the size as CY, an integer count of ten-thousandths, so 8.25 points arrive as 82500.
// A null font or a failing call gives 0.0f.
float FontPoints(IFont* font)
{
    CY size{};
    if (font == nullptr || FAILED(font->get_Size(&size)))
        return 0.0f;
    return KXReuse::CYToFontPoints(size);
}

// A changed copy of the object's font set with its undo record; the object's
// font itself is never changed in place.
template <class Change>
void ChangeObjectFont(CDSObject* object, Change change)
{
    // When Clone fails, the change ends before any undo record or dirty flag. The object keeps its
    // old font until SetObjectFontWithUndo, which reads that font for the record.
    IFont* font = object->GetFont();
    if (font == nullptr)
        return;
    ComPtr<IFont> copy;
    if (FAILED(font->Clone(copy.GetAddressOf())) || !copy)
        return;
    change(copy.Get());
    SetObjectFontWithUndo(object, copy.Get());
}

// A flag that already has the wanted value causes no copy, no undo record and no dirty flag.
// Getter and setter must belong to the same property, or the test would look at another flag than
// the one written.
void SetObjectFontFlag(CDSObject* object, bool wanted, FontFlagGetter getter, FontFlagSetter setter)
{
    IFont* font = object ? object->GetFont() : nullptr;
    if (font == nullptr || FontFlag(font, getter) == wanted)
        return;
    ChangeObjectFont(object, [&](IFont* copy) { (copy->*setter)(wanted ? TRUE : FALSE); });
}

// One toggle action: the getter reads the present state from a font, and set applies the new state
// to one object with its undo record.
struct FontStyle {
    long action;
    FontFlagGetter getter;
    void (*set)(CDSObject*, bool);
};

// ToggleFontStyle and RegisterFormatActions both run over this table, so an entry added here is
// registered and handled without further code.
const FontStyle kFontStyles[] = {
    {kxdaFormatFontStrikethrough, &IFont::get_Strikethrough, SetObjectFontStrikethrough},
    {kxdaFormatFontBold, &IFont::get_Bold, SetObjectFontBold},
    {kxdaFormatFontItalic, &IFont::get_Italic, SetObjectFontItalic},
    {kxdaFormatFontUnderline, &IFont::get_Underline, SetObjectFontUnderline},
};

// Pairs an action with the property value it sets. Values must not be negative, because a negative
// result means "no such action" to the Format functions.
struct ActionValue {
    long action;
    int32_t value;
};

// Each value is the sum of a row part (top 16, middle 32, bottom 64) and a column part (left 1,
// center 2, right 4): middle right is 32 + 4 = 36.
const ActionValue kTextAlignOfAction[] = {
    {kxdaFormatTextAlignTopLeft, 17},    {kxdaFormatTextAlignTopCenter, 18},    {kxdaFormatTextAlignTopRight, 20},
    {kxdaFormatTextAlignMiddleLeft, 33}, {kxdaFormatTextAlignMiddleCenter, 34}, {kxdaFormatTextAlignMiddleRight, 36},
    {kxdaFormatTextAlignBottomLeft, 65}, {kxdaFormatTextAlignBottomCenter, 66}, {kxdaFormatTextAlignBottomRight, 68},
};

// The values go unchanged to SetTextOrientation. They follow no sequence, so they are looked up
// and not computed, and 0 is a real value here.
const ActionValue kTextOrientationOfAction[] = {
    {kxdaFormatTextOrientationDefault, 0},  {kxdaFormatTextOrientationU2DL2R0, 5},
    {kxdaFormatTextOrientationD2UL2R1, 22}, {kxdaFormatTextOrientationU2DR2L0, 9},
    {kxdaFormatTextOrientationU2DR2L1, 25}, {kxdaFormatTextOrientationInvert, 26},
};

// The range is half open, as std::begin and std::end give it. An action without an entry yields -1
// and not 0, since 0 is the default orientation.
int32_t ValueOfAction(const ActionValue* first, const ActionValue* last, long action)
{
    const auto found = std::find_if(first, last, [action](const ActionValue& entry) { return entry.action == action; });
    return found != last ? found->value : -1;
}

// The back colour an object of the selection kind shows; false when the kind
// has none to change.
bool GetBackColorOf(CDSObject* object, KXSelectionObjectType k, OLE_COLOR& colour)
{
    // The kind chooses the class to cast to. If the object does not fit, colour stays untouched
    // and false makes SetSelectionBackColor skip it without an undo record.
    switch (k) {
    case kxdssReport:
        if (auto* report = dynamic_cast<CDSReport*>(object)) {
            colour = report->BackColor();
            return true;
        }
        return false;
    case kxdssPageHeader: case kxdssPageFooter: case kxdssReportHeader: case kxdssReportFooter:
    case kxdssGroupHeader: case kxdssGroupFooter: {
        // A section is represented by its first cell: that cell's colour is read here and set in
        // SetBackColorOf. A section without cells has no colour to change.
        auto* section = dynamic_cast<CDSSection*>(object);
        CDSBandCell* cell = section ? section->GetCell(0) : nullptr;
        if (cell == nullptr)
            return false;
        colour = cell->BackColor();
        return true;
    }
    case kxdssControlSingle: case kxdssControlMulti:
        if (auto* control = dynamic_cast<CDSControl*>(object)) {
            colour = control->BackColor();
            return true;
        }
        return false;
    case kxdssDetailGrid: return ProbeBackColor<CDSDetailGrid>(object, colour);
    case kxdssColumnContentCell: case kxdssColumnTitleCell:
        if (auto* cell = dynamic_cast<CDSBandCell*>(object)) {
            colour = cell->BackColor();
            return true;
        }
        return false;
    case kxdssColumnContent: return ProbeBackColor<CDSColumnContent>(object, colour);
    case kxdssColumnTitle: return ProbeBackColor<CDSColumnTitle>(object, colour);
    default: return false;
    }
}

// Sets it; the object repaints what shows it.
void SetBackColorOf(CDSObject* object, KXSelectionObjectType k, OLE_COLOR colour)
{
    // The kinds handled here must match those of GetBackColorOf: a kind known only there would be
    // recorded for undo without being changed. An object that fails its cast is left alone.
    switch (k) {
    case kxdssReport:
        if (auto* report = dynamic_cast<CDSReport*>(object))
            report->SetBackColor(colour);
        break;
    case kxdssPageHeader: case kxdssPageFooter: case kxdssReportHeader: case kxdssReportFooter:
    case kxdssGroupHeader: case kxdssGroupFooter:
        if (auto* section = dynamic_cast<CDSSection*>(object)) {
            if (CDSBandCell* cell = section->GetCell(0))
                cell->SetBackColor(colour);
        }
        break;
    case kxdssControlSingle: case kxdssControlMulti:
        if (auto* control = dynamic_cast<CDSControl*>(object))
            control->SetBackColor(colour);
        break;
    // The grid is repainted from here, and only when the probe really set the colour.
    case kxdssDetailGrid:
        if (ProbeSetBackColor<CDSDetailGrid>(object, colour))
            object->Invalidate();
        break;
    case kxdssColumnContentCell: case kxdssColumnTitleCell:
        if (auto* cell = dynamic_cast<CDSBandCell*>(object))
            cell->SetBackColor(colour);
        break;
    // The rows pass the colour on to their cells that showed the old one.
    case kxdssColumnContent: ProbeSetBackColor<CDSColumnContent>(object, colour); break;
    case kxdssColumnTitle: ProbeSetBackColor<CDSColumnTitle>(object, colour); break;
    default: break;
    }
}

} // namespace

// Gives the alignment value for one of the nine alignment actions, such as 34 for middle center,
// and -1 for any other action.
int32_t TextAlignOfAction(long action)
{
    return ValueOfAction(std::begin(kTextAlignOfAction), std::end(kTextAlignOfAction), action);
}

int32_t TextOrientationOfAction(long action)
{
    return ValueOfAction(std::begin(kTextOrientationOfAction), std::end(kTextOrientationOfAction), action);
}

// Enabling tests.

bool CanSetFont(const IDesignHost& controller)
{
    // For controls, every selected one must have a font. For other kinds the first object decides
    // alone, and the commands later skip objects without a font.
    const CSelectionSet& selection = Selection(controller);
    if (IsControlKind(selection.GetSelectionKind()))
        return std::all_of(selection.Objects().begin(), selection.Objects().end(),
                           [](const CDSObject* object) { return object->HasFont(); });
    // Nothing selected counts as yes, as it does for controls.
    const CDSObject* first = selection.GetAt(0);
    return first == nullptr || first->HasFont();
}

bool CanSetBackColor(const IDesignHost& controller)
{
    // The published mask must contain the appearance bit, and the kind must lie below 17 and be
    // neither column nor group. This is a coarse test: GetBackColorOf still drops single objects
    // that have no colour.
    const KXSelectionObjectType k = Selection(controller).GetSelectionKind();
    return (controller.GetPublished() & kxpcAppearance) != 0 && int(k) < 17 && k != kxdssColumn && k != kxdssGroup;
}

bool CanSetForeColor(const IDesignHost& controller)
{
    // The appearance bit is required first. Cells then qualify only if each is a non-free band
    // cell, because SetSelectionForeColor compares the new colour with that of the inner control.
    if ((controller.GetPublished() & kxpcAppearance) == 0)
        return false;
    const CSelectionSet& selection = Selection(controller);
    const KXSelectionObjectType k = selection.GetSelectionKind();
    return IsControlKind(k) || (IsCellKind(k) && NoFreeCellSelected(selection));
}

bool CanSetTextAlign(const IDesignHost& controller)
{
    // One control that is no text box disables alignment for the whole selection. For cells only
    // the cell type is tested here; SetCellTextAlignWithUndo later skips those whose inner control
    // is no text box.
    const CSelectionSet& selection = Selection(controller);
    const KXSelectionObjectType k = selection.GetSelectionKind();
    if (IsControlKind(k))
        return std::all_of(selection.Objects().begin(), selection.Objects().end(), [](CDSObject* object) {
            auto* control = dynamic_cast<CDSControl*>(object);
            return control != nullptr && control->IsTextBox();
        });
    return IsCellKind(k) && NoFreeCellSelected(selection);
}

bool CanSetTextOrientation(const IDesignHost& controller)
{
    // The kind is tested first, so column cells are refused even when they hold a memo box.
    const CSelectionSet& selection = Selection(controller);
    return IsControlKind(selection.GetSelectionKind()) &&
           std::all_of(selection.Objects().begin(), selection.Objects().end(),
                       [](CDSObject* object) { return dynamic_cast<CDSMemoBox*>(object) != nullptr; });
}

// Queries.

QString GetSelectionFontName(const IDesignHost& controller)
{
    // The first object's font gives the name to match, and one differing name makes the answer
    // empty. Later objects without a font are passed over and do not count as different.
    const CSelectionSet& selection = Selection(controller);
    CDSObject* first = selection.GetAt(0);
    IFont* firstFont = first && first->HasFont() ? first->GetFont() : nullptr;
    if (firstFont == nullptr)
        return {};
    const QString name = FontName(firstFont);
    for (int i = 1; i < selection.GetCount(); ++i) {
        CDSObject* object = selection.GetAt(i);
        IFont* font = object->HasFont() ? object->GetFont() : nullptr;
        // A shared font object needs no comparing.
        if (font == nullptr || font == firstFont)
            continue;
        if (QString::localeAwareCompare(FontName(font), name) != 0)
            return {};
    }
    return name;
}

float GetSelectionFontPoint(const IDesignHost& controller)
{
    // A result of 0.0f means mixed sizes or a first object without a font. Sizes 10, no font, 10
    // give 10; sizes 10 and 12 give 0. Sizes are compared by IsSameFontPoints and not by ==.
    const CSelectionSet& selection = Selection(controller);
    CDSObject* first = selection.GetAt(0);
    IFont* firstFont = first && first->HasFont() ? first->GetFont() : nullptr;
    if (firstFont == nullptr)
        return 0.0f;
    const float points = FontPoints(firstFont);
    for (int i = 1; i < selection.GetCount(); ++i) {
        CDSObject* object = selection.GetAt(i);
        IFont* font = object->HasFont() ? object->GetFont() : nullptr;
        if (font == nullptr || font == firstFont)
            continue;
        if (!KXReuse::IsSameFontPoints(FontPoints(font), points))
            return 0.0f;
    }
    return points;
}

namespace {
// Only the first object is asked, the same one from which ToggleFontStyle takes its direction, so
// the state shown and the next toggle agree. An empty selection reads as "off".
bool FirstFontFlag(const IDesignHost& controller, FontFlagGetter getter)
{
    CDSObject* first = Selection(controller).GetAt(0);
    return first && first->HasFont() && FontFlag(first->GetFont(), getter);
}
} // namespace

bool GetSelectionFontBold(const IDesignHost& controller) { return FirstFontFlag(controller, &IFont::get_Bold); }

bool GetSelectionFontItalic(const IDesignHost& controller)
{
    return FirstFontFlag(controller, &IFont::get_Italic);
}

bool GetSelectionFontUnderline(const IDesignHost& controller)
{
    return FirstFontFlag(controller, &IFont::get_Underline);
}

bool GetSelectionFontStrikethrough(const IDesignHost& controller)
{
    return FirstFontFlag(controller, &IFont::get_Strikethrough);
}

// The cell's own alignment wins where its class offers GetTextAlign; otherwise the inner text box
// answers. The result is -1 when there is neither.
int32_t GetCellTextAlign(CDSObject* cell)
{
    int32_t align = -1;
    if (ProbeCellTextAlign(cell, align))
        return align;
    auto* box = dynamic_cast<CDSTextBox*>(InnerControl(cell));
    return box ? box->TextAlign() : -1;
}

// Reports the alignment of the first object without comparing the others, and -1 whenever
// CanSetTextAlign refuses the selection.
int32_t GetSelectionTextAlign(const IDesignHost& controller)
{
    if (!CanSetTextAlign(controller))
        return -1;
    const CSelectionSet& selection = Selection(controller);
    CDSObject* first = selection.GetAt(0);
    // Passing the test above does not prove that there is a first object, since all_of is true for
    // an empty list.
    if (first == nullptr)
        return -1;
    if (IsControlKind(selection.GetSelectionKind())) {
        auto* box = dynamic_cast<CDSTextBox*>(first);
        return box ? box->TextAlign() : -1;
    }
    return GetCellTextAlign(first);
}

int32_t GetSelectionTextOrientation(const IDesignHost& controller)
{
    if (!CanSetTextOrientation(controller))
        return -1;
    // With nothing selected the cast receives null and gives null, which ends in -1.
    auto* memo = dynamic_cast<CDSMemoBox*>(Selection(controller).GetAt(0));
    return memo ? memo->TextOrientation() : -1;
}

// One object.

void SetObjectFontWithUndo(CDSObject* object, IFont* font)
{
    // Without a controller or an undo manager the font is still set, only with no record to undo
    // it.
    IDesignHost* controller = object->GetController();
    if (controller != nullptr && controller->GetUndoManager() != nullptr) {
        // The record must be made before SetFont, because it takes the font the object has now;
        // made afterwards, it would hold the new one. It keeps a path instead of the pointer, so
        // Apply looks the object up afresh.
        ObjectPath path;
        object->GetObjectPath(path);
        controller->GetUndoManager()->Push(std::make_unique<CObjectFontMemento>(path, object->GetFont()));
    }
    object->SetFont(font);
    MarkDirty(controller);
    NotifyValues(controller);
}

void SetObjectFontName(CDSObject* object, const QString& name)
{
    // The same name again returns here, so repeating a choice adds no undo record and does not
    // mark the design dirty.
    IFont* font = object ? object->GetFont() : nullptr;
    if (font == nullptr || FontName(font) == name)
        return;
    ChangeObjectFont(object, [&name](IFont* copy) {
        CComBSTR text(name);
        copy->put_Name(text);
    });
}

void SetObjectFontPoint(CDSObject* object, float points)
{
    // Font sizes pass through a conversion to and from CY, so equality is left to
    // IsSameFontPoints.
    IFont* font = object ? object->GetFont() : nullptr;
    if (font == nullptr || KXReuse::IsSameFontPoints(FontPoints(font), points))
        return;
    ChangeObjectFont(object, [points](IFont* copy) { copy->put_Size(KXReuse::FontPointsToCY(points)); });
}

// The four style setters differ only in the accessor pair they pass on. They are plain functions
// because kFontStyles stores their addresses.
void SetObjectFontBold(CDSObject* object, bool bold)
{
    SetObjectFontFlag(object, bold, &IFont::get_Bold, &IFont::put_Bold);
}

void SetObjectFontItalic(CDSObject* object, bool italic)
{
    SetObjectFontFlag(object, italic, &IFont::get_Italic, &IFont::put_Italic);
}

void SetObjectFontUnderline(CDSObject* object, bool underline)
{
    SetObjectFontFlag(object, underline, &IFont::get_Underline, &IFont::put_Underline);
}

void SetObjectFontStrikethrough(CDSObject* object, bool strikethrough)
{
    SetObjectFontFlag(object, strikethrough, &IFont::get_Strikethrough, &IFont::put_Strikethrough);
}

// Sets one control and marks the design dirty, but sends no notification: FormatTextAlign does
// that once after its loop, and any other caller has to do it itself.
void SetControlTextAlignWithUndo(CDSControl* control, int32_t align)
{
    auto* box = dynamic_cast<CDSTextBox*>(control);
    if (box == nullptr || box->TextAlign() == align)
        return;
    IDesignHost* controller = control->GetController();
    if (controller != nullptr && controller->GetUndoManager() != nullptr) {
        ObjectPath path;
        control->GetObjectPath(path);
        controller->GetUndoManager()->Push(std::make_unique<CObjectTextAlignMemento>(path, box->TextAlign()));
    }
    box->SetTextAlign(align);
    MarkDirty(controller);
}

void SetCellTextAlignWithUndo(CDSObject* cell, int32_t align)
{
    // The comparison uses the alignment the cell reports, while the new value goes to the inner
    // text box. A cell whose inner control is no text box is left alone.
    const int32_t current = GetCellTextAlign(cell);
    auto* box = dynamic_cast<CDSTextBox*>(InnerControl(cell));
    if (box == nullptr || current == align)
        return;
    IDesignHost* controller = cell->GetController();
    if (controller != nullptr && controller->GetUndoManager() != nullptr) {
        ObjectPath path;
        cell->GetObjectPath(path);
        // The record carries the cell's path, not that of the inner control, together with the
        // alignment the cell reported before the change.
        controller->GetUndoManager()->Push(std::make_unique<CObjectTextAlignMemento>(path, current));
    }
    box->SetTextAlign(align);
    MarkDirty(controller);
}

void SetTextOrientationWithUndo(CDSControl* memoBox, int32_t orientation)
{
    auto* memo = dynamic_cast<CDSMemoBox*>(memoBox);
    if (memo == nullptr || memo->TextOrientation() == orientation)
        return;
    // Recorded before the setter runs, while the memo box still has its old orientation.
    memo->RecordPropertyChange(kRefreshLayout);
    memo->SetTextOrientation(orientation);
    MarkDirty(memo->GetController());
}

// Commands.

void ToggleFontStyle(IDesignHost& controller, long action)
{
    // An action that is not in the table does nothing.
    const auto style = std::find_if(std::begin(kFontStyles), std::end(kFontStyles),
                                    [action](const FontStyle& entry) { return entry.action == action; });
    if (style == std::end(kFontStyles))
        return;
    // This is a copy on purpose: the setters notify the designer during the loop, and a selection
    // changed meanwhile must not disturb the iteration.
    const std::vector<CDSObject*> objects = Selection(controller).Objects();
    CDSObject* first = objects.empty() ? nullptr : objects.front();
    IFont* f0 = first && first->HasFont() ? first->GetFont() : nullptr;
    if (f0 == nullptr)
        return;
    // The first object decides for the whole selection.
    const bool wanted = !FontFlag(f0, style->getter);
    CUndoMacroScope group(controller.GetUndoManager());
    // With bold, plain, bold selected, the first object makes the wanted state "off": the first
    // and third change, and the second already matches and gets no record.
    for (CDSObject* object : objects) {
        if (object->HasFont())
            style->set(object, wanted);
    }
}

void SetSelectionFontName(IDesignHost& controller, const QString& name)
{
    // Font name and size have no entry in kFontStyles, so the enabled state of the bold action
    // serves as the test for both.
    if (!controller.IsActionEnabled(kxdaFormatFontBold))
        return;
    const std::vector<CDSObject*> objects = Selection(controller).Objects();
    CUndoMacroScope group(controller.GetUndoManager());
    for (CDSObject* object : objects) {
        if (object->HasFont())
            SetObjectFontName(object, name);
    }
}

void SetSelectionFontPoint(IDesignHost& controller, float points)
{
    if (!controller.IsActionEnabled(kxdaFormatFontBold))
        return;
    const std::vector<CDSObject*> objects = Selection(controller).Objects();
    CUndoMacroScope group(controller.GetUndoManager());
    for (CDSObject* object : objects) {
        if (object->HasFont())
            SetObjectFontPoint(object, points);
    }
}

void SetSelectionForeColor(IDesignHost& controller, OLE_COLOR colour)
{
    // The colour commands are not bound through the registrar here, so they make their enabling
    // test themselves.
    if (!CanSetForeColor(controller))
        return;
    const CSelectionSet& selection = Selection(controller);
    const KXSelectionObjectType k = selection.GetSelectionKind();
    const std::vector<CDSObject*> objects = selection.Objects();
    {
        // The scope ends with the inner block, so the notification and the dirty flags come once,
        // after the last record.
        CUndoMacroScope group(controller.GetUndoManager());
        for (CDSObject* object : objects) {
            if (IsControlKind(k)) {
                auto* control = dynamic_cast<CDSControl*>(object);
                if (control == nullptr || control->ForeColor() == colour)
                    continue;
                control->RecordPropertyChange(kRefreshLayout);
                control->SetForeColor(colour);
            } else if (IsCellKind(k)) {
                CDSControl* inner = InnerControl(object);
                if (inner == nullptr || inner->ForeColor() == colour)
                    continue;
                // The record is taken on the cell and before either setter below, since it is the
                // cell or its inner control that may receive the colour.
                object->RecordPropertyChange(kRefreshLayout);
                // The cell's own setter is preferred; the inner control is coloured directly only
                // when the probe finds no such setter or the object is not of that class.
                if (!ProbeCellSetForeColor(object, colour))
                    inner->SetForeColor(colour);
            }
        }
    }
    NotifyValues(&controller);
    MarkDirty(&controller);
}

void SetSelectionBackColor(IDesignHost& controller, OLE_COLOR colour)
{
    if (!CanSetBackColor(controller))
        return;
    const CSelectionSet& selection = Selection(controller);
    const KXSelectionObjectType k = selection.GetSelectionKind();
    const std::vector<CDSObject*> objects = selection.Objects();
    {
        CUndoMacroScope group(controller.GetUndoManager());
        for (CDSObject* object : objects) {
            OLE_COLOR current = 0;
            // Objects that have no back colour, or already show the wanted one, are passed over
            // before anything is recorded.
            if (!GetBackColorOf(object, k, current) || current == colour)
                continue;
            // A cell row's undo passes its restored colour on to the cells
            // that took the new one, which the metrics refresh does.
            const bool row = k == kxdssColumnContent || k == kxdssColumnTitle;
            object->RecordPropertyChange(row ? kRefreshMetrics : kRefreshLayout);
            SetBackColorOf(object, k, colour);
        }
    }
    NotifyValues(&controller);
    MarkDirty(&controller);
}

// There is no enabling test here; the registered action carries CanSetTextAlign. On a direct call,
// objects that do not fit are dropped by the casts and kind tests.
void FormatTextAlign(IDesignHost& controller, long action)
{
    const int32_t align = TextAlignOfAction(action);
    if (align < 0)
        return;
    const CSelectionSet& selection = Selection(controller);
    const KXSelectionObjectType k = selection.GetSelectionKind();
    const std::vector<CDSObject*> objects = selection.Objects();
    {
        CUndoMacroScope group(controller.GetUndoManager());
        for (CDSObject* object : objects) {
            if (IsControlKind(k)) {
                if (auto* control = dynamic_cast<CDSControl*>(object))
                    SetControlTextAlignWithUndo(control, align);
            } else if (IsCellKind(k)) {
                SetCellTextAlignWithUndo(object, align);
            }
        }
    }
    // The setters have already marked the design dirty for each object they changed, so only the
    // notification remains.
    NotifyValues(&controller);
}

void FormatTextOrientation(IDesignHost& controller, long action)
{
    // The test is for negative values and not for zero, because the default orientation has the
    // value 0.
    const int32_t orientation = TextOrientationOfAction(action);
    if (orientation < 0)
        return;
    const std::vector<CDSObject*> objects = Selection(controller).Objects();
    {
        CUndoMacroScope group(controller.GetUndoManager());
        for (CDSObject* object : objects) {
            // Controls that are no memo box pass this cast, but SetTextOrientationWithUndo leaves
            // them unchanged.
            if (auto* control = dynamic_cast<CDSControl*>(object))
                SetTextOrientationWithUndo(control, orientation);
        }
    }
    NotifyValues(&controller);
}

void RegisterFormatActions()
{
    // The registrar is read at the time of this call, so SetActionRegistrar must have run before;
    // otherwise nothing is bound.
    const ActionRegistrar& registrar = GetActionRegistrar();
    if (!registrar)
        return;
    // The toggles add no condition of their own (null), so the controller's conditions alone
    // decide. The two loops below pass a test function with their actions.
    for (const FontStyle& style : kFontStyles) {
        // The handler captures this number by value, because it runs long after the loop has
        // ended.
        const long action = style.action;
        registrar(
            action, EditingAction{nullptr, [action](IDesignHost& c) { ToggleFontStyle(c, action); }});
    }
    for (const ActionValue& entry : kTextAlignOfAction) {
        const long action = entry.action;
        registrar(
            action, EditingAction{CanSetTextAlign, [action](IDesignHost& c) { FormatTextAlign(c, action); }});
    }
    for (const ActionValue& entry : kTextOrientationOfAction) {
        const long action = entry.action;
        registrar(action, EditingAction{CanSetTextOrientation, [action](IDesignHost& c) {
                                                                    FormatTextOrientation(c, action);
                                                                }});
    }
}

} // namespace KXDesign::KXUndoRedo
