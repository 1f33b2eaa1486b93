/*
 * Gives the drop-down editors their drawing, their list-choice handling and their Up and Down
 * rules. A plain choice goes through CommitListChoice, while item 0 of the colour and multi-object
 * lists is a command that opens a modal dialog. Both dialogs run with the site's commit guard set,
 * and their result is written into the editor or its property before the commit. Resetting the
 * cached index to -1 afterwards keeps a command item from passing for the current choice.
 */
#include "property/property_combo_editors.h"

#include "property/color_property.h"
#include "property/named_colors.h"
#include "property/property_dialog_runners.h"
#include "property/property_grid_site.h"
#include "property/string_property.h"
#include "platform/gdi/gdi.h"
#include "platform/win/common_dialogs.h"
#include "platform/win/message_box.h"
#include "toolkit/resource_strings.h"

#include <QPainter>

#include <array>

namespace KXDesign::KXProperty {

using namespace KXPlatform;

namespace {

// The item data is the colour value itself, not a pointer to one.
OLE_COLOR DataColor(LPARAM data) { return static_cast<OLE_COLOR>(static_cast<uintptr_t>(data)); }

// The custom colours of the colour dialog, kept for the session.
std::array<COLORREF, 16>& CustomColors()
{
    static std::array<COLORREF, 16> colors{};
    return colors;
}

// Up and Down of the lists whose item 0 is a command: never onto item 0.
int SkipFirstTarget(int index, int count, bool down)
{
    // With 4 items, Down goes from -1 or 0 to 1 and stays at 3, and Up goes from 2 to 1 and stays
    // at 1. With the command as sole item, Down finds target 1 outside the count and returns the
    // index unchanged, which OnUpDown takes as no move.
    if (down) {
        const int target = index < 1 ? 1 : index + 1;
        return target < count ? target : index;
    }
    return index >= 2 ? index - 1 : index;
}

// Sets the guard for the time of a modal dialog, restoring it afterwards.
class CGuardScope {
public:
    // The dialog takes the focus from the combo, and without the guard OnKillFocusHook would end
    // the edit underneath it. The earlier state is remembered so that a nested scope doesn't clear
    // a guard set outside it.
    explicit CGuardScope(CPropertyGridSite* site) : m_site(site), m_wasSet(site && site->IsCommitGuardSet())
    {
        if (m_site)
            m_site->SetCommitGuard(true);
    }
    ~CGuardScope()
    {
        if (m_site)
            m_site->SetCommitGuard(m_wasSet);
    }
    CGuardScope(const CGuardScope&) = delete;
    CGuardScope& operator=(const CGuardScope&) = delete;

private:
    CPropertyGridSite* m_site;
    bool m_wasSet;
};

} // namespace

// --- colour -----------------------------------------------------------------

void CColorPropertyEditor::OnDrawItem(HDC__* dc, int index, const RECT& rect, bool selected)
{
    FillRect(dc, &rect, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const OLE_COLOR color = DataColor(GetItemData(index));
    // Item 0 takes its caption from the resources but its swatch from the item data, so it shows
    // the custom colour chosen last.
    if (index == 0) {
        const QString custom = KXReuse::GetResString(CColorProperty::kIdCustomColor);
        DrawColorSwatchText(dc, rect, color, 1, selected, &custom);
    } else {
        DrawColorSwatchText(dc, rect, color, 1, selected);
    }
    const CKXListBox* list = GetListBox();
    if (list && list->hasFocus() && list->currentRow() == index)
        DrawFocusRect(dc, &rect);
}

void CColorPropertyEditor::OnSelChange()
{
    if (GetCurSel() == 0) {
        EditColorPropertyCustom();
        return;
    }
    CommitListChoice();
}

void CColorPropertyEditor::EditColorPropertyCustom()
{
    // The cast is unchecked: this editor must belong to a CColorProperty.
    auto* property = static_cast<CColorProperty*>(GetProperty());
    CPropertyGridSite* site = GetSite();
    CGuardScope guard(site);
    // The click has already moved the selection to item 0, so Cancel needs the cached index to go
    // back.
    const int previous = property->GetCachedIndex();
    CHOOSECOLORW cc;
    cc.hwndOwner = GetActiveWindow();
    // CC_RGBINIT opens the dialog on rgbResult, which must be a plain RGB value, hence the
    // resolving of the held OLE colour.
    cc.rgbResult = ResolveColor(property->GetValue());
    cc.lpCustColors = &CustomColors();
    cc.Flags = CC_FULLOPEN | CC_RGBINIT;
    if (!ChooseColor(&cc)) {
        SetCurSel(previous);
        update();
        return;
    }
    SetItemData(0, static_cast<LPARAM>(cc.rgbResult));
    // Item 0 now differs from the cached index, so the commit takes its colour.
    property->SetCachedIndex(-1);
    // The guard scope lasts to the end of the method, so the guard is still set during this
    // commit.
    if (site)
        site->CommitEdit();
    update();
}

QRect CColorPropertyEditor::GetSwatchRect() const
{
    // An editor 22 pixels high gives h = 20 and a swatch of 30 by 20 at (2, 1). At a height of 2
    // or less the rectangle is null, which both callers test.
    const int h = height() - 2;
    if (h <= 0)
        return QRect();
    return QRect(2, 1, h * 3 / 2, h);
}

void CColorPropertyEditor::resizeEvent(QResizeEvent* event)
{
    CPropertyComboBox::resizeEvent(event);
    // The text starts 2 pixels right of the swatch and ends 20 before the right edge.
    const QRect swatch = GetSwatchRect();
    // QRect::right() is the last column inside the swatch, hence the + 1: a swatch from 2 to 31
    // puts the text at 34.
    setTextMargins(swatch.isNull() ? 2 : swatch.right() + 1 + 2, 0, kButtonWidth + 2, 0);
}

void CColorPropertyEditor::paintEvent(QPaintEvent* event)
{
    // The base paints first, since the swatch goes on top and its painter must have ended before
    // another opens on this widget.
    CPropertyComboBox::paintEvent(event);
    const QRect swatch = GetSwatchRect();
    if (swatch.isNull())
        return;
    // The colour the editor holds: the selected item's, else the held value.
    const int index = GetCurSel();
    auto* property = static_cast<CColorProperty*>(GetProperty());
    OLE_COLOR color = 0;
    if (index >= 0)
        color = DataColor(GetItemData(index));
    else if (property->IsValueValid())
        color = property->GetValue();
    else
        return;
    QPainter painter(this);
    CPainterDC dc(painter);
    HBRUSH brush = CreateSolidBrush(ResolveColor(color));
    HBRUSH oldBrush = SelectObject(dc, brush);
    Rectangle(dc, swatch.left(), swatch.top(), swatch.left() + swatch.width(), swatch.top() + swatch.height());
    // GDI can't properly delete a brush that is still selected, so the old one goes back first.
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
}

// --- the list-string family -------------------------------------------------

template <class TProperty>
void CListStringPropertyEditor::CommitChosenText(TProperty* property, const QString& text)
{
    // The value is stored directly and marked valid before the commit, so it doesn't depend on a
    // list index.
    property->SetValue(CComBSTR(text));
    property->SetValueValid(true);
    property->SetModifiedFlag(true);
    setText(text);
    // The edit shows the value itself: nothing is left to parse.
    property->SetModified(false);
    GuardedCommitEdit(GetSite());
}

template <class TProperty>
void CListStringPropertyEditor::KeepHeldValue(TProperty* property)
{
    // A value that isn't valid shows as empty text.
    setText(property->IsValueValid() ? property->GetValue().ToQString() : QString());
    property->SetModified(false);
}

void CListStringExPropertyEditor::OnSelChange()
{
    auto* property = static_cast<CListStringExProperty*>(GetProperty());
    // The callback has three outcomes: false leaves the choice to the plain commit below, true
    // with changed commits the new text, and true without it puts the held text back.
    if (ListItemChosenFn chosen = property->GetItemChosenFn()) {
        QString text;
        bool changed = false;
        if (chosen(this, GetCurSel(), property->GetValue(), &text, &changed)) {
            property->SetCachedIndex(-1);
            if (changed)
                CommitChosenText(property, text);
            else
                KeepHeldValue(property);
            // The site is looked up after the commit, because Destroy resets the grid pointer that
            // GetSite reads.
            if (CPropertyGridSite* site = GetSite())
                site->RepaintGrid();
            return;
        }
    }
    CommitListChoice();
}

int CListStringExPropertyEditor::UpDownTarget(int index, bool down) const
{
    return SkipFirstTarget(index, GetCount(), down);
}

void CMultiObjRelPropertyEditor::OnSelChange()
{
    if (GetCurSel() != 0) {
        CommitListChoice();
        return;
    }
    auto* property = static_cast<CMultiObjRelProperty*>(GetProperty());
    CPropertyGridSite* site = GetSite();
    QString list = property->IsValueValid() ? property->GetValue().ToQString() : QString();
    bool changed = false;
    {
        // The block closes the guard scope before CommitChosenText starts its own guarded commit.
        // With no runner installed, changed stays false and the held text returns.
        CGuardScope guard(site);
        const auto& select = GetPropertyDialogRunners().selectMultipleObjects;
        if (select)
            changed = select(property->ProvidedObjects(), &list);
    }
    if (changed)
        CommitChosenText(property, list);
    else
        KeepHeldValue(property);
    property->SetCachedIndex(-1);
    if (site)
        site->RepaintGrid();
}

int CMultiObjRelPropertyEditor::UpDownTarget(int index, bool down) const
{
    return SkipFirstTarget(index, GetCount(), down);
}

} // namespace KXDesign::KXProperty
