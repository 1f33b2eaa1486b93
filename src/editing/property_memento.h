#pragma once
// CObjectPropertyMemento: the engine text of one object without its
// children, taken before one of its properties changed. Undo and redo both
// swap the held text with the object's current state.
#include "editing/memento.h"
#include "editing/memento_text.h"
#include "model/object.h"

namespace KXDesign::KXUndoRedo {

class CObjectPropertyMemento : public CMemento {
public:
    CObjectPropertyMemento(CDSObject* object, PropertyRefreshKind refreshKind);
    ~CObjectPropertyMemento() override;

    int32_t GetWeight() const override { return m_text.Length() + kFixedMementoWeight; }
    void Undo(IDesignHost* designer) override { Apply(designer); }
    void Redo(IDesignHost* designer) override { Apply(designer); }

    const ObjectPath& GetPath() const { return m_path; }
    const CMementoText& GetText() const { return m_text; }
    PropertyRefreshKind GetRefreshKind() const { return m_refreshKind; }

private:
    void Apply(IDesignHost* designer);

    ObjectPath m_path;
    CMementoText m_text;
    PropertyRefreshKind m_refreshKind;
};

} // namespace KXDesign::KXUndoRedo
