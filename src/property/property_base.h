#pragma once
// CPropertyBase: one property row of the property inspector. It holds one
// value for the whole selection, converts it to and from text, paints it in
// the value cell, owns the in-place editor while the row is edited, and
// applies an edited value to every inspected object inside one undo group.
// It knows no design class: callbacks given by the catalog builder reach into
// the objects.
#include "model/object.h"
#include "platform/gdi/gdi.h"

#include "kx/com/types.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

namespace KXDesign::KXProperty {

class CPropertyBase;
struct GroupChildEntry;

// The inspector's ordered list of design objects; the first one is read.
using InspectedObjects = std::vector<CDSObject*>;

// 0 editable; any other value greys the name and keeps the editor closed;
// 2 also leaves the value unloaded and undrawn.
using PropertyState = int32_t;
inline constexpr PropertyState kPropertyEditable = 0;
inline constexpr PropertyState kPropertyDisabled = 2;

// The control id of the in-place editor window.
inline constexpr int kPropertyEditorId = 10000;

// Callbacks; a null pointer means the operation is not supported.
template <class T>
using PropertyGetter = void (*)(CDSObject* object, T* value);
// Records its own undo (RecordPropertyChange with the property's refresh kind)
// when the value differs; validation failures throw CKXException.
template <class T>
using PropertySetter = void (*)(CPropertyBase* property, CDSObject* object, const T* value);
using PropertyIsDefaultFn = bool (*)(CDSObject* object);
using PropertyStateFn = PropertyState (*)(const InspectedObjects& objects);
using PropertyApplyHook = void (*)(const InspectedObjects& objects);
// The "..." action of a command-string property: fills text and changed, returns the text.
using PropertyCommandFn = QString (*)(QString* text, CPropertyBase* property, const InspectedObjects& objects,
                                      bool* changed);
// The "..." action of a custom property, with the first inspected object.
using PropertyCustomFn = void (*)(CDSObject* object);

class CPropertyBase {
public:
    CPropertyBase();
    CPropertyBase(const CPropertyBase&) = delete;
    CPropertyBase& operator=(const CPropertyBase&) = delete;

    // Virtual operations, in slot order.
    virtual ~CPropertyBase();
    virtual void ApplyTo(CDSObject* object) = 0;
    virtual bool Equals(CDSObject* object) = 0;
    virtual void DrawValue(HDC dc, const RECT& cell, bool native) = 0;
    virtual void ReadFrom(CDSObject* object) = 0;
    virtual void GetValueText(QString& text, bool native) = 0;
    // The child rows of a group property; null for any other.
    virtual std::vector<GroupChildEntry>* GetChildren();
    virtual bool IsDefault(CDSObject* object);
    // Sets the editor's own modified mark.
    virtual void SetModified(bool modified);
    virtual void CommitChildren();
    virtual void RefreshChildren();
    virtual void ValueToEditor() = 0;
    // May throw CKXException.
    virtual void EditorToValue() = 0;
    virtual bool IsModified();
    // Creates the in-place editor as a child of the grid; returns its window.
    virtual QWidget* CreateEditor(QWidget* grid) = 0;
    virtual void DestroyEditor() = 0;

    // The display string when native, else the English name.
    QString GetDisplayName(bool native) const;
    // Reads the selection's value: valid when every object agrees.
    void LoadFromObjects(const InspectedObjects& objects);
    // Creates the editor, gives it the shared user-interface font and id 10000
    // and shows the value in it.
    QWidget* OpenEditor(QWidget* grid);
    void ShowValueInEditor();
    void CloseEditor();
    // Parses a changed editor into the held value (exceptions pass through).
    void ParseEditor();
    void ApplyToObjects(const InspectedObjects& objects);
    // Applies an edited value to every object in one undo group; false when
    // nothing was edited. A setter's CKXException rolls the group back (the
    // objects already set are restored, nothing is recorded) and passes through.
    bool Commit(const InspectedObjects& objects);

    int32_t GetDescriptionId() const { return m_descriptionId; }
    void SetDescriptionId(int32_t id) { m_descriptionId = id; }
    PropertyRefreshKind GetRefreshKind() const { return m_refreshKind; }
    void SetRefreshKind(PropertyRefreshKind kind) { m_refreshKind = kind; }
    bool GetModifiedFlag() const { return m_modified != 0; }
    void SetModifiedFlag(bool modified) { m_modified = modified ? 1 : 0; }
    bool IsValueValid() const { return m_valueValid != 0; }
    void SetValueValid(bool valid) { m_valueValid = valid ? 1 : 0; }
    bool IsExpanded() const { return m_expanded != 0; }
    void SetExpanded(bool expanded) { m_expanded = expanded ? 1 : 0; }
    const WCHAR* GetEnglishName() const { return m_englishName; }
    void SetEnglishName(const WCHAR* name) { m_englishName = name; }
    int32_t GetDisplayId() const { return m_displayId; }
    void SetDisplayId(int32_t id) { m_displayId = id; }
    QWidget* GetEditorWindow() const { return m_editorWindow; }
    PropertyState GetState() const { return m_state; }
    void SetState(PropertyState state) { m_state = state; }
    CPropertyBase* GetParent() const { return m_parent; }
    void SetParent(CPropertyBase* parent) { m_parent = parent; }
    void SetApplyHooks(PropertyApplyHook pre, PropertyApplyHook post)
    {
        m_preApply = pre;
        m_postApply = post;
    }
    void SetIsDefaultFn(PropertyIsDefaultFn fn) { m_isDefault = fn; }
    // Whether the open editor and its list show the localized words; the
    // grid sets it from the designer's AsNativeUI before opening the editor.
    bool IsNativeUI() const { return m_nativeUI; }
    void SetNativeUI(bool native) { m_nativeUI = native; }
    // While ApplyToObjects runs: whether object is the last of its list.
    bool IsLastAppliedObject(const CDSObject* object) const
    {
        return m_applying && !m_applying->empty() && m_applying->back() == object;
    }

protected:
    int32_t m_descriptionId = 0;
    PropertyRefreshKind m_refreshKind = 0;
    uint32_t m_modified = 0;
    uint32_t m_valueValid = 1;
    uint32_t m_expanded = 0;
    const WCHAR* m_englishName = nullptr;
    int32_t m_displayId = 0;
    QPointer<QWidget> m_editorWindow;
    PropertyState m_state = kPropertyEditable;
    CPropertyBase* m_parent = nullptr;
    PropertyApplyHook m_preApply = nullptr;
    PropertyApplyHook m_postApply = nullptr;
    PropertyIsDefaultFn m_isDefault = nullptr;
    bool m_nativeUI = true;
    const InspectedObjects* m_applying = nullptr;
};

// One child row of a group property.
struct GroupChildEntry {
    std::unique_ptr<CPropertyBase> child;
    uint8_t changed = 0;
};

// Draws a value text: transparent, window-text colour (highlight-text for a
// selected list item), 2 pixels in from the left, one line, vertically centred.
void DrawPropertyText(HDC dc, const RECT& cell, const QString& text, bool selected = false);
// A swatch of the colour 1.5 times as wide as high, outlined with the current
// pen, then the colour's name (or its hexadecimal text, or textOverride when
// given). shrink is taken off the cell's top and bottom first.
void DrawColorSwatchText(HDC dc, const RECT& cell, OLE_COLOR color, int shrink, bool selected = false,
                         const QString* textOverride = nullptr);
// "Face(size)" with the style words of the font, localized when native.
QString FormatPropertyFontText(const KXPlatform::LOGFONTW& font, bool native);
// The C library's decimal conversions, on the trimmed text.
int32_t ParseIntegerText(const QString& text);
double ParseFloatText(const QString& text);

} // namespace KXDesign::KXProperty
