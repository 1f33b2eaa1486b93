#pragma once
// The "..." button editors of the typed properties: each runs its own action
// (a command callback, the font dialog, the picture and RTF dialogs, a custom
// callback, the collection editor) and commits what it changed.
#include "property/property_edit.h"

namespace KXDesign::KXProperty {

// Editable text; the action is the property's command callback.
class CCommandStringPropertyEditor : public CPropertyButtonEdit {
public:
    using CPropertyButtonEdit::CPropertyButtonEdit;
    bool HasButton() const override;

protected:
    void ButtonAction() override;
};

class CFontPropertyEdit : public CPropertyButtonEdit {
public:
    using CPropertyButtonEdit::CPropertyButtonEdit;
    // The centred font dialog over the held font: screen, scalable fonts
    // with effects; OK takes the font and commits.
    void EditFontProperty();

protected:
    void ButtonAction() override { EditFontProperty(); }
};

class CPicturePropertyEdit : public CPropertyButtonEdit {
public:
    using CPropertyButtonEdit::CPropertyButtonEdit;
    bool HasButton() const override;

protected:
    void ButtonAction() override;
};

class CRichTextPropertyEdit : public CPropertyButtonEdit {
public:
    using CPropertyButtonEdit::CPropertyButtonEdit;
    bool HasButton() const override;

protected:
    void ButtonAction() override;
};

// The custom callback records its own undo and notifies.
class CCustomPropertyEdit : public CPropertyButtonEdit {
public:
    using CPropertyButtonEdit::CPropertyButtonEdit;
    bool HasButton() const override;

protected:
    void ButtonAction() override;
};

class CCollectionPropertyEdit : public CPropertyButtonEdit {
public:
    using CPropertyButtonEdit::CPropertyButtonEdit;
    bool HasButton() const override;

protected:
    void ButtonAction() override;
};

} // namespace KXDesign::KXProperty
