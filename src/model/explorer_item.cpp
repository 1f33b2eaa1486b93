/*
 * Answers column 0's object, image index and shared icon from members, and leaves the rest to
 * QTreeWidgetItem.
 */
#include "model/explorer_item.h"

#include "model/object.h"

#include <QIcon>

namespace KXDesign {

CExplorerItem::CExplorerItem(CDSObject* object, int imageIndex) : QTreeWidgetItem(kType), m_object(object), m_imageIndex(imageIndex)
{
}

void CExplorerItem::SetImage(const QIcon* image)
{
    // Compares addresses, not pictures; only the pointer is kept, so the icon must outlive its use
    // here.
    if (image == m_image)
        return;
    m_image = image;
    emitDataChanged();
}

QVariant CExplorerItem::data(int column, int role) const
{
    if (column == 0) {
        switch (role) {
        // Stored as void*, so callers must extract void* and cast back to CDSObject*.
        case kExplorerObjectRole: return QVariant::fromValue<void*>(m_object);
        case kExplorerImageRole: return m_imageIndex;
        case Qt::DecorationRole:
            if (m_image)
                return *m_image;
            // Without a shared icon, the base class supplies whatever icon setData stored.
            break;
        default: break;
        }
    }
    return QTreeWidgetItem::data(column, role);
}

void CExplorerItem::setData(int column, int role, const QVariant& value)
{
    if (column == 0) {
        switch (role) {
        case kExplorerObjectRole:
            m_object = static_cast<CDSObject*>(value.value<void*>());
            emitDataChanged();
            return;
        case kExplorerImageRole:
            m_imageIndex = value.toInt();
            emitDataChanged();
            return;
        case Qt::DecorationRole:
            // An icon set from outside replaces the shared one.
            m_image = nullptr;
            // Clearing the pointer first matters, because data() prefers it over the base class's
            // icon.
            break;
        default: break;
        }
    }
    QTreeWidgetItem::setData(column, role, value);
}

} // namespace KXDesign
