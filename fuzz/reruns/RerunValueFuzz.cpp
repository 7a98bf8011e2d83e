// Reading a variable's default value (plain values and tables over several lines) from any file.
#include <cstdint>
#include <string>

#include "fuzz/support/FuzzFile.h"
#include "reruns/SmRerun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string name = WriteFuzzFile(data, size);
    static const char* const vars[][2] = {{"AMAXTB", "SD"}, {"IDEM", "I"}, {"CRFILE", "C"}, {"=", "S"}, {"*", "ST"}};
    for (const auto& v : vars) {
        try {
            const std::string value = TSmRerun::ReadDefaultValue(name, v[0], v[1]);
            if (value.size() > size) __builtin_trap();  // a value is never longer than its file
        } catch (const std::exception&) {
        }
    }
    return 0;
}
