#pragma once
// The templates the typed properties are built from: the held value and its
// editor (CPropertyImpl), edit-window and button-edit editing, numbers,
// strings, and drop-down lists (CPropertyOfComboBoxCtrl).
#include "property/property_base.h"
#include "property/property_button_editors.h"
#include "property/property_combo_editors.h"
#include "property/property_edit.h"

#include "kx/com/bstr.h"

#include <memory>
#include <type_traits>
#include <utility>

namespace KXDesign::KXProperty {

// TProperty provides static bool ValueEquals(const TValue&, const TValue&).
template <class TProperty, class TEditor, class TValue>
class CPropertyImpl : public CPropertyBase {
public:
    using ValueType = TValue;
    using Getter = PropertyGetter<TValue>;
    using Setter = PropertySetter<TValue>;

    template <class... EditorArgs>
    explicit CPropertyImpl(EditorArgs&&... args) : m_editor(this, std::forward<EditorArgs>(args)...)
    {
    }

    const TValue& GetValue() const { return m_value; }
    TValue& Value() { return m_value; }
    void SetValue(const TValue& value) { m_value = value; }
    TEditor& GetEditor() { return m_editor; }
    // The setter comes before the getter, as in the rows of the catalogs.
    void SetAccessors(Setter setter, Getter getter)
    {
        m_setter = setter;
        m_getter = getter;
    }
    Setter GetSetter() const { return m_setter; }
    Getter GetGetter() const { return m_getter; }

    void ApplyTo(CDSObject* object) override
    {
        if (m_setter)
            m_setter(this, object, std::addressof(m_value));
    }
    bool Equals(CDSObject* object) override
    {
        if (!m_getter)
            return false;
        TValue current{};
        m_getter(object, std::addressof(current));
        return TProperty::ValueEquals(m_value, current);
    }
    void ReadFrom(CDSObject* object) override
    {
        if (m_getter)
            m_getter(object, std::addressof(m_value));
    }

protected:
    TValue m_value{};
    TEditor m_editor;
    Setter m_setter = nullptr;
    Getter m_getter = nullptr;
};

// Editing in an edit window (CPropertyEdit or a button edit).
template <class TProperty, class TEditor, class TValue>
class CPropertyOfEditWindow : public CPropertyImpl<TProperty, TEditor, TValue> {
    using Base = CPropertyImpl<TProperty, TEditor, TValue>;

public:
    using Base::Base;

    QWidget* CreateEditor(QWidget* grid) override { return this->m_editor.Create(grid); }
    void DestroyEditor() override { this->m_editor.Destroy(); }
    void SetModified(bool modified) override { this->m_editor.SetModify(modified); }
    bool IsModified() override { return this->m_editor.GetModify(); }
    void ValueToEditor() override
    {
        QString text;
        this->GetValueText(text, this->m_nativeUI);
        this->m_editor.SetText(text);
        if constexpr (std::is_same_v<TEditor, CPropertyEdit>)
            this->m_editor.SelectAll();
    }
};

template <class TProperty, class TValue>
class CPropertyOfEditCtrl : public CPropertyOfEditWindow<TProperty, CPropertyEdit, TValue> {
};

// A "..." button edit; the button-only properties change only through the
// button's action, so their editor never counts as modified.
template <class TProperty, class TValue, class TEditor, bool kEditable = false>
class CPropertyOfButtonEditCtrl : public CPropertyOfEditWindow<TProperty, TEditor, TValue> {
    using Base = CPropertyOfEditWindow<TProperty, TEditor, TValue>;

public:
    CPropertyOfButtonEditCtrl() : Base(!kEditable) {}

    bool IsModified() override { return kEditable ? Base::IsModified() : false; }
    void EditorToValue() override
    {
        if constexpr (kEditable)
            TProperty::ParseInto(this->m_value, this->m_editor.GetText());
    }
};

// Numbers: TProperty provides static TValue FromText(const QString& trimmed).
template <class TProperty, class TValue>
class CNumberPropertyBaseImpl : public CPropertyOfEditCtrl<TProperty, TValue> {
public:
    static bool ValueEquals(const TValue& a, const TValue& b) { return a == b; }

    void DrawValue(HDC dc, const RECT& cell, bool native) override
    {
        QString text;
        this->GetValueText(text, native);
        DrawPropertyText(dc, cell, text);
    }
    void EditorToValue() override { this->m_value = TProperty::FromText(this->m_editor.GetText().trimmed()); }
};

// BSTR values on a given base; a null string equals an empty one.
template <class TProperty, class TBase>
class CStringPropertyBaseImpl : public TBase {
public:
    using TBase::TBase;

    static bool ValueEquals(const CComBSTR& a, const CComBSTR& b)
    {
        const UINT length = a.Length();
        if (length != b.Length())
            return false;
        for (UINT i = 0; i < length; ++i)
            if (a.m_str[i] != b.m_str[i])
                return false;
        return true;
    }
    // The plain string family keeps the editor text as typed.
    static void ParseInto(CComBSTR& value, const QString& text) { value = text; }

    void GetValueText(QString& text, bool) override { text = this->m_value.ToQString(); }
    void DrawValue(HDC dc, const RECT& cell, bool native) override
    {
        QString text;
        GetValueText(text, native);
        if (!text.isEmpty())
            DrawPropertyText(dc, cell, text);
    }
};

// Drop-down lists: the list operations and the cached list index.
template <class TProperty, class TValue, class TEditor>
class CPropertyOfComboBoxCtrl : public CPropertyImpl<TProperty, TEditor, TValue> {
public:
    virtual void FillList() = 0;
    virtual int FindCurrentIndex() = 0;
    virtual void SelectIndex(int index) = 0;

    int GetCachedIndex() const { return m_cachedIndex; }
    void SetCachedIndex(int index) { m_cachedIndex = index; }

    QWidget* CreateEditor(QWidget* grid) override
    {
        if (!this->m_editor.CreateIn(grid, ComboOptions()))
            return nullptr;
        FillList();
        // A mixed value shows no item; a valid one sets the index again.
        m_cachedIndex = -1;
        return &this->m_editor;
    }
    void DestroyEditor() override { this->m_editor.Destroy(); }
    void ValueToEditor() override
    {
        m_cachedIndex = FindCurrentIndex();
        this->m_editor.SetCurSel(m_cachedIndex);
    }
    void EditorToValue() override
    {
        m_cachedIndex = this->m_editor.GetCurSel();
        SelectIndex(m_cachedIndex);
    }
    // An untouched list of a mixed value is not modified; any choice on it is.
    bool IsModified() override
    {
        const int index = this->m_editor.GetCurSel();
        return index >= 0 && (index != m_cachedIndex || !this->IsValueValid());
    }

protected:
    // Read-only text unless a list type says otherwise.
    virtual UINT ComboOptions() const { return KXReuse::CKXComboBox::kReadOnly; }

    int m_cachedIndex = -1;
};

} // namespace KXDesign::KXProperty
