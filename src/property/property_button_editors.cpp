/*
 * Connects the button of each editor to a dialog or callback and brings the result back into the
 * property. The command editor writes text into its edit field and lets the commit parse it; the
 * font, picture and rich text editors set the held value directly and flag it as modified before
 * asking the site to commit. The custom and collection editors hand over the first inspected
 * object and commit nothing here.
 */
#include "property/property_button_editors.h"

#include "property/collection_property.h"
#include "property/custom_property.h"
#include "property/font_property.h"
#include "property/picture_property.h"
#include "property/property_commands.h"
#include "property/property_dialog_runners.h"
#include "property/property_grid_site.h"
#include "property/string_property.h"
#include "platform/win/message_box.h"
#include "toolkit/center_font_dialog.h"

namespace KXDesign::KXProperty {

using namespace KXPlatform;

bool CCommandStringPropertyEditor::HasButton() const
{
    return IsPropertyCommandAvailable(static_cast<CCommandStringProperty*>(GetProperty())->GetCommandFn());
}

// The button depends on a registered dialog runner; ButtonAction tests the same runner again
// before calling it.
bool CPicturePropertyEdit::HasButton() const { return bool(GetPropertyDialogRunners().pictureLoad); }

bool CRichTextPropertyEdit::HasButton() const { return bool(GetPropertyDialogRunners().richTextLoad); }

bool CCustomPropertyEdit::HasButton() const
{
    return static_cast<CCustomProperty*>(GetProperty())->GetCustomFn() != nullptr;
}

bool CCollectionPropertyEdit::HasButton() const { return bool(GetPropertyDialogRunners().openCollectionEditor); }

void CCommandStringPropertyEditor::ButtonAction()
{
    auto* property = static_cast<CCommandStringProperty*>(GetProperty());
    CPropertyGridSite* site = GetSite();
    PropertyCommandFn command = property->GetCommandFn();
    if (!command || !site)
        return;
    QString text = GetText();
    bool changed = false;
    const QString result = command(&text, property, site->GetInspectedObjects(), &changed);
    // The editor window may be gone by the time the command returns, so its text is touched only
    // if it still exists.
    if (!changed || !IsWindow())
        return;
    SetText(result);
    // The mark is set explicitly because ParseEditor skips an editor that does not report a
    // change, and the commit would then drop the new text.
    SetModify(true);
    site->CommitEdit();
}

void CFontPropertyEdit::EditFontProperty()
{
    auto* property = static_cast<CFontProperty*>(GetProperty());
    const LOGFONTW held = property->GetValue();
    KXReuse::CCenterFontDialog dialog(&held, CF_SCREENFONTS | CF_EFFECTS | CF_SCALABLEONLY);
    if (dialog.DoModal(GetActiveWindow()) != IDOK)
        return;
    property->SetValue(dialog.m_lf);
    // The flag is set on the property because ShowValueInEditor clears the editor's own mark,
    // which leaves ParseEditor nothing to do; Commit then applies the value on the strength of
    // this flag.
    property->SetModifiedFlag(true);
    // Must come before ShowValueInEditor, which returns at once while the value is invalid, as it
    // is for objects that differ.
    property->SetValueValid(true);
    property->ShowValueInEditor();
    if (CPropertyGridSite* site = GetSite())
        site->CommitEdit();
}

void CPicturePropertyEdit::ButtonAction()
{
    auto* property = static_cast<CPictureProperty*>(GetProperty());
    const auto& run = GetPropertyDialogRunners().pictureLoad;
    // The dialog works on a local pointer, so cancelling leaves the held picture as it was.
    ComPtr<IPicture> picture = property->GetValue();
    if (!run || !run(GetActiveWindow(), &picture))
        return;
    // Getting the same picture back skips the assignment but still commits, which gives it to
    // every selected object, including those that held another one.
    if (picture.Get() != property->GetValue().Get())
        property->SetValue(picture);
    property->SetModifiedFlag(true);
    property->SetValueValid(true);
    property->ShowValueInEditor();
    if (CPropertyGridSite* site = GetSite())
        site->CommitEdit();
}

void CRichTextPropertyEdit::ButtonAction()
{
    auto* property = static_cast<CRichTextProperty*>(GetProperty());
    const auto& run = GetPropertyDialogRunners().richTextLoad;
    // The dialog edits a QString copy; the property receives a new BSTR only after the dialog was
    // accepted.
    QString rtf = property->GetValue().ToQString();
    if (!run || !run(GetActiveWindow(), &rtf))
        return;
    property->SetValue(CComBSTR(rtf));
    property->SetModifiedFlag(true);
    property->SetValueValid(true);
    property->ShowValueInEditor();
    if (CPropertyGridSite* site = GetSite())
        site->CommitEdit();
}

void CCustomPropertyEdit::ButtonAction()
{
    auto* property = static_cast<CCustomProperty*>(GetProperty());
    PropertyCustomFn custom = property->GetCustomFn();
    // The callback gets the first object even when several are selected, and is not run when there
    // is none.
    CDSObject* first = FirstInspectedObject(GetSite());
    if (custom && first)
        custom(first);
}

void CCollectionPropertyEdit::ButtonAction()
{
    auto* property = static_cast<CCollectionProperty*>(GetProperty());
    const auto& open = GetPropertyDialogRunners().openCollectionEditor;
    CDSObject* first = FirstInspectedObject(GetSite());
    if (open && first)
        open(property, first);
}

} // namespace KXDesign::KXProperty
