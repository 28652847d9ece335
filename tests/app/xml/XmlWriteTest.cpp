// Writing files: the encoding comes from the declaration, marks only on request, losses recorded, and a
// failed write never damages the file that was there.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "app/xml/XmlTestSupport.h"
#include "support/RunInChild.h"
#include "support/TempDir.h"
#include "xml/XmlEncoding.h"

namespace vantrel {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;
using xml_test::FileCallsGuard;
using xml_test::HasResult;

// Put before the text in every failure test, so each failing write carries a UTF-8 declaration.
constexpr const wchar_t* kDeclaration = L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

// Counts every entry of the folder, files and folders alike, without descending; a count above the
// expected one means a temporary file was left behind.
std::size_t FilesIn(const std::string& dir) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++count;
    return count;
}

// An empty mustHave matches any results, since find of an empty string returns 0; lossy says
// whether a conversion_loss result must appear.
struct EncodeCase {
    const char* what;
    std::wstring text;
    std::uint32_t flags;
    std::string bytes;
    const wchar_t* mustHave;
    bool lossy = false;
};

// The expected bytes for the declared UTF-16 case: the two mark bytes, then the text as
// EncodeUtf16 writes it.
std::string Utf16LeWithMark(std::wstring_view text) {
    std::string bytes = "\xFF\xFE";
    EncodeUtf16(text, false, bytes);
    return bytes;
}

// Every case writes the same out.xml, so each write replaces the file of the case before it.
TEST(XmlWrite, EncodingFollowsTheDeclarationAndTheFlags) {
    const EncodeCase cases[] = {
        {"no declaration is UTF-8 without mark", L"<r n=\"\u00E9\"/>", 0, "<r n=\"\xC3\xA9\"/>",
         L"<converted_from encoding=\"UTF-32\" length=\"10\"/>"},
        {"UTF-8 mark only on request", L"<r/>", XmlDocument::kUtf8Preamble, "\xEF\xBB\xBF<r/>", L""},
        {"declared windows-1252", L"<?xml version=\"1.0\" encoding=\"windows-1252\"?><r n=\"\u20AC\u00E9\"/>",
         0, "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r n=\"\x80\xE9\"/>", L""},
        {"declared gbk", L"<?xml version=\"1.0\" encoding=\"gbk\"?><r n=\"\u4E2D\"/>", 0,
         "<?xml version=\"1.0\" encoding=\"gbk\"?><r n=\"\xD6\xD0\"/>", L""},
        {"declared UTF-16 gets a mark, or it could not be read back",
         L"<?xml version=\"1.0\" encoding=\"UTF-16\"?><r/>", 0,
         Utf16LeWithMark(L"<?xml version=\"1.0\" encoding=\"UTF-16\"?><r/>"), L"<write encoding=\"UTF-16\""},
        {"UTF-16BE flag wins over the declaration", L"<r/>", XmlDocument::kUtf16BeFile,
         std::string("\xFE\xFF\0<\0r\0/\0>", 10), L"<write encoding=\"UTF-16BE\""},
        {"unrepresentable characters",
         L"<?xml version=\"1.0\" encoding=\"windows-1252\"?><r n=\"\u4E2D\U0001D11E\"/>", 0,
         "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r n=\"??\"/>",
         L"<conversion_loss encoding=\"windows-1252\" count=\"2\"/>", true},
        {"unknown charset writes ANSI", L"<?xml version=\"1.0\" encoding=\"klingon\"?><r n=\"\u00E9\"/>", 0,
         "<?xml version=\"1.0\" encoding=\"klingon\"?><r n=\"\xE9\"/>", L"<write encoding=\"ANSI\""},
    };
    TempDir dir;
    for (const EncodeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir / "out.xml";
        std::wstring results;
        // A fresh copy per case, since WriteTextFile takes the flags as a non-const reference.
        std::uint32_t flags = c.flags;
        EXPECT_TRUE(XmlDocument::WriteTextFile(path, c.text, results, flags));
        EXPECT_EQ(ReadFile(path), c.bytes);
        EXPECT_TRUE(HasResult(results, L"write"));
        EXPECT_NE(results.find(c.mustHave), std::wstring::npos) << testing::PrintToString(results);
        EXPECT_EQ(HasResult(results, L"conversion_loss"), c.lossy);
        // What was written reads back to the same text whenever nothing was lost.
        if (!c.lossy) {
            XmlDocument xml;
            // Reading back goes through LoadFile's own detection, so the declaration or mark in
            // the file must be enough to recover the exact text.
            xml.LoadFile(path);
            EXPECT_EQ(xml.GetDocText(), c.text);
        }
    }
}

// A marked UTF-8 file, a marked two-byte file without declaration and a plain file; GetDocFlags
// carries each form into the write, and the output must match the input byte for byte.
TEST(XmlWrite, LoadedDocumentWritesBackInItsOwnForm) {
    TempDir dir;
    for (const std::string& original :
         {std::string("\xEF\xBB\xBF<r/>"), std::string("\xFF\xFE<\0r\0/\0>\0", 10), std::string("<r/>")}) {
        WriteFile(dir / "in.xml", original);
        XmlDocument xml;
        ASSERT_TRUE(xml.LoadFile(dir / "in.xml"));
        std::wstring results;
        std::uint32_t flags = xml.GetDocFlags();
        ASSERT_TRUE(XmlDocument::WriteTextFile(dir / "out.xml", xml.GetDocText(), results, flags));
        EXPECT_EQ(ReadFile(dir / "out.xml"), original);
    }
}

// Writing through a symlink must replace the target's content while the link stays a link and the
// target keeps mode 0640. A count of 2 means only the target and the link remain.
TEST(XmlWrite, ReplacingKeepsPermissionsAndLinksAndLeavesNoTemporaryFile) {
    TempDir dir;
    const std::string target = dir / "target.xml";
    const std::string link = dir / "link.xml";
    WriteFile(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);

    std::wstring results;
    std::uint32_t flags = 0;
    ASSERT_TRUE(XmlDocument::WriteTextFile(link, L"<new/>", results, flags));
    EXPECT_EQ(ReadFile(target), "<new/>");
    struct stat info {};
    ASSERT_EQ(::lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(FilesIn(dir.path()), 2u);
}

// The mark asked for by kUtf8Preamble must not appear in the middle of an existing file.
TEST(XmlWrite, AppendingAddsToTheEndWithoutAMark) {
    TempDir dir;
    const std::string path = dir / "log.xml";
    WriteFile(path, "<a/>");
    std::wstring results;
    std::uint32_t flags = XmlDocument::kAppendFile | XmlDocument::kUtf8Preamble;
    ASSERT_TRUE(XmlDocument::WriteTextFile(path, L"<b/>", results, flags));
    EXPECT_EQ(ReadFile(path), "<a/><b/>");
}

// Members go in reverse order, so the guard restores the real calls before TempDir removes the
// folder; path is built from dir, which must be declared first.
class XmlWriteFailure : public testing::Test {
protected:
    // Writing must fail with a "file_error" result, keep the old content and leave nothing else behind.
    void ExpectFailureKeepsOldFile(const wchar_t* message) {
        std::wstring results;
        std::uint32_t flags = 0;
        EXPECT_FALSE(
            XmlDocument::WriteTextFile(path, std::wstring(kDeclaration) + L"<profile/>", results, flags));
        EXPECT_TRUE(HasResult(results, L"file_error")) << testing::PrintToString(results);
        EXPECT_NE(results.find(message), std::wstring::npos) << testing::PrintToString(results);
        EXPECT_FALSE(HasResult(results, L"write"));
        EXPECT_EQ(ReadFile(path), "previous content");
        // The only entry is the old file, so no temporary file survives a failure.
        EXPECT_EQ(FilesIn(dir.path()), 1u);
    }
    void SetUp() override { WriteFile(path, "previous content"); }

    TempDir dir;
    std::string path = dir / "profile.xml";
    FileCallsGuard guard;
};

TEST_F(XmlWriteFailure, DiskFullInTheMiddle) {
    // The first call writes half the buffer and reports that short count; the expected message is
    // only produced if the writer calls again, which then fails with ENOSPC. The static flag lives
    // for the whole process, so only the first call ever made through this lambda writes.
    FileSystemCalls().write = [](int fd, const void* buffer, std::size_t size) -> ssize_t {
        static bool first = true;
        if (first) {
            first = false;
            return ::write(fd, buffer, size / 2);
        }
        errno = ENOSPC;
        return -1;
    };
    ExpectFailureKeepsOldFile(L"No space left on device");
}

TEST_F(XmlWriteFailure, FsyncFails) {
    FileSystemCalls().fsync = [](int) {
        errno = EIO;
        return -1;
    };
    ExpectFailureKeepsOldFile(L"Input/output error");
}

TEST_F(XmlWriteFailure, CloseReportsADelayedError) {
    // The descriptor is really closed before the error is reported, so failure comes only from the
    // reported EDQUOT.
    FileSystemCalls().close = [](int fd) {
        ::close(fd);
        errno = EDQUOT;
        return -1;
    };
    ExpectFailureKeepsOldFile(L"quota");
}

TEST_F(XmlWriteFailure, RenameFails) {
    // The new content is complete when the rename fails, yet the target must still hold the old
    // content.
    FileSystemCalls().rename = [](const char*, const char*) {
        errno = EXDEV;
        return -1;
    };
    ExpectFailureKeepsOldFile(L"cross-device");
}

// Under root the folder is handed to test::kNobody first, so the unprivileged run is refused as
// the folder's owner too.
TEST_F(XmlWriteFailure, ReadOnlyFolder) {
    // The folder is the unprivileged writer's own, read-only to it as to anyone.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(dir.path().c_str(), test::kNobody, test::kNobody), 0);
    }
    ASSERT_EQ(::chmod(dir.path().c_str(), 0500), 0);
    test::ExpectUnprivileged([&] { ExpectFailureKeepsOldFile(L"Permission denied"); });
    ::chmod(dir.path().c_str(), 0700);
}

TEST_F(XmlWriteFailure, TemporaryFileCannotBeCreated) {
    // Refusing every open means no temporary file can be made next to the target.
    FileSystemCalls().open = [](const char*, int, mode_t) {
        errno = EACCES;
        return -1;
    };
    ExpectFailureKeepsOldFile(L"Permission denied");
}

// Each case must fail with its message, and afterwards the folder is still a directory with no
// entries, so none of the failures created a file.
TEST(XmlWrite, PathsThatCannotBeWrittenFailCleanly) {
    TempDir dir;
    struct Case {
        const char* what;
        std::string path;
        const wchar_t* message;
    };
    const Case cases[] = {
        {"missing folder", dir / "no/such/folder/a.xml", L"No such file"},
        {"a directory", dir.path(), L"is a directory"},
        {"empty path", "", L"empty path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::wstring results;
        std::uint32_t flags = 0;
        EXPECT_FALSE(XmlDocument::WriteTextFile(c.path, L"<r/>", results, flags));
        EXPECT_NE(results.find(c.message), std::wstring::npos) << testing::PrintToString(results);
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.path()));
    EXPECT_EQ(FilesIn(dir.path()), 0u);
}

TEST(XmlWrite, WidePathOverloadWritesTheUtf8Name) {
    TempDir dir;
    std::wstring results;
    std::uint32_t flags = 0;
    // The name goes out as wide text and must come back as the same UTF-8 bytes on disk.
    ASSERT_TRUE(XmlDocument::WriteTextFile(Utf8ToWide(dir / "m\xC3\xA4us.xml"), L"<r/>", results, flags));
    EXPECT_EQ(ReadFile(dir / "m\xC3\xA4us.xml"), "<r/>");
}

}  // namespace
}  // namespace vantrel
