/*
 * Tests the pointer-settings implementations: the clamping they all share, FilePointerSettings
 * keeping values in an INI file that is replaced atomically, GnomePointerSettings writing into
 * GNOME's mouse schema while keeping the wheel, and double-click when no schema holds it, in that
 * file, and CreatePointerSettings choosing between the two. GNOME is reached through an in-memory
 * GSettingsBackend subclass defined here, so no user setting is read or written. Schema variants
 * are compiled into temporary folders with glib-compile-schemas. Fault hooks make atomic-file
 * steps or reads fail on demand, and each test clears them before it ends.
 */
#include "platform/PointerSettings.h"

#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gio.h>
#include <gio/gsettingsbackend.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/GLibPtr.h"
#include "support/FakePointerSettings.h"
#include "support/FileStepFaults.h"
#include "support/ScopedEnv.h"
#include "support/SystemSchemas.h"
#include "support/TempDir.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// A settings backend that keeps its values in memory without saying so: to the factory it is one that
// keeps settings, as dconf is. GLib's key-file backend would do as well, but it watches its file from
// GLib's worker thread, whose caches outlive the tests and trouble the leak checker.
struct VantrelStoringBackend {
    // Must stay the first member: GObject casts between the instance and its parent type rely on
    // that layout.
    GSettingsBackend parent;
    // Maps key strings to GVariant references; the table owns both, made in the instance init and
    // released in finalize.
    GHashTable* values;
};
struct VantrelStoringBackendClass {
    GSettingsBackendClass parent;
};
// Generates vantrel_storing_backend_get_type and the parent-class pointer used in finalize, and
// expects the two init functions defined below.
G_DEFINE_TYPE(VantrelStoringBackend, vantrel_storing_backend, G_TYPE_SETTINGS_BACKEND)

GHashTable* StoredValues(GSettingsBackend* backend) {
    // The cast is only valid for instances of this type, since it relies on parent being the first
    // member.
    return reinterpret_cast<VantrelStoringBackend*>(backend)->values;
}

GVariant* StoringBackendRead(GSettingsBackend* backend, const gchar* key, const GVariantType*,
                             gboolean defaultValue) {
    // A null answer to a default-value read makes GSettings use the schema default; stored values
    // only answer ordinary reads.
    if (defaultValue) return nullptr;
    auto* value = static_cast<GVariant*>(g_hash_table_lookup(StoredValues(backend), key));
    // The caller gets its own reference while the table keeps the stored one.
    return value ? g_variant_ref(value) : nullptr;
}

gboolean StoringBackendWrite(GSettingsBackend* backend, const gchar* key, GVariant* value,
                             gpointer originTag) {
    // ref_sink takes over a floating value; writing an existing key lets the table's destroy
    // functions release whatever it displaces.
    g_hash_table_insert(StoredValues(backend), g_strdup(key), g_variant_ref_sink(value));
    // This notification is what lets every GSettings object on this backend, such as raw_ in the
    // fixture below, see the new value.
    g_settings_backend_changed(backend, key, originTag);
    return TRUE;
}

// Called for each node of the tree; a null value there means the key was reset, so it is removed
// from the table.
gboolean StoreOne(gpointer key, gpointer value, gpointer values) {
    auto* table = static_cast<GHashTable*>(values);
    if (value) {
        // The table takes its own reference and the tree keeps its one.
        g_hash_table_insert(table, g_strdup(static_cast<const gchar*>(key)),
                            g_variant_ref(static_cast<GVariant*>(value)));
    } else {
        g_hash_table_remove(table, key);
    }
    // Returning FALSE keeps g_tree_foreach walking until every node has been stored.
    return FALSE;
}

gboolean StoringBackendWriteTree(GSettingsBackend* backend, GTree* tree, gpointer originTag) {
    g_tree_foreach(tree, StoreOne, StoredValues(backend));
    // One change notice is sent for the whole tree, after all its values are in the table.
    g_settings_backend_changed_tree(backend, tree, originTag);
    return TRUE;
}

void StoringBackendReset(GSettingsBackend* backend, const gchar* key, gpointer originTag) {
    // With the key gone, StoringBackendRead answers null and later reads fall back to the schema
    // default.
    g_hash_table_remove(StoredValues(backend), key);
    g_settings_backend_changed(backend, key, originTag);
}

gboolean StoringBackendWritable(GSettingsBackend*, const gchar*) {
    // Every key is writable, so no setter under test is ever refused by the backend.
    return TRUE;
}

void StoringBackendFinalize(GObject* object) {
    // The table is released before chaining up, because the parent's finalize ends with the
    // instance freed.
    g_hash_table_unref(StoredValues(G_SETTINGS_BACKEND(object)));
    G_OBJECT_CLASS(vantrel_storing_backend_parent_class)->finalize(object);
}

void vantrel_storing_backend_init(VantrelStoringBackend* backend) {
    backend->values = g_hash_table_new_full(g_str_hash, g_str_equal, g_free,
                                            reinterpret_cast<GDestroyNotify>(g_variant_unref));
}

// Fills the class's virtual table; the base GSettingsBackend calls these for every read, write,
// reset and writability check.
void vantrel_storing_backend_class_init(VantrelStoringBackendClass* type) {
    G_OBJECT_CLASS(type)->finalize = StoringBackendFinalize;
    type->parent.read = StoringBackendRead;
    type->parent.write = StoringBackendWrite;
    type->parent.write_tree = StoringBackendWriteTree;
    type->parent.reset = StoringBackendReset;
    type->parent.get_writable = StoringBackendWritable;
}

GSettingsBackend* NewStoringBackend() {
    // The caller owns the returned reference, as the GObjectPtr holders below expect.
    return G_SETTINGS_BACKEND(g_object_new(vantrel_storing_backend_get_type(), nullptr));
}

using test::ReadFile;
using test::ScopedEnv;
using test::SetAtomicFileStepsForTesting;
using test::WriteFile;
using TempFolder = test::TempDir;
using test::SystemSchemas;

// Gives a readable form of the values for failure messages, since PointerSettingValues has no
// printer of its own.
std::string Describe(const PointerSettingValues& v) {
    std::ostringstream out;
    out << "speed " << v.speed << ", precision " << v.enhancedPrecision << ", wheel "
        << (v.wheel.mode == WheelMode::Lines ? "lines " : "screen ") << v.wheel.lines << ", double-click "
        << v.doubleClickMs;
    return out.str();
}

// ---- the clamping every implementation shares ----

TEST(PointerSettingsApply, ClampsEveryValueBeforeTheImplementationSeesIt) {
    struct Case {
        PointerSettingValues given;
        PointerSettingValues stored;
    };
    // Each row pairs what is given with what must be stored: speed and wheel lines are held to
    // 1..20 and double-click to 200..900, so 0 lines becomes 1 and 199 ms becomes 200, while
    // INT_MIN and INT_MAX land on the same bounds without overflow; mode and precision pass
    // through unchanged.
    const Case cases[] = {
        {{0, true, {WheelMode::Lines, 0}, 199}, {1, true, {WheelMode::Lines, 1}, 200}},
        {{21, false, {WheelMode::Screen, 21}, 901}, {20, false, {WheelMode::Screen, 20}, 900}},
        {{INT_MIN, true, {WheelMode::Lines, INT_MIN}, INT_MIN}, {1, true, {WheelMode::Lines, 1}, 200}},
        {{INT_MAX, true, {WheelMode::Lines, INT_MAX}, INT_MAX}, {20, true, {WheelMode::Lines, 20}, 900}},
        {{7, false, {WheelMode::Lines, 12}, 480}, {7, false, {WheelMode::Lines, 12}, 480}},
    };
    for (const auto& c : cases) {
        FakePointerSettings fake;
        EXPECT_TRUE(fake.ApplyAll(c.given));
        EXPECT_EQ(fake.Read(), c.stored) << Describe(c.given);
    }
}

TEST(PointerSettingsApply, SingleSettersPassOnlyTheirOwnValue) {
    FakePointerSettings fake;
    // Out-of-range values go in on purpose, so the recorded changes show both the clamping and
    // that each setter fills only its own field.
    fake.ApplySpeed(35);
    fake.ApplyEnhancedPrecision(false);
    fake.ApplyWheel({WheelMode::Screen, -2});
    fake.ApplyDoubleClickTime(50);
    // 35 becomes 20, -2 lines becomes 1 and 50 ms becomes 200, each in a change whose other fields
    // stay unset.
    const std::vector<PointerSettingChanges> expected = {
        {.speed = 20},
        {.enhancedPrecision = false},
        {.wheel = WheelScrolling{WheelMode::Screen, 1}},
        {.doubleClickMs = 200},
    };
    EXPECT_EQ(fake.applied, expected);
}

// ---- the per-user file ----

class FilePointerSettingsTest : public ::testing::Test {
protected:
    // An empty path means the temporary folder could not be made, and every test here writes into
    // it.
    void SetUp() override { ASSERT_FALSE(folder_.path().empty()); }
    // Clearing the fault hook here keeps a failed test from making later tests' writes fail.
    void TearDown() override { SetAtomicFileStepsForTesting({}); }

    std::string FilePath() const { return folder_.path() + "/pointer.ini"; }

    TempFolder folder_;
};

TEST_F(FilePointerSettingsTest, MissingFileAndFolderReadAsDefaults) {
    // A missing file and a missing parent folder both read as defaults rather than as an error.
    EXPECT_EQ(FilePointerSettings(FilePath()).Read(), PointerSettingValues{});
    EXPECT_EQ(FilePointerSettings(folder_.path() + "/absent/pointer.ini").Read(), PointerSettingValues{});
}

TEST_F(FilePointerSettingsTest, ValuesSurviveAFreshInstance) {
    const PointerSettingValues cases[] = {
        {},
        {1, false, {WheelMode::Screen, 20}, 200},
        {20, true, {WheelMode::Lines, 1}, 900},
        {13, false, {WheelMode::Lines, 7}, 500},
    };
    for (const auto& values : cases) {
        // A fresh instance for each read ensures the values come back from the file and not from
        // memory.
        ASSERT_TRUE(FilePointerSettings(FilePath()).ApplyAll(values));
        EXPECT_EQ(FilePointerSettings(FilePath()).Read(), values) << Describe(values);
    }
}

TEST_F(FilePointerSettingsTest, CreatesTheMissingConfigurationFolder) {
    const std::string path = folder_.path() + "/config/vantrel/pointer.ini";
    // Both missing folders, config and vantrel, are made by the first write.
    ASSERT_TRUE(FilePointerSettings(path).ApplySpeed(4));
    EXPECT_EQ(FilePointerSettings(path).Read().speed, 4);
}

TEST_F(FilePointerSettingsTest, ApplyingOneValueKeepsTheOthers) {
    // One instance is kept so each single setter's read-modify-write starts from the file the
    // previous call left.
    FilePointerSettings settings(FilePath());
    const PointerSettingValues start{3, false, {WheelMode::Screen, 9}, 340};
    ASSERT_TRUE(settings.ApplyAll(start));

    ASSERT_TRUE(settings.ApplyDoubleClickTime(620));
    PointerSettingValues expected = start;
    expected.doubleClickMs = 620;
    EXPECT_EQ(settings.Read(), expected);

    ASSERT_TRUE(settings.ApplyWheel({WheelMode::Lines, 3}));
    expected.wheel = {WheelMode::Lines, 3};
    EXPECT_EQ(settings.Read(), expected);
}

// Each key is parsed on its own: unreadable values, trailing text and fractions fall back to that
// key's default, numbers out of range are clamped, even one too large for an int, section and key
// names ignore case and blanks are trimmed. A file of about 100 KiB reads entirely as defaults
// although its speed line is valid.
TEST_F(FilePointerSettingsTest, OddFileContentsReadAsDefaultsOrClampedValues) {
    const PointerSettingValues defaults;
    // Builds the expected values from the defaults with one change applied.
    auto with = [&](auto change) {
        PointerSettingValues v = defaults;
        change(v);
        return v;
    };
    struct Case {
        const char* name;
        std::string text;
        PointerSettingValues expected;
    };
    const Case cases[] = {
        {"empty", "", defaults},
        {"binary", std::string("\x00\xff\xfe[\x01=\n\x80", 8), defaults},
        {"no section", "speed=4\n", defaults},
        {"other section", "[Mouse]\nspeed=4\n", defaults},
        {"words", "[Pointer]\nspeed=fast\nenhanced_precision=yes\nwheel_mode=pages\nwheel_lines=many\n",
         defaults},
        {"trailing junk", "[Pointer]\nspeed=4x\ndouble_click_ms=300ms\n", defaults},
        {"fractions", "[Pointer]\nspeed=4.5\nwheel_lines=2.0\n", defaults},
        {"speed too high", "[Pointer]\nspeed=35\n", with([](auto& v) { v.speed = 20; })},
        {"speed too low", "[Pointer]\nspeed=-4\n", with([](auto& v) { v.speed = 1; })},
        {"zero lines", "[Pointer]\nwheel_lines=0\n", with([](auto& v) { v.wheel.lines = 1; })},
        {"huge lines", "[Pointer]\nwheel_lines=99999999999999999999999\n",
         with([](auto& v) { v.wheel.lines = 20; })},
        {"double-click too long", "[Pointer]\ndouble_click_ms=5000\n",
         with([](auto& v) { v.doubleClickMs = 900; })},
        {"double-click too short", "[Pointer]\ndouble_click_ms=10\n",
         with([](auto& v) { v.doubleClickMs = 200; })},
        {"one bad key keeps the rest",
         "[Pointer]\nspeed=oops\nenhanced_precision=0\nwheel_mode=screen\nwheel_lines=8\ndouble_click_ms="
         "410\n",
         {10, false, {WheelMode::Screen, 8}, 410}},
        {"case and blanks", "[POINTER]\n  Speed = 6 \nWHEEL_MODE=screen\n", with([](auto& v) {
             v.speed = 6;
             v.wheel.mode = WheelMode::Screen;
         })},
        {"larger than a pointer file", "[Pointer]\nspeed=4\n#" + std::string(100 * 1024, 'x') + "\n",
         defaults},
    };
    for (const auto& c : cases) {
        WriteFile(FilePath(), c.text);
        EXPECT_EQ(FilePointerSettings(FilePath()).Read(), c.expected) << c.name;
    }
}

TEST_F(FilePointerSettingsTest, WritingOverAMalformedFileReplacesItWithAValidOne) {
    // The stored speed cannot be decoded and the wheel lines are negative; reading for the write
    // clamps lines to 1, so the rewritten file holds speed 12, one line and defaults elsewhere.
    WriteFile(FilePath(), "[Pointer]\nspeed=\xff\xfe\nwheel_lines=-3\n");
    ASSERT_TRUE(FilePointerSettings(FilePath()).ApplySpeed(12));
    PointerSettingValues expected;
    expected.speed = 12;
    expected.wheel.lines = 1;
    EXPECT_EQ(FilePointerSettings(FilePath()).Read(), expected);
}

TEST_F(FilePointerSettingsTest, StoresClampedValuesOnly) {
    // 99 is stored as 20, -3 lines as 1 and 10 ms as 200, each written as a plain decimal line.
    ASSERT_TRUE(FilePointerSettings(FilePath()).ApplyAll({99, true, {WheelMode::Lines, -3}, 10}));
    const std::string text = ReadFile(FilePath());
    EXPECT_NE(text.find("speed=20\n"), std::string::npos) << text;
    EXPECT_NE(text.find("wheel_lines=1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("double_click_ms=200\n"), std::string::npos) << text;
}

TEST_F(FilePointerSettingsTest, AFailedWriteLeavesTheOldFile) {
    using Step = test::FileStep;
    FilePointerSettings settings(FilePath());
    const PointerSettingValues old{5, false, {WheelMode::Lines, 6}, 760};
    ASSERT_TRUE(settings.ApplyAll(old));
    const std::string oldText = ReadFile(FilePath());

    // Each atomic-file step is made to fail in turn: the predicate refuses only that step, and
    // both a full and a single-value write must then report failure.
    for (const Step failing : {Step::Open, Step::Write, Step::Fsync, Step::Rename}) {
        SetAtomicFileStepsForTesting({[failing](Step step) { return step != failing; }});
        EXPECT_FALSE(settings.ApplyAll({17, true, {WheelMode::Screen, 2}, 270})) << static_cast<int>(failing);
        EXPECT_FALSE(settings.ApplySpeed(2)) << static_cast<int>(failing);
        // The hook is cleared before the checks so they read the real file, and the folder must
        // hold pointer.ini alone, with no temporary file left over.
        SetAtomicFileStepsForTesting({});
        EXPECT_EQ(ReadFile(FilePath()), oldText) << static_cast<int>(failing);
        EXPECT_EQ(settings.Read(), old) << static_cast<int>(failing);
        EXPECT_EQ(std::distance(fs::directory_iterator(folder_.path()), fs::directory_iterator()), 1)
            << "a temporary file was left behind";
    }
}

TEST_F(FilePointerSettingsTest, AFileThatCannotBeReadIsNotReplaced) {
    FilePointerSettings settings(FilePath());
    ASSERT_TRUE(settings.ApplyAll({5, false, {WheelMode::Lines, 6}, 760}));
    const std::string oldText = ReadFile(FilePath());
    // With reads failing, the single setter cannot merge its value into the existing file, so it
    // fails instead of writing defaults over it.
    test::SetReadFailureForTesting(EACCES);
    EXPECT_FALSE(settings.ApplySpeed(2));
    test::SetReadFailureForTesting(0);
    EXPECT_EQ(ReadFile(FilePath()), oldText);
}

TEST_F(FilePointerSettingsTest, AFileInPlaceOfTheFolderFailsWithoutDamage) {
    // A plain file stands where the folder must be made: the write fails, reads give defaults and
    // the file keeps its text.
    WriteFile(folder_.path() + "/config", "not a folder");
    FilePointerSettings settings(folder_.path() + "/config/pointer.ini");
    EXPECT_FALSE(settings.ApplySpeed(3));
    EXPECT_EQ(settings.Read(), PointerSettingValues{});
    EXPECT_EQ(ReadFile(folder_.path() + "/config"), "not a folder");
}

TEST_F(FilePointerSettingsTest, ConcurrentApplyLosesNoChange) {
    // The user interface and the device worker share one instance; each read-modify-write must see the
    // other's result.
    FilePointerSettings settings(FilePath());
    std::thread worker([&] {
        // The worker sets speed 1 through 20 while this thread sets double-click 900, 830 and so
        // on down to 900 - 70 * 7 = 410; if one read-modify-write overlapped another, a stale
        // value of the other key could be written back, so only the last values of both prove no
        // change was lost.
        for (int i = 1; i <= 20; ++i) settings.ApplySpeed(i);
    });
    for (int i = 0; i <= 7; ++i) settings.ApplyDoubleClickTime(900 - 70 * i);
    worker.join();
    const PointerSettingValues values = settings.Read();
    EXPECT_EQ(values.speed, 20);
    EXPECT_EQ(values.doubleClickMs, 410);
}

// ---- GNOME's settings, over a private backend ----

bool HasMouseSchema(GSettingsSchemaSource* source) {
    // No schema source at all, as happens when no system schemas are found, counts as the schema
    // missing.
    if (!source) return false;
    const GSettingsSchemaPtr schema(
        g_settings_schema_source_lookup(source, "org.gnome.desktop.peripherals.mouse", TRUE));
    return schema != nullptr;
}

class GnomePointerSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder_.path().empty());
        // The system schemas are checked first, and the test is skipped where GNOME's mouse schema
        // is absent.
        schemas_ = SystemSchemas();
        if (!HasMouseSchema(schemas_.get())) GTEST_SKIP() << "GNOME's mouse schema is not installed";
        backend_.reset(NewStoringBackend());
        // The settings under test and raw_ share one private backend, so each sees what the other
        // writes.
        settings_ = GnomePointerSettings::Create(FilePath(), backend_.get(), schemas_.get());
        ASSERT_TRUE(settings_);
        raw_.reset(Open("org.gnome.desktop.peripherals.mouse"));
        // The tests below expect double-click to be stored in GNOME, not in the file.
        ASSERT_TRUE(settings_->HasDesktopDoubleClick());
    }

    // The same settings as GNOME's own tools see them.
    GSettings* Open(const char* id) {
        const GSettingsSchemaPtr schema(g_settings_schema_source_lookup(schemas_.get(), id, TRUE));
        // The result is bound to the private backend rather than the process default, and the
        // caller owns it.
        return g_settings_new_full(schema.get(), backend_.get(), nullptr);
    }

    std::string FilePath() const { return folder_.path() + "/pointer.ini"; }
    double RawSpeed() const { return g_settings_get_double(raw_.get(), "speed"); }
    std::string RawProfile() const {
        // GCharPtr releases the string after it is copied into the returned std::string.
        const GCharPtr profile(g_settings_get_string(raw_.get(), "accel-profile"));
        return profile.get();
    }

    TempFolder folder_;
    GSettingsSchemaSourcePtr schemas_;
    GObjectPtr<GSettingsBackend> backend_;
    std::unique_ptr<GnomePointerSettings> settings_;
    GObjectPtr<GSettings> raw_;
};

TEST_F(GnomePointerSettingsTest, SpeedMapsToGnomesRangeAndBack) {
    struct Case {
        int speed;
        double gnome;
    };
    // Writing maps a step to (speed - 10) / 10, so 1 gives -0.9, 10 gives 0.0 and 20 gives 1.0;
    // GNOME's -1.0 is never written.
    const Case cases[] = {{1, -0.9}, {2, -0.8}, {5, -0.5}, {9, -0.1},
                          {10, 0.0}, {11, 0.1}, {15, 0.5}, {20, 1.0}};
    for (const auto& c : cases) {
        ASSERT_TRUE(settings_->ApplySpeed(c.speed));
        EXPECT_NEAR(RawSpeed(), c.gnome, 1e-9) << c.speed;
        EXPECT_EQ(settings_->Read().speed, c.speed) << c.speed;
    }
}

TEST_F(GnomePointerSettingsTest, GnomeSpeedsReadAsTheNearestStep) {
    struct Case {
        double gnome;
        int speed;
    };
    // Reading takes the nearest step of gnome * 10 + 10, held to 1..20: -0.84 gives 1.6 and so 2,
    // -0.86 gives 1.4 and so 1, -1.0 gives 0 and is raised to 1, and 0.06 gives 10.6 and so 11.
    const Case cases[] = {{-1.0, 1},  {-0.97, 1}, {-0.86, 1}, {-0.84, 2}, {-0.26, 7}, {0.04, 10},
                          {0.06, 11}, {0.26, 13}, {0.94, 19}, {0.96, 20}, {1.0, 20}};
    for (const auto& c : cases) {
        ASSERT_TRUE(g_settings_set_double(raw_.get(), "speed", c.gnome));
        EXPECT_EQ(settings_->Read().speed, c.speed) << c.gnome;
    }
}

TEST_F(GnomePointerSettingsTest, ASpeedThatAlreadyReadsAsTheStepIsNotRounded) {
    // 0.27 already reads as step 13, since 12.7 rounds to 13, so applying 13 leaves it as it is;
    // applying 12 writes the exact 0.2.
    ASSERT_TRUE(g_settings_set_double(raw_.get(), "speed", 0.27));
    ASSERT_TRUE(settings_->ApplySpeed(13));
    EXPECT_DOUBLE_EQ(RawSpeed(), 0.27);
    ASSERT_TRUE(settings_->ApplySpeed(12));
    EXPECT_NEAR(RawSpeed(), 0.2, 1e-9);
}

TEST_F(GnomePointerSettingsTest, PrecisionIsAnyProfileButFlat) {
    struct Case {
        const char* before;
        bool apply;
        const char* after;
    };
    // Enabling precision turns flat into default but leaves any other profile as it was; disabling
    // always gives flat, and reading reports precision for every profile but flat.
    const Case cases[] = {
        {"flat", true, "default"},  {"default", true, "default"}, {"adaptive", true, "adaptive"},
        {"default", false, "flat"}, {"adaptive", false, "flat"},  {"flat", false, "flat"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(g_settings_set_string(raw_.get(), "accel-profile", c.before));
        EXPECT_EQ(settings_->Read().enhancedPrecision, std::string(c.before) != "flat") << c.before;
        ASSERT_TRUE(settings_->ApplyEnhancedPrecision(c.apply));
        EXPECT_EQ(RawProfile(), c.after) << c.before << " -> " << c.apply;
        EXPECT_EQ(settings_->Read().enhancedPrecision, c.apply) << c.before;
    }
}

TEST_F(GnomePointerSettingsTest, DoubleClickTimeIsGnomesAndClampedOnRead) {
    ASSERT_TRUE(settings_->ApplyDoubleClickTime(690));
    EXPECT_EQ(g_settings_get_int(raw_.get(), "double-click"), 690);

    struct Case {
        int gnome;
        int read;
    };
    // Reads clamp what GNOME holds: 5000 and INT_MAX read as 900, while 50 and -1 read as 200.
    for (const auto& c :
         {Case{400, 400}, Case{5000, 900}, Case{50, 200}, Case{-1, 200}, Case{INT_MAX, 900}}) {
        ASSERT_TRUE(g_settings_set_int(raw_.get(), "double-click", c.gnome));
        EXPECT_EQ(settings_->Read().doubleClickMs, c.read) << c.gnome;
    }
    // A write is clamped before it reaches GNOME, so 9000 is stored as 900.
    ASSERT_TRUE(settings_->ApplyDoubleClickTime(9000));
    EXPECT_EQ(g_settings_get_int(raw_.get(), "double-click"), 900);
}

TEST_F(GnomePointerSettingsTest, WheelLivesInTheFileAndEverythingRoundTrips) {
    const PointerSettingValues cases[] = {
        {},
        {1, false, {WheelMode::Screen, 20}, 200},
        {20, true, {WheelMode::Lines, 1}, 900},
    };
    for (const auto& values : cases) {
        // The whole set round-trips, and the wheel can also be read by a separate
        // FilePointerSettings on the same path.
        ASSERT_TRUE(settings_->ApplyAll(values));
        EXPECT_EQ(settings_->Read(), values) << Describe(values);
        EXPECT_EQ(FilePointerSettings(FilePath()).Read().wheel, values.wheel) << Describe(values);
    }
}

TEST_F(GnomePointerSettingsTest, ValuesOfGnomesOwnStayInGnome) {
    // The file holds only what GNOME has no setting for: speed written there would never reach the desktop.
    ASSERT_TRUE(settings_->ApplyAll({4, false, {WheelMode::Lines, 5}, 340}));
    // After ApplyAll with speed 4 and 340 ms, the file still holds the defaults for both.
    const PointerSettingValues file = FilePointerSettings(FilePath()).Read();
    EXPECT_EQ(file.speed, kDefaultPointerSpeed);
    EXPECT_EQ(file.doubleClickMs, kDefaultDoubleClickMs);
}

// ---- schema variants, compiled into a private schema folder ----

constexpr const char* kEnum = R"(<enum id="test.Profile">
  <value nick="default" value="0"/><value nick="flat" value="1"/><value nick="adaptive" value="2"/>
</enum>)";
// Speed is a double held to -1..1, and accel-profile uses the test enum, which includes flat.
constexpr const char* kMouseKeys = R"(
  <key name="speed" type="d"><default>0</default><range min="-1" max="1"/></key>
  <key name="accel-profile" enum="test.Profile"><default>'default'</default></key>)";
// Double-click sits under a separate schema id and path, as an alternative place to look for it.
constexpr const char* kDaemonSchema = R"(
<schema id="org.gnome.settings-daemon.peripherals.mouse" path="/org/gnome/settings-daemon/peripherals/mouse/">
  <key name="double-click" type="i"><default>400</default></key>
</schema>)";

std::string MouseSchema(const std::string& keys) {
    // The fixed path keeps the schema non-relocatable; the relocatable case below leaves it out.
    return R"(<schema id="org.gnome.desktop.peripherals.mouse" path="/org/gnome/desktop/peripherals/mouse/">)" +
           keys + "\n</schema>";
}

class SchemaVariantTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder_.path().empty());
        const GCharPtr compiler(g_find_program_in_path("glib-compile-schemas"));
        // Without the compiler no variant can be built, so the test is skipped; the path is kept
        // for Compile.
        if (!compiler) GTEST_SKIP() << "glib-compile-schemas is not installed";
        compiler_ = compiler.get();
        backend_.reset(NewStoringBackend());
    }

    // A schema source holding only the given schemas, or null when they do not compile.
    GSettingsSchemaSourcePtr Compile(const std::string& name, const std::string& schemas) {
        // Each case compiles in its own subfolder, so the compiled files of one case never reach
        // another.
        const std::string dir = folder_.path() + "/" + name;
        fs::create_directory(dir);
        WriteFile(dir + "/test.gschema.xml",
                  std::string("<schemalist>\n") + kEnum + schemas + "\n</schemalist>\n");
        // The folder and compiler paths are wrapped in single quotes for the shell, and its error
        // output is dropped; any non-zero exit yields null, which the caller's ASSERT reports.
        const std::string command = "'" + compiler_ + "' '" + dir + "' 2>/dev/null";
        if (std::system(command.c_str()) != 0) return nullptr;
        return GSettingsSchemaSourcePtr(
            g_settings_schema_source_new_from_directory(dir.c_str(), nullptr, TRUE, nullptr));
    }

    TempFolder folder_;
    std::string compiler_;
    GObjectPtr<GSettingsBackend> backend_;
};

TEST_F(SchemaVariantTest, FindsEachKeyWhereTheInstalledSchemasKeepIt) {
    // NoGnome: Create returns null and the factory falls back to the file; the other two tell
    // where double-click ends up.
    enum class Expect { NoGnome, DoubleClickInGnome, DoubleClickInFile };
    struct Case {
        const char* name;
        std::string schemas;
        Expect expect;
    };
    // GNOME is only used when the mouse schema has a fixed path, speed as a double and a profile
    // offering flat; double-click may come from the mouse schema or the separate one, and
    // otherwise goes to the file.
    const Case cases[] = {
        {"current",
         MouseSchema(std::string(kMouseKeys) +
                     R"(<key name="double-click" type="i"><default>400</default></key>)"),
         Expect::DoubleClickInGnome},
        {"daemon", MouseSchema(kMouseKeys) + kDaemonSchema, Expect::DoubleClickInGnome},
        {"no-double-click", MouseSchema(kMouseKeys), Expect::DoubleClickInFile},
        {"no-mouse", kDaemonSchema, Expect::NoGnome},
        {"no-speed",
         MouseSchema(R"(<key name="accel-profile" enum="test.Profile"><default>'default'</default></key>)"),
         Expect::NoGnome},
        {"speed-of-other-type", MouseSchema(R"(<key name="speed" type="i"><default>0</default></key>
                      <key name="accel-profile" enum="test.Profile"><default>'default'</default></key>)"),
         Expect::NoGnome},
        {"profile-without-flat", MouseSchema(R"(<key name="speed" type="d"><default>0</default></key>
                      <key name="accel-profile" type="s"><choices><choice value="default"/></choices>
                      <default>'default'</default></key>)"),
         Expect::NoGnome},
        {"relocatable",
         R"(<schema id="org.gnome.desktop.peripherals.mouse">)" + std::string(kMouseKeys) + "</schema>",
         Expect::NoGnome},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GSettingsSchemaSourcePtr source = Compile(c.name, c.schemas);
        ASSERT_TRUE(source);
        const std::string file = folder_.path() + "/" + c.name + "/pointer.ini";
        auto settings = GnomePointerSettings::Create(file, backend_.get(), source.get());
        // The factory is given the folder and adds pointer.ini itself, so it points at the same
        // file as settings.
        auto chosen = CreatePointerSettings(folder_.path() + "/" + c.name, backend_.get(), source.get());
        if (c.expect == Expect::NoGnome) {
            EXPECT_FALSE(settings);
            EXPECT_TRUE(dynamic_cast<FilePointerSettings*>(chosen.get()));
            continue;
        }
        ASSERT_TRUE(settings);
        EXPECT_TRUE(dynamic_cast<GnomePointerSettings*>(chosen.get()));
        EXPECT_EQ(settings->HasDesktopDoubleClick(), c.expect == Expect::DoubleClickInGnome);
        // 270 must read back either way, but the file holds it only when no GNOME schema has a
        // double-click key.
        ASSERT_TRUE(settings->ApplyDoubleClickTime(270));
        EXPECT_EQ(settings->Read().doubleClickMs, 270);
        EXPECT_EQ(FilePointerSettings(file).Read().doubleClickMs,
                  c.expect == Expect::DoubleClickInFile ? 270 : kDefaultDoubleClickMs);
    }
}

// ---- the choice of implementation ----

TEST(CreatePointerSettingsTest, UsesTheFileWhenTheBackendForgets) {
    TempFolder folder;
    GObjectPtr<GSettingsBackend> memory(g_memory_settings_backend_new());
    GObjectPtr<GSettingsBackend> null(g_null_settings_backend_new());
    // The memory backend, the null backend and no backend at all each count as not keeping values,
    // so the file is chosen at folder/pointer.ini.
    for (GSettingsBackend* backend : {memory.get(), null.get(), static_cast<GSettingsBackend*>(nullptr)}) {
        auto settings = CreatePointerSettings(folder.path(), backend, nullptr);
        auto* file = dynamic_cast<FilePointerSettings*>(settings.get());
        ASSERT_TRUE(file);
        EXPECT_EQ(file->path(), folder.path() + "/pointer.ini");
    }
}

TEST(CreatePointerSettingsTest, UsesGnomeWhenItsSchemaIsInstalledAndTheBackendKeeps) {
    GSettingsSchemaSourcePtr schemas = SystemSchemas();
    if (!HasMouseSchema(schemas.get())) GTEST_SKIP() << "GNOME's mouse schema is not installed";
    TempFolder folder;
    // The storing backend presents itself as one that keeps values, so with the schema installed
    // GNOME is chosen.
    GObjectPtr<GSettingsBackend> storing(NewStoringBackend());
    EXPECT_TRUE(dynamic_cast<GnomePointerSettings*>(
        CreatePointerSettings(folder.path(), storing.get(), schemas.get()).get()));
}

TEST(CreatePointerSettingsTest, SessionWithoutDconfGetsTheFile) {
    // GLib picks the default backend once per process, from this variable; the other tests never ask for
    // the default, so this one decides it, and no user setting can be reached.
    TempFolder folder;
    ScopedEnv backend("GSETTINGS_BACKEND", "memory");
    ScopedEnv config("XDG_CONFIG_HOME", folder.path());
    // With the memory backend named in the environment and the configuration home inside the
    // temporary folder, the one-argument factory's default backend keeps nothing and it falls back
    // to the file.
    auto settings = CreatePointerSettings(folder.path());
    ASSERT_TRUE(dynamic_cast<FilePointerSettings*>(settings.get()));
    ASSERT_TRUE(settings->ApplySpeed(6));
    // The speed written through the chosen settings is read back from folder/pointer.ini.
    EXPECT_EQ(FilePointerSettings(folder.path() + "/pointer.ini").Read().speed, 6);
}

}  // namespace
}  // namespace vantrel
