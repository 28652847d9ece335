/*
 * Tests window handles on the offscreen SDL driver: creation and the messages it sends, showing,
 * moving, titles and properties, how dead handles answer, disabled and modal windows, activation,
 * mouse capture and tracking, close order, caption dragging, and how the back buffer reaches the
 * window surface. Each test builds RecordingWindow objects, feeds input or posts messages, runs
 * this thread's loop until idle through Drain, and then checks the recorded message ids and the
 * window state. The fixture starts video and drains before each test. Afterwards it releases any
 * capture and drains again, so no capture or queued message carries over into the next test.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <thread>

#include "PlatformTestSupport.h"
#include "orv/Bitmap.h"
#include "orv/Canvas.h"
#include "orv/Image.h"
#include "orv/MessageLoop.h"
#include "orv/Window.h"

namespace Orv {
namespace {

using namespace std::chrono_literals;
using OrvTest::Drain;
using OrvTest::RecordingWindow;

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        OrvTest::StartHeadlessVideo();
        Drain();
    }
    void TearDown() override {
        // A capture left set by a failed test would send every later mouse message to a window
        // that no longer exists, so it is released before the final drain.
        WindowHandle::ReleaseCapture();
        Drain();
    }

    // Feeds input the way the native events arrive, then runs the loop until it is idle.
    void Input(WindowHandle w, MessageId id, int x = 0, int y = 0, WParam keys = 0) {
        Message m;
        m.window = w;
        m.id = id;
        m.wParam = keys;
        m.lParam = MakePointParam(x, y);
        // InjectInput takes the path of native events, so the disabled, capture, popup and drag
        // rules apply; the Drain after it lets every check after Input see the full result.
        loop.InjectInput(m);
        Drain();
    }

    // Bound to this thread's loop, which is also the loop that windows created on this thread post
    // to.
    MessageLoop& loop = MessageLoop::Current();
};

TEST_F(WindowTest, CreateShowMoveTitleAndProperties) {
    RecordingWindow w({100, 120, 420, 360});
    ASSERT_TRUE(w.handle.IsWindow());
    // Creation delivers exactly NcCreate and then Create, and nothing more arrives before Show.
    EXPECT_EQ(w.Ids(), (std::vector<MessageId>{Msg::NcCreate, Msg::Create}));
    EXPECT_FALSE(w.handle.IsVisible());
    // The client rect starts at the origin: the window rect 100,120 to 420,360 gives a 320 x 240
    // client area.
    EXPECT_EQ(w.handle.GetClientRect(), CRect(0, 0, 320, 240));

    EXPECT_TRUE(w.handle.Show(ShowCommand::Show));
    EXPECT_TRUE(w.handle.IsVisible());
    EXPECT_EQ(WindowHandle::GetActive(), w.handle);

    w.received.clear();
    EXPECT_TRUE(w.handle.SetWindowRect({50, 60, 250, 160}));
    EXPECT_EQ(w.handle.GetWindowRect(), CRect(50, 60, 250, 160));
    // The client origin equals the window's top-left corner here, so (1, 2) plus (50, 60) gives
    // (51, 62).
    EXPECT_EQ(w.handle.ClientToScreen({1, 2}), CPoint(51, 62));
    EXPECT_EQ(w.handle.ScreenToClient({51, 62}), CPoint(1, 2));
    ASSERT_EQ(w.Count(Msg::Size), 1);  // sent at once; the driver's echo is dropped
    Drain();
    EXPECT_EQ(w.Count(Msg::Size), 1);
    for (const Message& m : w.received)
        if (m.id == Msg::Size) {
            // lParam holds the new client size: 250 - 50 by 160 - 60 gives 200 x 100.
            EXPECT_EQ(m.lParam, MakePointParam(200, 100));
        }

    Bitmap icon(16, 16);
    icon.Clear(0xC0FF8000);
    EXPECT_TRUE(w.handle.SetIcon(icon));
    // An empty bitmap is refused rather than clearing the icon.
    EXPECT_FALSE(w.handle.SetIcon(Bitmap()));
    WindowHandle::SetCursor(CursorShape::Hand);  // the offscreen driver has no cursors: must not fail
    WindowHandle::SetCursor(CursorShape::Arrow);

    EXPECT_TRUE(w.handle.SetTitle(L"Réglages"));
    EXPECT_EQ(w.handle.GetTitle(), L"Réglages");

    // A property that was never set reads as 0, and RemoveProperty returns the value it removed.
    EXPECT_EQ(w.handle.GetProperty(L"Control"), 0);
    EXPECT_TRUE(w.handle.SetProperty(L"Control", 1234));
    EXPECT_EQ(w.handle.GetProperty(L"Control"), 1234);
    EXPECT_EQ(w.handle.RemoveProperty(L"Control"), 1234);
    EXPECT_EQ(w.handle.GetProperty(L"Control"), 0);

    EXPECT_TRUE(w.handle.Show(ShowCommand::Hide));
    EXPECT_FALSE(w.handle.IsVisible());
}

TEST_F(WindowTest, ADeadHandleAnswersWithNeutralValues) {
    WindowHandle dead;
    {
        RecordingWindow w;
        dead = w.handle;
    }
    // The RecordingWindow destructor has destroyed the window and drained its messages, so every
    // call below sees a handle with no window behind it.
    EXPECT_FALSE(dead.IsWindow());
    EXPECT_FALSE(dead.Show(ShowCommand::Show));
    EXPECT_FALSE(dead.Post(Msg::User));
    EXPECT_FALSE(dead.Invalidate({0, 0, 1, 1}));
    EXPECT_EQ(dead.GetWindowRect(), CRect());
    EXPECT_EQ(dead.BackBuffer(), nullptr);
    EXPECT_FALSE(dead.Destroy());
    // Identifiers are never handed out again, so an old handle cannot reach a new window.
    RecordingWindow fresh;
    EXPECT_NE(fresh.handle, dead);
}

TEST_F(WindowTest, DisabledWindowDropsInputButNotOtherMessages) {
    RecordingWindow w;
    w.received.clear();
    ASSERT_TRUE(w.handle.Enable(false));
    EXPECT_FALSE(w.handle.IsEnabled());
    // All four kinds of input are dropped, so the only recorded ids are the Enable sent by
    // Enable(false) and the posted User message.
    for (MessageId id : {Msg::LButtonDown, Msg::MouseMove, Msg::KeyDown, Msg::MouseWheel})
        Input(w.handle, id);
    w.handle.Post(Msg::User);
    Drain();
    EXPECT_EQ(w.Ids(), (std::vector<MessageId>{Msg::Enable, Msg::User}));

    w.handle.Enable(true);
    w.received.clear();
    Input(w.handle, Msg::LButtonDown, 3, 4);
    ASSERT_EQ(w.Count(Msg::LButtonDown), 1);
    EXPECT_EQ(w.received.back().lParam, MakePointParam(3, 4));
    EXPECT_EQ(WindowHandle::GetActive(), w.handle);  // the press activated it
}

TEST_F(WindowTest, ModalScopeDisablesTheOwnerAndGivesActivationBack) {
    RecordingWindow owner;
    owner.handle.Show(ShowCommand::Show);
    {
        RecordingWindow dialog({0, 0, 100, 100}, owner.handle);
        // The scope is declared after the dialog, so it is destroyed first, and the dialog is
        // destroyed explicitly inside the block so that it is already gone when the scope
        // re-enables the owner and gives it the activation.
        ModalOwnerScope scope(owner.handle);
        dialog.handle.Show(ShowCommand::Show);
        EXPECT_FALSE(owner.handle.IsEnabled());
        EXPECT_EQ(WindowHandle::GetActive(), dialog.handle);
        owner.received.clear();
        Input(owner.handle, Msg::LButtonDown);
        EXPECT_EQ(owner.Count(Msg::LButtonDown), 0);
        dialog.handle.Destroy();
    }
    EXPECT_TRUE(owner.handle.IsEnabled());
    EXPECT_EQ(WindowHandle::GetActive(), owner.handle);
    EXPECT_GE(owner.Count(Msg::SetFocus), 1);
}

TEST_F(WindowTest, ActivationMovesBetweenWindowsWithTheFullSetOfMessages) {
    RecordingWindow a, b;
    a.handle.Activate();
    a.received.clear();
    b.handle.Activate();
    // The window losing activation gets NcActivate with wParam 0, then Activate, then KillFocus,
    // in that order.
    EXPECT_EQ(a.Ids(), (std::vector<MessageId>{Msg::NcActivate, Msg::Activate, Msg::KillFocus}));
    EXPECT_EQ(a.received[0].wParam, 0u);
    ASSERT_GE(b.received.size(), 3u);
    // Only b's last three messages are fixed; the first of them is NcActivate with wParam 1, and
    // anything b received before them is not checked.
    EXPECT_EQ(b.received[b.received.size() - 3].id, Msg::NcActivate);
    EXPECT_EQ(b.received[b.received.size() - 3].wParam, 1u);

    // The driver's focus report goes the same way.
    b.received.clear();
    Message lost;
    lost.window = b.handle;
    lost.id = Msg::Activate;
    lost.wParam = 0;
    // An Activate with wParam 0 stands for the driver reporting lost focus; afterwards no window
    // at all is active.
    loop.InjectInput(lost);
    Drain();
    EXPECT_EQ(b.Ids(), (std::vector<MessageId>{Msg::NcActivate, Msg::Activate, Msg::KillFocus}));
    EXPECT_TRUE(WindowHandle::GetActive().IsNull());
}

// A menu never holds the display's focus, so it learns that it must close from its deactivation: a press
// in its owner outside it, or its owner losing the focus to another program.
TEST_F(WindowTest, CaptureSendsMouseInputToTheCapturingWindowInItsCoordinates) {
    RecordingWindow a({100, 100, 200, 200}), b({300, 100, 400, 200});
    ASSERT_TRUE(a.handle.SetCapture());
    EXPECT_EQ(WindowHandle::GetCapture(), a.handle);
    a.received.clear();
    Input(b.handle, Msg::MouseMove, 10, 20);
    ASSERT_EQ(a.Ids(), std::vector<MessageId>{Msg::MouseMove});
    // Coordinates are converted to a's client area: b's client point (10, 20) is the screen point
    // (310, 120), and minus a's origin (100, 100) that gives (210, 20).
    EXPECT_EQ(a.received[0].lParam, MakePointParam(210, 20));
    EXPECT_EQ(b.Count(Msg::MouseMove), 0);

    WindowHandle::ReleaseCapture();
    // The former capturer is told at once, before any further input arrives.
    EXPECT_EQ(a.Count(Msg::CaptureChanged), 1);
    Input(b.handle, Msg::MouseMove, 10, 20);
    EXPECT_EQ(b.Count(Msg::MouseMove), 1);
}

TEST_F(WindowTest, LeaveAndHoverArriveOnlyWhenTrackedAndOnce) {
    RecordingWindow w;
    w.received.clear();
    Input(w.handle, Msg::MouseLeave);
    // Without TrackMouse, a leave is dropped.
    EXPECT_EQ(w.Count(Msg::MouseLeave), 0);

    // Hover is armed with a 20 ms delay; each sleep of 40 ms lets that delay pass, and the next
    // Drain delivers the hover at the position of the last move, (7, 8).
    w.handle.TrackMouse(true, 20);
    Input(w.handle, Msg::MouseMove, 7, 8);
    std::this_thread::sleep_for(40ms);
    Drain();
    ASSERT_EQ(w.Count(Msg::MouseHover), 1);
    EXPECT_EQ(w.received.back().lParam, MakePointParam(7, 8));
    Input(w.handle, Msg::MouseMove, 9, 9);
    std::this_thread::sleep_for(40ms);
    Drain();
    EXPECT_EQ(w.Count(Msg::MouseHover), 1);  // hover disarms once delivered

    Input(w.handle, Msg::MouseLeave);
    Input(w.handle, Msg::MouseLeave);
    // The second leave finds tracking already ended, so only one arrives.
    EXPECT_EQ(w.Count(Msg::MouseLeave), 1);
}

TEST_F(WindowTest, CloseDestroysOwnedWindowsFirstAndDropsWhatWasPending) {
    std::vector<std::string> order;
    RecordingWindow owner;
    RecordingWindow popup({0, 0, 50, 50}, owner.handle, WindowKind::PopupMenu);
    owner.handler = [&](const Message& m, LResult&) {
        if (m.id == Msg::Destroy) order.push_back("owner");
        return false;
    };
    popup.handler = [&](const Message& m, LResult&) {
        if (m.id == Msg::Destroy) order.push_back("popup");
        return false;
    };
    // The default procedure turns Close into destruction when Drain delivers it.
    owner.handle.Post(Msg::Close);
    popup.handle.Post(Msg::User);  // queued behind the close: never delivered
    popup.handle.SetTimer(1, 1);
    Drain();
    EXPECT_FALSE(owner.handle.IsWindow());
    EXPECT_FALSE(popup.handle.IsWindow());
    // The owned popup gets Destroy before its owner.
    EXPECT_EQ(order, (std::vector<std::string>{"popup", "owner"}));
    EXPECT_EQ(popup.Count(Msg::User), 0);
    // NcDestroy is the last message the owner ever receives.
    EXPECT_EQ(owner.received.back().id, Msg::NcDestroy);
}

TEST_F(WindowTest, CaptionPressMovesTheWindowWhileTheButtonIsHeld) {
    RecordingWindow w({100, 100, 300, 200});
    // Without hit-test support (the offscreen driver) the default procedure moves the window itself.
    Input(w.handle, Msg::NcLButtonDown, 110, 105, HitTest::Caption);
    w.received.clear();
    Input(w.handle, Msg::MouseMove, 30, 25, MouseKey::Left);  // screen (130, 125): 20 right, 20 down
    EXPECT_EQ(w.handle.GetWindowRect(), CRect(120, 120, 320, 220));
    EXPECT_EQ(w.Count(Msg::MouseMove), 0);  // the drag takes the moves
    Input(w.handle, Msg::LButtonUp, 10, 5);
    Input(w.handle, Msg::MouseMove, 50, 50);
    // Once the button is released the drag has ended, so the window stays put and the move reaches
    // the procedure.
    EXPECT_EQ(w.handle.GetWindowRect(), CRect(120, 120, 320, 220));
    EXPECT_EQ(w.Count(Msg::MouseMove), 1);
}

TEST_F(WindowTest, BackBufferFollowsTheClientSizeAndPresents) {
    RecordingWindow w({0, 0, 64, 32});
    w.handle.Show(ShowCommand::ShowNoActivate);
    Bitmap* back = w.handle.BackBuffer();
    ASSERT_NE(back, nullptr);
    // The back buffer has the size of the client area, here 64 x 32, the same as the window rect
    // because the client area fills the window.
    EXPECT_EQ(back->Width(), 64);
    EXPECT_EQ(back->Height(), 32);
    {
        Canvas canvas(*back);
        canvas.FillRect(CRect(0, 0, 64, 32), 0xFF336699);
    }
    EXPECT_TRUE(w.handle.Present({0, 0, 64, 32}));
    EXPECT_TRUE(w.handle.Present({-10, -10, 500, 500}));  // clipped, not refused

    // What a window painted can be written out and read back, as the rendering checks do.
    const std::string png =
        (std::filesystem::temp_directory_path() / ("orv-window-" + std::to_string(::getpid()) + ".png"))
            .string();
    ASSERT_TRUE(back->WritePng(png));
    const Image written = Image::FromFile(png);
    std::filesystem::remove(png);
    EXPECT_EQ(written.Width(), 64);
    // The bottom-right pixel coming back as 0xFF336699 shows that the fill covered the whole
    // buffer and that the PNG round trip kept alpha and every channel.
    EXPECT_EQ(written.GetBitmap().Pixel(63, 31), 0xFF336699u);

    w.handle.SetWindowRect({0, 0, 80, 40});
    // BackBuffer is fetched again after the resize instead of reusing back, and the new buffer is
    // 80 wide.
    EXPECT_EQ(w.handle.BackBuffer()->Width(), 80);
}

// What reaches the window's own surface is the back buffer, pixel for pixel: every pixel is different, so
// a wrong row, stride, offset or channel order shows.
TEST_F(WindowTest, PresentingPutsEveryPixelOfTheBackBufferOnTheWindowSurface) {
    constexpr int kW = 67, kH = 29;  // odd sizes, so rows are not a power of two wide
    RecordingWindow w({0, 0, kW, kH});
    w.handle.Show(ShowCommand::ShowNoActivate);
    Bitmap* back = w.handle.BackBuffer();
    ASSERT_NE(back, nullptr);
    // Red is x * 3 (at most 198), green is y * 5 (at most 140) and blue is (x + y) * 2 + 1 (at
    // most 189), so no channel runs past 255 into its neighbour.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            back->Row(y)[x] = 0xFF000000u | std::uint32_t(x * 3) << 16 | std::uint32_t(y * 5) << 8 |
                              std::uint32_t((x + y) * 2 + 1);
    ASSERT_TRUE(w.handle.Present({0, 0, kW, kH}));

    // The one window of ours that SDL holds now.
    SDL_Window* sdl = nullptr;
    // Scans window ids 1 to 4095 and keeps the last one found, which only picks out this test's
    // window if it is the only SDL window open.
    for (Uint32 id = 1; id < 4096; ++id)
        if (SDL_Window* found = SDL_GetWindowFromID(id)) sdl = found;
    ASSERT_NE(sdl, nullptr);
    SDL_Surface* surface = SDL_GetWindowSurface(sdl);
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->w, kW);
    ASSERT_EQ(surface->h, kH);
    // Some surfaces can only be read while locked; the matching unlock follows the loop.
    if (SDL_MUSTLOCK(surface)) {
        ASSERT_EQ(SDL_LockSurface(surface), 0);
    }
    int wrong = 0;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const auto* row =
                static_cast<const std::uint8_t*>(surface->pixels) + std::size_t(y) * surface->pitch;
            Uint32 pixel = 0;
            // Copies exactly BytesPerPixel bytes into a zeroed value, so 2-, 3- and 4-byte formats
            // all work without unaligned reads; SDL_GetRGB then decodes the channels by the
            // surface's own format.
            std::memcpy(&pixel, row + std::size_t(x) * surface->format->BytesPerPixel,
                        surface->format->BytesPerPixel);
            Uint8 r = 0, g = 0, b = 0;
            SDL_GetRGB(pixel, surface->format, &r, &g, &b);
            const std::uint32_t expected = back->Row(y)[x];
            if (r != ((expected >> 16) & 0xFF) || g != ((expected >> 8) & 0xFF) || b != (expected & 0xFF)) {
                // Only the first three mismatches are reported, so one bad row does not flood the
                // output, but every mismatch is counted.
                if (++wrong <= 3)
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(r) << "," << int(g) << ","
                                  << int(b) << ", not " << std::hex << expected;
            }
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace Orv
