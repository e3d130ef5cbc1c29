// Any text through the dialogs' integer conversion: it gives a number or
// the one message, never anything else, and a number written back in
// decimal converts to itself.
#include "core/record/AppError.h"
#include "core/record/IntConv.h"

#include "FuzzCheck.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    qint32 value = 0;
    const bool ok = TryStrToInt(text, value);
    try {
        const qint32 thrown = StrToInt(text);
        fuzzCheck(ok && thrown == value, "StrToInt and TryStrToInt disagree");
        qint32 again = 0;
        fuzzCheck(TryStrToInt(IntToStr(value), again) && again == value, "a number does not convert back");
    } catch (const AppError &e) {
        fuzzCheck(!ok, "StrToInt refused what TryStrToInt accepted");
        fuzzCheck(e.message() == invalidIntegerMessage(text), "a refusal with another message");
    }
    return 0;
}
