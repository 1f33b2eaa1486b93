#pragma once
// CBaseObjectQuickEditor: an in-place editor over one design object in its
// section window. The designer owns the live one; making a new editor deletes
// the previous one.
class QWidget;

namespace KXDesign {

class CKXDesigner;

class CBaseObjectQuickEditor {
public:
    virtual ~CBaseObjectQuickEditor() = default;
    // The clipboard commands of the editor's window.
    virtual void Copy() = 0;
    virtual void Cut() = 0;
    virtual void Paste() = 0;
    // The editor's window, null once it has ended.
    virtual QWidget* GetEditWindow() const = 0;
    virtual void EndEdit(bool commit) = 0;
    bool IsEditing() const { return GetEditWindow() != nullptr; }
};

// Installs the openers of the quick editors that the design objects and the
// interaction states call.
void InstallQuickEditorOpeners();

} // namespace KXDesign
