// Saves one preference set over and over until it is killed, for scripts/kill-saves.sh: each
// save writes the set with a new value of Counter (eight digits), so every complete set has the
// same bytes but for those digits. The text with the digits as "########" goes to REFERENCE
// first, unless that file exists. Usage: save_kill_probe SET REFERENCE

#include "inistore/INIStringList.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {
// About 300 KB, so that a save takes long enough to be cut short now and then.
TINIStringList SetText() {
    std::string text = "[General]\r\nName=Probe\r\n[Preferences]\r\nCounter=########\r\n";
    for (int i = 0; i < 6000; ++i)
        text += "Key" + std::to_string(i) + "=a value long enough to fill the set up\r\n";
    text += "[Last]\r\nEnd=1\r\n";
    TINIStringList list;
    list.SetText(text);
    return list;
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "Usage: save_kill_probe SET REFERENCE\n");
        return 2;
    }
    TINIStringList list = SetText();
    // Written once: a later run may be killed while it starts.
    if (!std::ifstream(argv[2])) {
        std::ofstream reference(argv[2], std::ios::binary | std::ios::trunc);
        reference << list.Text();
    }
    for (unsigned counter = 0;; ++counter) {
        char digits[16];
        std::snprintf(digits, sizeof(digits), "%08u", counter % 100000000u);
        list.WriteValue("Preferences", "Counter", TVariant(std::string(digits)));
        list.SaveToFile(argv[1]);
    }
}
