/*
 * Backs a flat combo list with a vector of object pointers and brackets each change of that vector
 * with the begin and end calls that Qt views need to stay in step. Texts are made from the objects
 * on request, except for one kept row whose string is stored with its row number. Clearing and
 * removing rows correct that pair before the end call, so a view that then asks for data gets a
 * matching answer.
 */
#include "property/object_list_model.h"

#include "model/object.h"

#include <algorithm>

namespace KXDesign::KXProperty {

CObjectListModel::CObjectListModel(QObject* parent) : QAbstractListModel(parent) {}

QString CObjectListModel::ItemText(const CDSObject* object)
{
    const QString name = object->GetName();
    const QString type = object->GetTypeDisplayName();
    return name.isEmpty() ? type : name + QLatin1Char(':') + type;
}

void CObjectListModel::Append(CDSObject* object)
{
    const int row = int(m_objects.size());
    beginInsertRows(QModelIndex(), row, row);
    m_objects.push_back(object);
    endInsertRows();
}

void CObjectListModel::Clear()
{
    // The last row passed below is inclusive, so an empty list would announce the range 0 to -1.
    if (m_objects.empty())
        return;
    beginRemoveRows(QModelIndex(), 0, int(m_objects.size()) - 1);
    m_objects.clear();
    m_objects.shrink_to_fit();
    KeepTextOf(-1);
    endRemoveRows();
}

int CObjectListModel::RowOf(const CDSObject* object) const
{
    const auto found = std::find(m_objects.begin(), m_objects.end(), object);
    return found == m_objects.end() ? -1 : int(found - m_objects.begin());
}

CDSObject* CObjectListModel::ObjectAt(int row) const
{
    return row >= 0 && row < int(m_objects.size()) ? m_objects[size_t(row)] : nullptr;
}

void CObjectListModel::KeepTextOf(int row)
{
    const CDSObject* object = ObjectAt(row);
    // A row outside the list, such as -1, drops the kept text; -1 equals no valid row in data().
    m_keptRow = object ? row : -1;
    m_keptText = object ? ItemText(object) : QString();
}

int CObjectListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_objects.size());
}

QVariant CObjectListModel::data(const QModelIndex& index, int role) const
{
    CDSObject* object = index.isValid() ? ObjectAt(index.row()) : nullptr;
    if (!object)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    // The kept row is answered from the stored string, without reading its object.
    case Qt::EditRole: return index.row() == m_keptRow ? m_keptText : ItemText(object);
    case Qt::UserRole: return QVariant::fromValue<void*>(object);
    default: return {};
    }
}

bool CObjectListModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || row < 0 || count <= 0 || row + count > int(m_objects.size()))
        return false;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    m_objects.erase(m_objects.begin() + row, m_objects.begin() + row + count);
    // With row 5 kept, removing two rows from row 1 moves it to 3; a kept row inside the removed
    // range loses its text.
    if (m_keptRow >= row + count)
        m_keptRow -= count;
    else if (m_keptRow >= row)
        KeepTextOf(-1);
    endRemoveRows();
    return true;
}

} // namespace KXDesign::KXProperty
