#pragma once
// The design objects of the report whose classes the model does not build
// out: each keeps the engine text of the engine object it was loaded from and
// writes it back on save, so that a loaded and saved report loses nothing.
#include "model/object.h"
#include "model/object_link.h"

#include <QByteArray>

#include <vector>

namespace KXDesign {

// The engine text of one engine object (captured in its own report); empty on failure.
QByteArray CaptureEngineObject(KXEngine::IEngineObject* engine);
// Puts a captured text into an engine object of the same class.
bool RestoreEngineObject(KXEngine::IEngineObject* engine, const QByteArray& text);
// The class name of an engine object.
QString EngineClassName(KXEngine::IEngineObject* engine);

class CDSKeptObject : public CDSObject {
public:
    // engineClass: the class of the engine object a new one saves into.
    CDSKeptObject(CDSObject* owner, IDesignHost* designer, ClassTypeCode typeCode, int32_t pathKind,
                  QString engineClass, UINT englishId, UINT chineseId);

    ClassTypeCode GetTypeId() const override { return m_typeCode; }
    KXEngine::IEngineObject* CreateEngineObject() override;
    void GetObjectPath(ObjectPath& path) const override;
    int GetTreeImageIndex() const override;
    QString GetTypeDisplayName() const override;
    QString GetTypeNameEnglish() const override;
    QString GetTypeNameLocal() const override;
    void LoadFromEngine(KXEngine::IEngineObject* engine, bool full) override;
    void SaveToEngine(KXEngine::IEngineObject* engine, bool full) override;
    void Delete() override;

    const QString& EngineClass() const { return m_engineClass; }
    const QByteArray& KeptText() const { return m_text; }

private:
    ClassTypeCode m_typeCode;
    int32_t m_pathKind;
    QString m_engineClass;
    UINT m_englishId;
    UINT m_chineseId;
    QByteArray m_text;
};

} // namespace KXDesign
