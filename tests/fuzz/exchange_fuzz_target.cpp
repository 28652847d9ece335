/*
 * Keeps one model configuration store per process and runs each input as an import against a fresh
 * copy of it. ModelStore builds the store once, keeps a byte copy of its database file and a dump
 * of every table, and before each input restores that file, deletes the -wal and -shm side files
 * and writes the input to input.xml. Run opens the store, imports the file as a macro or into one
 * profile, closes it, then compares a new dump with the saved one. CheckProfileImport and
 * CheckMacroImport hold the per-table rules, with CheckLights and CheckKeys for lighting and
 * button rows; every broken rule goes to Fail.
 */
#include "fuzz/exchange_fuzz_target.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "exchange/MacroFile.h"
#include "exchange/ProfileFile.h"
#include "protocol/MacroArea.h"
#include "store/ConfigDefaults.h"
#include "store/ConfigStore.h"
#include "support/StoreDump.h"

namespace {

using vantrel::ConfigStore;
using vantrel::ExchangeResult;
using vantrel::test::DumpedTable;
using vantrel::test::DumpStore;
using vantrel::test::StoreDump;

// The model name picks the database file; kProfiles is how many profiles Build makes, and
// kMaxKeyItems caps one profile's button rows in CheckKeys.
constexpr const wchar_t* kModel = L"FUZZ";
constexpr int kProfiles = 5;
constexpr std::size_t kMaxKeyItems = 64;

// std::abort ends the process without running destructors, so the temporary folder of a failing
// run stays on disk.
[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "exchange fuzz: %s\n", what.c_str());
    std::abort();
}

// Opens at the end to read the size from tellg; a file that cannot be opened gives -1, clamped to
// 0, so it reads as empty, which the constructor treats as failure.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string bytes(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// Truncates before writing, so a shorter input never keeps the tail of a longer one; a failed
// flush aborts.
void WriteAll(const std::string& path, const char* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
    if (!out.flush()) Fail("cannot write " + path);
}

// Dumped integer cells are "i" followed by the decimal value, so Int(3) is "i3"; every cell
// comparison here goes through this form.
std::string Int(int value) {
    std::string cell = "i";
    cell += std::to_string(value);
    return cell;
}

// A cell holding an integer, or `otherwise`.
long long IntCell(const std::string& cell, long long otherwise) {
    if (cell.empty() || cell[0] != 'i') return otherwise;
    return std::stoll(cell.substr(1));
}

// Looks the column up by name and aborts when the table has none.
const std::string& Cell(const DumpedTable& table, const std::vector<std::string>& row, const char* column) {
    const int index = table.Column(column);
    if (index < 0) Fail(std::string("no column ") + column);
    return row[static_cast<std::size_t>(index)];
}

// The rows of one profile, or of all the others.
std::vector<std::vector<std::string>> ProfileRows(const DumpedTable& table, int profile, bool mine) {
    std::vector<std::vector<std::string>> rows;
    for (const auto& row : table.rows)
        if ((Cell(table, row, "profile") == Int(profile)) == mine) rows.push_back(row);
    return rows;
}

// The store every input starts from, made once per process in a folder of its own and put back before
// each input by copying its file over, with no connection open.
class ModelStore {
public:
    // The folder name is made unique by mkdtemp; the store folder is passed in wide form with a
    // trailing separator. An empty copy or an "error" entry in the dump means the model cannot
    // serve as a baseline.
    ModelStore() {
        char pattern[] = "/tmp/vantrel-exchange-fuzz-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) Fail("no temporary folder");
        dir_ = pattern;
        folder_ = ConfigStore::FromUtf8(dir_ + "/");
        dbPath_ = ConfigStore::DatabaseFileFor(folder_, kModel);
        input_ = dir_ + "/input.xml";
        Build();
        pristine_ = ReadAll(dbPath_);
        before_ = DumpStore(dbPath_);
        if (pristine_.empty() || before_.count("error") != 0) Fail("the model store could not be read");
    }
    // Runs only at process exit, since the one instance is a function-static; removal errors are
    // ignored.
    ~ModelStore() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    ModelStore(const ModelStore&) = delete;
    ModelStore& operator=(const ModelStore&) = delete;

    // The first byte picks the import: bit 0 macro, bit 1 lighting, the other six bits mod 7 the
    // profile. Example: 0x1A is 26, so a profile import with lighting into profile 26 >> 2 = 6, 6
    // % 7 = 6, which does not exist and must fail. An empty input does nothing.
    void Run(const std::uint8_t* data, std::size_t size) {
        if (size == 0) return;
        const bool macro = (data[0] & 1) != 0;
        const bool lighting = (data[0] & 2) != 0;
        const int profile = (data[0] >> 2) % (kProfiles + 2);
        // Restores the model and removes the side files, so nothing written for the previous input
        // is replayed into this one.
        WriteAll(dbPath_, pristine_.data(), pristine_.size());
        std::error_code ignored;
        std::filesystem::remove(dbPath_ + "-wal", ignored);
        std::filesystem::remove(dbPath_ + "-shm", ignored);
        // The bytes after the first are the file; it may be empty.
        WriteAll(input_, reinterpret_cast<const char*>(data + 1), size - 1);

        ExchangeResult result;
        {
            ConfigStore store;
            if (!store.OpenDatabase(folder_, kModel)) Fail("the model store did not open");
            result = macro ? vantrel::ImportMacro(store, input_)
                           : vantrel::ImportProfile(store, profile, input_, {lighting, L"Profile"});
            if (!store.CloseDatabase()) Fail("the model store did not close");
        }
        if (result.ok != (result.problem.kind == vantrel::ExchangeProblem::Kind::None))
            Fail("a result must name a problem exactly when it fails");
        // Most inputs fail early; an untouched file needs no dump to show that nothing changed.
        if (!result.ok && ReadAll(dbPath_) == pristine_) return;
        // Reached for every success and for a failure that left different bytes; such a failure
        // still passes if its table contents are unchanged.
        const StoreDump after = DumpStore(dbPath_);
        if (!result.ok) {
            if (after != before_) Fail("a failed import changed the store");
            return;
        }
        // A same-sized dump still has each old table looked up by name below; at throws if one is
        // missing.
        if (after.size() != before_.size()) Fail("an import added or removed a table");
        if (macro) {
            CheckMacroImport(after, result.macroId);
        } else {
            // Only profiles 1 to 5 exist, so success with 0 or 6 breaks the rules.
            if (profile < 1 || profile > kProfiles) Fail("an import into a missing profile succeeded");
            CheckProfileImport(after, profile);
        }
    }

private:
    // Profiles 1 to 3 get key codes 1 to 3 (the loop condition stops 4 and 5 at once); the three
    // macros get 2, 3 and 4 events.
    void Build() {
        ConfigStore store;
        if (!store.OpenDatabase(folder_, kModel) || !store.CreateDefaultProfiles(L"Profile"))
            Fail("the model store could not be made");
        for (int profile = 1; profile <= kProfiles; ++profile) {
            if (!store.AddLights(vantrel::DefaultLightRows(profile, {L"A", L"B", L"C"}), profile % 3))
                Fail("no lighting rows");
            for (int code = 1; profile <= 3 && code <= 3; ++code)
                store.SaveKeyAssignment({0, profile, 0, code, 0, L"", 2, code, profile, 0, L"Key"});
        }
        for (int m = 0; m < 3; ++m) {
            std::vector<vantrel::MacroEventRecord> events;
            for (int e = 0; e < 2 + m; ++e) events.push_back({0, 0, 2 + e % 2, e, 65 + m, 10 * e, L"A"});
            if (store.AddMacroWithEvents({0, L"Macro " + std::to_wstring(m), 0, 1, 1, 0}, events,
                                         vantrel::kMaxMacros) == 0)
                Fail("no macro");
        }
        if (!store.CloseDatabase()) Fail("the model store did not close");
    }

    // sqlite_sequence is skipped, t_profile_data and tables without a profile column must be
    // identical, and other profiles' rows in the rest must not move. The target's configuration
    // rows may change only in value, lighting is checked field by field, button rows are checked
    // for validity, not against the old rows, and any other table must keep them as they were.
    void CheckProfileImport(const StoreDump& after, int profile) const {
        for (const auto& [name, was] : before_) {
            const DumpedTable& now = after.at(name);
            if (now.columns != was.columns) Fail(name + ": columns changed");
            // Replaced button assignments take new row ids.
            if (name == "sqlite_sequence") continue;
            if (name == "t_profile_data" || was.Column("profile") < 0) {
                if (now != was) Fail(name + " changed by a profile import");
                continue;
            }
            if (ProfileRows(now, profile, false) != ProfileRows(was, profile, false))
                Fail(name + ": a profile import changed another profile");
            const auto mine = ProfileRows(now, profile, true);
            const auto old = ProfileRows(was, profile, true);
            if (name == "t_configdata") {
                if (mine.size() != old.size()) Fail("configuration rows added or removed");
                for (std::size_t i = 0; i < mine.size(); ++i)
                    if (Cell(now, mine[i], "config_id") != Cell(was, old[i], "config_id") ||
                        Cell(now, mine[i], "key") != Cell(was, old[i], "key"))
                        Fail("a configuration row changed other than in its value");
            } else if (name == "t_light_data") {
                CheckLights(now, mine, was, old);
            } else if (name == "t_key_macro_data") {
                CheckKeys(now, mine);
            } else if (mine != old) {
                Fail(name + " changed by a profile import");
            }
        }
    }

    // Rows are paired by position, so the import must keep their order. Identity fields stay, the
    // byte fields stay in 0 to 255, the colour in 0 to 0xFFFFFF, and exactly one row has status
    // "i1".
    static void CheckLights(const DumpedTable& now, const std::vector<std::vector<std::string>>& mine,
                            const DumpedTable& was, const std::vector<std::vector<std::string>>& old) {
        if (mine.size() != old.size()) Fail("lighting rows added or removed");
        int active = 0;
        for (std::size_t i = 0; i < mine.size(); ++i) {
            for (const char* fixed : {"light_id", "name", "mode", "config_func", "reserved"})
                if (Cell(now, mine[i], fixed) != Cell(was, old[i], fixed))
                    Fail(std::string("a lighting row's ") + fixed + " changed");
            for (const char* byte : {"brightness", "speed", "direction", "colorful", "colorindex"}) {
                const long long value = IntCell(Cell(now, mine[i], byte), -1);
                if (value < 0 || value > 255) Fail(std::string("lighting ") + byte + " out of range");
            }
            const long long colour = IntCell(Cell(now, mine[i], "color_value"), -1);
            if (colour < 0 || colour > 0xFFFFFF) Fail("a lighting colour out of range");
            active += Cell(now, mine[i], "status") == Int(1) ? 1 : 0;
        }
        if (active != 1) Fail("the profile has " + std::to_string(active) + " active lighting modes");
    }

    // Each code may appear once, in 0 to 255, and only layer 0 is allowed.
    static void CheckKeys(const DumpedTable& now, const std::vector<std::vector<std::string>>& mine) {
        if (mine.size() > kMaxKeyItems) Fail("more button assignments than a mouse has");
        std::set<long long> codes;
        for (const auto& row : mine) {
            const long long code = IntCell(Cell(now, row, "key_code"), -1);
            if (code < 0 || code > 255) Fail("a key code out of range");
            if (!codes.insert(code).second) Fail("a button assigned twice");
            if (Cell(now, row, "fn_layer") != Int(0)) Fail("an assignment outside layer 0");
        }
    }

    // Only t_macro_data and t_macrorecord may change, and only by rows appended after the old
    // ones, all carrying macroId. With the three built macros a successful import leaves
    // t_macro_data with exactly 4 rows.
    void CheckMacroImport(const StoreDump& after, int macroId) const {
        if (macroId <= 0) Fail("an imported macro without an id");
        for (const auto& [name, was] : before_) {
            const DumpedTable& now = after.at(name);
            if (now.columns != was.columns) Fail(name + ": columns changed");
            if (name == "sqlite_sequence") continue;
            if (name != "t_macro_data" && name != "t_macrorecord") {
                if (now != was) Fail(name + " changed by a macro import");
                continue;
            }
            // The size test comes first so that std::equal never reads past the end of now.rows.
            if (now.rows.size() < was.rows.size() ||
                !std::equal(was.rows.begin(), was.rows.end(), now.rows.begin()))
                Fail(name + ": a macro import changed what was there");
            const std::size_t added = now.rows.size() - was.rows.size();
            for (std::size_t i = was.rows.size(); i < now.rows.size(); ++i)
                if (Cell(now, now.rows[i], "macro_id") != Int(macroId))
                    Fail(name + ": a row of another macro added");
            if (name == "t_macro_data" && added != 1)
                Fail("a macro import added " + std::to_string(added) + " macros");
            if (name == "t_macro_data" && now.rows.size() > static_cast<std::size_t>(vantrel::kMaxMacros))
                Fail("more macros than the mouse holds");
            if (name == "t_macrorecord" && added > vantrel::protocol::kMacroSlotsLimit)
                Fail("more events than the mouse's macro memory holds");
        }
    }

    std::string dir_;
    std::wstring folder_;
    std::string dbPath_;
    std::string input_;
    // The database file's bytes after Build, copied back before every input.
    std::string pristine_;
    // Tables as dumped after Build; every check compares against it.
    StoreDump before_;
};

}  // namespace

// Built on the first call and shared by every later input in the process.
void RunExchangeFuzzInput(const std::uint8_t* data, std::size_t size) {
    static ModelStore model;
    model.Run(data, size);
}
