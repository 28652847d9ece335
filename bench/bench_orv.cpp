// Figures of the Orv library that users feel, on a 1280 x 780 dialog of 150 display controls (30 cards of
// a background, a title, a picture, a progress bar and a level bar):
//   - a first paint (a dialog made afresh for each, so no control has shaped its text or cached its
//     rendering) against the cold floor, and a full repaint with every cache warm (the window exposed
//     again) against the warm floor. The floors draw the same scene with cairo and Pango directly, their
//     text in a Pango context of its own font map as the library's: the cold floor makes and shapes every
//     layout before drawing, the warm floor draws layouts shaped once. The picture is decoded before
//     either is timed, on both sides, as the dialog decodes it when it is made;
//   - the repaint after one progress bar changes;
//   - a key typed into a 256-character single-line edit, to the repainted bitmap;
//   - the idle CPU of the shown dialog over 10 s, still and with one running progress bar, in clock ticks
//     of the process. Only on a real X display (DISPLAY set, SDL_VIDEODRIVER=x11): the headless driver
//     polls and would measure itself. scripts/bench runs this program under Xvfb for that reason.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>
#include <stdlib.h>
#include <sys/times.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "orv/Area.h"
#include "orv/Bitmap.h"
#include "orv/Canvas.h"
#include "orv/Display.h"
#include "orv/ListBox.h"
#include "orv/MComboBox.h"
#include "orv/MDialog.h"
#include "orv/MEdit.h"
#include "orv/MLevelCtrl.h"
#include "orv/MPicture.h"
#include "orv/MProgress.h"
#include "orv/MScroll.h"
#include "orv/MText.h"
#include "orv/Manager.h"
#include "orv/MenuWnd.h"
#include "orv/MessageLoop.h"
#include "orv/Messages.h"
#include "orv/Popup.h"
#include "orv/Render.h"
#include "orv/ResourceCache.h"

namespace {

using Orv::Argb;
using Orv::CRect;

constexpr int kWidth = 1280;
constexpr int kHeight = 780;
constexpr int kColumns = 6;
constexpr int kRows = 5;
constexpr int kFontSize = 13;
constexpr Argb kAccent = 0xFFFF3D5A;
constexpr Argb kCard = 0xFF1E2129;
constexpr Argb kTitle = 0xFFE8EAF0;

// ---- The scene, described once for both painters ----

struct Card {
    CRect card, title, picture, progress, level;
    std::wstring text;
    int value = 0;
    int levelValue = 0;
};

std::vector<Card> Scene() {
    std::vector<Card> cards;
    const int w = 200, h = 144, gapX = 12, gapY = 10, left = 10, top = 10;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const int x = left + column * (w + gapX), y = top + row * (h + gapY);
            Card c;
            c.card = CRect(x, y, x + w, y + h);
            c.title = CRect(x + 10, y + 8, x + w - 10, y + 28);
            c.picture = CRect(x + 10, y + 34, x + 58, y + 82);
            c.progress = CRect(x + 68, y + 40, x + w - 10, y + 66);
            c.level = CRect(x + 10, y + 96, x + w - 10, y + 134);
            const int n = row * kColumns + column;
            c.text = L"Profile " + std::to_wstring(n + 1) + L"  DPI stage " + std::to_wstring(n % 5 + 1);
            c.value = (n * 37) % 101;
            c.levelValue = n % 16;
            cards.push_back(c);
        }
    }
    return cards;
}

// The picture every card shows, drawn once into the skin folder of a private program folder.
class PictureFolder {
public:
    PictureFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "bench-orv-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return;
        root_ = pattern;
        const std::string skin = root_ + "/skins/" + Orv::ToUtf8(Orv::Manager::GetTheme());
        std::filesystem::create_directories(skin);
        Orv::Bitmap tile(48, 48);
        {
            Orv::Canvas c(tile);
            c.FillRoundRect(Orv::RectF(0, 0, 48, 48), 10, kAccent);
            c.FillEllipse(Orv::RectF(12, 12, 24, 24), 0xFFFFFFFF);
        }
        file_ = skin + "tile.png";
        if (!tile.WritePng(file_)) file_.clear();
        Orv::SetProgramFolderForTesting(Orv::FromUtf8(root_));
    }
    ~PictureFolder() {
        Orv::SetProgramFolderForTesting(L"");
        std::error_code ignored;
        if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
    }
    PictureFolder(const PictureFolder&) = delete;
    PictureFolder& operator=(const PictureFolder&) = delete;
    const std::string& File() const { return file_; }

private:
    std::string root_;
    std::string file_;
};

// ---- The library's dialog ----

class SceneDialog : public Orv::MDialog {
public:
    void InitUI(CRect) override {
        unsigned id = 100;
        for (const Card& c : Scene()) {
            if (auto* card =
                    dynamic_cast<Orv::CRoundArea*>(CreateControl(L"CRoundArea", id++, c.card, L"", 1, 1)))
                card->SetColor(kCard);
            if (auto* title =
                    dynamic_cast<Orv::MText*>(CreateControl(L"MText", id++, c.title, c.text.c_str(), 1, 0)))
                title->SetTextColor(kTitle);
            if (auto* picture =
                    dynamic_cast<Orv::MPicture*>(CreateControl(L"MPicture", id++, c.picture, L"", 1, 1)))
                picture->SetImage(L"tile.png", 1);
            if (auto* bar =
                    dynamic_cast<Orv::MProgress*>(CreateControl(L"MProgress", id++, c.progress, L"", 1, 1))) {
                bar->SetProgress(c.value);
                bar->EnableShowText(1);
                if (!progress_) progress_ = bar;
            }
            if (auto* level = dynamic_cast<Orv::MLevelCtrl*>(
                    CreateControl(L"MLevelCtrl", id++, c.level, L"Level ", 1, 1)))
                level->SetLevelValue(c.levelValue);
        }
    }
    void OnTimer(unsigned id) override {
        if (id == kStopTimer && exit_) exit_->done = true;
    }

    // Runs the dialog's loop for `ms` milliseconds.
    void RunFor(unsigned ms) {
        Orv::LoopExit exit;
        exit_ = &exit;
        SetTimer(kStopTimer, ms);
        Orv::MessageLoop::Current().Run(exit);
        KillTimer(kStopTimer);
        exit_ = nullptr;
    }

    Orv::MProgress* FirstProgress() const { return progress_; }

private:
    static constexpr unsigned kStopTimer = 1;
    Orv::MProgress* progress_ = nullptr;
    Orv::LoopExit* exit_ = nullptr;
};

// Everything the benchmarks share, made once in main.
struct Bench {
    std::unique_ptr<PictureFolder> pictures;
    std::unique_ptr<SceneDialog> dialog;
    Orv::Bitmap target;
};
Bench* g_bench = nullptr;

std::unique_ptr<SceneDialog> MakeScene() {
    auto dialog = std::make_unique<SceneDialog>();
    if (dialog->Create({}, L"bench_orv", 0x86000000, 0, CRect(0, 0, kWidth, kHeight)).IsNull())
        return nullptr;
    return dialog;
}

constexpr int kFirstPaints = 20;

void BM_OrvFirstPaint(benchmark::State& state) {
    const CRect client(0, 0, kWidth, kHeight);
    std::unique_ptr<SceneDialog> dialog;
    int controls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (dialog) dialog->DestroyWindow();
        dialog = MakeScene();
        state.ResumeTiming();
        if (!dialog) {
            state.SkipWithError("the scene cannot be made");
            break;
        }
        dialog->GetPaintManager().Render(g_bench->target, client);
        controls = dialog->GetControlCount();
    }
    if (dialog) dialog->DestroyWindow();
    state.SetLabel(std::to_string(controls) + " fresh controls: nothing shaped or cached");
}
BENCHMARK(BM_OrvFirstPaint)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kFirstPaints)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

void BM_OrvFullRepaintWarm(benchmark::State& state) {
    auto& manager = g_bench->dialog->GetPaintManager();
    const CRect client(0, 0, kWidth, kHeight);
    manager.Render(g_bench->target, client);
    for (auto _ : state) manager.Render(g_bench->target, client);
    state.SetLabel("caches valid: composited only");
}
BENCHMARK(BM_OrvFullRepaintWarm)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

// ---- The floor: the same scene with cairo and Pango alone ----

void SetSource(cairo_t* cr, Argb c) {
    cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                          (c >> 24) / 255.0);
}

void Fill(cairo_t* cr, double x, double y, double w, double h, Argb c) {
    if (w <= 0 || h <= 0) return;
    SetSource(cr, c);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

class FloorScene {
public:
    explicit FloorScene(const std::string& picture) : cards_(Scene()) {
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
        cr_ = cairo_create(surface_);
        picture_ = cairo_image_surface_create_from_png(picture.c_str());
        map_ = pango_cairo_font_map_new();
        context_ = pango_font_map_create_context(map_);
        font_ = pango_font_description_new();
        pango_font_description_set_family(font_, Orv::ToUtf8(Orv::Manager::GetFontName()).c_str());
        pango_font_description_set_absolute_size(font_, kFontSize * PANGO_SCALE);
        MakeLayouts();
    }
    ~FloorScene() {
        DropLayouts();
        pango_font_description_free(font_);
        g_object_unref(context_);
        g_object_unref(map_);
        cairo_surface_destroy(picture_);
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    FloorScene(const FloorScene&) = delete;
    FloorScene& operator=(const FloorScene&) = delete;

    void Draw() {
        cairo_t* cr = cr_;
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        Fill(cr, 0, 0, kWidth, kHeight, kAccent);
        Fill(cr, 1, 1, kWidth - 2, kHeight - 2, 0xFF232323);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        for (std::size_t i = 0; i < cards_.size(); ++i) {
            const Card& c = cards_[i];
            Fill(cr, c.card.left, c.card.top, c.card.Width(), c.card.Height(), kCard);
            Text(titles_[i], c.title.left, c.title.top, c.title, kTitle, true);

            cairo_set_source_surface(cr, picture_, c.picture.left, c.picture.top);
            cairo_rectangle(cr, c.picture.left, c.picture.top, c.picture.Width(), c.picture.Height());
            cairo_fill(cr);

            const CRect& p = c.progress;
            const int h = p.Height();
            Fill(cr, p.left + 1, p.top + h - 2, p.Width() - 1, 1, 0x64050505);
            Fill(cr, p.left, p.top + h - 3, p.Width() * c.value / 100.0, 3, kAccent);
            Text(percents_[i], p.left + (p.Width() - 60) / 2, p.top, CRect(0, 0, 0, 20), 0xFFFFFFFF, true);

            const int segments = 16, segment = (c.level.Width() - 5 * segments) / segments;
            for (int s = 0; s < segments; ++s) {
                const int x = c.level.left + s * (segment + 5);
                Fill(cr, x, c.level.top, segment, 12, 0xFEA0A0A0);
                if (s <= c.levelValue) Fill(cr, x + 1, c.level.top + 1, segment - 2, 10, 0xFEFFE100);
            }
            const CRect below(c.level.left, c.level.top + 12, c.level.right, c.level.bottom);
            Text(levels_[i], below.left, below.top, below, 0xFFFFFFFF, true);
        }
        cairo_surface_flush(surface_);
    }

    // Layouts made anew are shaped again when next drawn.
    void MakeLayouts() {
        for (const Card& c : cards_) {
            titles_.push_back(Layout(Orv::ToUtf8(c.text), -1, PANGO_ALIGN_LEFT));
            percents_.push_back(Layout(std::to_string(c.value) + "%", 60, PANGO_ALIGN_CENTER));
            levels_.push_back(
                Layout("Level " + std::to_string(c.levelValue), c.level.Width(), PANGO_ALIGN_CENTER));
        }
    }
    void DropLayouts() {
        for (auto* list : {&titles_, &percents_, &levels_}) {
            for (PangoLayout* layout : *list) g_object_unref(layout);
            list->clear();
        }
    }

private:
    PangoLayout* Layout(const std::string& text, int width, PangoAlignment align) {
        PangoLayout* layout = pango_layout_new(context_);
        pango_layout_set_font_description(layout, font_);
        pango_layout_set_text(layout, text.c_str(), -1);
        pango_layout_set_width(layout, width > 0 ? width * PANGO_SCALE : -1);
        pango_layout_set_alignment(layout, align);
        return layout;
    }
    // Centred vertically in box's height, as the controls place their text.
    void Text(PangoLayout* layout, int x, int y, const CRect& box, Argb color, bool centre) {
        int w = 0, h = 0;
        pango_layout_get_pixel_size(layout, &w, &h);
        SetSource(cr_, color);
        cairo_move_to(cr_, x, centre ? y + (box.Height() - h) / 2 : y);
        pango_cairo_show_layout(cr_, layout);
    }

    std::vector<Card> cards_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    cairo_surface_t* picture_ = nullptr;
    PangoFontMap* map_ = nullptr;
    PangoContext* context_ = nullptr;
    PangoFontDescription* font_ = nullptr;
    std::vector<PangoLayout*> titles_, percents_, levels_;
};

void BM_FloorFirstPaint(benchmark::State& state) {
    FloorScene floor(g_bench->pictures->File());
    for (auto _ : state) {
        state.PauseTiming();
        floor.DropLayouts();
        state.ResumeTiming();
        floor.MakeLayouts();
        floor.Draw();
    }
    state.SetLabel("the same scene drawn directly, every layout made and shaped");
}
BENCHMARK(BM_FloorFirstPaint)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kFirstPaints)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

void BM_FloorRepaint(benchmark::State& state) {
    FloorScene floor(g_bench->pictures->File());
    floor.Draw();
    for (auto _ : state) floor.Draw();
    state.SetLabel("the same scene drawn directly, layouts shaped once");
}
BENCHMARK(BM_FloorRepaint)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

// One progress value changes; the window repaints what it invalidated.
void BM_OrvOneControlRepaint(benchmark::State& state) {
    Orv::MProgress* bar = g_bench->dialog->FirstProgress();
    if (!bar) {
        state.SkipWithError("no progress bar");
        return;
    }
    auto& manager = g_bench->dialog->GetPaintManager();
    manager.Render(g_bench->target, CRect(0, 0, kWidth, kHeight));
    int value = 0;
    for (auto _ : state) {
        bar->SetProgress(value = (value + 7) % 100);
        manager.Render(g_bench->target, bar->GetRect());
    }
}
BENCHMARK(BM_OrvOneControlRepaint)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// A key typed into a focused single-line edit holding 256 characters: the character goes through the
// window's message path to the engine, then the edit's rectangle is repainted.
class EditDialog : public Orv::MDialog {
public:
    void InitUI(CRect) override {
        edit_ = dynamic_cast<Orv::MEdit*>(CreateControl(L"MEdit", 10, CRect(20, 20, 420, 56), L"", 1, 1));
        if (!edit_) return;
        edit_->SetLimitText(0);
        edit_->SetTextColor(0xFFFFFFFF);
    }
    Orv::MEdit* Edit() const { return edit_; }

private:
    Orv::MEdit* edit_ = nullptr;
};

void BM_OrvEditKeystroke(benchmark::State& state) {
    EditDialog dialog;
    if (dialog.Create({}, L"bench_edit", 0x86000000, 0, CRect(0, 0, 440, 80)).IsNull() || !dialog.Edit()) {
        state.SkipWithError("no edit");
        return;
    }
    Orv::MEdit* edit = dialog.Edit();
    const std::wstring start(256, L'm');
    edit->SetEditText(start.c_str());
    edit->ShowEdit();
    auto& manager = dialog.GetPaintManager();
    Orv::Bitmap target(440, 80);
    manager.Render(target, CRect(0, 0, 440, 80));
    int typed = 0;
    for (auto _ : state) {
        manager.OnWindowMessage(Orv::Msg::Char, L'a' + typed % 26, 0);
        manager.Render(target, edit->GetRect());
        if (++typed % 64 == 0) {
            state.PauseTiming();
            edit->SetEditText(start.c_str());
            edit->ShowEdit();
            state.ResumeTiming();
        }
    }
    dialog.DestroyWindow();
}
BENCHMARK(BM_OrvEditKeystroke)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

// A list of 10 000 entries: one wheel notch, then the list's rectangle repainted. Only the rows that show
// are laid out and drawn, so the length of the list must not matter.
class ListDialog : public Orv::MDialog {
public:
    void InitUI(CRect) override {
        list_ =
            dynamic_cast<Orv::MListBox*>(CreateControl(L"MListBox", 10, CRect(20, 20, 420, 320), L"", 1, 1));
        if (!list_) return;
        for (int i = 0; i < 10000; ++i)
            list_->AddString((L"Macro " + std::to_wstring(i) + L": burst fire").c_str(), long(i), -1);
    }
    Orv::MListBox* List() const { return list_; }

private:
    Orv::MListBox* list_ = nullptr;
};

void BM_OrvListWheelNotch(benchmark::State& state) {
    ListDialog dialog;
    if (dialog.Create({}, L"bench_list", 0x86000000, 0, CRect(0, 0, 440, 340)).IsNull() || !dialog.List()) {
        state.SkipWithError("no list");
        return;
    }
    Orv::MListBox* list = dialog.List();
    auto& manager = dialog.GetPaintManager();
    Orv::Bitmap target(440, 340);
    manager.Render(target, CRect(0, 0, 440, 340));
    unsigned direction = 1;
    for (auto _ : state) {
        if (!list->OnScroll(-120, direction, Orv::CPoint(100, 100))) {
            direction ^= 1;  // an end was reached: back the other way
            list->OnScroll(-120, direction, Orv::CPoint(100, 100));
        }
        manager.Render(target, list->GetRect());
    }
    dialog.DestroyWindow();
}
BENCHMARK(BM_OrvListWheelNotch)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

// Keeps the console output and the medians (in milliseconds) for the summary.
class Recorder : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal: scripts/bench output is often kept in a file.
    Recorder() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate) continue;
            const double ms =
                run.GetAdjustedRealTime() * 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            figures[run.run_name.function_name + "/" + run.aggregate_name] = ms;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double Get(const std::string& name, const char* aggregate) const {
        const auto found = figures.find(name + "/" + aggregate);
        return found == figures.end() ? -1 : found->second;
    }
    std::map<std::string, double> figures;
};

void PrintSummary(const Recorder& r) {
    const double cold = r.Get("BM_OrvFirstPaint", "median");
    const double warm = r.Get("BM_OrvFullRepaintWarm", "median");
    const double coldFloor = r.Get("BM_FloorFirstPaint", "median");
    const double warmFloor = r.Get("BM_FloorRepaint", "median");
    const double one = r.Get("BM_OrvOneControlRepaint", "median");
    std::printf("\nOrv figures (medians of 10 repetitions; a first paint is %d fresh dialogs a repetition)\n",
                kFirstPaints);
    if (cold >= 0 && coldFloor > 0)
        std::printf("  first paint, fresh dialog : %8.3f ms = %.2f x its floor   (goal: within 1.3 x)\n",
                    cold, cold / coldFloor);
    if (warm >= 0 && warmFloor > 0)
        std::printf("  full repaint, caches warm : %8.3f ms = %.2f x its floor   (goal: within 1.3 x)\n",
                    warm, warm / warmFloor);
    if (coldFloor >= 0)
        std::printf("  floor, layouts made       : %8.3f ms   (cairo + Pango, every text made and shaped)\n",
                    coldFloor);
    if (warmFloor >= 0)
        std::printf("  floor, layouts kept       : %8.3f ms   (cairo + Pango, text shaped once)\n",
                    warmFloor);
    if (one >= 0)
        std::printf("  one control repainted     : %8.4f ms                  (goal: under 0.5 ms)\n", one);
    const double key = r.Get("BM_OrvEditKeystroke", "median");
    if (key >= 0)
        std::printf("  key typed into an edit    : %8.4f ms                  (goal: under 1 ms)\n", key);
    const double wheel = r.Get("BM_OrvListWheelNotch", "median");
    if (wheel >= 0)
        std::printf("  wheel notch, 10 000 rows  : %8.4f ms                  (goal: under 1 ms)\n", wheel);
}

// ---- Popups ----

// Resident set size in kilobytes, from the kernel's own count.
long ResidentKb() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

void RunPending() {
    Orv::Message m;
    auto& loop = Orv::MessageLoop::Current();
    while (loop.Peek(m))
        if (m.id != Orv::Msg::Quit) loop.Dispatch(m);
}

// A menu of three items opened over the scene (made, laid out, shown and its first frame presented), then
// closed as a press outside closes it, 1000 times: the time per open and close, and what the process
// keeps after the 1000 beyond what it kept after the first.
void MeasurePopups(SceneDialog& owner) {
    using Clock = std::chrono::steady_clock;
    constexpr int kRounds = 1000;
    const auto openAndClose = [&owner](double& openMs, double& closeMs) {
        const auto start = Clock::now();
        auto* menu = new Orv::MenuWnd(&owner);
        if (menu->Create(owner.GetSafeHwnd(), {200, 200}, 1709, 220).IsNull()) {
            delete menu;
            return false;
        }
        for (unsigned id : {101u, 102u, 103u})
            menu->AddMenu(L"Profile " + std::to_wstring(id - 100), id, L"", 0, 0);
        const Orv::WindowHandle window = menu->GetSafeHwnd();
        RunPending();  // the paint: the first frame is presented here
        const auto opened = Clock::now();
        Orv::ClosePopup(window);
        RunPending();
        const auto closed = Clock::now();
        openMs += std::chrono::duration<double, std::milli>(opened - start).count();
        closeMs += std::chrono::duration<double, std::milli>(closed - opened).count();
        return !window.IsWindow();
    };
    double openMs = 0, closeMs = 0;
    if (!openAndClose(openMs, closeMs)) {
        std::printf("  menu open and close       : the menu cannot be made\n");
        return;
    }
    const long afterFirst = ResidentKb();
    openMs = closeMs = 0;
    for (int i = 0; i < kRounds; ++i) openAndClose(openMs, closeMs);
    const long growth = ResidentKb() - afterFirst;
    std::printf("  menu opened to 1st frame  : %8.4f ms                  (goal: under 16 ms)\n",
                openMs / kRounds);
    std::printf("  menu closed and destroyed : %8.4f ms\n", closeMs / kRounds);
    std::printf("  RSS growth, 1000 menus    : %ld kB after the first     (goal: none)\n", growth);
}

// A press and release on a combo box of 12 entries to its drop-down's first frame presented, then the
// drop-down closed as a press outside closes it, 1000 times: the time per open and what the process keeps
// after the 1000 beyond what it kept after the first.
void MeasureCombo(SceneDialog& owner) {
    using Clock = std::chrono::steady_clock;
    constexpr int kRounds = 1000;
    auto made = std::make_unique<Orv::MComboBox>(&owner, 900, CRect(40, 40, 240, 72));
    Orv::MComboBox* combo = made.get();
    owner.GetPaintManager().AddControl(Orv::MadeControl{std::move(made), combo}, Orv::CONTROL_KIND_CONTROL);
    for (int i = 1; i <= 12; ++i) combo->AddItem((L"Profile " + std::to_wstring(i)).c_str(), i);
    combo->SetCurSel(0);
    auto& manager = owner.GetPaintManager();
    const Orv::LParam at = Orv::MakePointParam(140, 56);
    const auto openAndClose = [&](double& openMs) {
        const auto start = Clock::now();
        manager.OnWindowMessage(Orv::Msg::MouseMove, 0, at);
        manager.OnWindowMessage(Orv::Msg::LButtonDown, Orv::MouseKey::Left, at);
        manager.OnWindowMessage(Orv::Msg::LButtonUp, 0, at);
        RunPending();  // the drop-down's paint: its first frame is presented here
        const auto opened = Clock::now();
        const Orv::WindowHandle window = Orv::TopPopup();
        if (window.IsNull()) return false;
        Orv::ClosePopup(window);
        RunPending();
        openMs += std::chrono::duration<double, std::milli>(opened - start).count();
        return !window.IsWindow();
    };
    double openMs = 0;
    if (!openAndClose(openMs)) {
        std::printf("  combo open and close      : the drop-down cannot be made\n");
        owner.GetPaintManager().RemoveControl(combo);
        return;
    }
    const long afterFirst = ResidentKb();
    openMs = 0;
    for (int i = 0; i < kRounds; ++i) openAndClose(openMs);
    const long growth = ResidentKb() - afterFirst;
    std::printf("  combo pressed to 1st frame: %8.4f ms                  (goal: under 16 ms)\n",
                openMs / kRounds);
    std::printf("  RSS growth, 1000 opens    : %ld kB after the first     (goal: none)\n", growth);
    owner.GetPaintManager().RemoveControl(combo);
}

// ---- Idle CPU ----

long Ticks() {
    tms t{};
    ::times(&t);
    return long(t.tms_utime + t.tms_stime);
}

void MeasureIdle(SceneDialog& dialog) {
    if (Orv::VideoDriverName() != "x11") {
        std::printf(
            "  idle CPU                  : not measured (needs DISPLAY and SDL_VIDEODRIVER=x11; the %s "
            "driver polls)\n",
            Orv::VideoDriverName().c_str());
        return;
    }
    const long perSecond = ::sysconf(_SC_CLK_TCK);
    dialog.ShowWindow(Orv::ShowCommand::Show);
    dialog.RunFor(1000);  // the first paint and whatever the window manager sends
    const long still0 = Ticks();
    dialog.RunFor(10000);
    const long still = Ticks() - still0;
    std::printf("  idle CPU, nothing moving  : %ld ticks in 10 s (%.2f%% of a core)   (goal: 0 ticks)\n",
                still, 100.0 * still / (10.0 * perSecond));

    Orv::MProgress* bar = dialog.FirstProgress();
    if (!bar) return;
    dialog.SetMTimer(20);
    bar->SetRun(1, 0);
    dialog.RunFor(500);
    const long busy0 = Ticks();
    dialog.RunFor(10000);
    const long busy = Ticks() - busy0;
    bar->SetRun(0, -1);
    std::printf(
        "  idle CPU, one bar running : %ld ticks in 10 s (%.2f%% of a core)   (20 ms animation timer)\n",
        busy, 100.0 * busy / (10.0 * perSecond));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Without a display the figures that need none are still measured.
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    if (!Orv::StartVideo(error)) {
        std::fprintf(stderr, "bench_orv: %s\n", error.c_str());
        return 1;
    }
    Orv::Manager::SetSelectColor(kAccent);
    Orv::Manager::SetFont(L"Open Sans", kFontSize);
    for (unsigned font : {111u, 112u, 117u}) Orv::RegisterEmbeddedFont(font);
    int result = 0;
    {
        Bench bench;
        bench.pictures = std::make_unique<PictureFolder>();
        if (!bench.pictures->File().empty()) bench.dialog = MakeScene();
        bench.target = Orv::Bitmap(kWidth, kHeight);
        if (!bench.dialog) {
            std::fprintf(stderr, "bench_orv: the scene cannot be made\n");
            result = 1;
        } else {
            g_bench = &bench;
            Recorder recorder;
            benchmark::RunSpecifiedBenchmarks(&recorder);
            PrintSummary(recorder);
            MeasurePopups(*bench.dialog);
            MeasureCombo(*bench.dialog);
            MeasureIdle(*bench.dialog);
            g_bench = nullptr;
            bench.dialog->DestroyWindow();
        }
    }
    benchmark::Shutdown();
    Orv::StopVideo();
    return result;
}
