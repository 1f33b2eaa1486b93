#pragma once
// The order records: an object moved within its container. The callers move
// the object first and record afterwards, so the path holds the new position
// and the record the old index; applying swaps the two, for undo and redo.
#include "editing/memento.h"
#include "model/object_path.h"

namespace KXDesign::KXUndoRedo {

class CObjectOrderMemento : public CMemento {
public:
    CObjectOrderMemento(CDSObject* object, int32_t oldIndex);
    ~CObjectOrderMemento() override;

    int32_t GetWeight() const override { return kFixedMementoWeight; }
    void Undo(IDesignHost* designer) override { Apply(designer); }
    void Redo(IDesignHost* designer) override { Apply(designer); }
    // Moves the object to the index within its container; false when the
    // object is not of the kind the record moves.
    virtual bool ApplyOrder(CDSObject* object, int32_t index) = 0;

    int32_t GetOldIndex() const { return m_oldIndex; }
    const ObjectPath& GetPath() const { return m_path; }

private:
    void Apply(IDesignHost* designer);

    int32_t m_oldIndex;
    ObjectPath m_path;
};

// Z-order of a control in its band cell.
class CControlOrderMemento : public CObjectOrderMemento {
public:
    using CObjectOrderMemento::CObjectOrderMemento;
    bool ApplyOrder(CDSObject* object, int32_t index) override;
};

class CReportHeaderOrderMemento : public CObjectOrderMemento {
public:
    using CObjectOrderMemento::CObjectOrderMemento;
    bool ApplyOrder(CDSObject* object, int32_t index) override;
};

class CReportFooterOrderMemento : public CObjectOrderMemento {
public:
    using CObjectOrderMemento::CObjectOrderMemento;
    bool ApplyOrder(CDSObject* object, int32_t index) override;
};

class CParameterOrderMemento : public CObjectOrderMemento {
public:
    using CObjectOrderMemento::CObjectOrderMemento;
    bool ApplyOrder(CDSObject* object, int32_t index) override;
};

// A field within its recordset.
class CFieldOrderMemento : public CObjectOrderMemento {
public:
    using CObjectOrderMemento::CObjectOrderMemento;
    bool ApplyOrder(CDSObject* object, int32_t index) override;
};

// A group within the detail grid.
class CGroupOrderMemento : public CObjectOrderMemento {
public:
    using CObjectOrderMemento::CObjectOrderMemento;
    bool ApplyOrder(CDSObject* object, int32_t index) override;
};

} // namespace KXDesign::KXUndoRedo
