#pragma once
// A collection of design objects, edited in the collection dialog opened by
// its "..." button; the value is a placeholder and the cell shows the row's
// name in parentheses. The callbacks do the model work.
#include "property/property_impl.h"

#include <vector>

namespace KXDesign::KXProperty {

using CollectionListFn = void (*)(CDSObject* owner, std::vector<CDSObject*>* members);
// The new member, or null when none was added.
using CollectionAddFn = CDSObject* (*)(CDSObject* owner);
using CollectionRemoveFn = void (*)(CDSObject* owner, CDSObject* member);
// Null disables moving.
using CollectionMoveFn = void (*)(CDSObject* member, int newIndex);

class CCollectionProperty : public CPropertyOfButtonEditCtrl<CCollectionProperty, int16_t, CCollectionPropertyEdit> {
public:
    static bool ValueEquals(int16_t a, int16_t b) { return a == b; }

    void SetCollectionFns(CollectionListFn list, CollectionAddFn add, CollectionRemoveFn remove,
                          CollectionMoveFn move)
    {
        m_list = list;
        m_add = add;
        m_remove = remove;
        m_move = move;
    }
    CollectionListFn GetListFn() const { return m_list; }
    CollectionAddFn GetAddFn() const { return m_add; }
    CollectionRemoveFn GetRemoveFn() const { return m_remove; }
    CollectionMoveFn GetMoveFn() const { return m_move; }

    void GetValueText(QString& text, bool native) override
    {
        text = QLatin1Char('(') + GetDisplayName(native) + QLatin1Char(')');
    }
    void DrawValue(HDC dc, const RECT& cell, bool native) override
    {
        QString text;
        GetValueText(text, native);
        DrawPropertyText(dc, cell, text);
    }

private:
    CollectionListFn m_list = nullptr;
    CollectionAddFn m_add = nullptr;
    CollectionRemoveFn m_remove = nullptr;
    CollectionMoveFn m_move = nullptr;
};

} // namespace KXDesign::KXProperty
