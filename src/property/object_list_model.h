#pragma once
// CObjectListModel: the items of the inspector's object combo. It holds the
// listed design objects only; an item's text ("name:type", or the type alone
// for an unnamed object) and its data (the object) are made when asked, so a
// large design costs one pointer per object here. The current item's text is
// kept as it was when the item became current: objects may leave the design
// before the combo is refilled, and the closed combo paints that text.
#include <QAbstractListModel>

#include <vector>

namespace KXDesign {
class CDSObject;
}

namespace KXDesign::KXProperty {

class CObjectListModel final : public QAbstractListModel {
public:
    explicit CObjectListModel(QObject* parent = nullptr);

    static QString ItemText(const CDSObject* object);

    void Append(CDSObject* object);
    void Clear();
    // The row of the object, or -1 when it is not listed.
    int RowOf(const CDSObject* object) const;
    CDSObject* ObjectAt(int row) const;
    // Keeps the row's text from now on (the combo's current row; -1: none).
    void KeepTextOf(int row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

private:
    std::vector<CDSObject*> m_objects;
    int m_keptRow = -1;
    QString m_keptText;
};

} // namespace KXDesign::KXProperty
