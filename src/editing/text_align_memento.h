#pragma once
// CObjectTextAlignMemento: the TextAlign of a control or of a column cell's
// control before a format action; applying swaps it, for undo and redo.
#include "editing/memento.h"
#include "model/object_path.h"

namespace KXDesign::KXUndoRedo {

class CObjectTextAlignMemento : public CMemento {
public:
    CObjectTextAlignMemento(const ObjectPath& path, int32_t oldTextAlign) : m_textAlign(oldTextAlign), m_path(path) {}
    ~CObjectTextAlignMemento() override;

    int32_t GetWeight() const override { return kFixedMementoWeight; }
    void Undo(IDesignHost* designer) override { Apply(designer); }
    void Redo(IDesignHost* designer) override { Apply(designer); }

    int32_t GetTextAlign() const { return m_textAlign; }
    const ObjectPath& GetPath() const { return m_path; }

private:
    void Apply(IDesignHost* designer);

    int32_t m_textAlign;
    ObjectPath m_path;
};

} // namespace KXDesign::KXUndoRedo
