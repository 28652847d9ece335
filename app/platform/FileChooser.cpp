#include "platform/FileChooser.h"

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

#include "platform/FileChooserBackends.h"
#include "platform/GLibPtr.h"

namespace vantrel {
namespace {

const char* const kNoChooser = "No file chooser is available: install xdg-desktop-portal or zenity.";

// Which ways may ask; VANTREL_FILE_CHOOSER narrows it to one (or none).
enum class Ways { PortalThenZenity, Portal, Zenity, None };

Ways WaysFromEnvironment() {
    const char* forced = std::getenv("VANTREL_FILE_CHOOSER");
    const std::string_view way = forced != nullptr ? forced : "";
    if (way == "portal") return Ways::Portal;
    if (way == "zenity") return Ways::Zenity;
    if (way == "none") return Ways::None;
    return Ways::PortalThenZenity;
}

// zenity on PATH, or "" when there is none or it would have no display: without one it exits as if
// the user had cancelled, and the user would see nothing at all happen.
std::string FindZenity() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((display == nullptr || *display == '\0') && (wayland == nullptr || *wayland == '\0')) return {};
    GCharPtr program(g_find_program_in_path("zenity"));
    return program ? program.get() : "";
}

struct Question {
    FileChoice choice;
    FileChooser::Done done;
    Ways ways = Ways::PortalThenZenity;
    std::string zenity;
};

FileChoiceResult Ask(const Question& question, GCancellable* abandon) {
    const Ways ways = question.ways;
    if (ways == Ways::PortalThenZenity || ways == Ways::Portal) {
        ChooserAnswer answer = AskPortal(question.choice, abandon);
        if (answer.asked) return answer.result;
    }
    if ((ways == Ways::PortalThenZenity || ways == Ways::Zenity) && !question.zenity.empty()) {
        ChooserAnswer answer = AskZenity(question.choice, question.zenity, abandon);
        if (answer.asked) return answer.result;
    }
    return {"", kNoChooser};
}

// Shared by the chooser and its thread, which may outlive it when `done` destroys the chooser.
struct ChooserState {
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<Question> pending;
    bool open = false;
    bool stop = false;
    // Cancelled once, when the chooser goes: ends whatever question is being asked.
    const GObjectPtr<GCancellable> abandon{g_cancellable_new()};
};

void Work(const std::shared_ptr<ChooserState>& state) {
    std::unique_lock lock(state->mutex);
    for (;;) {
        state->changed.wait(lock, [&] { return state->stop || state->pending; });
        if (state->stop) return;
        std::optional<Question> question = std::move(state->pending);
        state->pending.reset();
        lock.unlock();
        const FileChoiceResult result = Ask(*question, state->abandon.get());
        lock.lock();
        if (state->stop) return;
        // Closed before `done` runs, so that `done` may ask the next question.
        state->open = false;
        lock.unlock();
        question->done(result);
        question.reset();
        lock.lock();
    }
}

class DesktopFileChooser final : public FileChooser {
public:
    DesktopFileChooser() : state_(std::make_shared<ChooserState>()), thread_(Work, state_) {}
    ~DesktopFileChooser() override {
        {
            std::lock_guard lock(state_->mutex);
            state_->stop = true;
        }
        state_->changed.notify_all();
        g_cancellable_cancel(state_->abandon.get());
        // From inside `done` the thread is ours: it ends on its own as soon as `done` returns, holding
        // the state until then.
        if (thread_.get_id() == std::this_thread::get_id()) {
            thread_.detach();
        } else {
            thread_.join();
        }
    }
    DesktopFileChooser(const DesktopFileChooser&) = delete;
    DesktopFileChooser& operator=(const DesktopFileChooser&) = delete;

    bool Choose(const FileChoice& choice, Done done) override {
        // The environment is read here, on the caller's thread, never while another thread may change it.
        Question question{choice, std::move(done), WaysFromEnvironment(), FindZenity()};
        // Nothing of the chooser is touched once the lock is let go: the question may be answered at
        // once, and its `done` may destroy the chooser.
        std::lock_guard lock(state_->mutex);
        if (state_->open || state_->stop) return false;
        state_->open = true;
        state_->pending = std::move(question);
        state_->changed.notify_all();
        return true;
    }

private:
    std::shared_ptr<ChooserState> state_;
    std::thread thread_;
};

}  // namespace

std::unique_ptr<FileChooser> CreateFileChooser() {
    return std::make_unique<DesktopFileChooser>();
}

}  // namespace vantrel
