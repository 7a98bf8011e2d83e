// The header of a data file: the one-pass file reader must agree with the reader of the text.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/support/FuzzFile.h"
#include "reruns/DataCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string name = WriteFuzzFile(data, size);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (int kind : {dkCrop, dkSoil, dkWeather}) {
        TDataFileHeader fromFile, fromText;
        if (!fromFile.Read(name, kind)) __builtin_trap();
        fromText.Parse(text, kind);
        for (const char* key : {"CRPNAM", "SOLNAM", "** SMXDESCRIPTION", "** SMXFORMAT", "** SMXYEARNR", "** SMXYEARS"})
            if (fromFile.ReadHeaderValue(key) != fromText.ReadHeaderValue(key)) __builtin_trap();
        TSmrMenuItem item;
        ReadDataFileInfo(name, item, kind);
    }
    return 0;
}
