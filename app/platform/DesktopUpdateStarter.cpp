/*
 * Hands update files to the desktop. HandOver opens a .deb with the default application GIO finds
 * for its file URI, and spawns anything else without waiting. RunTool spawns and waits, returning
 * the exit code. Spawn uses posix_spawn in a new session and passes the current environ.
 */
#include "platform/DesktopUpdateStarter.h"

#include <gio/gio.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/GLibPtr.h"

extern char** environ;

namespace vantrel {

namespace {

// Runs `file` with no arguments; its pid, or -1.
pid_t Spawn(const std::string& file) {
    // A writable copy, because posix_spawn takes argv as non-const char pointers.
    std::string arg0 = file;
    char* argv[] = {arg0.data(), nullptr};
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A session of its own, so closing our window or our end never takes the installer with it.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, file.c_str(), nullptr, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    return failed ? -1 : pid;
}

class DesktopUpdateStarter final : public update::UpdateStarter {
public:
    bool HandOver(const std::string& file) override {
        if (file.ends_with(".deb")) {
            GError* error = nullptr;
            const GObjectPtr<GFile> gfile(g_file_new_for_path(file.c_str()));
            const GCharPtr uri(g_file_get_uri(gfile.get()));
            const bool launched = g_app_info_launch_default_for_uri(uri.get(), nullptr, &error);
            if (error) g_error_free(error);
            return launched;
        }
        return Spawn(file) > 0;
    }
    int RunTool(const std::string& file) override {
        const pid_t pid = Spawn(file);
        if (pid <= 0) return -1;
        int status = 0;
        // Waits again when a signal interrupts waitpid; any other failure gives -1.
        while (waitpid(pid, &status, 0) < 0)
            if (errno != EINTR) return -1;
        // Shell-style status: a normal exit gives its code, and a signal death gives 128 plus the
        // signal number (SIGKILL, 9, gives 137).
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
};

}  // namespace

std::unique_ptr<update::UpdateStarter> CreateDesktopUpdateStarter() {
    return std::make_unique<DesktopUpdateStarter>();
}

}  // namespace vantrel
