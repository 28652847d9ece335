/*
 * Loads and caches skin images and registers fonts with the text system. Image records are built
 * once per file name or resource id under imageLock_ and handed out as shared pointers to const
 * data, so callers keep them after ClearImgResInfo empties the maps. Embedded fonts are registered
 * once per process through a global map, first through an anonymous memory file and else through a
 * file in the runtime folder. The per-cache font lists only remember which names and ids this
 * cache added. The program folder comes from /proc/self/exe unless a test has set an override, and
 * the skin folder hangs off it by theme name.
 */
#include "orv/ResourceCache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/EmbeddedResources.h"
#include "orv/Manager.h"
#include "orv/Render.h"
#include "orv/Text.h"

namespace Orv {

namespace {

// Process-wide program folder override with its own mutex; an empty programOverride means
// GetProgramFolder reads the executable's path instead.
struct Folders {
    std::mutex lock;
    CString programOverride;
};

// Function-local static, so it is constructed on first call even when reached from another static
// initializer.
Folders& FolderState() {
    static Folders folders;
    return folders;
}

// Builds an immutable record for a horizontal strip of frames, where each frame is the image width
// divided by the frame count: a 120-pixel-wide image with 4 frames gives frameWidth 30, and
// integer division drops any remainder.
std::shared_ptr<const ImgResInfo> MakeInfo(Image image, int frames, const CString& file, unsigned resId) {
    auto info = std::make_shared<ImgResInfo>();
    info->frames = std::max(frames, 1);  // a frame count of 0 or less would divide by zero
    info->frameWidth = image.Width() / info->frames;
    info->height = image.Height();
    info->file = file;
    info->resId = resId;
    // The image goes into a shared pointer to const, so every holder of the record draws from the
    // same pixels.
    info->image = std::make_shared<const Image>(std::move(image));
    return info;
}

// Fontconfig reads fonts from paths only. The embedded bytes go to an anonymous memory file reached
// through /proc, else to a private file in the runtime folder; the descriptor or file stays for the
// process's life because fontconfig opens the font again whenever it renders.
struct EmbeddedFonts {
    std::mutex lock;
    // Outcome of each registration attempt by resource id, failures included, so a failed id is
    // not tried again.
    std::map<unsigned, bool> registered;
};

EmbeddedFonts& FontState() {
    static EmbeddedFonts fonts;
    return fonts;
}

// Loops over short writes until the whole span is written; an error or a zero-byte write returns
// false, and the file may then hold only part of the bytes.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

bool RegisterThroughMemfd(unsigned resId, std::span<const std::uint8_t> bytes) {
    const std::string name = "orv-font-" + std::to_string(resId);
    // MFD_CLOEXEC keeps the descriptor out of child processes; the name only labels the memory
    // file.
    const int fd = ::memfd_create(name.c_str(), MFD_CLOEXEC);
    if (fd < 0) return false;
    // The font is reached through this process's descriptor path, so that path works only while fd
    // stays open.
    if (!WriteAll(fd, bytes) || !RegisterFontFile("/proc/self/fd/" + std::to_string(fd))) {
        ::close(fd);
        return false;
    }
    return true;  // fd kept open on purpose
}

bool RegisterThroughRuntimeFolder(unsigned resId, std::span<const std::uint8_t> bytes) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return false;
    // The pid and resource id in the name keep two processes, or two fonts, from writing to the
    // same file.
    const std::string path = std::string(runtime) + "/orv-font-" + std::to_string(::getpid()) + "-" +
                             std::to_string(resId) + ".ttf";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, bytes);
    ::close(fd);
    // The descriptor is closed before registration; the file stays on disk because the text system
    // reads it by path.
    return written && RegisterFontFile(path);
}

}  // namespace

// Returns a folder ending in a slash: the override if one is set, else the executable's folder, so
// /opt/app/bin/orv gives /opt/app/bin/. A failed readlink falls back to "./". The lock is released
// before readlink, which touches no shared state.
CString GetProgramFolder() {
    {
        std::lock_guard lock(FolderState().lock);
        if (!FolderState().programOverride.empty()) return FolderState().programOverride;
    }
    char buffer[4096];
    // readlink does not append a terminator, so n bytes build the string and one byte of the
    // buffer is left unused.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return L"./";
    std::string exe(buffer, std::size_t(n));
    // Keeps everything up to and including the last slash.
    exe.erase(exe.find_last_of('/') + 1);
    return PathFromBytes(exe);
}

// Appends the trailing slash that GetProgramFolder's callers rely on; an empty folder clears the
// override.
void SetProgramFolderForTesting(const CString& folder) {
    std::lock_guard lock(FolderState().lock);
    FolderState().programOverride = folder;
    if (!folder.empty() && folder.back() != L'/') FolderState().programOverride.push_back(L'/');
}

// No separator is added after the theme name; AddImgResInfo and LoadBKImage append file names to
// this result directly.
CString GetSkinFolder() {
    return GetProgramFolder() + L"skins/" + Manager::GetTheme();
}

// Registers an embedded font at most once per process, and later calls return the first outcome,
// failure included. The global lock is held across the file writes, so two threads cannot register
// the same id twice. Missing resource bytes count as a failure without trying either route.
bool RegisterEmbeddedFont(unsigned resId) {
    std::lock_guard lock(FontState().lock);
    auto found = FontState().registered.find(resId);
    if (found != FontState().registered.end()) return found->second;
    const std::span<const std::uint8_t> bytes = FindEmbeddedResource(resId);
    const bool ok =
        !bytes.empty() && (RegisterThroughMemfd(resId, bytes) || RegisterThroughRuntimeFolder(resId, bytes));
    FontState().registered[resId] = ok;
    return ok;
}

std::shared_ptr<const ImgResInfo> ResourceCache::AddImgResInfo(const wchar_t* file, int frames) {
    if (!file || !*file) return nullptr;
    std::lock_guard lock(imageLock_);
    // operator[] inserts an empty slot on the first lookup, and the next line fills it.
    auto& slot = files_[file];
    // Decoding under the lock keeps two threads from decoding the same file twice.
    if (!slot) slot = MakeInfo(MRender::LoadImageFromFile(GetSkinFolder() + file), frames, file, 0);
    return slot;
}

std::shared_ptr<const ImgResInfo> ResourceCache::AddImgResInfo(unsigned resId, int frames,
                                                               bool fromApplication) {
    std::lock_guard lock(imageLock_);
    // Application and library ids live in separate maps, so the same number can name one record of
    // each; an application id gets a record built around an empty Image.
    auto& slot = (fromApplication ? appResources_ : libResources_)[resId];
    if (!slot)
        slot =
            MakeInfo(fromApplication ? Image() : MRender::LoadImageFromIDResource(resId), frames, {}, resId);
    return slot;
}

// Holders of records keep them alive through shared_ptr; only the cache drops its references, and
// the next Add call decodes the image again.
void ResourceCache::ClearImgResInfo() {
    std::lock_guard lock(imageLock_);
    files_.clear();
    appResources_.clear();
    libResources_.clear();
}

bool ResourceCache::LoadBKImage(const CString& file) {
    // Decoding runs before the lock is taken, so other image calls are not held up; an empty image
    // clears any previous background and returns false.
    auto image = std::make_shared<const Image>(MRender::LoadImageFromFile(GetSkinFolder() + file));
    std::lock_guard lock(imageLock_);
    background_ = image->IsEmpty() ? nullptr : image;
    return background_ != nullptr;
}

bool ResourceCache::LoadBKImage(unsigned resId) {
    auto image = std::make_shared<const Image>(MRender::LoadImageFromIDResource(resId));
    std::lock_guard lock(imageLock_);
    background_ = image->IsEmpty() ? nullptr : image;
    return background_ != nullptr;
}

// Returns a shared reference, so a caller can keep drawing while another thread replaces the
// background.
std::shared_ptr<const Image> ResourceCache::GetBKImage() const {
    std::lock_guard lock(imageLock_);
    return background_;
}

// The Open Sans Semibold file beside the program is optional, and the error_code overload of
// is_regular_file keeps a missing folder from throwing; the three embedded fonts are registered
// either way.
void ResourceCache::InitFonts() {
    const CString file = GetProgramFolder() + L"font/OpenSans-Semibold.ttf";
    std::error_code error;
    if (std::filesystem::is_regular_file(PathToBytes(file), error)) AddTempFont(L"Open Sans Semibold", file);
    for (unsigned id : {kResFontRegular, kResFontLight, kResFontSemibold}) AddGDITempFont(id);
}

// Each id is stored once per cache, so calling again after a successful registration adds no
// duplicate.
bool ResourceCache::AddGDITempFont(unsigned resId) {
    if (!RegisterEmbeddedFont(resId)) return false;
    std::lock_guard lock(fontLock_);
    if (std::find(memoryFonts_.begin(), memoryFonts_.end(), resId) == memoryFonts_.end())
        memoryFonts_.push_back(resId);
    return true;
}

// Maps the family name to itself and records it as registered; the file is handed to the text
// system before the lock is taken.
bool ResourceCache::AddTempFont(const CString& name, const CString& file) {
    if (name.empty() || file.empty() || !RegisterFontFile(PathToBytes(file))) return false;
    std::lock_guard lock(fontLock_);
    fonts_[name] = name;
    registered_.insert(name);
    return true;
}

bool ResourceCache::AddTempFont(const CString& name, unsigned resId) {
    if (name.empty() || !RegisterEmbeddedFont(resId)) return false;
    std::lock_guard lock(fontLock_);
    fonts_[name] = name;
    registered_.insert(name);
    return true;
}

// operator[] inserts the name, so every name asked for stays in fonts_ until ClearTempFont; only
// an empty name returns nullopt.
std::optional<CString> ResourceCache::FindTempFont(const CString& name) {
    if (name.empty()) return std::nullopt;
    std::lock_guard lock(fontLock_);
    auto& family = fonts_[name];
    // Not registered here: the system matches the name against installed fonts, with its own fallback.
    if (family.empty()) family = name;
    return family;
}

// A name counts as registered if it was added through AddTempFont, or if it is Open Sans and any
// embedded font id was added; unlike FindTempFont this inserts nothing.
std::optional<CString> ResourceCache::RegisteredFont(const CString& name) const {
    std::lock_guard lock(fontLock_);
    if (registered_.count(name) || (name == L"Open Sans" && !memoryFonts_.empty())) return name;
    return std::nullopt;
}

void ResourceCache::ClearTempFont() {
    // Fonts given to the text system stay registered for the process: layouts of other windows use them.
    std::lock_guard lock(fontLock_);
    // registered_ is left as it is, so RegisteredFont still reports names added before the clear,
    // while the memory font ids are forgotten.
    fonts_.clear();
    memoryFonts_.clear();
}

}  // namespace Orv
