#pragma once
// The drop-down editors of the list-based properties: boolean, enumeration
// and colour lists, and the list-string family (plain, with a list-choice
// callback, and multi-object relations).
#include "property/property_combo_box.h"

namespace KXDesign::KXProperty {

class CBooleanPropertyEditor : public CPropertyComboBox {
public:
    using CPropertyComboBox::CPropertyComboBox;
};

class CEnumPropertyEditor : public CPropertyComboBox {
public:
    using CPropertyComboBox::CPropertyComboBox;
};

// Owner-drawn colour items; its own text area shows a swatch of the colour.
// Choosing item 0 ("自定义颜色...") opens the colour dialog.
class CColorPropertyEditor : public CPropertyComboBox {
public:
    using CPropertyComboBox::CPropertyComboBox;

    void OnDrawItem(HDC__* dc, int index, const RECT& rect, bool selected) override;
    void OnSelChange() override;
    // The colour dialog (full open) from the held colour: OK puts the chosen
    // colour into item 0 and commits it; Cancel selects the cached item again.
    void EditColorPropertyCustom();
    // The swatch of the edit part, in client coordinates.
    QRect GetSwatchRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

// Editable text, sorted list; Enter commits the typed text.
class CListStringPropertyEditor : public CPropertyComboBox {
public:
    using CPropertyComboBox::CPropertyComboBox;

protected:
    // Takes text as the property's new value and commits it.
    template <class TProperty>
    void CommitChosenText(TProperty* property, const QString& text);
    // Shows the held value again after a choice that changed nothing.
    template <class TProperty>
    void KeepHeldValue(TProperty* property);
};

// Up and Down never move onto item 0.
class CListStringExPropertyEditor : public CListStringPropertyEditor {
public:
    using CListStringPropertyEditor::CListStringPropertyEditor;
    // The property's list-choice callback decides first.
    void OnSelChange() override;

protected:
    int UpDownTarget(int index, bool down) const override;
};

// Item 0 ("<多选...>") opens the multi-object selection; Up and Down never
// move onto it.
class CMultiObjRelPropertyEditor : public CListStringPropertyEditor {
public:
    using CListStringPropertyEditor::CListStringPropertyEditor;
    void OnSelChange() override;

protected:
    int UpDownTarget(int index, bool down) const override;
};

} // namespace KXDesign::KXProperty
