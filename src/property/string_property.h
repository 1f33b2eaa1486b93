#pragma once
// The string family: plain strings, command strings with a "..." action,
// editable drop-down strings, multi-object relations and RTF texts.
#include "property/property_impl.h"

#include <vector>

namespace KXDesign::KXProperty {

// Fills the drop-down of a list-string property with its choices.
using ValueListProvider = void (*)(CPropertyComboBox* editor);
// The objects a multi-object relation may name.
using ObjectListProvider = void (*)(CPropertyComboBox* editor, std::vector<CDSObject*>* objects);
// A list choice of a list-string ex property: true when handled; text and
// changed give the new value.
using ListItemChosenFn = bool (*)(CPropertyComboBox* editor, int index, const CComBSTR& current, QString* text,
                                  bool* changed);

class CStringProperty : public CStringPropertyBaseImpl<CStringProperty, CPropertyOfEditCtrl<CStringProperty, CComBSTR>> {
public:
    void EditorToValue() override { ParseInto(m_value, m_editor.GetText()); }
};

class CCommandStringProperty
    : public CStringPropertyBaseImpl<CCommandStringProperty,
                                     CPropertyOfButtonEditCtrl<CCommandStringProperty, CComBSTR, CCommandStringPropertyEditor, true>> {
public:
    PropertyCommandFn GetCommandFn() const { return m_command; }
    void SetCommandFn(PropertyCommandFn fn) { m_command = fn; }

private:
    PropertyCommandFn m_command = nullptr;
};

// An editable, sorted drop-down of strings; the typed text (trimmed) is the value.
template <class TProperty, class TEditor>
class CListStringPropertyBase
    : public CStringPropertyBaseImpl<TProperty, CPropertyOfComboBoxCtrl<TProperty, CComBSTR, TEditor>> {
public:
    void SetModified(bool modified) override
    {
        this->m_editor.SetModify(modified);
        m_listChosen = modified;
    }
    bool IsModified() override { return this->m_editor.GetModify() || m_listChosen; }
    void ValueToEditor() override
    {
        this->m_cachedIndex = FindCurrentIndex();
        if (this->m_cachedIndex >= 0)
            this->m_editor.SetCurSel(this->m_cachedIndex);
        else
            this->m_editor.setText(this->m_value.ToQString());
    }
    void EditorToValue() override
    {
        this->m_cachedIndex = this->m_editor.GetCurSel();
        this->m_value = this->m_editor.text().trimmed();
    }
    int FindCurrentIndex() override { return this->m_editor.FindStringExact(this->m_value.ToQString()); }
    void SelectIndex(int index) override
    {
        if (index >= 0)
            this->m_value = this->m_editor.GetLBText(index);
    }

protected:
    UINT ComboOptions() const override { return KXReuse::CKXComboBox::kSorted; }

    bool m_listChosen = false;
};

class CListStringProperty : public CListStringPropertyBase<CListStringProperty, CListStringPropertyEditor> {
public:
    void SetListProvider(ValueListProvider provider) { m_provider = provider; }
    ValueListProvider GetListProvider() const { return m_provider; }
    void FillList() override;

private:
    ValueListProvider m_provider = nullptr;
};

class CListStringExProperty : public CListStringPropertyBase<CListStringExProperty, CListStringExPropertyEditor> {
public:
    void SetListProvider(ValueListProvider provider) { m_provider = provider; }
    ValueListProvider GetListProvider() const { return m_provider; }
    void SetItemChosenFn(ListItemChosenFn fn) { m_itemChosen = fn; }
    ListItemChosenFn GetItemChosenFn() const { return m_itemChosen; }
    void FillList() override;

protected:
    UINT ComboOptions() const override
    {
        return KXReuse::CKXComboBox::kSorted | KXReuse::CKXComboBox::kApplyFirstAlways;
    }

private:
    ValueListProvider m_provider = nullptr;
    ListItemChosenFn m_itemChosen = nullptr;
};

// Object names separated by ";"; the list offers "<多选...>" and every name
// the provider's objects bear.
class CMultiObjRelProperty : public CListStringPropertyBase<CMultiObjRelProperty, CMultiObjRelPropertyEditor> {
public:
    static constexpr UINT kIdMultiSelect = 29039;

    void SetObjectProvider(ObjectListProvider provider) { m_provider = provider; }
    ObjectListProvider GetObjectProvider() const { return m_provider; }
    // The objects the provider offers; empty without one.
    std::vector<CDSObject*> ProvidedObjects();
    // "<多选...>" first, then the name of every provided object.
    void FillList() override;

protected:
    // Choosing "<多选...>" again opens the dialog again.
    UINT ComboOptions() const override
    {
        return KXReuse::CKXComboBox::kSorted | KXReuse::CKXComboBox::kApplyFirstAlways;
    }

private:
    ObjectListProvider m_provider = nullptr;
};

// RTF text, changed only through its dialog; nothing is drawn.
class CRichTextProperty
    : public CStringPropertyBaseImpl<CRichTextProperty, CPropertyOfButtonEditCtrl<CRichTextProperty, CComBSTR, CRichTextPropertyEdit>> {
public:
    void GetValueText(QString& text, bool) override { text.clear(); }
};

} // namespace KXDesign::KXProperty
