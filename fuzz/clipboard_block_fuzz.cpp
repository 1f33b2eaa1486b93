// Reads arbitrary bytes as a clipboard block of the designer's format. A
// block that parses packs back to the bytes it was read from (without what
// follows its engine text), and a refused one leaves the block untouched.
#include "fuzz_support.h"
#include "editing/cp_clipboard_block.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using KXDesign::KXCopyCutPaste::CCPClipboardBlock;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    CCPClipboardBlock block;
    block.engineText = "kept";
    if (!CCPClipboardBlock::Parse(bytes, &block)) {
        if (block.engineText != "kept" || !block.designerData.isEmpty())
            std::abort();
        return 0;
    }
    const QByteArray packed = block.Pack();
    if (packed.size() > bytes.size() || bytes.left(packed.size()) != packed)
        std::abort();
    return 0;
}
