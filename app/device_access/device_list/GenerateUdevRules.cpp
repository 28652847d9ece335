// Writes the udev rules for the mice of a config.xml: generate-udev-rules <config.xml> <rules file>.

#include <cstdio>
#include <fstream>
#include <string>

#include "device_access/device_list/DeviceList.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <config.xml> <rules file>\n", argv[0]);
        return 2;
    }
    vantrel::DeviceList list;
    // Rules that name no device would install quietly and give nobody access: fail the build instead.
    if (!vantrel::ReadDeviceList(argv[1], list) || list.modes.empty()) {
        std::fprintf(stderr, "%s: no device list in %s\n", argv[0], argv[1]);
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << vantrel::MakeUdevRules(list);
    out.close();
    if (!out) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
