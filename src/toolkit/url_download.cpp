/*
 * Turns a name from a report into an absolute web address, fetches it over HTTP and hands the
 * bytes on as a raw buffer, a picture or text. A relative address is completed with the address of
 * the page that hosts the control, found through the site pointer. The picture and text loaders
 * all go through DownloadURL, which reports request failures in a message box and returns 0, so
 * callers see only "got bytes" or "got nothing". The file-or-URL variants use that result to fall
 * back from one source to the other.
 */
#include "toolkit/url_download.h"

#include "toolkit/file_paths.h"
#include "platform/net/http_request.h"
#include "toolkit/kx_exception.h"
#include "toolkit/message_box.h"
#include "toolkit/pictures.h"
#include "toolkit/resource_strings.h"

#include "kx/com/bstr.h"
#include "kx/com/comptr.h"
#include "kx/com/service_provider.h"
#include "kx/com/stream.h"
#include "kx/com/task_memory.h"
#include "kx/designer.h"

#include <cstring>

namespace KXDesign {

using KXPlatform::CHttpRequest;
using KXPlatform::HttpMethod;
using KXReuse::CKXException;

namespace {

// A URL scheme of two characters or more before its ":", so that a drive
// letter ("C:\...") or a path is no scheme.
bool HasUrlScheme(const QString& text)
{
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    // Covers both a missing colon (-1) and a drive letter, whose colon is at index 1.
    if (colon < 2)
        return false;
    for (qsizetype i = 0; i < colon; ++i) {
        const QChar c = text[i];
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        // The first character must be a letter; digits, "+", "-" and "." are accepted only after
        // it.
        if (!letter && (i == 0 || !((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.')))
            return false;
    }
    return true;
}

// Only the two verbs the designer sends.
bool MethodOf(const QString& text, HttpMethod* method)
{
    if (text.compare(QLatin1String("GET"), Qt::CaseInsensitive) == 0)
        *method = HttpMethod::Get;
    else if (text.compare(QLatin1String("POST"), Qt::CaseInsensitive) == 0)
        *method = HttpMethod::Post;
    else
        return false;
    return true;
}

// Where the host part of an address begins: after "scheme://", else at 7 (the
// length of "http://").
qsizetype HostStart(const QString& address)
{
    const qsizetype marker = address.indexOf(QLatin1String("://"));
    return marker >= 0 ? marker + 3 : 7;
}

// A host name followed by a path: a "/" after the second character and
// before the last, with a lone "." in front of it.
bool StartsWithHostName(const QString& url)
{
    const qsizetype n = url.size();
    for (qsizetype slash = 2; slash <= n - 2; ++slash) {
        if (url[slash] != QLatin1Char('/'))
            continue;
        for (qsizetype dot = 2; dot < slash; ++dot)
            if (url[dot] == QLatin1Char('.') && url[dot - 1] != QLatin1Char('.') && url[dot + 1] != QLatin1Char('.'))
                return true;
        return false;
    }
    return false;
}

// A url with a leading "/" replaces the whole path of the page; any other replaces what follows
// the last slash. On a page with the path /a/b.htm?x=1, "c.png" becomes /a/c.png and "/c.png"
// stays /c.png, both on the page's host.
QString ResolveAgainstPage(const QString& page, const QString& url)
{
    const qsizetype hostStart = HostStart(page);
    if (url.startsWith(QLatin1Char('/'))) {
        const qsizetype pathStart = page.indexOf(QLatin1Char('/'), hostStart);
        return (pathStart >= 0 ? page.left(pathStart) : page) + url;
    }
    // The query is cut off first, because a slash inside it would otherwise be taken for the end
    // of the folder.
    const qsizetype query = page.indexOf(QLatin1Char('?'));
    const QString beforeQuery = query >= 0 ? page.left(query) : page;
    const qsizetype lastSlash = beforeQuery.lastIndexOf(QLatin1Char('/'));
    // A last slash before hostStart belongs to "://", so the page has no path and needs a slash of
    // its own.
    const QString base = lastSlash >= hostStart ? beforeQuery.left(lastSlash + 1) : beforeQuery + QLatin1Char('/');
    return base + url;
}

// The text is taken by reference and read only here, after the call that fills it has run, so both
// can stand in one argument list.
QString BstrText(HRESULT got, const CComBSTR& text) { return SUCCEEDED(got) ? text.ToQString() : QString(); }

} // namespace

// Resetting the fields makes a second call harmless, since CoTaskMemFree accepts null.
void DownloadBuffer::Free()
{
    CoTaskMemFree(data);
    data = nullptr;
    count = 0;
}

// Goes from the control to its client site and from there to the browser services. The window is
// asked only if no browser is found; a browser that fails to give its location ends the search
// with an empty string.
QString PageAddressOfSite(IUnknown* site)
{
    if (!site)
        return QString();
    ComPtr<IKXControl> control;
    if (FAILED(site->QueryInterface(IKXControl::kIID, control.ReleaseAndGetVoidAddress())) || !control)
        return QString();
    ComPtr<IKXDesignerSite> clientSite;
    if (FAILED(control->GetClientSite(clientSite.ReleaseAndGetAddressOf())) || !clientSite)
        return QString();
    ComPtr<IServiceProvider> services;
    if (FAILED(clientSite->QueryInterface(IServiceProvider::kIID, services.ReleaseAndGetVoidAddress())) || !services)
        return QString();
    ComPtr<IWebBrowser2> browser;
    if (SUCCEEDED(services->QueryService(SID_SWebBrowserApp, IWebBrowser2::kIID, browser.ReleaseAndGetVoidAddress()))
        && browser) {
        CComBSTR location;
        return BstrText(browser->get_LocationURL(&location), location);
    }
    ComPtr<IHTMLWindow2> window;
    if (SUCCEEDED(services->QueryService(SID_SHTMLWindow, IHTMLWindow2::kIID, window.ReleaseAndGetVoidAddress()))
        && window) {
        CComBSTR location;
        return BstrText(window->get_location(&location), location);
    }
    return QString();
}

// Tries the forms from most to least explicit: optional verb prefix, full address, "//" address,
// bare host name, then relative to the page. True means only that the url was not empty: without a
// page address, "C:\a.png" comes back unchanged.
bool ResolveUrlOnPage(const QString& pageAddress, const QString& url, QString* resolved, QString* method)
{
    if (url.isEmpty() || !resolved)
        return false;
    QString rest = url;
    if (rest.size() >= 10) {
        // "POST::img/a.png" matches at k = 4, giving the verb "POST" and the rest "img/a.png".
        // Without a prefix *method is left alone, so the caller must preset a default.
        for (qsizetype k = 3; k <= 9; ++k) {
            if (rest[k] == QLatin1Char(':') && rest[k + 1] == QLatin1Char(':')) {
                if (method)
                    *method = rest.left(k);
                rest = rest.mid(k + 2);
                break;
            }
        }
    }
    if (rest.size() >= 6) {
        if (rest.startsWith(QLatin1String("http:"), Qt::CaseInsensitive)
            || rest.startsWith(QLatin1String("https:"), Qt::CaseInsensitive)) {
            *resolved = rest;
            return true;
        }
        if (rest.startsWith(QLatin1String("//"))) {
            *resolved = QLatin1String("http:") + rest;
            return true;
        }
    }
    if (StartsWithHostName(rest)) {
        *resolved = QLatin1String("http://") + rest;
        return true;
    }
    *resolved = pageAddress.isEmpty() ? rest : ResolveAgainstPage(pageAddress, rest);
    return true;
}

bool ResolveUrl(IUnknown* site, const QString& url, QString* resolved, QString* method)
{
    return ResolveUrlOnPage(PageAddressOfSite(site), url, resolved, method);
}

// Returns the byte count, or 0 with an empty buffer. On success the memory belongs to the caller,
// who releases it with Free().
int32_t DownloadURL(IUnknown* site, const QString& url, DownloadBuffer* buffer)
{
    if (!buffer)
        return 0;
    *buffer = DownloadBuffer();
    QString resolved;
    QString method = QStringLiteral("GET");
    // Names that yield no scheme, such as local paths, end here without a message, which lets the
    // file-or-URL loaders try them quietly.
    if (!ResolveUrl(site, url, &resolved, &method) || !HasUrlScheme(resolved))
        return 0;
    try {
        std::unique_ptr<CHttpRequest> request = CHttpRequest::Create();
        if (!request)
            throw CKXException(kMsgDownloadCannotCreate);
        HttpMethod verb = HttpMethod::Get;
        // Any verb prefix is accepted while resolving, so one other than GET or POST is rejected
        // here.
        if (!MethodOf(method, &verb) || FAILED(request->Open(verb, resolved)))
            throw CKXException(kMsgDownloadCannotOpen);
        const HRESULT sent = request->Send();
        // Tested before the general check because E_OUTOFMEMORY is itself a failure code.
        if (sent == E_OUTOFMEMORY)
            throw CKXException(kMsgDownloadNoMemory);
        if (FAILED(sent))
            throw CKXException(kMsgDownloadSendFailed);
        if (request->Status() != 200)
            throw CKXException(kMsgDownloadBadStatus);
        const QByteArray& body = request->ResponseBody();
        // An empty body counts as nothing loaded, but shows no message.
        if (body.isEmpty())
            return 0;
        // The count is an int32_t, so a larger body could not be represented.
        if (body.size() > INT32_MAX)
            throw CKXException(kMsgDownloadNoMemory);
        // Allocated with CoTaskMemAlloc to match Free(), and copied so that the bytes outlive the
        // request.
        void* data = CoTaskMemAlloc(size_t(body.size()));
        if (!data)
            throw CKXException(kMsgDownloadNoMemory);
        std::memcpy(data, body.constData(), size_t(body.size()));
        buffer->data = data;
        buffer->count = int32_t(body.size());
        return buffer->count;
    } catch (const CKXException& e) {
        KXReuse::ShowErrorMessageRes(kMsgDownloadFailed, resolved, e.GetMessage());
    } catch (...) {
        KXReuse::ShowErrorMessageRes(kMsgDownloadFailed, resolved, KXReuse::GetResString(kMsgDownloadUnknownReason));
    }
    return 0;
}

bool LoadPictureFromUrl(IPicture** picture, const QString& url, IUnknown* site)
{
    if (!picture)
        return false;
    *picture = nullptr;
    DownloadBuffer buffer;
    bool loaded = false;
    if (DownloadURL(site, url, &buffer) > 0) {
        ComPtr<IStream> stream;
        const QByteArray bytes(static_cast<const char*>(buffer.data), buffer.count);
        // Success needs both a good result code and a picture that is not null.
        if (SUCCEEDED(CreateStreamOnHGlobal(bytes, stream.ReleaseAndGetAddressOf())))
            loaded = SUCCEEDED(KXReuse::LoadPictureFromStream(picture, stream.Get())) && *picture;
    }
    buffer.Free();
    return loaded;
}

HRESULT LoadPictureFromFileOrUrl(IPicture** picture, const QString& name, IUnknown* site)
{
    if (!picture)
        return E_POINTER;
    *picture = nullptr;
    if (name.isEmpty())
        return E_FAIL;
    // With a site the name is tried as an address first, without one as a file first; the second
    // source is touched only when the first fails.
    const auto fromFile = [&] { return KXReuse::LoadPictureFromFile(picture, LocalFilePath(name)); };
    const bool loaded =
        site ? LoadPictureFromUrl(picture, name, site) || fromFile() : fromFile() || LoadPictureFromUrl(picture, name, nullptr);
    return loaded ? S_OK : E_FAIL;
}

// A failed download and an empty document both give an empty string.
QString LoadTextFromUrl(const QString& url, IUnknown* site)
{
    DownloadBuffer buffer;
    QString text;
    if (DownloadURL(site, url, &buffer) > 0)
        text = AnsiToText(QByteArray(static_cast<const char*>(buffer.data), buffer.count));
    buffer.Free();
    return text;
}

QString LoadTextFromFileOrUrl(const QString& name, IUnknown* site)
{
    if (name.isEmpty())
        return QString();
    if (site) {
        const QString text = LoadTextFromUrl(name, site);
        return text.isEmpty() ? ReadFileText(name) : text;
    }
    const QString text = ReadFileText(name);
    // Emptiness is the only sign of failure, so an existing but empty file also leads to a
    // download attempt.
    return text.isEmpty() ? LoadTextFromUrl(name, nullptr) : text;
}

} // namespace KXDesign
