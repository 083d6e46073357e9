// libFuzzer target: the reader must survive any input, and what it read must read back the same
// after a write.
#include "platform/rtf.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace platform::rtf;
    const ReadResult first = read(QByteArrayView(data, qsizetype(size)));
    const QByteArray written = write(first.document);
    const ReadResult again = read(written);
    if (!again.complete || !(again.document == first.document))
        std::abort();
    return 0;
}
