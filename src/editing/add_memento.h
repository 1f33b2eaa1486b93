#pragma once
// CAddObjectMemento: an object that was added. Undo deletes it, keeping its
// engine text with its children; redo re-creates it at its path from that text.
#include "editing/memento.h"
#include "editing/memento_text.h"
#include "model/object_path.h"

namespace KXDesign::KXUndoRedo {

class CAddObjectMemento : public CMemento {
public:
    // object: already added.
    explicit CAddObjectMemento(CDSObject* object);
    ~CAddObjectMemento() override;

    int32_t GetWeight() const override { return m_text.Length() + kFixedMementoWeight; }
    void Undo(IDesignHost* designer) override;
    void Redo(IDesignHost* designer) override;

    const ObjectPath& GetPath() const { return m_path; }
    const CMementoText& GetText() const { return m_text; }

private:
    CMementoText m_text;
    ObjectPath m_path;
};

} // namespace KXDesign::KXUndoRedo
