#pragma once

#include <string>

#include "orv/Color.h"

namespace OrvGallery {

// The gallery's accent: what Manager::GetSelectColor() is set to before any window exists.
constexpr Orv::Argb kAccent = 0xFFFF3D5A;

// The pictures the gallery shows, drawn at start-up into a private program folder of their own
// (<root>/skins/<theme>/gallery/...), so the gallery needs no image files besides its one GIF, and the
// folder is removed with this object. Drawing is deterministic: the same pixels on every run.
class ArtFolder {
public:
    ArtFolder();
    ~ArtFolder();
    ArtFolder(const ArtFolder&) = delete;
    ArtFolder& operator=(const ArtFolder&) = delete;

    // False when the folder could not be made or a picture could not be written; the message says which.
    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }
    // The folder to give SetProgramFolderForTesting (with its trailing '/'); empty when none was made.
    const std::string& ProgramFolder() const { return root_; }

private:
    void WriteAll(const std::string& skinFolder);

    std::string root_;
    std::string error_;
};

}  // namespace OrvGallery
