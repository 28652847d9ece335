#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "orv/Export.h"
#include "orv/Image.h"
#include "orv/String.h"

namespace Orv {

// One cached image and how it divides into state frames.
struct ImgResInfo {
    std::shared_ptr<const Image> image;  // empty when the file or resource is missing or damaged
    int frameWidth = 0;                  // width / frames
    int height = 0;
    int frames = 1;
    CString file;
    unsigned resId = 0;

    bool IsMissing() const { return !image || image->IsEmpty(); }
};

// The folder of the running program with a trailing '/'; tests may point it elsewhere. Like every path the
// library takes or gives, it is carried as PathFromBytes carries it.
ORV_API CString GetProgramFolder();
ORV_API void SetProgramFolderForTesting(const CString& folder);
// Program folder + "skins/" + the theme.
ORV_API CString GetSkinFolder();

// Registers one of the library's embedded fonts with the text system; false when it could not be, and
// text then falls back to the system's fonts.
ORV_API bool RegisterEmbeddedFont(unsigned resId);

// The images and fonts of one window, shared by all its controls and kept until the window goes.
// Every operation may be called from any thread.
class ORV_API ResourceCache {
public:
    ResourceCache() = default;
    ResourceCache(const ResourceCache&) = delete;
    ResourceCache& operator=(const ResourceCache&) = delete;

    // A file relative to the skin folder ('/' separators). The first request fixes the frame count; a
    // missing file is remembered as missing and never read again.
    std::shared_ptr<const ImgResInfo> AddImgResInfo(const wchar_t* file, int frames);
    // One of the library's embedded images. Application resources are separate entries; this build has
    // none, so they are always missing.
    std::shared_ptr<const ImgResInfo> AddImgResInfo(unsigned resId, int frames, bool fromApplication);
    void ClearImgResInfo();

    // The window's background image, outside the cache; false (and no background) when it cannot load.
    bool LoadBKImage(const CString& file);
    bool LoadBKImage(unsigned resId);
    std::shared_ptr<const Image> GetBKImage() const;

    // What a window registers when it starts: the program's font file font/OpenSans-Semibold.ttf as
    // "Open Sans Semibold" when it exists, and the library's own Open Sans faces. Missing ones are skipped.
    void InitFonts();
    bool AddGDITempFont(unsigned resId);
    // Registers a font file under a family name; false when the file is not a readable font.
    bool AddTempFont(const CString& name, const CString& file);
    bool AddTempFont(const CString& name, unsigned resId);
    // The family to draw with: the registered one, else the name itself for the system to match.
    std::optional<CString> FindTempFont(const CString& name);
    // The family when this cache registered a font of that name (the embedded faces are "Open Sans");
    // nothing when the name would only be matched against the system's fonts.
    std::optional<CString> RegisteredFont(const CString& name) const;
    void ClearTempFont();

private:
    mutable std::mutex imageLock_;
    std::map<CString, std::shared_ptr<const ImgResInfo>> files_;
    std::map<unsigned, std::shared_ptr<const ImgResInfo>> appResources_;
    std::map<unsigned, std::shared_ptr<const ImgResInfo>> libResources_;
    std::shared_ptr<const Image> background_;

    mutable std::mutex fontLock_;
    std::map<CString, CString> fonts_;
    std::set<CString> registered_;
    std::vector<unsigned> memoryFonts_;
};

}  // namespace Orv
