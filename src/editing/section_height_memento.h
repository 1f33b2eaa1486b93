#pragma once
// CSectionHeightMemento: a section's height in pixels before a resize;
// applying swaps it with the current height, for undo and redo.
#include "editing/memento.h"
#include "model/object_path.h"

namespace KXDesign::KXUndoRedo {

class CSectionHeightMemento : public CMemento {
public:
    explicit CSectionHeightMemento(CDSObject* section);
    ~CSectionHeightMemento() override;

    int32_t GetWeight() const override { return kFixedMementoWeight; }
    void Undo(IDesignHost* designer) override { Apply(designer); }
    void Redo(IDesignHost* designer) override { Apply(designer); }

    int32_t GetHeight() const { return m_height; }
    const ObjectPath& GetPath() const { return m_path; }

private:
    void Apply(IDesignHost* designer);

    int32_t m_height = 0;
    ObjectPath m_path;
};

} // namespace KXDesign::KXUndoRedo
