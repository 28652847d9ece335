// Writes the AppStream metadata with the supported mice's modaliases:
// generate-metainfo <config.xml> <template> <metainfo file>. The template's line holding
// "<!-- modaliases -->" becomes one <modalias> element per pattern, at that line's indentation.

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "device_access/device_list/DeviceList.h"

namespace {

constexpr const char* kMarker = "<!-- modaliases -->";

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <config.xml> <template> <metainfo file>\n", argv[0]);
        return 2;
    }
    vantrel::DeviceList list;
    // A config.xml that cannot be read gives no patterns, so a missing device list and one whose
    // identifiers all read as 0 end in the same message and exit code 1.
    const std::vector<std::string> patterns =
        vantrel::ReadDeviceList(argv[1], list) ? vantrel::MakeModaliases(list) : std::vector<std::string>();
    if (patterns.empty()) {
        std::fprintf(stderr, "%s: no device list in %s\n", argv[0], argv[1]);
        return 1;
    }
    std::ifstream in(argv[2], std::ios::binary);
    std::stringstream source;
    source << in.rdbuf();
    std::string text = source.str();
    const std::size_t marker = text.find(kMarker);
    // `in` is checked only after the read: a template that could not be opened leaves the text
    // without the marker and is reported the same way.
    if (!in || marker == std::string::npos) {
        std::fprintf(stderr, "%s: %s has no %s line\n", argv[0], argv[2], kMarker);
        return 1;
    }
    // When the marker is on the first line, rfind gives npos; npos + 1 wraps to 0, the start of
    // the text, and the indentation is what precedes the marker there.
    const std::size_t lineStart = text.rfind('\n', marker) + 1;
    const std::string indent = text.substr(lineStart, marker - lineStart);
    std::string elements;
    for (const std::string& pattern : patterns)
        elements += (elements.empty() ? "" : "\n" + indent) + "<modalias>" + pattern + "</modalias>";
    text.replace(marker, std::char_traits<char>::length(kMarker), elements);

    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out << text;
    // Closing before the check makes a failed final flush show in the stream state.
    out.close();
    if (!out) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[3]);
        return 1;
    }
    return 0;
}
