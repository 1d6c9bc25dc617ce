#include "session/AnsiCodec.h"

#include <cerrno>
#include <iconv.h>

namespace {

constexpr const char* kAnsi = "WINDOWS-1252";

// One conversion descriptor per call: conversions are rare and short, and a
// descriptor of our own needs no lock.
class IconvHandle {
public:
    IconvHandle(const char* to, const char* from) : cd(iconv_open(to, from)) {}
    ~IconvHandle() {
        if (valid())
            iconv_close(cd);
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;
    bool valid() const { return cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t cd;
};

} // namespace

bool CAnsiCodec::ToAnsi(const QString& text, std::string& out) {
    out.clear();
    const QByteArray utf8 = text.toUtf8();
    if (utf8.isEmpty())
        return true;
    IconvHandle conv(kAnsi, "UTF-8");
    if (!conv.valid())
        return false;
    // A single-byte code page never needs more bytes than the UTF-8 input.
    out.resize(static_cast<size_t>(utf8.size()));
    char* in = const_cast<char*>(utf8.constData());
    size_t inLeft = static_cast<size_t>(utf8.size());
    char* dst = out.data();
    size_t outLeft = out.size();
    if (iconv(conv.cd, &in, &inLeft, &dst, &outLeft) == static_cast<size_t>(-1) || inLeft != 0) {
        out.clear();
        return false;
    }
    out.resize(out.size() - outLeft);
    return true;
}

QString CAnsiCodec::FromAnsi(const char* data, size_t size) {
    QString result;
    if (size == 0)
        return result;
    IconvHandle conv("UTF-8", kAnsi);
    if (!conv.valid())
        return QString::fromLatin1(data, static_cast<qsizetype>(size));
    result.reserve(static_cast<qsizetype>(size));
    char* in = const_cast<char*>(data);
    size_t inLeft = size;
    char buffer[1024];
    while (inLeft > 0) {
        char* dst = buffer;
        size_t outLeft = sizeof buffer;
        const size_t rc = iconv(conv.cd, &in, &inLeft, &dst, &outLeft);
        result += QString::fromUtf8(buffer, static_cast<qsizetype>(sizeof buffer - outLeft));
        if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
            // An undefined byte: take it as the code point of its value and go on.
            result += QChar(static_cast<unsigned char>(*in));
            ++in;
            --inLeft;
        }
    }
    return result;
}
