#pragma once
// CGroupPropertyBase: a property edited both as a whole (its text in a
// CPropertyEdit) and through child rows that each hold one part of the value.
// An edit of a child changes only that part of each object's own value.
// TProperty provides ValueEquals, ParseGroupText (throws CKXException) and
// FoldChild (writes a changed child's part into a value).
#include "property/property_impl.h"

#include <utility>
#include <vector>

namespace KXDesign::KXProperty {

template <class TProperty, class TValue>
class CGroupPropertyBase : public CPropertyOfEditCtrl<TProperty, TValue> {
public:
    std::vector<GroupChildEntry>* GetChildren() override { return &m_children; }

    // The first object's value; the children show nothing until refreshed.
    void ReadFrom(CDSObject* object) override
    {
        CPropertyOfEditCtrl<TProperty, TValue>::ReadFrom(object);
        for (GroupChildEntry& entry : m_children) {
            entry.changed = 0;
            entry.child->SetValueValid(false);
        }
    }
    // The object's own value with the changed children folded in.
    void ApplyTo(CDSObject* object) override
    {
        TValue value = this->m_value;
        if (this->m_getter)
            this->m_getter(object, &value);
        for (const GroupChildEntry& entry : m_children)
            if (entry.changed)
                static_cast<TProperty*>(this)->FoldChild(entry, value);
        if (this->m_setter)
            this->m_setter(this, object, &value);
        if (this->IsLastAppliedObject(object))
            ClearChanged();
    }
    void CommitChildren() override
    {
        for (GroupChildEntry& entry : m_children) {
            CPropertyBase* child = entry.child.get();
            child->ParseEditor();
            if (!child->GetModifiedFlag())
                continue;
            // The child's own setter writes its part into the held value.
            child->ApplyTo(nullptr);
            child->SetModifiedFlag(false);
            entry.changed = 1;
            this->m_modified = 1;
        }
    }
    void RefreshChildren() override
    {
        for (GroupChildEntry& entry : m_children) {
            entry.child->ReadFrom(nullptr);
            entry.child->SetValueValid(true);
        }
    }
    void DrawValue(HDC dc, const RECT& cell, bool native) override
    {
        QString text;
        this->GetValueText(text, native);
        DrawPropertyText(dc, cell, text);
    }
    // Every listed part reaches every object.
    void EditorToValue() override
    {
        this->m_value = static_cast<TProperty*>(this)->ParseGroupText(this->m_editor.GetText().trimmed());
        RefreshChildren();
        for (GroupChildEntry& entry : m_children)
            entry.changed = 1;
    }

    void ClearChanged()
    {
        for (GroupChildEntry& entry : m_children)
            entry.changed = 0;
    }

protected:
    void AddChild(std::unique_ptr<CPropertyBase> child)
    {
        child->SetParent(this);
        m_children.push_back(GroupChildEntry{std::move(child), 0});
    }

    std::vector<GroupChildEntry> m_children;
};

} // namespace KXDesign::KXProperty
