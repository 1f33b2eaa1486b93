/*
 * Keeps links between design objects in step at both ends: the referring side holds target
 * pointers, and each target's CObjectAttacher lists its referrers so that they can drop those
 * pointers when it goes. Set and SetByNames change both ends, while the load forms store pointers
 * alone and need one ReattachAll afterwards. For undo, the referrer list is saved as paths, which
 * are later resolved so that each referrer found is offered the attacher again.
 */
#include "model/object_link.h"

#include "model/object.h"
#include "model/report.h"
#include "toolkit/kx_exception.h"

#include <algorithm>

namespace KXDesign {

CObjectAttacher::~CObjectAttacher()
{
    // Derived classes notify first; this catches any that did not.
    NotifyGone();
}

void CObjectAttacher::Unregister(CObjectAttachee* referrer)
{
    auto it = std::find(m_referrers.begin(), m_referrers.end(), referrer);
    // Only the first match goes: an owner with two links to this object is listed twice and stays
    // listed after dropping one.
    if (it != m_referrers.end())
        m_referrers.erase(it);
}

bool CObjectAttacher::IsRegistered(const CObjectAttachee* referrer) const
{
    return std::find(m_referrers.begin(), m_referrers.end(), referrer) != m_referrers.end();
}

// Call this while the derived object is still whole, because the link holders recognise their
// target through AttacherOf, whose dynamic_cast needs the complete object.
void CObjectAttacher::NotifyGone()
{
    // The referrers clear their links without unregistering.
    std::vector<CObjectAttachee*> referrers;
    // Emptying the member first keeps the loop valid if a callback calls Unregister, and makes a
    // repeated NotifyGone do nothing.
    referrers.swap(m_referrers);
    for (CObjectAttachee* referrer : referrers)
        referrer->OnAttacherGone(this);
}

CObjectAttacher* AttacherOf(CDSObject* object) { return dynamic_cast<CObjectAttacher*>(object); }
CObjectAttachee* AttacheeOf(CDSObject* object) { return dynamic_cast<CObjectAttachee*>(object); }

std::vector<ObjectPath> CollectAttacheePaths(const CObjectAttacher& attacher)
{
    std::vector<ObjectPath> paths;
    for (const CObjectAttachee* referrer : attacher.Referrers()) {
        const int32_t kind = referrer->ReferrerKind();
        if (kind < kReferrerControl || kind > kReferrerCrossTab || referrer->ReferrerObject() == nullptr)
            continue;
        ObjectPath path;
        referrer->ReferrerObject()->GetObjectPath(path);
        paths.push_back(path);
    }
    return paths;
}

// Take the record while the objects still stand at their places, since it keeps paths, not
// pointers. Without an attacher object the path keeps kind 0, which resolves to null, so the
// restore skips it.
AttachmentRecord MakeAttachmentRecord(const CObjectAttacher& attacher)
{
    AttachmentRecord record;
    if (attacher.AttacherObject())
        attacher.AttacherObject()->GetObjectPath(record.attacher);
    record.referrers = CollectAttacheePaths(attacher);
    return record;
}

// Both ends must exist again before this runs, as a path that finds nothing is passed over. The
// kind tells a referrer which link is meant, such as 17 for a field.
void RestoreAttachments(CDSReport& report, std::vector<AttachmentRecord>& records)
{
    for (const AttachmentRecord& record : records) {
        CObjectAttacher* attacher = AttacherOf(report.FindObjectByPath(record.attacher));
        if (attacher == nullptr)
            continue;
        for (const ObjectPath& path : record.referrers) {
            if (CObjectAttachee* referrer = AttacheeOf(report.FindObjectByPath(path)))
                referrer->AttachTo(attacher, record.attacher.kind);
        }
    }
    records.clear();
}

bool CSingleLink::Set(CDSObject* target)
{
    // A target stored by SetDirect counts as current, so setting it again does not register it;
    // Reattach must.
    if (target == m_target)
        return false;
    if (CObjectAttacher* old = AttacherOf(m_target))
        old->Unregister(m_referrer);
    m_target = target;
    if (CObjectAttacher* now = AttacherOf(m_target))
        now->Register(m_referrer);
    return true;
}

// Adds an entry without looking for an existing one, so a second call would leave one behind after
// Detach.
void CSingleLink::Reattach()
{
    if (CObjectAttacher* attacher = AttacherOf(m_target))
        attacher->Register(m_referrer);
}

void CSingleLink::Detach()
{
    if (CObjectAttacher* attacher = AttacherOf(m_target))
        attacher->Unregister(m_referrer);
    m_target = nullptr;
}

bool CSingleLink::ClearIf(const CObjectAttacher* attacher)
{
    // The null test keeps an unset link from matching a null attacher.
    if (m_target == nullptr || AttacherOf(m_target) != attacher)
        return false;
    m_target = nullptr;
    return true;
}

QString CSingleLink::TargetName() const { return m_target ? m_target->GetName() : QString(); }

bool CDataFieldLink::AttachByName(CDSReport* report, const QString& name, bool required)
{
    CDSObject* field = nullptr;
    if (!name.isEmpty()) {
        field = report ? report->FindFieldByName(name) : nullptr;
        // Thrown before Set, so the old link survives a failed name.
        if (field == nullptr && required)
            throw KXReuse::CKXException(kMsgNoSuchField, {name});
    }
    return m_link.Set(field);
}

void CDataFieldLink::LoadByName(CDSReport* report, const QString& name)
{
    m_link.SetDirect(name.isEmpty() || report == nullptr ? nullptr : report->FindFieldByName(name));
}

bool CDataFieldLink::AttachTo(CObjectAttacher* attacher, int32_t kind)
{
    // A restore fills only an empty link and never replaces a newer target.
    if (kind != PathKind::Field || m_link.IsSet())
        return false;
    return m_link.Set(attacher->AttacherObject());
}

// Fills two parallel lists. With words on, "Qty Sum of;Price" gives targets Qty and Price with
// words "Sum of" and "", split at the first blank; with words off, blanks belong to the name. An
// empty item is still looked up.
void CNameListLink::Parse(const QString& text, bool strict, std::vector<CDSObject*>* targets,
                          QStringList* words) const
{
    targets->clear();
    words->clear();
    if (text.isEmpty())
        return;
    for (const QString& item : text.split(u';')) {
        QString name = item;
        QString word;
        if (m_withWords) {
            const qsizetype blank = item.indexOf(u' ');
            if (blank >= 0) {
                name = item.left(blank);
                word = item.mid(blank + 1);
            }
        }
        CDSObject* target = m_lookup(m_report, name);
        if (target == nullptr) {
            if (strict)
                throw KXReuse::CKXException(m_unknownMessage, {name});
            continue;
        }
        targets->push_back(target);
        words->push_back(word);
    }
}

void CNameListLink::SetByNamesImpl(const QString& text)
{
    std::vector<CDSObject*> targets;
    QStringList words;
    // Parsing into locals leaves the current links untouched when an unknown name throws.
    Parse(text, true, &targets, &words);
    if (targets != m_targets) {
        // DetachAll unregisters the old targets and clears both lists, so it must run before the
        // new ones move in. When only words differ, registrations stay as they are.
        DetachAll();
        m_targets = std::move(targets);
        ReattachAll();
    }
    m_words = std::move(words);
}

// Overwrites the targets without unregistering them, so use it before ReattachAll, not on a
// registered list.
void CNameListLink::LoadByNamesImpl(const QString& text) { Parse(text, false, &m_targets, &m_words); }

bool CNameListLink::AttachToImpl(CObjectAttacher* attacher, int32_t kind)
{
    CDSObject* target = attacher->AttacherObject();
    if (kind != m_targetKind || target == nullptr)
        return false;
    if (std::find(m_targets.begin(), m_targets.end(), target) != m_targets.end())
        return false;
    m_targets.push_back(target);
    // The empty word keeps both lists the same length.
    m_words.push_back(QString());
    attacher->Register(m_owner);
    return true;
}

void CNameListLink::OnAttacherGone(CObjectAttacher* attacher)
{
    // Going backwards, an erase does not shift entries still to be visited, and repeated targets
    // all go.
    for (size_t i = m_targets.size(); i-- > 0;) {
        if (AttacherOf(m_targets[i]) == attacher) {
            m_targets.erase(m_targets.begin() + qsizetype(i));
            if (qsizetype(i) < m_words.size())
                m_words.removeAt(qsizetype(i));
        }
    }
}

void CNameListLink::ReattachAll()
{
    for (CDSObject* target : m_targets)
        if (CObjectAttacher* attacher = AttacherOf(target))
            attacher->Register(m_owner);
}

void CNameListLink::DetachAll()
{
    for (CDSObject* target : m_targets)
        if (CObjectAttacher* attacher = AttacherOf(target))
            attacher->Unregister(m_owner);
    m_targets.clear();
    m_words.clear();
}

QString CNameListLink::GetNames() const
{
    // Writes the form Parse reads; an empty word adds no trailing blank.
    QString out;
    for (size_t i = 0; i < m_targets.size(); ++i) {
        if (i > 0)
            out += u';';
        out += m_targets[i]->GetName();
        if (m_withWords && qsizetype(i) < m_words.size() && !m_words[qsizetype(i)].isEmpty())
            out += u' ' + m_words[qsizetype(i)];
    }
    return out;
}

namespace {
CDSObject* LookupField(CDSReport* report, const QString& name)
{
    return report ? report->FindFieldByName(name) : nullptr;
}
CDSObject* LookupColumn(CDSReport* report, const QString& name)
{
    return report ? report->FindColumnByName(name) : nullptr;
}
} // namespace

CFieldListLink::CFieldListLink(CDSReport* report, CObjectAttachee* owner, bool withWords)
    : CNameListLink(report, owner, withWords, LookupField, kMsgNoSuchField, PathKind::Field)
{
}

CColumnListLink::CColumnListLink(CDSReport* report, CObjectAttachee* owner)
    : CNameListLink(report, owner, false, LookupColumn, kMsgNoSuchColumn, PathKind::Column)
{
}

} // namespace KXDesign
