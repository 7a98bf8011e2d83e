// The variable table from any bytes: either a table or the line error, never anything worse.
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "reruns/VariableTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TVariableTable table;
    try {
        table.LoadFromText(DecodeTextBytes(std::string_view(reinterpret_cast<const char*>(data), size)));
    } catch (const std::runtime_error&) {
    }
    for (int i = 0; i < table.Count(); ++i) {
        if (table.Key(i).size() > TRerunVar::NameLength) __builtin_trap();
        table.Var(i).Valid();
    }
    return 0;
}
