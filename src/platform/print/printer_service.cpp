/*
 * Answers questions about printers through one replaceable service object held in a function-local
 * static. The system service queries QPrinterInfo on each call, while the scriptable one searches
 * a list held in memory and counts successful opens. CDefaultPrinter asks the current service for
 * the default name, opens it and keeps its own copy of the description, so replacing the service
 * later does not affect it.
 */
#include "platform/print/printer_service.h"

#include <QPageSize>
#include <QPrinterInfo>
#include <QSizeF>

#include <cmath>

namespace KXPlatform::Print {

namespace {

// The slot holds a service from first use on; SetPrinterService puts a system service there when
// given null, so PrinterService can dereference it unchecked.
std::unique_ptr<IPrinterService>& Service()
{
    static std::unique_ptr<IPrinterService> service = std::make_unique<CPrinterService>();
    return service;
}

// Rounds instead of truncating, since a product such as 215.9 * 10 may land just below 2159 in
// floating point.
int TenthsOfMillimetre(double millimetres) { return int(std::lround(millimetres * 10.0)); }

} // namespace

QStringList CPrinterService::PrinterNames() const { return QPrinterInfo::availablePrinterNames(); }

QString CPrinterService::DefaultPrinterName() const { return QPrinterInfo::defaultPrinterName(); }

bool CPrinterService::OpenPrinter(const QString& name, PrinterDescription* out) const
{
    if (name.isEmpty() || out == nullptr)
        return false;
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull())
        return false;
    out->name = info.printerName();
    out->port = info.location();
    // The caller may pass a description used before, and the loop below only appends.
    out->papers.clear();
    for (const QPageSize& size : info.supportedPageSizes()) {
        const QSizeF mm = size.size(QPageSize::Millimeter);
        PrinterPaper paper;
        paper.name = size.name().left(64);
        // A size without a system code is one of the printer's own.
        paper.kind = size.windowsId() > 0 ? size.windowsId() : DMPAPER_USER;
        // A4, 210 by 297 mm, is stored as 2100 by 2970.
        paper.width = TenthsOfMillimetre(mm.width());
        paper.length = TenthsOfMillimetre(mm.height());
        out->papers.push_back(paper);
    }
    return true;
}

void CScriptablePrinterService::AddPrinter(PrinterDescription printer, bool isDefault)
{
    // The name has to be read before the printer is moved from below. A later default replaces an
    // earlier one.
    if (isDefault)
        m_default = printer.name;
    m_printers.push_back(std::move(printer));
}

void CScriptablePrinterService::Clear()
{
    m_printers.clear();
    m_default.clear();
    m_opened = 0;
}

QStringList CScriptablePrinterService::PrinterNames() const
{
    QStringList names;
    for (const PrinterDescription& printer : m_printers)
        names << printer.name;
    return names;
}

QString CScriptablePrinterService::DefaultPrinterName() const { return m_default; }

bool CScriptablePrinterService::OpenPrinter(const QString& name, PrinterDescription* out) const
{
    for (const PrinterDescription& printer : m_printers) {
        // An empty name matches nothing, even a printer added without a name. Among duplicates the
        // first one added wins.
        if (!name.isEmpty() && printer.name == name) {
            ++m_opened;
            // A null out still counts as an open and succeeds here, whereas CPrinterService
            // refuses it.
            if (out)
                *out = printer;
            return true;
        }
    }
    return false;
}

IPrinterService& PrinterService() { return *Service(); }

std::unique_ptr<IPrinterService> SetPrinterService(std::unique_ptr<IPrinterService> service)
{
    // Ownership of the old service passes to the caller, who can hand it back later to restore it.
    // References obtained earlier from PrinterService stay valid only while that object is kept.
    std::unique_ptr<IPrinterService> previous = std::move(Service());
    Service() = service ? std::move(service) : std::make_unique<CPrinterService>();
    return previous;
}

CDefaultPrinter::CDefaultPrinter()
{
    const QString name = PrinterService().DefaultPrinterName();
    m_open = !name.isEmpty() && PrinterService().OpenPrinter(name, &m_description);
    // Drops anything a failed open may have written, so a closed holder has an empty description.
    if (!m_open)
        m_description = {};
}

void CDefaultPrinter::Close()
{
    m_open = false;
    m_description = {};
}

} // namespace KXPlatform::Print
