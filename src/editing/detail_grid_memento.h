#pragma once
// CDetailGridMemento: the whole detail grid with its children and the name
// links into it, before a change of its structure. Applying replaces the
// report's grid by the held one and holds the replaced one, for undo and redo.
#include "editing/memento.h"
#include "editing/memento_text.h"
#include "model/object_link.h"

#include <vector>

namespace KXDesign::KXUndoRedo {

class CDetailGridMemento : public CMemento {
public:
    explicit CDetailGridMemento(CDSObject* grid);
    ~CDetailGridMemento() override;

    int32_t GetWeight() const override { return m_text.Length() + kFixedMementoWeight; }
    void Undo(IDesignHost* designer) override { Apply(designer); }
    void Redo(IDesignHost* designer) override { Apply(designer); }

    const CMementoText& GetText() const { return m_text; }
    const std::vector<AttachmentRecord>& GetLinks() const { return m_links; }

private:
    void Apply(IDesignHost* designer);

    CMementoText m_text;
    std::vector<AttachmentRecord> m_links;
};

} // namespace KXDesign::KXUndoRedo
