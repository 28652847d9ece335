#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "orv/Display.h"
#include "orv/MessageLoop.h"
#include "orv/Window.h"

namespace OrvTest {

// Every window test runs on the offscreen driver; ctest sets it, and a direct run gets the same.
inline void StartHeadlessVideo() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    ASSERT_TRUE(Orv::StartVideo(error)) << error;
}

// Runs everything pending on this thread's loop, so one test leaves nothing behind for the next.
inline void Drain() {
    Orv::Message m;
    auto& loop = Orv::MessageLoop::Current();
    while (loop.Peek(m))
        if (m.id != Orv::Msg::Quit) loop.Dispatch(m);
}

// A window whose procedure records what reaches it, destroyed with the test.
class RecordingWindow {
public:
    explicit RecordingWindow(Orv::CRect rect = {100, 100, 300, 250}, Orv::WindowHandle owner = {},
                             Orv::WindowKind kind = Orv::WindowKind::Normal) {
        Orv::WindowDesc desc;
        desc.title = L"test";
        desc.rect = rect;
        desc.kind = kind;
        desc.proc = [this](const Orv::Message& m) -> Orv::LResult {
            received.push_back(m);
            if (handler) {
                Orv::LResult r = 0;
                if (handler(m, r)) return r;
            }
            return Orv::DefaultWindowProc(m);
        };
        handle = Orv::WindowHandle::Create(desc, owner);
    }
    ~RecordingWindow() {
        handle.Destroy();
        Drain();
    }
    RecordingWindow(const RecordingWindow&) = delete;
    RecordingWindow& operator=(const RecordingWindow&) = delete;

    std::vector<Orv::MessageId> Ids() const {
        std::vector<Orv::MessageId> ids;
        for (const auto& m : received) ids.push_back(m.id);
        return ids;
    }
    int Count(Orv::MessageId id) const {
        int n = 0;
        for (const auto& m : received) n += m.id == id;
        return n;
    }

    Orv::WindowHandle handle;
    std::vector<Orv::Message> received;
    // Returns true when it handled the message and set the result.
    std::function<bool(const Orv::Message&, Orv::LResult&)> handler;
};

}  // namespace OrvTest
