#pragma once
// CReportMemento: the whole report with its children, before it is replaced
// as a whole. Applying loads the held report in place of the current one and
// holds the replaced one, for undo and redo.
#include "editing/memento.h"
#include "editing/memento_text.h"

namespace KXDesign::KXUndoRedo {

class CReportMemento : public CMemento {
public:
    explicit CReportMemento(CDSObject* report);
    ~CReportMemento() override;

    int32_t GetWeight() const override { return m_text.Length() + kFixedMementoWeight; }
    void Undo(IDesignHost* designer) override { Apply(designer); }
    void Redo(IDesignHost* designer) override { Apply(designer); }

    const CMementoText& GetText() const { return m_text; }

private:
    void Apply(IDesignHost* designer);

    CMementoText m_text;
};

} // namespace KXDesign::KXUndoRedo
