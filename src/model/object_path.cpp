/*
 * Finds and creates design objects from their paths through a table of function pointers indexed
 * by path kind. The report's own kinds are filled in when the table is first used, and the code
 * owning other objects must register its handlers before their paths can resolve. A control path
 * takes two steps, first to the band cell and then to the control inside it. Paths are also
 * converted to and from their 12-byte form here.
 */
#include "model/object_path.h"

#include "model/object.h"
#include "model/report.h"

#include <array>
#include <cstring>

namespace KXDesign {

namespace {

// Plain kinds use finder and creator, control kinds 20 to 28 only cellFinder. A null pointer means
// the step is unsupported and is skipped.
struct KindHandlers {
    PathFinder finder = nullptr;
    PathCreator creator = nullptr;
    PathCellFinder cellFinder = nullptr;
};

struct PathRegistry {
    // One slot more than the last kind, so that a kind is its own index; slot 0 stays empty.
    std::array<KindHandlers, PathKind::Last + 1> kinds{};
    PathControlFinder controlFinder = nullptr;
    PathControlCreator controlCreator = nullptr;
};

template <class List>
CDSObject* At(const List& list, int32_t index)
{
    // The sign is tested before the cast, since -1 as size_t would be a huge index. The list keeps
    // ownership of the object.
    return index >= 0 && size_t(index) < list.size() ? list[size_t(index)].get() : nullptr;
}

// The report's own kinds; the classes of the other objects register theirs.
PathRegistry MakeRegistry()
{
    PathRegistry registry;
    auto& k = registry.kinds;
    // Report, image list and detail grid get no creator, so CreateObjectAtPath merely looks them
    // up.
    k[PathKind::Report].finder = [](CDSReport& report, const ObjectPath&) -> CDSObject* { return &report; };
    k[PathKind::ImageList].finder = [](CDSReport& report, const ObjectPath&) { return report.ImageList(); };
    k[PathKind::PageHeader] = {[](CDSReport& report, const ObjectPath&) { return report.PageHeader(); },
                               [](CDSReport& report, const ObjectPath&) { report.InsertPageHeader(); }};
    k[PathKind::PageFooter] = {[](CDSReport& report, const ObjectPath&) { return report.PageFooter(); },
                               [](CDSReport& report, const ObjectPath&) { report.InsertPageFooter(); }};
    // The new header is moved to path.index so that the lookup after creation finds it under the
    // same path.
    k[PathKind::ReportHeader] = {
        [](CDSReport& report, const ObjectPath& path) { return At(report.ReportHeaders(), path.index); },
        [](CDSReport& report, const ObjectPath& path) { report.MoveReportHeader(report.AddReportHeader(), path.index); }};
    k[PathKind::ReportFooter] = {
        [](CDSReport& report, const ObjectPath& path) { return At(report.ReportFooters(), path.index); },
        [](CDSReport& report, const ObjectPath& path) { report.MoveReportFooter(report.AddReportFooter(), path.index); }};
    k[PathKind::DetailGrid].finder = [](CDSReport& report, const ObjectPath&) { return report.DetailGrid(); };
    k[PathKind::Parameter] = {
        [](CDSReport& report, const ObjectPath& path) { return At(report.Parameters(), path.index); },
        [](CDSReport& report, const ObjectPath& path) { report.MoveParameter(report.AddParameter(), path.index); }};
    return registry;
}

PathRegistry& Registry()
{
    // Built on the first call, so handlers can register during static initialisation of other
    // sources, whatever their order.
    static PathRegistry registry = MakeRegistry();
    return registry;
}

bool IsValidKind(int32_t kind)
{
    // No kind is defined for 19 and 29. The range test also guards the array index.
    return kind >= PathKind::First && kind <= PathKind::Last && kind != 19 && kind != 29;
}

} // namespace

void PackObjectPath(const ObjectPath& path, BYTE out[12])
{
    // Shifting fixes the byte order whatever the host's: kind 17 becomes 11 00 00 00 in
    // hexadecimal, and index -1 becomes FF FF FF FF.
    auto put = [&out](int at, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out[at + i] = BYTE(value >> (8 * i));
    };
    put(0, uint32_t(path.kind), 4);
    put(4, uint32_t(path.index), 4);
    put(8, uint16_t(path.ownerIndex), 2);
    put(10, uint16_t(path.controlKind), 2);
}

ObjectPath UnpackObjectPath(const BYTE in[12])
{
    auto get = [&in](int at, int bytes) {
        uint32_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= uint32_t(in[at + i]) << (8 * i);
        return value;
    };
    ObjectPath path;
    path.kind = int32_t(get(0, 4));
    path.index = int32_t(get(4, 4));
    // Narrowing to 16 bits before the signed cast brings negatives back: FFFF becomes -1, not
    // 65535.
    path.ownerIndex = int16_t(uint16_t(get(8, 2)));
    path.controlKind = int16_t(uint16_t(get(10, 2)));
    return path;
}

void RegisterPathKind(int32_t kind, PathFinder finder, PathCreator creator)
{
    // Invalid and control kinds are ignored silently. A later registration replaces the earlier
    // pair, even one of the report's own.
    if (IsValidKind(kind) && !IsControlPathKind(kind))
        Registry().kinds[size_t(kind)] = {finder, creator, nullptr};
}

void RegisterControlPathKind(int32_t kind, PathCellFinder cellFinder)
{
    if (IsControlPathKind(kind))
        Registry().kinds[size_t(kind)].cellFinder = cellFinder;
}

void RegisterControlPathHandlers(PathControlFinder finder, PathControlCreator creator)
{
    Registry().controlFinder = finder;
    Registry().controlCreator = creator;
}

CDSObject* GetSectionOfPath(CDSReport& report, const ObjectPath& path)
{
    // This test also keeps a bad kind from indexing the table.
    if (!IsControlPathKind(path.kind))
        return nullptr;
    PathCellFinder finder = Registry().kinds[size_t(path.kind)].cellFinder;
    return finder ? finder(report, path) : nullptr;
}

CDSObject* ResolveObjectPath(CDSReport& report, const ObjectPath& path)
{
    if (!IsValidKind(path.kind))
        return nullptr;
    if (IsControlPathKind(path.kind)) {
        CDSObject* cell = GetSectionOfPath(report, path);
        PathControlFinder finder = Registry().controlFinder;
        return cell && finder ? finder(*cell, path) : nullptr;
    }
    PathFinder finder = Registry().kinds[size_t(path.kind)].finder;
    return finder ? finder(report, path) : nullptr;
}

// The cell of a control path must already exist, so recreate holders before their controls. A
// creator runs without checking whether the place is taken.
CDSObject* CreateObjectAtPath(CDSReport& report, const ObjectPath& path)
{
    if (!IsValidKind(path.kind))
        return nullptr;
    if (IsControlPathKind(path.kind)) {
        CDSObject* cell = GetSectionOfPath(report, path);
        if (cell && Registry().controlCreator)
            Registry().controlCreator(*cell, path);
    } else if (PathCreator creator = Registry().kinds[size_t(path.kind)].creator) {
        creator(report, path);
    }
    // Creators return nothing, so the object is looked up again; for a kind without a creator this
    // yields whatever already stands there, or null.
    return ResolveObjectPath(report, path);
}

} // namespace KXDesign
