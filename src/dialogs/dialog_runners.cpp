/*
 * Connects the dialogs to the design model and the property editors by storing functions in their
 * hook tables, so that those sides open a dialog through a pointer. The small functions ahead of
 * InstallDialogRunners adapt the dialogs to the hooks: they pick a dialog by the object's class,
 * drop an argument or turn an empty answer into false. Editing a text box takes two hooks, one
 * that runs the dialog and hands back the new text and one that stores a text in the box with
 * undo.
 */
#include "dialogs/dialog_runners.h"

#include "dialogs/boolean_format_dlg.h"
#include "dialogs/coll_prop_inspector_dlg.h"
#include "dialogs/date_time_format_dlg.h"
#include "dialogs/dialog_actions.h"
#include "dialogs/expression_build_dlg.h"
#include "dialogs/file_dialogs.h"
#include "dialogs/image_list_load_dlg.h"
#include "dialogs/memo_load_dlg.h"
#include "dialogs/numeric_format_dlg.h"
#include "dialogs/obj_multi_sel_dlg.h"
#include "dialogs/picture_load_dlg.h"
#include "dialogs/rich_text_load_dlg.h"
#include "dialogs/text_load_dlg.h"
#include "editing/structure_actions.h"
#include "model/design_host.h"
#include "model/memo_box.h"
#include "model/picture_box.h"
#include "model/rich_text_box.h"
#include "model/static_box.h"
#include "model/text_box.h"
#include "property/property_dialog_runners.h"

namespace KXDesign {

namespace {

// The static box edits its text in the plain text dialog, the memo box in
// the memo text dialog.
bool EditTextBoxText(CDSTextBox* box, QString* text)
{
    // For a box that is neither memo nor static no dialog opens, so the result is false and *text
    // keeps its value.
    bool changed = false;
    QString result;
    if (dynamic_cast<CDSMemoBox*>(box))
        result = EditMemoText(box->GetReport(), *text, &changed);
    else if (dynamic_cast<CDSStaticBox*>(box))
        result = EditPlainText(*text, &changed);
    // The flag decides, not the text: an empty result with changed set means that the user cleared
    // the text.
    if (changed)
        *text = result;
    return changed;
}

// The classes are tested in the same order as in EditTextBoxText; keep both alike, so that a box
// is stored as the kind it was edited as. Other boxes are left untouched.
void SetTextBoxTextWithUndo(CDSTextBox* box, const QString& text)
{
    if (auto* memo = dynamic_cast<CDSMemoBox*>(box))
        KXUndoRedo::SetMemoBoxTextWithUndo(memo, text);
    else if (auto* label = dynamic_cast<CDSStaticBox*>(box))
        KXUndoRedo::SetStaticBoxTextWithUndo(label, text);
}

bool EditPictureBoxPicture(CDSPictureBox*, QWidget* parent, ComPtr<IPicture>* picture)
{
    return EditPicture(parent, picture);
}

bool EditRichTextBoxRTF(CDSRichTextBox*, QWidget* parent, QString* rtf) { return EditRichText(parent, rtf); }

bool BrowsePicturePath(QString* path)
{
    const QString chosen = BrowsePictureFile();
    // An empty path means that no file was chosen; *path then keeps its earlier value.
    if (chosen.isEmpty())
        return false;
    *path = chosen;
    return true;
}

// The chosen path replaces the one in the row, which the dialog starts from.
bool PromptOpenFileFromPath(const QString& filter, const QString& extension, QString* path)
{
    // A separate variable, because *path is also the input and may change only after the prompt
    // succeeds.
    QString chosen;
    if (!PromptOpenFileName(&chosen, filter, extension, *path))
        return false;
    *path = chosen;
    return true;
}

void ReportPaperSetting(CDSObject* object)
{
    if (IDesignHost* designer = object ? object->GetDesigner() : nullptr)
        DoReportPaperSetting(*designer);
}

} // namespace

void InstallDialogRunners()
{
    // Each hook table is fetched, changed and set again, so that hooks not named here keep their
    // present values.
    TextBoxEditHooks hooks = GetTextBoxEditHooks();
    hooks.editText = &EditTextBoxText;
    hooks.setTextWithUndo = &SetTextBoxTextWithUndo;
    SetTextBoxEditHooks(hooks);

    PictureBoxEditHooks pictureHooks = GetPictureBoxEditHooks();
    pictureHooks.editPicture = &EditPictureBoxPicture;
    pictureHooks.setPictureWithUndo = &KXUndoRedo::SetPictureBoxPictureWithUndo;
    SetPictureBoxEditHooks(pictureHooks);

    RichTextBoxEditHooks richTextHooks = GetRichTextBoxEditHooks();
    richTextHooks.editRTF = &EditRichTextBoxRTF;
    richTextHooks.setRTFWithUndo = &KXUndoRedo::SetRichTextBoxRTFWithUndo;
    SetRichTextBoxEditHooks(richTextHooks);

    // This is a reference to the shared table, so the assignments take effect directly and no call
    // to set it follows.
    KXProperty::PropertyDialogRunners& runners = KXProperty::GetPropertyDialogRunners();
    runners.selectMultipleObjects = &SelectMultipleObjects;
    runners.openCollectionEditor = &OpenCollectionEditor;
    runners.editPlainText = &EditPlainText;
    runners.editMemoText = &EditMemoText;
    runners.editNumericFormat = &EditNumericFormat;
    runners.editDateTimeFormat = &EditDateTimeFormat;
    runners.editBooleanFormat = &EditBooleanFormat;
    runners.buildExpression = &BuildExpression;
    runners.pictureLoad = &EditPicture;
    runners.richTextLoad = &EditRichText;
    runners.browsePictureFile = &BrowsePicturePath;
    runners.editImageList = &EditImageList;
    runners.reportPaperSetting = &ReportPaperSetting;
    runners.promptOpenFileName = &PromptOpenFileFromPath;
    // Property rows that run a designer action (the database query, the
    // title layout) go through its dispatch, which tests the action first.
    runners.doDesignerAction = [](CDSObject* object, long action) {
        if (IDesignHost* designer = object ? object->GetDesigner() : nullptr)
            designer->RunAction(action);
    };
}

} // namespace KXDesign
