// libFuzzer target for the save-file reader. Besides not crashing, whatever the reader accepts
// must survive being written and read again byte for byte, and a record read from it must come
// back unchanged through the writer.

#include "core/gameDataSerialize.h"
#include "engine/nrbf/nrbf_reader.h"
#include "engine/nrbf/nrbf_writer.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const engine::nrbf::ReadResult stream = engine::nrbf::Read({data, size});
    if (!stream) {
        return 0;
    }
    const std::vector<std::uint8_t> once = engine::nrbf::Write(*stream.object);
    const engine::nrbf::ReadResult again = engine::nrbf::Read(once);
    if (!again || engine::nrbf::Write(*again.object) != once) {
        std::abort();
    }
    const GameDataResult record = FromClassObject(*stream.object);
    if (record.record) {
        const engine::nrbf::ReadResult saved =
            engine::nrbf::Read(engine::nrbf::Write(record.record->ToClassObject()));
        if (!saved || FromClassObject(*saved.object).record != record.record) {
            std::abort();
        }
    }
    return 0;
}
