/*
 * Fills an empty recordset with 100 made-up records when the report engine asks for data. Advise
 * connects the sink to the report, Invoke receives the event, and GenerateSampleRecords does the
 * filling. Group fields keep their values over runs of records, so that the groups show up, while
 * the other fields vary by record. The random numbers come from fixed seeds; only dates depend on
 * the current day and time.
 */
#include "workspace/korvex_report_event.h"

#include "kx/com/connection_point.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

#include <vector>

namespace KXDesign {

using KXEngine::IEngineCollection;
using KXEngine::IEngineObject;

namespace {

// The C runtime's seedable generator (the linear congruential one of the
// Microsoft runtime), so that sample data is the same everywhere.
class CSampleRandom {
public:
    void Seed(unsigned seed) { m_state = seed; }
    int Next()
    {
        // Unsigned arithmetic wraps, which the generator relies on. Seed 0 gives 2531011, whose
        // upper bits yield 38; seed 1 yields 41. Results lie between 0 and 32767.
        m_state = m_state * 214013u + 2531011u;
        return int((m_state >> 16) & 0x7FFFu);
    }

private:
    unsigned m_state = 1;
};

enum SampleFieldType : LONG { kText = 1, kInteger = 2, kFloat = 3, kCurrency = 4, kBoolean = 5, kDateTime = 6 };

struct GroupEntry {
    ComPtr<IEngineObject> field;
    QString name;
    // Stretches the runs of outer groups: with three entries the weights are 3, 2 and 1.
    int weight = 0;
    // Records left in the current run; 0 makes the next record start a new one.
    int remaining = 0;
    // Number of the current run, counted from 1 once the first has begun.
    int value = 0;
};

struct OtherField {
    ComPtr<IEngineObject> field;
    QString name;
};

QString TextOf(IEngineObject* object, LPCOLESTR name)
{
    CComBSTR text;
    object->GetText(name, &text);
    return text.ToQString();
}

LONG TypeOf(IEngineObject* field)
{
    // Stays 0 if the engine sets nothing, which matches no field type, so the field is left empty.
    LONG type = 0;
    field->GetLong(u"Type", &type);
    return type;
}

ComPtr<IEngineObject> ItemAt(IEngineCollection* collection, LONG index)
{
    ComPtr<IEngineObject> item;
    CComVariant at(index);
    collection->Item(&at, item.GetAddressOf());
    return item;
}

LONG CountOf(IEngineCollection* collection)
{
    // A missing collection counts as empty, so the loops over it need no test.
    LONG count = 0;
    if (collection)
        collection->get_Count(&count);
    return count;
}

DATE Today()
{
    const QDate today = QDate::currentDate();
    DATE date = 0;
    PartsToVariantTime(today.year(), today.month(), today.day(), 0, 0, 0, &date);
    return date;
}

DATE Now()
{
    const QDateTime now = QDateTime::currentDateTime();
    DATE date = 0;
    PartsToVariantTime(now.date().year(), now.date().month(), now.date().day(), now.time().hour(),
                       now.time().minute(), now.time().second(), &date);
    return date;
}

CComVariant DateValue(DATE date)
{
    CComVariant value;
    // The type is set by hand because a DATE is a double and would otherwise pass for a plain
    // number.
    value.vt = VT_DATE;
    value.date = date;
    return value;
}

void Put(IEngineObject* recordset, const QString& field, const CComVariant& value)
{
    recordset->PutRecordValue(reinterpret_cast<LPCOLESTR>(field.utf16()), &value);
}

} // namespace

HRESULT CKorvexReportEvent::Invoke(DISPID id, WORD, DISPPARAMS*, VARIANT*)
{
    if (id == KXEngine::DISPID_KORVEX_RECORDS_WANTED)
        GenerateSampleRecords(m_report.Get());
    return S_OK;
}

HRESULT CKorvexReportEvent::Advise()
{
    // A cookie other than zero means the sink is already connected; a second connection would
    // deliver each event twice.
    if (!m_report || m_cookie)
        return S_FALSE;
    return AtlAdvise(m_report.Get(), static_cast<IDispatch*>(this), KXEngine::DIID__IKorvexReportEvents, &m_cookie);
}

void CKorvexReportEvent::Unadvise()
{
    if (m_report && m_cookie)
        AtlUnadvise(m_report.Get(), KXEngine::DIID__IKorvexReportEvents, m_cookie);
    // Reset so that a repeated call does nothing and Advise can connect again.
    m_cookie = 0;
}

void GenerateSampleRecords(KXEngine::IEngineReport* report)
{
    if (!report)
        return;
    ComPtr<IEngineObject> grid;
    if (FAILED(report->GetDetailGrid(grid.GetAddressOf())) || !grid)
        return;
    ComPtr<IEngineObject> recordset;
    if (FAILED(grid->GetChild(u"Recordset", recordset.GetAddressOf())) || !recordset)
        return;
    LONG records = 0;
    recordset->get_RecordCount(&records);
    // Existing records are left alone; samples go only into an empty recordset.
    if (records >= 1)
        return;

    ComPtr<IEngineCollection> fields;
    recordset->GetCollection(u"Fields", fields.GetAddressOf());
    const auto findField = [&](const QString& name) -> ComPtr<IEngineObject> {
        for (LONG i = 1; i <= CountOf(fields.Get()); ++i) {
            ComPtr<IEngineObject> field = ItemAt(fields.Get(), i);
            if (field && TextOf(field.Get(), u"Name").compare(name, Qt::CaseInsensitive) == 0)
                return field;
        }
        return {};
    };

    std::vector<GroupEntry> groups;
    ComPtr<IEngineCollection> groupItems;
    grid->GetCollection(u"Groups", groupItems.GetAddressOf());
    for (LONG g = 1; g <= CountOf(groupItems.Get()); ++g) {
        ComPtr<IEngineObject> group = ItemAt(groupItems.Get(), g);
        if (!group)
            continue;
        // A group may name several fields: "Region; City" gives two entries, the outer one first.
        // Unknown names are skipped.
        for (const QString& name : TextOf(group.Get(), u"ByFields").split(u';', Qt::SkipEmptyParts)) {
            if (ComPtr<IEngineObject> field = findField(name.trimmed()))
                groups.push_back({field, TextOf(field.Get(), u"Name"), 0, 0, 0});
        }
    }
    const int n = int(groups.size());
    for (int i = 0; i < n; ++i) {
        groups[size_t(i)].weight = n - i;
        groups[size_t(i)].remaining = 0;
        groups[size_t(i)].value = 0;
    }

    std::vector<OtherField> others;
    for (LONG i = 1; i <= CountOf(fields.Get()); ++i) {
        ComPtr<IEngineObject> field = ItemAt(fields.Get(), i);
        if (!field)
            continue;
        bool grouped = false;
        // Fields are compared by object identity; those that serve a group are filled by the run
        // logic and must not be overwritten below.
        for (const GroupEntry& entry : groups)
            grouped = grouped || entry.field.Get() == field.Get();
        if (!grouped)
            others.push_back({field, TextOf(field.Get(), u"Name")});
    }

    CSampleRandom random;
    const DATE today = Today();
    const DATE now = Now();
    for (int k = 0; k < 100; ++k) {
        recordset->AddNewRecord();
        for (int i = 0; i < n; ++i) {
            if (groups[size_t(i)].remaining == 0) {
                // When a run ends, the runs of the inner groups restart too, even if they have
                // records left, so that an inner value does not reach across an outer change.
                for (int j = i; j < n; ++j) {
                    GroupEntry& entry = groups[size_t(j)];
                    random.Seed(unsigned(entry.value));
                    // The seed is the value before it is raised. For a single group the runs are
                    // 9, 2 and 6 records long. With two groups the outer run takes 18, so the
                    // inner one has used 9 + 2 + 6 and one more record when both restart.
                    entry.remaining = (random.Next() % 10 + 1) * entry.weight;
                    entry.value += 1;
                }
            }
            GroupEntry& entry = groups[size_t(i)];
            entry.remaining -= 1;
            switch (TypeOf(entry.field.Get())) {
            case kText: Put(recordset.Get(), entry.name, CComVariant(QStringLiteral("%1 %2").arg(entry.name).arg(entry.value))); break;
            case kInteger: Put(recordset.Get(), entry.name, CComVariant(LONG(entry.value))); break;
            case kFloat:
            case kCurrency:
                // Seeded with the group's value: the number changes with the group.
                random.Seed(unsigned(entry.value));
                // Between 0 and 99.99; value 1 draws 41 and gives 0.41 for the whole run.
                Put(recordset.Get(), entry.name, CComVariant(double(random.Next() % 10000) / 100.0));
                break;
            case kBoolean: Put(recordset.Get(), entry.name, CComVariant(random.Next() % 2 == 0)); break;
            // A whole day is 1 in a DATE, so the first run gets tomorrow's date at midnight.
            case kDateTime: Put(recordset.Get(), entry.name, DateValue(today + entry.value)); break;
            default: break;
            }
        }
        // Seeding by record number makes these fields independent of how many numbers the groups
        // have drawn.
        random.Seed(unsigned(k));
        for (const OtherField& other : others) {
            // Leaves about one value in twenty empty, so that the layout also shows gaps. In the
            // record with k = 19 the first draw is 100, and its first ungrouped field stays empty.
            if (random.Next() % 20 == 0)
                continue;
            switch (TypeOf(other.field.Get())) {
            case kText:
                Put(recordset.Get(), other.name, CComVariant(QStringLiteral("%1 %2").arg(other.name).arg(random.Next() % 10000)));
                break;
            case kInteger: Put(recordset.Get(), other.name, CComVariant(LONG(random.Next() % 10000 - 5000))); break;
            case kFloat:
            case kCurrency:
                // Runs from -50.00 to 49.99, so negative amounts appear as well.
                Put(recordset.Get(), other.name, CComVariant(double(random.Next() % 10000 - 5000) / 100.0));
                break;
            case kBoolean: Put(recordset.Get(), other.name, CComVariant(random.Next() % 2 == 0)); break;
            // Up to 99.99 days after now; the fraction also shifts the time of day.
            case kDateTime: Put(recordset.Get(), other.name, DateValue(now + double(random.Next() % 10000) / 100.0)); break;
            default: break;
            }
        }
        recordset->PostRecord();
    }
}

} // namespace KXDesign
