/*
 * Exercises the COM-style platform layer from the outside: event delivery to sinks, class creation
 * by id and ProgID, the registry file, fonts, streams, property bags and pictures. Most tests
 * build their objects, call them through the interfaces and compare the HRESULT as well as the
 * result. The class and registry tests share one class id and touch state that outlives a test,
 * such as the class registry and environment variables, so they undo their entries or settings at
 * the end. The picture tests feed bytes made in memory through a stream into OleLoadPicture.
 */
#include "kx/kxcom.h"

#include "platform/com/class_factory_impl.h"
#include "platform/com/class_registry.h"
#include "platform/com/connection_point.h"
#include "platform/com/memory_stream.h"
#include "platform/com/ole_font.h"
#include "platform/com/ole_picture.h"
#include "platform/com/property_bag.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace KXPlatform;

namespace {

// Adds no methods to IDispatch. It only supplies an id of its own for the connection point, and
// events arrive through Invoke.
struct ITestEvents : IDispatch {
    KX_DECLARE_IID(0x11111111, 0x2222, 0x3333, 0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55);
};

// A sink that notes each event id in order and can run a callback in the middle of a delivery.
class RecordingSink final : public ComObjectImpl<IDispatch> {
public:
    HRESULT Invoke(DISPID id, WORD, DISPPARAMS* params, VARIANT*) override
    {
        calls.push_back(id);
        // DISPPARAMS holds its arguments in reverse, so the first argument is the last array
        // element. An event without arguments leaves lastFirstArg as it was.
        if (params && params->cArgs)
            lastFirstArg = CComVariant(params->rgvarg[params->cArgs - 1]).ToLong();
        // Runs after the call is recorded, so a callback that disconnects sinks does not lose the
        // event being delivered.
        if (onInvoke)
            onInvoke();
        return S_OK;
    }
    std::vector<DISPID> calls;
    LONG lastFirstArg = 0;
    std::function<void()> onInvoke;
};

// The smallest container that AtlAdvise and AtlUnadvise can work with: it owns one connection
// point and offers it for ITestEvents alone.
class EventSource final : public ComObjectImpl<IConnectionPointContainer> {
public:
    EventSource() : point(new CConnectionPoint(this, ITestEvents::kIID)) {}
    HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        // out is already null here, so a caller that asks for another interface gets no stale
        // pointer with the error.
        if (iid != ITestEvents::kIID)
            return CONNECT_E_NOCONNECTION;
        // CopyTo adds a reference for the caller, who must release it; the source keeps its own.
        return point.CopyTo(reinterpret_cast<CConnectionPoint**>(out));
    }
    ComPtr<CConnectionPoint> point;
};

TEST(ConnectionPoints, DeliverEventsToAdvisedSinksOnly)
{
    ComPtr<EventSource> source(new EventSource());
    ComPtr<RecordingSink> a(new RecordingSink()), b(new RecordingSink());
    DWORD ca = 0, cb = 0;
    ASSERT_EQ(AtlAdvise(source.Get(), a.Get(), ITestEvents::kIID, &ca), S_OK);
    ASSERT_EQ(AtlAdvise(source.Get(), b.Get(), ITestEvents::kIID, &cb), S_OK);
    // The cookie is what names a connection when it is ended, so two sinks must not share one.
    EXPECT_NE(ca, cb);
    source->point->FireEvent(5, {CComVariant(LONG(42))});
    EXPECT_EQ(a->calls, std::vector<DISPID>{5});
    EXPECT_EQ(a->lastFirstArg, 42);
    ASSERT_EQ(AtlUnadvise(source.Get(), ITestEvents::kIID, ca), S_OK);
    // A cookie is spent after its first use, and a second attempt reports that there is no such
    // connection.
    EXPECT_EQ(AtlUnadvise(source.Get(), ITestEvents::kIID, ca), CONNECT_E_NOCONNECTION);
    source->point->FireEvent(6);
    EXPECT_EQ(a->calls.size(), 1u);
    EXPECT_EQ(b->calls, (std::vector<DISPID>{5, 6}));
    DWORD none = 0;
    // The refusal comes from FindConnectionPoint, before any sink is looked at.
    EXPECT_EQ(AtlAdvise(source.Get(), a.Get(), IID_IUnknown, &none), CONNECT_E_NOCONNECTION);
}

TEST(ConnectionPoints, SinkMayUnadviseWhileBeingCalled)
{
    ComPtr<EventSource> source(new EventSource());
    ComPtr<RecordingSink> a(new RecordingSink()), b(new RecordingSink());
    DWORD ca = 0, cb = 0;
    AtlAdvise(source.Get(), a.Get(), ITestEvents::kIID, &ca);
    AtlAdvise(source.Get(), b.Get(), ITestEvents::kIID, &cb);
    // Sink a is advised first and drops b from inside its own call. On the second event it passes
    // the same spent cookie again; that result is ignored, and a still gets the event.
    a->onInvoke = [&] { source->point->Unadvise(cb); };
    source->point->FireEvent(1);
    // The snapshot still reaches b this time, and never again.
    EXPECT_EQ(b->calls.size(), 1u);
    source->point->FireEvent(2);
    EXPECT_EQ(b->calls.size(), 1u);
    EXPECT_EQ(a->calls.size(), 2u);
}

// A class without state that answers to IDispatch, just enough for the class registry to create.
class Widget final : public ComObjectImpl<IDispatch> {
public:
    HRESULT Invoke(DISPID, WORD, DISPPARAMS*, VARIANT*) override { return S_OK; }
};

constexpr CLSID kWidgetClass{0xA1B2C3D4, 0x0001, 0x0002, {1, 2, 3, 4, 5, 6, 7, 8}};

TEST(ClassRegistry, CreatesByClassIdAndProgIdAndRefusesAggregation)
{
    // The module path and the last field stay empty because the factory is registered directly in
    // this process and nothing has to be loaded.
    ClassRegistration reg{kWidgetClass, QStringLiteral("test.Widget.1"), QStringLiteral("test.Widget"), {}, {}};
    ClassRegistry::Instance().RegisterClassObject(reg, &GetFactoryFor<Widget>);
    ComPtr<IDispatch> w;
    ASSERT_EQ(CoCreateInstance(kWidgetClass, nullptr, CLSCTX_ALL, IID_IDispatch, w.ReleaseAndGetVoidAddress()), S_OK);
    EXPECT_TRUE(w);
    CLSID found{};
    // The name without a version finds the class too, and case does not matter.
    EXPECT_EQ(CLSIDFromProgID(u"TEST.widget", &found), S_OK);
    EXPECT_EQ(found, kWidgetClass);
    LPOLESTR progId = nullptr;
    ASSERT_EQ(ProgIDFromCLSID(kWidgetClass, &progId), S_OK);
    // The way back from class id to name gives the versioned ProgID, in memory that the caller
    // frees with CoTaskMemFree.
    EXPECT_EQ(QString::fromUtf16(progId), u"test.Widget.1");
    CoTaskMemFree(progId);
    ComPtr<IUnknown> outer(w.Get());
    ComPtr<IUnknown> aggregated;
    // Any non-null outer object is a request for aggregation, which the factory turns down.
    EXPECT_EQ(CoCreateInstance(kWidgetClass, outer.Get(), CLSCTX_ALL, IID_IUnknown,
                               aggregated.ReleaseAndGetVoidAddress()),
              CLASS_E_NOAGGREGATION);
    ComPtr<IFont> wrong;
    // The class is known but does not implement IFont, so the error is about the interface and not
    // about the class.
    EXPECT_EQ(CoCreateInstance(kWidgetClass, nullptr, CLSCTX_ALL, IID_IFont, wrong.ReleaseAndGetVoidAddress()),
              E_NOINTERFACE);
    // ClassRegistry is a single instance for the whole process. Without this step the class would
    // stay registered for the registry file tests, which use the same id.
    ClassRegistry::Instance().RevokeClassObject(kWidgetClass);
    EXPECT_EQ(CoCreateInstance(kWidgetClass, nullptr, CLSCTX_ALL, IID_IDispatch, w.ReleaseAndGetVoidAddress()),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(CLSIDFromProgID(u"test.Widget", &found), CO_E_CLASSSTRING);
}

TEST(RegistryFile, WritesAndRemovesEntries)
{
    ClassRegistration reg{kWidgetClass, QStringLiteral("test.Widget.1"), QStringLiteral("test.Widget"),
                          QStringLiteral("/nonexistent/libwidget.so"), QStringLiteral("Widget")};
    ASSERT_TRUE(RegistryFile::WriteClass(reg));
    auto back = RegistryFile::FindProgId(QStringLiteral("test.widget"));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->modulePath, reg.modulePath);
    // Known to the file but its module cannot be loaded.
    ComPtr<IUnknown> w;
    // This error differs from REGDB_E_CLASSNOTREG on purpose of the check: the entry is found, and
    // it is the loading of its module that fails.
    EXPECT_EQ(CoCreateInstance(kWidgetClass, nullptr, CLSCTX_ALL, IID_IUnknown, w.ReleaseAndGetVoidAddress()),
              CLASS_E_CLASSNOTAVAILABLE);
    // Removal by class id must also take away the ProgID entries, so both lookups are tried
    // afterwards.
    ASSERT_TRUE(RegistryFile::RemoveClass(kWidgetClass));
    EXPECT_FALSE(RegistryFile::FindClass(kWidgetClass).has_value());
    EXPECT_FALSE(RegistryFile::FindProgId(QStringLiteral("test.Widget.1")).has_value());
}

// A package's installation registers in the system's file; the user's own
// file comes first, and an explicit registry file stands alone.
TEST(RegistryFile, LooksUpTheUsersFileThenTheSystemsUnlessOneIsNamed)
{
    // The three variables steer the lookup and belong to the whole process, so their values are
    // kept here and put back at the end.
    const QByteArray named = qgetenv("KX_REGISTRY_FILE");
    const QByteArray home = qgetenv("XDG_CONFIG_HOME");
    const QByteArray systemDirs = qgetenv("XDG_CONFIG_DIRS");
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString user = root.filePath(QStringLiteral("home/kxdesigner/registry.ini"));
    const QString system = root.filePath(QStringLiteral("etc/kxdesigner/registry.ini"));
    qputenv("XDG_CONFIG_HOME", root.filePath(QStringLiteral("home")).toLocal8Bit());
    // The list is separated by colons. Its first directory does not exist, which shows that a
    // missing file is skipped and the search goes on to the next.
    qputenv("XDG_CONFIG_DIRS", (QStringLiteral("/nonexistent:") + root.filePath(QStringLiteral("etc"))).toLocal8Bit());
    // WriteClass writes to the file that KX_REGISTRY_FILE names. The variable stays set
    // afterwards, so it must be unset before the normal search order can be tested.
    auto registerIn = [](const QString& file, const QString& module) {
        qputenv("KX_REGISTRY_FILE", file.toLocal8Bit());
        return RegistryFile::WriteClass({kWidgetClass, QStringLiteral("test.Widget.1"), QStringLiteral("test.Widget"),
                                         module, QStringLiteral("Widget")});
    };
    auto moduleFound = [] {
        const auto entry = RegistryFile::FindProgId(QStringLiteral("test.Widget"));
        return entry ? entry->modulePath : QStringLiteral("(none)");
    };
    ASSERT_TRUE(registerIn(system, QStringLiteral("/usr/lib/libwidget.so.1")));
    qunsetenv("KX_REGISTRY_FILE");
    EXPECT_EQ(RegistryFile::Path(), user);
    EXPECT_EQ(RegistryFile::SearchPaths(),
              QStringList({user, QStringLiteral("/nonexistent/kxdesigner/registry.ini"), system}));
    // There is no user file yet, so the entry comes from the system's file, the last of the three
    // paths.
    EXPECT_EQ(moduleFound(), QStringLiteral("/usr/lib/libwidget.so.1"));
    CLSID found{};
    EXPECT_EQ(CLSIDFromProgID(u"test.Widget.1", &found), S_OK);
    EXPECT_EQ(found, kWidgetClass);

    ASSERT_TRUE(registerIn(user, QStringLiteral("/home/me/libwidget.so.1")));
    qunsetenv("KX_REGISTRY_FILE");
    // Both files now hold the class, and the user's entry hides the system's.
    EXPECT_EQ(moduleFound(), QStringLiteral("/home/me/libwidget.so.1"));

    const QString other = root.filePath(QStringLiteral("other.ini"));
    qputenv("KX_REGISTRY_FILE", other.toLocal8Bit());
    EXPECT_EQ(RegistryFile::SearchPaths(), QStringList({other}));
    // The named file has no entries. The user's and the system's files still hold the class but
    // are not consulted.
    EXPECT_EQ(moduleFound(), QStringLiteral("(none)"));

    qputenv("KX_REGISTRY_FILE", named);
    qputenv("XDG_CONFIG_HOME", home);
    // qgetenv gives an empty array for a variable that is not set, so an empty value is restored
    // by unsetting it.
    if (systemDirs.isEmpty())
        qunsetenv("XDG_CONFIG_DIRS");
    else
        qputenv("XDG_CONFIG_DIRS", systemDirs);
}

TEST(OleFont, ValuesCloneAndEquality)
{
    ComPtr<IFont> f = CreateFont(QStringLiteral("宋体"), 10.5, true, false, true);
    ComPtr<IFont> copy;
    ASSERT_EQ(f->Clone(copy.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_EQ(f->IsEqual(copy.Get()), S_OK);
    copy->put_Italic(TRUE);
    // Changing the clone must not touch the original, so the two now differ. S_FALSE is a success
    // code, so a FAILED test would not tell this answer from S_OK.
    EXPECT_EQ(f->IsEqual(copy.Get()), S_FALSE);
    BOOL bold = FALSE;
    f->get_Bold(&bold);
    EXPECT_TRUE(bold);
    SHORT weight = 0;
    f->get_Weight(&weight);
    EXPECT_EQ(weight, 700);
    CY size{};
    f->get_Size(&size);
    // CY counts in ten-thousandths: 10.5 * 10000 = 105000.
    EXPECT_EQ(size.int64, 105000);
    EXPECT_EQ(f->put_Size(CY{0}), E_INVALIDARG);
    // 10.5 points at 96 dpi is a 14-pixel em.
    EXPECT_EQ(QFontFromIFont(f.Get()).pixelSize(), 14);
    FONTDESC desc;
    desc.lpstrName = const_cast<LPOLESTR>(u"Arial");
    desc.cySize = CY{120000};
    ComPtr<IFont> made;
    ASSERT_EQ(OleCreateFontIndirect(&desc, IID_IFont, made.ReleaseAndGetVoidAddress()), S_OK);
    EXPECT_EQ(GetFontValues(made.Get()).name, u"Arial");
    EXPECT_DOUBLE_EQ(GetFontValues(made.Get()).points, 12.0);
}

TEST(MemoryStream, ReadsWritesSeeksAndRefusesBadSeeks)
{
    ComPtr<IStream> s;
    ASSERT_EQ(CreateStreamOnHGlobal(QByteArray("abc"), s.ReleaseAndGetAddressOf()), S_OK);
    char buf[8] = {};
    ULONG got = 0;
    // Eight bytes are asked for and three are there. They are delivered, and S_FALSE tells of the
    // short read.
    EXPECT_EQ(s->Read(buf, 8, &got), S_FALSE);
    EXPECT_EQ(got, 3u);
    // The read left the position at the end, so the write extends abc to abcde. The count pointer
    // may be null.
    EXPECT_EQ(s->Write("de", 2, nullptr), S_OK);
    EXPECT_EQ(StreamContents(s.Get()), QByteArray("abcde"));
    ULARGE_INTEGER pos{};
    // Two back from the end of five bytes is position 3.
    EXPECT_EQ(s->Seek(LARGE_INTEGER{-2}, STREAM_SEEK_END, &pos), S_OK);
    EXPECT_EQ(pos.QuadPart, 3u);
    // From position 3, ten back would lie before the start, so the seek is refused. The next call
    // fails because 7 is not one of the seek origins.
    EXPECT_EQ(s->Seek(LARGE_INTEGER{-10}, STREAM_SEEK_CUR, &pos), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(s->Seek(LARGE_INTEGER{0}, 7, &pos), STG_E_INVALIDFUNCTION);
    ComPtr<ISequentialStream> seq;
    EXPECT_EQ(s.As(&seq), S_OK);
}

TEST(PropertyBag, ReadsByNameWithoutCaseAndConvertsOnRequest)
{
    ComPtr<CPropertyBag> bag(new CPropertyBag());
    CComVariant v(LONG(3));
    ASSERT_EQ(bag->Write(u"ViewMode", &v), S_OK);
    VARIANT out;
    VariantInit(&out);
    // An empty VARIANT asks for the value as it was stored, here a LONG.
    ASSERT_EQ(bag->Read(u"viewmode", &out, nullptr), S_OK);
    EXPECT_EQ(out.vt, VT_I4);
    // The type set on entry is the request: VT_BSTR turns the stored 3 into text. bstrVal shares
    // its storage with the number just read, so it is set to null first.
    out.vt = VT_BSTR;
    out.bstrVal = nullptr;
    ASSERT_EQ(bag->Read(u"ViewMode", &out, nullptr), S_OK);
    EXPECT_EQ(BstrToQString(out.bstrVal), u"3");
    // The returned string belongs to the caller, and clearing also makes out empty again for the
    // next read.
    VariantClear(&out);
    EXPECT_EQ(bag->Read(u"Missing", &out, nullptr), E_INVALIDARG);
}

QByteArray Encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // A format that cannot be written marks the test as failed but does not stop it; the caller
    // still gets the bytes.
    EXPECT_TRUE(writer.write(image)) << format << writer.errorString().toStdString();
    return bytes;
}

TEST(OlePicture, LoadsEachBitmapFormatWithItsHimetricSize)
{
    QImage image(96, 48, QImage::Format_RGB32);
    image.fill(qRgb(10, 200, 30));
    // Qt cannot write GIF: a one-pixel GIF written out by hand.
    static const char kGif[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00,\x00\x00\x00\x00"
                               "\x01\x00\x01\x00\x00\x02\x02D\x01\x00;";
    struct Case {
        const char* format;
        QByteArray bytes;
        LONG width, height;
        SHORT type;
    };
    // Sizes are in hundredths of a millimetre at 96 dpi: 96 pixels are one inch, 2540, and 48 are
    // 1270. The single GIF pixel gives 2540 / 96 = 26.46, so 26. The GIF data contains zero bytes,
    // so its length comes from sizeof, less the closing terminator.
    const Case cases[] = {
        {"bmp", Encoded(image, "bmp"), 2540, 1270, PICTYPE_BITMAP},
        {"png", Encoded(image, "png"), 2540, 1270, PICTYPE_BITMAP},
        {"jpeg", Encoded(image, "jpeg"), 2540, 1270, PICTYPE_BITMAP},
        {"ico", Encoded(image, "ico"), 2540, 1270, PICTYPE_ICON},
        {"tiff", Encoded(image, "tiff"), 2540, 1270, PICTYPE_BITMAP},
        {"gif", QByteArray(kGif, sizeof kGif - 1), 26, 26, PICTYPE_BITMAP},
    };
    for (const auto& c : cases) {
        ComPtr<IStream> stream;
        CreateStreamOnHGlobal(c.bytes, stream.ReleaseAndGetAddressOf());
        ComPtr<IPicture> picture;
        ASSERT_EQ(OleLoadPicture(stream.Get(), 0, FALSE, IID_IPicture, picture.ReleaseAndGetVoidAddress()), S_OK)
            << c.format;
        OLE_XSIZE_HIMETRIC w = 0;
        OLE_YSIZE_HIMETRIC h = 0;
        picture->get_Width(&w);
        picture->get_Height(&h);
        EXPECT_EQ(w, c.width) << c.format;
        EXPECT_EQ(h, c.height) << c.format;
        SHORT type = 0;
        picture->get_Type(&type);
        EXPECT_EQ(type, c.type) << c.format;
        // Saving gives back the bytes it was loaded from.
        ComPtr<IStream> out;
        CreateStreamOnHGlobal({}, out.ReleaseAndGetAddressOf());
        LONG size = 0;
        picture->SaveAsFile(out.Get(), TRUE, &size);
        // The bytes must match exactly, so the picture has to keep its source data; encoding the
        // image again would not reliably give the same file.
        EXPECT_EQ(StreamContents(out.Get()), c.bytes) << c.format;
    }
}

// Loads through the public function but returns the implementation class, so tests can reach the
// image and sizes. The result is empty when loading fails, so callers check it first.
ComPtr<COlePicture> LoadDirect(const QByteArray& bytes)
{
    ComPtr<IStream> stream;
    CreateStreamOnHGlobal(bytes, stream.ReleaseAndGetAddressOf());
    ComPtr<IPicture> picture;
    if (OleLoadPicture(stream.Get(), 0, FALSE, IID_IPicture, picture.ReleaseAndGetVoidAddress()) != S_OK)
        return {};
    ComPtr<COlePicture> out;
    // Detach and Attach pass the one reference along without changing the count, so it is released
    // once, by out.
    out.Attach(static_cast<COlePicture*>(picture.Detach()));
    return out;
}

TEST(OlePicture, SizeIsFromThePixelsAtScreenResolutionWhateverTheFileSays)
{
    QImage image(96, 48, QImage::Format_RGB32);
    image.fill(qRgb(200, 20, 20));
    for (int dpi : {72, 300}) {
        // Qt stores resolution in dots per metre, and an inch is 0.0254 m: 300 dpi becomes 11811.
        image.setDotsPerMeterX(qRound(dpi / 0.0254));
        image.setDotsPerMeterY(qRound(dpi / 0.0254));
        for (const char* format : {"png", "bmp", "jpeg", "tiff"}) {
            const QByteArray bytes = Encoded(image, format);
            // The file does carry its resolution.
            QBuffer buffer;
            buffer.setData(bytes);
            buffer.open(QIODevice::ReadOnly);
            // Without this check the test could pass merely because the format dropped the
            // resolution. The tolerance of 2 allows for rounding in the file's own units.
            ASSERT_NEAR(QImageReader(&buffer, format).read().dotsPerMeterX(), image.dotsPerMeterX(), 2) << format;
            auto picture = LoadDirect(bytes);
            ASSERT_TRUE(picture) << format;
            // If the file's resolution were used, 96 pixels would measure about 3387 at 72 dpi and
            // 813 at 300.
            EXPECT_EQ(picture->WidthHimetric(), 2540) << format << " " << dpi;
            EXPECT_EQ(picture->HeightHimetric(), 1270) << format << " " << dpi;
        }
    }
}

TEST(OlePicture, ExifOrientationIsNotApplied)
{
    // Left half red, right half blue, stored with an orientation that asks for a quarter turn.
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 0));
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 40; ++x)
            image.setPixel(x, y, qRgb(0, 0, 255));
    QByteArray bytes = Encoded(image, "jpeg");
    // An APP1 segment after the start of image: EXIF with orientation 6.
    const char kExif[] = "\xFF\xE1\x00\x22"
                         "Exif\x00\x00"
                         "II\x2A\x00\x08\x00\x00\x00"
                         "\x01\x00"
                         "\x12\x01\x03\x00\x01\x00\x00\x00\x06\x00\x00\x00"
                         "\x00\x00\x00\x00";
    // The start-of-image marker takes two bytes, so the segment goes in at offset 2.
    bytes.insert(2, QByteArray(kExif, sizeof kExif - 1));
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        // With the transform on, Qt turns 40 by 20 into 20 by 40. This proves that the orientation
        // can be read, so the unturned result below means something.
        reader.setAutoTransform(true);
        ASSERT_EQ(reader.read().size(), QSize(20, 40)); // the orientation is there to apply
    }
    auto picture = LoadDirect(bytes);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Image().size(), QSize(40, 20));
    EXPECT_EQ(picture->WidthHimetric(), PixelsToHimetric(40));
    EXPECT_EQ(picture->HeightHimetric(), PixelsToHimetric(20));
    // The samples lie well inside each half, away from the seam at x = 20. The limits are loose
    // because JPEG does not keep colours exactly.
    const QRgb left = picture->Image().pixel(8, 10), right = picture->Image().pixel(32, 10);
    EXPECT_GT(qRed(left), 200);
    EXPECT_LT(qBlue(left), 60);
    EXPECT_GT(qBlue(right), 200);
    EXPECT_LT(qRed(right), 60);
}

// An icon file with one 32-bit entry per (size, colour), in that order.
QByteArray IconFile(const std::vector<std::pair<int, QRgb>>& entries)
{
    // Icon files store numbers with the low byte first: 0x1234 is written as 34 12.
    auto u16 = [](QByteArray& b, quint16 v) { b.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto u32 = [&](QByteArray& b, quint32 v) {
        u16(b, quint16(v & 0xFFFF));
        u16(b, quint16(v >> 16));
    };
    std::vector<QByteArray> images;
    for (const auto& [size, color] : entries) {
        QByteArray d;
        // The bitmap header states its own length of 40, then the width and a doubled height,
        // because the colour rows and the mask rows are counted together.
        for (quint32 v : {40u, quint32(size), quint32(2 * size)})
            u32(d, v);
        u16(d, 1);
        u16(d, 32);
        // Six zero fields fill the header up to its 40 bytes: 12 + 4 + 24.
        for (int i = 0; i < 6; ++i)
            u32(d, 0);
        // Pixels are stored as blue, green, red, alpha. Row order does not matter, as the whole
        // image has one colour.
        for (int i = 0; i < size * size; ++i)
            d.append(char(qBlue(color))).append(char(qGreen(color))).append(char(qRed(color))).append(char(0xFF));
        // The mask has one bit per pixel, and each row is padded to four bytes. Size 16 needs 4 *
        // 16 = 64 bytes, size 48 needs 8 * 48 = 384.
        d.append(QByteArray(((size + 31) / 32) * 4 * size, '\0')); // the AND mask: all opaque
        images.push_back(d);
    }
    QByteArray file;
    u16(file, 0);
    u16(file, 1);
    u16(file, quint16(entries.size()));
    // Image data starts after the 6-byte header and 16 bytes per directory entry: with two
    // entries, at 6 + 32 = 38. Each entry then moves the offset on by the size of its image.
    quint32 offset = quint32(6 + 16 * entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const int size = entries[i].first;
        // Width and height have one byte each, so 256 is written as 0.
        file.append(char(size == 256 ? 0 : size)).append(char(size == 256 ? 0 : size)).append('\0').append('\0');
        u16(file, 1);
        u16(file, 32);
        u32(file, quint32(images[i].size()));
        u32(file, offset);
        offset += quint32(images[i].size());
    }
    // The images must follow in the order of the directory, or the offsets written above would
    // point at the wrong ones.
    for (const QByteArray& d : images)
        file.append(d);
    return file;
}

TEST(OlePicture, AnIconShowsItsEntryOfTheSystemIconSize)
{
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255), green = qRgb(0, 255, 0);
    struct Case {
        const char* name;
        std::vector<std::pair<int, QRgb>> entries;
        int size;
        QRgb color;
    } cases[] = {
        {"32 among others", {{16, red}, {32, blue}, {48, green}}, 32, blue},
        {"32 not first", {{48, green}, {32, blue}}, 32, blue},
        {"no 32: the first", {{16, red}, {48, green}}, 16, red},
        {"one entry", {{48, green}}, 48, green},
    };
    for (const Case& c : cases) {
        auto picture = LoadDirect(IconFile(c.entries));
        ASSERT_TRUE(picture) << c.name;
        EXPECT_EQ(picture->Type(), PICTYPE_ICON) << c.name;
        EXPECT_EQ(picture->Image().size(), QSize(c.size, c.size)) << c.name;
        EXPECT_EQ(picture->WidthHimetric(), PixelsToHimetric(c.size)) << c.name;
        // Setting the alpha bits on both sides leaves only the colour to compare.
        EXPECT_EQ(picture->Image().pixel(c.size / 2, c.size / 2) | 0xFF000000u, c.color | 0xFF000000u) << c.name;
    }
}

TEST(OlePicture, RefusesWhatNoReaderUnderstands)
{
    // The third case begins with a PNG signature but has no valid image behind it, so recognising
    // the format is not enough. On each failure the output pointer must stay null.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("plain text, not a picture"),
                                    QByteArrayLiteral("\x89PNG\r\n\x1a\n truncated")}) {
        ComPtr<IStream> stream;
        CreateStreamOnHGlobal(bytes, stream.ReleaseAndGetAddressOf());
        ComPtr<IPicture> picture;
        EXPECT_EQ(OleLoadPicture(stream.Get(), 0, FALSE, IID_IPicture, picture.ReleaseAndGetVoidAddress()),
                  CTL_E_INVALIDPICTURE);
        EXPECT_FALSE(picture);
    }
}

} // namespace
