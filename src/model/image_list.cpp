/*
 * Holds the report's pictures in one vector of COM references and carries them to and from the
 * engine's Images collection. Loading rebuilds the vector from that collection, and saving adds
 * one engine image for each picture held. The editing calls change only the vector, so an edit
 * reaches the engine with the next save. Selecting the list selects the report in its place.
 */
#include "model/image_list.h"

#include "model/report.h"
#include "model/design_host.h"

namespace KXDesign {

namespace {
constexpr const OLECHAR* kImagesKey = u"Images";
constexpr const OLECHAR* kPictureKey = u"Picture";
} // namespace

CDSImageList::CDSImageList(CDSObject* owner, IDesignHost* designer) : CDSObject(owner, designer) {}

CDSImageList::~CDSImageList() = default;

KXEngine::IEngineObject* CDSImageList::CreateEngineObject()
{
    IDesignHost* controller = GetController();
    KXEngine::IEngineReport* scratch = controller ? controller->GetScratchReport() : nullptr;
    ComPtr<KXEngine::IEngineObject> list;
    if (scratch == nullptr || FAILED(scratch->GetChild(u"ImageList", list.GetAddressOf())))
        return nullptr;
    // The scratch report keeps its image list alive.
    return list.Get();
}

void CDSImageList::Select(bool addToSelection)
{
    if (CDSReport* report = GetReport())
        report->Select(addToSelection);
}

void CDSImageList::LoadFromEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSObject::LoadFromEngine(engine, full);
    // Emptied before the collection is asked for, so an engine object without images leaves an
    // empty list and not the pictures of an earlier load.
    m_pictures.clear();
    ComPtr<KXEngine::IEngineCollection> images;
    if (FAILED(engine->GetCollection(kImagesKey, images.GetAddressOf())) || !images)
        return;
    LONG count = 0;
    images->get_Count(&count);
    // The engine counts its images in 16 bits.
    const int16_t total = int16_t(count);
    // Engine collections count from 1 while PictureAt counts from 0: when every image has a
    // picture, engine image 1 is PictureAt(0).
    for (int16_t i = 1; i <= total; ++i) {
        CComVariant index{LONG(i)};
        ComPtr<KXEngine::IEngineObject> image;
        if (FAILED(images->Item(&index, image.GetAddressOf())) || !image)
            continue;
        ComPtr<IPicture> picture;
        if (SUCCEEDED(image->GetPicture(kPictureKey, picture.GetAddressOf())) && picture)
            m_pictures.push_back(picture);
    }
}

void CDSImageList::SaveToEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSObject::SaveToEngine(engine, full);
    ComPtr<KXEngine::IEngineCollection> images;
    if (FAILED(engine->GetCollection(kImagesKey, images.GetAddressOf())) || !images)
        return;
    for (const ComPtr<IPicture>& picture : m_pictures) {
        ComPtr<KXEngine::IEngineObject> image;
        if (SUCCEEDED(images->Add(image.GetAddressOf())) && image)
            image->PutPicture(kPictureKey, picture.Get());
    }
}

IPicture* CDSImageList::PictureAt(int index) const
{
    // The sign is tested before the cast, as -1 turned into size_t would be a huge index.
    return index >= 0 && size_t(index) < m_pictures.size() ? m_pictures[size_t(index)].Get() : nullptr;
}

void CDSImageList::Append(IPicture* picture)
{
    if (picture)
        m_pictures.emplace_back(picture);
}

} // namespace KXDesign
