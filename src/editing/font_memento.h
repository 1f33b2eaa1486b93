#pragma once
// CObjectFontMemento: an object's font before a format action; applying
// swaps it with the object's current font, for undo and redo.
#include "editing/memento.h"
#include "model/object_path.h"

#include "kx/com/comptr.h"
#include "kx/com/font.h"

namespace KXDesign::KXUndoRedo {

class CObjectFontMemento : public CMemento {
public:
    CObjectFontMemento(const ObjectPath& path, IFont* font);
    ~CObjectFontMemento() override;

    int32_t GetWeight() const override { return kFixedMementoWeight; }
    void Undo(IDesignHost* designer) override { Apply(designer); }
    void Redo(IDesignHost* designer) override { Apply(designer); }

    IFont* GetFont() const { return m_font.Get(); }
    const ObjectPath& GetPath() const { return m_path; }

private:
    void Apply(IDesignHost* designer);

    ComPtr<IFont> m_font;
    ObjectPath m_path;
};

} // namespace KXDesign::KXUndoRedo
