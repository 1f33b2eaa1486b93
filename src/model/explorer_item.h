#pragma once
// CExplorerItem: one node of the object explorer. The explorer lists every
// design object, so a node keeps only its text as item data; its object, its
// image index and its image (one of the explorer's shared icons) are plain
// members, answered through data() under the same roles as stored data.
#include <QTreeWidgetItem>

class QIcon;

namespace KXDesign {

class CDSObject;

class CExplorerItem final : public QTreeWidgetItem {
public:
    // The item type (QTreeWidgetItem::type()) of explorer nodes.
    static constexpr int kType = QTreeWidgetItem::UserType + 1;

    CExplorerItem(CDSObject* object, int imageIndex);

    // The explorer node the item is, or null for any other item.
    static CExplorerItem* Of(QTreeWidgetItem* item)
    {
        return item && item->type() == kType ? static_cast<CExplorerItem*>(item) : nullptr;
    }
    static const CExplorerItem* Of(const QTreeWidgetItem* item)
    {
        return item && item->type() == kType ? static_cast<const CExplorerItem*>(item) : nullptr;
    }

    CDSObject* Object() const { return m_object; }
    int ImageIndex() const { return m_imageIndex; }
    // image: a shared icon that outlives the item; null shows none.
    void SetImage(const QIcon* image);

    QVariant data(int column, int role) const override;
    void setData(int column, int role, const QVariant& value) override;

private:
    CDSObject* m_object;
    const QIcon* m_image = nullptr;
    int m_imageIndex;
};

} // namespace KXDesign
