#pragma once
// Name links between design objects: the referenced side (CObjectAttacher),
// the referring side (CObjectAttachee), the link holders that keep lists of
// fields or columns by name, and the records with which undo re-links the
// referrers of an object it rebuilt.
#include "model/object_path.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace KXDesign {

class CDSObject;
class CDSReport;
class CObjectAttachee;

// Messages of unknown names.
inline constexpr UINT kMsgNoSuchColumn = 24012;
inline constexpr UINT kMsgNoSuchParameter = 24013;
inline constexpr UINT kMsgNoSuchField = 24014;
inline constexpr UINT kMsgNoSuchMemoBox = 24227;

// Referrer kinds: how the owning design object of a referrer is reached.
inline constexpr int32_t kReferrerControl = 0;
inline constexpr int32_t kReferrerGroup = 1;
inline constexpr int32_t kReferrerGroupHeader = 2;
inline constexpr int32_t kReferrerRecordset = 3;
inline constexpr int32_t kReferrerCrossTab = 4;

class CObjectAttacher {
public:
    explicit CObjectAttacher(CDSObject* self) : m_self(self) {}
    ~CObjectAttacher();
    CObjectAttacher(const CObjectAttacher&) = delete;
    CObjectAttacher& operator=(const CObjectAttacher&) = delete;

    // The design object this attacher is.
    CDSObject* AttacherObject() const { return m_self; }
    // A referrer is listed once per link it holds.
    void Register(CObjectAttachee* referrer) { m_referrers.push_back(referrer); }
    // Removes one entry of the referrer.
    void Unregister(CObjectAttachee* referrer);
    const std::vector<CObjectAttachee*>& Referrers() const { return m_referrers; }
    bool IsRegistered(const CObjectAttachee* referrer) const;
    // Every registered referrer clears its links to this attacher; the list empties.
    void NotifyGone();

private:
    CDSObject* m_self;
    std::vector<CObjectAttachee*> m_referrers;
};

// The attacher of a design object, or null when it is none.
CObjectAttacher* AttacherOf(CDSObject* object);

class CObjectAttachee {
public:
    CObjectAttachee(int32_t referrerKind, CDSObject* owner) : m_referrerKind(referrerKind), m_owner(owner) {}
    virtual ~CObjectAttachee() = default;

    virtual void OnAttacherGone(CObjectAttacher* attacher) = 0;
    virtual void AttachTo(CObjectAttacher* attacher, int32_t attacherKind) = 0;
    virtual void ReattachAll() = 0;
    virtual void DetachAll() = 0;

    int32_t ReferrerKind() const { return m_referrerKind; }
    // The design object whose path names this referrer.
    CDSObject* ReferrerObject() const { return m_owner; }

private:
    int32_t m_referrerKind;
    CDSObject* m_owner;
};

// The referrer side of a design object, or null when it is none.
CObjectAttachee* AttacheeOf(CDSObject* object);

struct AttachmentRecord {
    ObjectPath attacher;
    std::vector<ObjectPath> referrers; // in registration order
};

// The paths of the owning objects of the registered referrers (kinds 0 to 4 only).
std::vector<ObjectPath> CollectAttacheePaths(const CObjectAttacher& attacher);
AttachmentRecord MakeAttachmentRecord(const CObjectAttacher& attacher);
// Re-links each record's referrers to its attacher, then drops the records.
void RestoreAttachments(CDSReport& report, std::vector<AttachmentRecord>& records);

// A single link to one attacher object, with registration upkeep.
class CSingleLink {
public:
    explicit CSingleLink(CObjectAttachee* referrer) : m_referrer(referrer) {}
    CDSObject* Target() const { return m_target; }
    bool IsSet() const { return m_target != nullptr; }
    // Unregisters from the old target, links and registers with the new one.
    // False (nothing done) when the target is the current one.
    bool Set(CDSObject* target);
    // Links without registering (a load; ReattachAll registers later).
    void SetDirect(CDSObject* target) { m_target = target; }
    void Reattach();
    void Detach();
    // Clears the link when it points to the attacher.
    bool ClearIf(const CObjectAttacher* attacher);
    QString TargetName() const;

private:
    CObjectAttachee* m_referrer;
    CDSObject* m_target = nullptr;
};

// A recordset field named by a control's DataField.
class CDataFieldLink {
public:
    explicit CDataFieldLink(CObjectAttachee* owner) : m_link(owner) {}
    CDSObject* Field() const { return m_link.Target(); }
    // An empty name clears; an unknown one throws 24014 when required and
    // clears otherwise. True when the link changed.
    bool AttachByName(CDSReport* report, const QString& name, bool required);
    void LoadByName(CDSReport* report, const QString& name);
    bool AttachTo(CObjectAttacher* attacher, int32_t kind);
    void OnAttacherGone(CObjectAttacher* attacher) { m_link.ClearIf(attacher); }
    void ReattachAll() { m_link.Reattach(); }
    void DetachAll() { m_link.Detach(); }
    QString GetName() const { return m_link.TargetName(); }

private:
    CSingleLink m_link;
};

// An ordered list of linked objects kept by name ("A;B;C").
class CNameListLink {
public:
    void OnAttacherGone(CObjectAttacher* attacher);
    void ReattachAll();
    void DetachAll();
    const std::vector<CDSObject*>& Targets() const { return m_targets; }
    QString GetNames() const;

protected:
    using Lookup = CDSObject* (*)(CDSReport* report, const QString& name);
    CNameListLink(CDSReport* report, CObjectAttachee* owner, bool withWords, Lookup lookup, UINT unknownMessage,
                  int32_t targetKind)
        : m_report(report), m_owner(owner), m_withWords(withWords), m_lookup(lookup),
          m_unknownMessage(unknownMessage), m_targetKind(targetKind)
    {
    }
    // Strict parsing throws the unknown-name message; lenient skips the item.
    void Parse(const QString& text, bool strict, std::vector<CDSObject*>* targets, QStringList* words) const;
    void SetByNamesImpl(const QString& text);
    void LoadByNamesImpl(const QString& text);
    bool AttachToImpl(CObjectAttacher* attacher, int32_t kind);

    CDSReport* m_report;
    CObjectAttachee* m_owner;
    bool m_withWords;
    QStringList m_words;
    std::vector<CDSObject*> m_targets;

private:
    Lookup m_lookup;
    UINT m_unknownMessage;
    int32_t m_targetKind;
};

class CFieldListLink : public CNameListLink {
public:
    CFieldListLink(CDSReport* report, CObjectAttachee* owner, bool withWords);
    void SetByNames(const QString& text) { SetByNamesImpl(text); }
    void LoadByNames(const QString& text) { LoadByNamesImpl(text); }
    bool AttachTo(CObjectAttacher* attacher, int32_t kind) { return AttachToImpl(attacher, kind); }
    const QStringList& Words() const { return m_words; }
};

class CColumnListLink : public CNameListLink {
public:
    CColumnListLink(CDSReport* report, CObjectAttachee* owner);
    void SetByNames(const QString& text) { SetByNamesImpl(text); }
    // The lenient form used by loads.
    void Parse(const QString& text) { LoadByNamesImpl(text); }
    bool AttachTo(CObjectAttacher* attacher, int32_t kind) { return AttachToImpl(attacher, kind); }
};

} // namespace KXDesign
