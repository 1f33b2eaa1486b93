#pragma once
// The large reports of the benchmarks: static, field, memo, shape and line
// controls in rows over a page header, report headers, report footers and a
// page footer, written to report files and read back.
#include "engine/schema/schema_row.h"
#include "kx/engine/engine.h"

#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>

namespace KXBench {

using namespace KXEngine;

[[noreturn]] inline void Fail(const char* what)
{
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, what);
    std::abort();
}

inline ComPtr<IEngineObject> AddTo(IEngineObject* owner, const char16_t* collection, const char16_t* className)
{
    ComPtr<IEngineCollection> items;
    owner->GetCollection(collection, items.GetAddressOf());
    ComPtr<IEngineObject> item;
    if (items)
        items->AddOfClass(className, item.GetAddressOf());
    if (!item)
        Fail("cannot add an engine object");
    return item;
}

// Static, field, memo, shape and line controls in turn, 8 to a row, at most
// 1,000 to a section, none over another (overlapping rows would put more
// controls in view in a larger report).
constexpr int kControlTypes[] = {1, 4, 8, 2, 10};
constexpr int kControlsPerSection = 1000;
constexpr int kColumnsPerRow = 8;
constexpr int kRowsPerSection = kControlsPerSection / kColumnsPerRow;
constexpr double kRowPitch = 0.6;

inline void FillSection(IEngineObject* section, const QString& prefix, int count)
{
    section->PutDouble(u"Height", kRowsPerSection * kRowPitch + 1.0);
    for (int i = 0; i < count; ++i) {
        const int type = kControlTypes[i % std::size(kControlTypes)];
        ComPtr<IEngineObject> control = AddTo(section, u"Controls", ControlClassForType(type));
        const QString name = QStringLiteral("%1_%2").arg(prefix).arg(i);
        control->PutText(u"Name", reinterpret_cast<LPCOLESTR>(name.utf16()));
        const double left = 0.4 + (i % kColumnsPerRow) * 2.2;
        const double top = 0.2 + (i / kColumnsPerRow) * kRowPitch;
        control->PutDouble(u"Left", left);
        control->PutDouble(u"Top", top);
        control->PutDouble(u"Width", 2.0);
        control->PutDouble(u"Height", 0.5);
        switch (type) {
        case 1: control->PutText(u"Text", u"销售额合计 Total"); break;
        case 4: control->PutText(u"DataField", u"Customer"); break;
        case 8: control->PutText(u"Text", u"多行备注文本，长文本自动换行。A memo that wraps over its lines."); break;
        case 2: control->PutLong(u"ShapeType", 1 + i % 3); break;
        case 10:
            control->PutDouble(u"X2", left + 2.0);
            control->PutDouble(u"Y2", top);
            break;
        }
    }
}

// count controls over a page header, report headers, report footers and a
// page footer, each section filled in turn (one control at least to each), so
// the first section starts alike in reports of every size.
inline ComPtr<IEngineReport> BuildReport(int count)
{
    ComPtr<IEngineReport> report;
    if (FAILED(CreateEngineReport(report.GetAddressOf())))
        Fail("cannot create an engine report");
    const int sections = std::max(4, (count + kControlsPerSection - 1) / kControlsPerSection);
    int left = count;
    for (int s = 0; s < sections; ++s) {
        const char16_t* kind = s == 0              ? u"PageHeader"
                               : s == sections - 1 ? u"PageFooter"
                               : s % 2 == 1        ? u"ReportHeader"
                                                   : u"ReportFooter";
        ComPtr<IEngineObject> section = AddTo(report.Get(), u"Sections", kind);
        const int n = s == sections - 1 ? left : std::min(kControlsPerSection, left - (sections - 1 - s));
        FillSection(section.Get(), QStringLiteral("S%1").arg(s), n);
        left -= n;
    }
    return report;
}

// The report file of each size, written once into a folder that lives as long
// as the program.
inline QString ReportFile(int count)
{
    static QTemporaryDir folder;
    static std::map<int, QString> files;
    if (auto it = files.find(count); it != files.end())
        return it->second;
    const QString path = folder.filePath(QStringLiteral("report%1.kxf").arg(count));
    VARIANT_BOOL ok = VARIANT_FALSE;
    if (!folder.isValid() || FAILED(BuildReport(count)->SaveToFile(CComBSTR(path), &ok)) || ok != VARIANT_TRUE)
        Fail("cannot save a report file");
    files[count] = path;
    return path;
}

inline ComPtr<IEngineReport> LoadReportFile(const QString& path)
{
    ComPtr<IEngineReport> report;
    CreateEngineReport(report.GetAddressOf());
    VARIANT_BOOL ok = VARIANT_FALSE;
    if (FAILED(report->LoadFromFile(CComBSTR(path), &ok)) || ok != VARIANT_TRUE)
        Fail("cannot load a report file");
    return report;
}

} // namespace KXBench
