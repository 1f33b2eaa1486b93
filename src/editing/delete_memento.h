#pragma once
// CDeleteObjectMemento: an object about to be deleted, kept as its engine
// text with its children and the name links of the objects that referred to
// it. Undo re-creates it at its path and re-links them; redo deletes again.
#include "editing/memento.h"
#include "editing/memento_text.h"
#include "model/object_link.h"
#include "model/object_path.h"

#include <vector>

namespace KXDesign::KXUndoRedo {

class CDeleteObjectMemento : public CMemento {
public:
    // object: about to be deleted.
    explicit CDeleteObjectMemento(CDSObject* object);
    ~CDeleteObjectMemento() override;

    int32_t GetWeight() const override { return m_text.Length() + kFixedMementoWeight; }
    void Undo(IDesignHost* designer) override;
    void Redo(IDesignHost* designer) override;

    const ObjectPath& GetPath() const { return m_path; }
    const CMementoText& GetText() const { return m_text; }
    const std::vector<AttachmentRecord>& GetLinks() const { return m_links; }

private:
    void Capture(CDSObject* object);

    CMementoText m_text;
    ObjectPath m_path;
    std::vector<AttachmentRecord> m_links;
};

} // namespace KXDesign::KXUndoRedo
