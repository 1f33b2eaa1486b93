#pragma once
// CColumnWidthMemento: a column's width in pixels before a drag; applying
// swaps it with the current width, for undo and redo.
#include "editing/memento.h"
#include "model/object_path.h"

namespace KXDesign::KXUndoRedo {

class CColumnWidthMemento : public CMemento {
public:
    CColumnWidthMemento(const ObjectPath& path, int32_t oldWidth) : m_width(oldWidth), m_path(path) {}
    ~CColumnWidthMemento() override;

    int32_t GetWeight() const override { return kFixedMementoWeight; }
    void Undo(IDesignHost* designer) override { Apply(designer); }
    void Redo(IDesignHost* designer) override { Apply(designer); }

    int32_t GetWidth() const { return m_width; }
    const ObjectPath& GetPath() const { return m_path; }

private:
    void Apply(IDesignHost* designer);

    int32_t m_width;
    ObjectPath m_path;
};

} // namespace KXDesign::KXUndoRedo
