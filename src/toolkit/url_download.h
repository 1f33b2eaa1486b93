#pragma once
// Downloading what a report refers to by URL, resolved against the page that
// hosts the control when it is relative, and loading a picture or a text from
// a name that is a file path or a URL.
#include "kx/com/picture.h"
#include "kx/com/types.h"
#include "kx/com/unknown.h"

#include <QString>

namespace KXDesign {

// Messages of the download.
inline constexpr UINT kMsgDownloadNoMemory = 26065;
inline constexpr UINT kMsgDownloadFailed = 26066;
inline constexpr UINT kMsgDownloadCannotOpen = 26067;
inline constexpr UINT kMsgDownloadCannotCreate = 26068;
inline constexpr UINT kMsgDownloadSendFailed = 26069;
inline constexpr UINT kMsgDownloadBadStatus = 26070;
inline constexpr UINT kMsgDownloadUnknownReason = 26071;

// What a download obtained: count bytes (0 or less: nothing) in task memory
// that the caller frees.
struct DownloadBuffer {
    int32_t count = 0;
    void* data = nullptr;
    void Free();
};

// The address of the page that hosts the control: the browser's location,
// else the page window's; empty without a site or when the site offers neither.
QString PageAddressOfSite(IUnknown* site);
// Resolves url as the control on the page at pageAddress (empty: none) does.
// A "METHOD::" prefix goes into *method, which is left alone without one.
// False (nothing resolved) for an empty url.
bool ResolveUrlOnPage(const QString& pageAddress, const QString& url, QString* resolved, QString* method);
// The same against the page of the site (the control); a null site resolves
// no relative URL.
bool ResolveUrl(IUnknown* site, const QString& url, QString* resolved, QString* method);
// Downloads the URL into *buffer and returns the byte count; every failure is
// shown (26066 with the reason) and gives 0. Only http and https addresses
// are fetched: a name without a scheme (a file path) gives 0 without a
// message, any other scheme is refused with a message.
int32_t DownloadURL(IUnknown* site, const QString& url, DownloadBuffer* buffer);

bool LoadPictureFromUrl(IPicture** picture, const QString& url, IUnknown* site);
// With a site the URL first and then the file; without, the file first and
// then the URL. S_OK when one gave a picture, else E_FAIL.
HRESULT LoadPictureFromFileOrUrl(IPicture** picture, const QString& name, IUnknown* site);
// The downloaded bytes as text in the ANSI code page; empty when nothing came.
QString LoadTextFromUrl(const QString& url, IUnknown* site);
// With a site the URL first and then the file; without, the file first and
// then the URL. Empty when neither gave text.
QString LoadTextFromFileOrUrl(const QString& name, IUnknown* site);

} // namespace KXDesign
