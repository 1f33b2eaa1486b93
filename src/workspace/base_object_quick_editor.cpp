/*
 * Opens in-place editors over text boxes and column cells, and hooks the openers into the model
 * and the interaction states, which reach them through function hooks alone. An opener looks up
 * the object's designer, gives it a new editor to own, and starts the edit on the pointer it gets
 * back. InstallQuickEditorOpeners has to run before an edit is asked for through these hooks.
 */
#include "workspace/base_object_quick_editor.h"

#include "model/column_content_cell.h"
#include "model/column_title_cell.h"
#include "model/field_box.h"
#include "model/memo_box.h"
#include "model/static_box.h"
#include "model/text_box.h"
#include "workspace/field_attachee_quick_editor.h"
#include "workspace/kx_designer.h"
#include "workspace/layout_state_base.h"
#include "workspace/text_attachee_quick_editor.h"

#include <memory>

namespace KXDesign {

namespace {

// The designer owns the editor from SetLiveQuickEditor on. The cast back is exact, because the
// object handed over was made as Editor in the same expression.
template <class Editor, class Object>
void OpenTextEditor(Object* object, const RECT& rect)
{
    auto* designer = dynamic_cast<CKXDesigner*>(object->GetDesigner());
    if (designer == nullptr)
        return;
    auto* editor = static_cast<Editor*>(designer->SetLiveQuickEditor(std::make_unique<Editor>(object)));
    editor->BeginEditControl(object, rect);
}

// Differs from OpenTextEditor in the entry point: these editors start through BeginEdit, not
// BeginEditControl.
template <class Editor, class Object>
void OpenFieldEditor(Object* object, const RECT& rect)
{
    auto* designer = dynamic_cast<CKXDesigner*>(object->GetDesigner());
    if (designer == nullptr)
        return;
    auto* editor = static_cast<Editor*>(designer->SetLiveQuickEditor(std::make_unique<Editor>(object)));
    editor->BeginEdit(object, rect);
}

void BeginTextBoxQuickEdit(CDSTextBox* box, const RECT& rect)
{
    // The first matching kind wins, and a box of none of the three kinds opens no editor.
    if (auto* staticBox = dynamic_cast<CDSStaticBox*>(box))
        OpenTextEditor<CStaticBoxQuickEditor>(staticBox, rect);
    else if (auto* memoBox = dynamic_cast<CDSMemoBox*>(box))
        OpenTextEditor<CMemoBoxQuickEditor>(memoBox, rect);
    else if (auto* fieldBox = dynamic_cast<CDSFieldBox*>(box))
        OpenFieldEditor<CFieldBoxQuickEditor>(fieldBox, rect);
}

} // namespace

void InstallQuickEditorOpeners()
{
    // The installed hooks are read, changed and written back, so hooks set elsewhere in the same
    // structure survive.
    TextBoxEditHooks textHooks = GetTextBoxEditHooks();
    textHooks.beginQuickEdit = BeginTextBoxQuickEdit;
    SetTextBoxEditHooks(textHooks);

    LayoutStateHooks stateHooks = GetLayoutStateHooks();
    stateHooks.titleCellQuickEdit = [](CDSObject* object) {
        auto* cell = dynamic_cast<CDSColumnTitleCell*>(object);
        if (cell && !cell->IsFreeCell())
            OpenTextEditor<CTitleCellQuickEditor>(cell, cell->GetRect());
    };
    stateHooks.contentCellQuickEdit = [](CDSObject* object) {
        auto* cell = dynamic_cast<CDSColumnContentCell*>(object);
        if (cell && !cell->IsFreeCell())
            OpenFieldEditor<CContentCellQuickEditor>(cell, cell->GetRect());
    };
    stateHooks.titleCellDoubleClickEdit = [](CDSObject* object) {
        EditTitleCellText(dynamic_cast<CDSColumnTitleCell*>(object));
    };
    SetLayoutStateHooks(std::move(stateHooks));
}

} // namespace KXDesign
