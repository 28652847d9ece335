// Reading files: byte-order marks, declared charsets, detection, and every way a file can fail to read.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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
using xml_test::Decode;
using xml_test::DecodedText;
using xml_test::FileCallsGuard;
using xml_test::HasResult;

// Encodes without a mark; cases prepend one where they need it.
std::string Utf16Le(std::wstring_view text) {
    std::string out;
    EncodeUtf16(text, false, out);
    return out;
}

std::string Utf16Be(std::wstring_view text) {
    std::string out;
    EncodeUtf16(text, true, out);
    return out;
}

std::string Utf8(std::wstring_view text) {
    return WideToUtf8(text);
}

TEST(XmlRead, TheFourUnicodeFormsLoadToTheSameDocumentText) {
    // The text has a non-ASCII letter and a code point above U+FFFF, so the UTF-16 forms need a
    // surrogate pair and UTF-8 needs a four-byte sequence.
    const std::wstring doc = L"<root name=\"caf\u00E9 \U0001D11E\">\r\n<item/>\r\n</root>";
    struct Form {
        const char* what;
        std::string bytes;
        std::uint32_t flags;
        const wchar_t* encoding;
    };
    // flags is what GetDocFlags must report afterwards. Only a byte-order mark sets a bit, so
    // unmarked UTF-8 gives 0.
    const Form forms[] = {
        {"UTF-8 with mark", "\xEF\xBB\xBF" + Utf8(doc), XmlDocument::kUtf8Preamble, L"UTF-8"},
        {"UTF-8 without mark or declaration", Utf8(doc), 0, L"UTF-8"},
        {"UTF-16LE with mark", "\xFF\xFE" + Utf16Le(doc), XmlDocument::kUtf16LeFile, L"UTF-16LE"},
        {"UTF-16BE with mark", "\xFE\xFF" + Utf16Be(doc), XmlDocument::kUtf16BeFile, L"UTF-16BE"},
    };
    TempDir dir;
    for (const Form& form : forms) {
        SCOPED_TRACE(form.what);
        const std::string path = dir / "doc.xml";
        WriteFile(path, form.bytes);
        XmlDocument xml;
        EXPECT_TRUE(xml.LoadFile(path));
        EXPECT_EQ(xml.GetDocText(), doc);
        EXPECT_EQ(xml.GetDocFlags(), form.flags);
        // length is the byte count of the whole file, mark included.
        const std::wstring read = L"<read encoding=\"" + std::wstring(form.encoding) + L"\" length=\"" +
                                  std::to_wstring(form.bytes.size()) + L"\"/>";
        EXPECT_NE(xml.GetResult().find(read), std::wstring::npos) << testing::PrintToString(xml.GetResult());
        // A bom result appears exactly when a mark set a flag, and endian_swap appears only for
        // the big-endian mark.
        EXPECT_EQ(HasResult(xml.GetResult(), L"bom"), form.flags != 0);
        EXPECT_EQ(HasResult(xml.GetResult(), L"endian_swap"), form.flags == XmlDocument::kUtf16BeFile);
        ASSERT_TRUE(xml.FindElement(L"root"));
        EXPECT_EQ(xml.GetAttribute(L"name"), L"caf\u00E9 \U0001D11E");
    }
}

TEST(XmlRead, ResultsOfAPlainUtf8FileAreRecordedInOrder) {
    std::wstring text, results;
    std::uint32_t flags = 0;
    Decode("\xEF\xBB\xBF<a/>", text, results, flags);
    // The order shown is the mark, then the conversion to 4 wide characters, then the read of 7
    // bytes, mark included.
    EXPECT_EQ(
        results,
        L"<bom/><converted_to encoding=\"UTF-32\" length=\"4\"/><read encoding=\"UTF-8\" length=\"7\"/>");
}

TEST(XmlRead, DeclaredSingleByteCharsetIsConvertedThroughItsCodePage) {
    struct Case {
        const char* what;
        std::string bytes;
        std::wstring expected;
        const wchar_t* encoding;
    };
    // The declared name picks the conversion, and the read result echoes that name as written. An
    // unknown name reads as ANSI. UTF-16 declared in a file without a UTF-16 mark is decoded as
    // UTF-8, though the read result still names UTF-16.
    const Case cases[] = {
        {"windows-1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r n=\"caf\xE9 \x80 \x92\"/>",
         L"<?xml version=\"1.0\" encoding=\"windows-1252\"?><r n=\"caf\u00E9 \u20AC \u2019\"/>",
         L"windows-1252"},
        {"windows-1251", "<?xml version='1.0' encoding='windows-1251'?><r n=\"\xCC\xFB\xF8\xFC\"/>",
         L"<?xml version='1.0' encoding='windows-1251'?><r n=\"\u041C\u044B\u0448\u044C\"/>",
         L"windows-1251"},
        {"iso-8859-2", "<?xml version=\"1.0\" encoding=\"ISO-8859-2\" ?><r n=\"\xB1\"/>",
         L"<?xml version=\"1.0\" encoding=\"ISO-8859-2\" ?><r n=\"\u0105\"/>", L"ISO-8859-2"},
        {"shift-jis", "<?xml version=\"1.0\" encoding=\"shift-jis\"?><r n=\"\x83\x7D\x83\x45\x83\x58\"/>",
         L"<?xml version=\"1.0\" encoding=\"shift-jis\"?><r n=\"\u30DE\u30A6\u30B9\"/>", L"shift-jis"},
        {"unknown name falls back to ANSI", "<?xml version=\"1.0\" encoding=\"klingon\"?><r n=\"\xE9\"/>",
         L"<?xml version=\"1.0\" encoding=\"klingon\"?><r n=\"\u00E9\"/>", L"ANSI"},
        {"UTF-16 declared in a byte file reads as UTF-8",
         "<?xml version=\"1.0\" encoding=\"UTF-16\"?><r n=\"\xC3\xA9\"/>",
         L"<?xml version=\"1.0\" encoding=\"UTF-16\"?><r n=\"\u00E9\"/>", L"UTF-16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::wstring text, results;
        std::uint32_t flags = 0;
        Decode(c.bytes, text, results, flags);
        EXPECT_EQ(text, c.expected);
        EXPECT_NE(results.find(L"<read encoding=\"" + std::wstring(c.encoding) + L"\""), std::wstring::npos)
            << testing::PrintToString(results);
        // A declaration, even one with an unknown name, skips UTF-8 detection.
        EXPECT_FALSE(HasResult(results, L"utf8_detection"));
        XmlDocument xml;
        // Each decoded text, declaration included, must parse as well-formed.
        EXPECT_TRUE(xml.SetDocText(text));
    }
}

TEST(XmlRead, WithoutMarkOrDeclarationValidUtf8WinsAndAnythingElseIsAnsi) {
    std::wstring text, results;
    std::uint32_t flags = 0;
    // Leading spaces keep the text from starting with '<', so detection runs, and valid UTF-8 is
    // chosen.
    Decode("  <r n=\"\xC3\xA9\"/>", text, results, flags);
    EXPECT_EQ(text, L"  <r n=\"\u00E9\"/>");
    EXPECT_TRUE(HasResult(results, L"utf8_detection"));
    EXPECT_NE(results.find(L"<read encoding=\"UTF-8\""), std::wstring::npos);

    // \xE9\x80 is not valid UTF-8, so the whole text falls back to ANSI, where 0x80 is U+20AC.
    Decode("  <r n=\"\xE9\x80\"/>", text, results, flags);
    EXPECT_EQ(text, L"  <r n=\"\u00E9\u20AC\"/>");
    EXPECT_NE(results.find(L"<utf8_detection encoding=\"ANSI\"/>"), std::wstring::npos);
    EXPECT_NE(results.find(L"<read encoding=\"ANSI\""), std::wstring::npos);

    // A text starting with '<' is UTF-8 without any test; bad bytes become U+FFFD.
    Decode("<r n=\"\xE9\"/>", text, results, flags);
    EXPECT_EQ(text, L"<r n=\"\uFFFD\"/>");
    // Starting with '<' skips detection, so no utf8_detection result is recorded.
    EXPECT_FALSE(HasResult(results, L"utf8_detection"));
}

TEST(XmlRead, NullsAreRemovedAndCutCharactersRecorded) {
    struct Case {
        const char* what;
        std::string bytes;
        std::wstring expected;
        const wchar_t* mustHave;
    };
    // Nuls are dropped from the decoded text and counted. A character cut off by the end becomes
    // U+FFFD and records truncation_error under the encoding's name, a declared name like sjis
    // included. The lone-surrogate row only checks the text and that the file read as UTF-16LE.
    const Case cases[] = {
        {"nulls in UTF-8", std::string("<r>\0a\0</r>", 10), L"<r>a</r>", L"<nulls_removed count=\"2\"/>"},
        {"null units in UTF-16", "\xFF\xFE" + Utf16Le(std::wstring(L"<r>\0</r>", 8)), L"<r></r>",
         L"<nulls_removed count=\"1\"/>"},
        {"cut UTF-8 character", "<r/>\xE2\x82", L"<r/>\uFFFD", L"<truncation_error encoding=\"UTF-8\"/>"},
        {"odd-length UTF-16", "\xFF\xFE" + Utf16Le(L"<r/>") + "x", L"<r/>\uFFFD",
         L"<truncation_error encoding=\"UTF-16LE\"/>"},
        {"cut surrogate pair", "\xFE\xFF" + Utf16Be(L"<r/>") + "\xD8\x34", L"<r/>\uFFFD",
         L"<truncation_error encoding=\"UTF-16BE\"/>"},
        {"cut Shift_JIS character", "<?xml version=\"1.0\" encoding=\"sjis\"?><r/>\x83",
         L"<?xml version=\"1.0\" encoding=\"sjis\"?><r/>\uFFFD", L"<truncation_error encoding=\"sjis\"/>"},
        {"lone surrogates",
         "\xFF\xFE" + std::string("<\0r\0/\0>\0\x00\xDC\x00\xD8"
                                  "a\0",
                                  14),
         L"<r/>\uFFFD\uFFFDa", L"<read encoding=\"UTF-16LE\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::wstring text, results;
        std::uint32_t flags = 0;
        Decode(c.bytes, text, results, flags);
        EXPECT_EQ(text, c.expected);
        EXPECT_NE(results.find(c.mustHave), std::wstring::npos) << testing::PrintToString(results);
    }
}

TEST(XmlRead, MarksAndDeclarationsThatAreOnlyStartsDoNotConfuseDetection) {
    // Too short to be marks, and a declaration without an end.
    EXPECT_EQ(DecodedText("\xEF\xBB"), L"\uFFFD");
    EXPECT_EQ(DecodedText("\xFF"), L"\u00FF");
    // A complete big-endian mark with nothing after it leaves empty text.
    EXPECT_EQ(DecodedText("\xFE\xFF"), L"");
    EXPECT_EQ(DecodedText("<?xml version=\"1.0\" encoding=\"windows-1252\""),
              L"<?xml version=\"1.0\" encoding=\"windows-1252\"");
    EXPECT_EQ(DecodedText(""), L"");
    std::wstring text = L"old", results;
    std::uint32_t flags = XmlDocument::kUtf8Preamble;
    XmlDocument::DecodeBytes(nullptr, 5, text, results, flags);  // a null buffer reads as no bytes
    EXPECT_EQ(text, L"");
    // The stale flag passed in is cleared, and the old text is replaced.
    EXPECT_EQ(flags, 0u);
}

class XmlReadFailure : public testing::Test {
protected:
    // Loads `path` and checks the failure: an empty document with a "file_error" result.
    void ExpectFileError(const std::string& path, const wchar_t* message) {
        XmlDocument xml;
        // Loading a document first shows that a failed load clears it rather than keeping the old
        // text.
        xml.SetDocText(L"<old/>");
        EXPECT_FALSE(xml.LoadFile(path));
        EXPECT_EQ(xml.GetDocText(), L"");
        EXPECT_FALSE(xml.FindElement());
        EXPECT_EQ(xml.GetAttribute(L"a"), L"");
        EXPECT_TRUE(HasResult(xml.GetResult(), L"file_error")) << testing::PrintToString(xml.GetResult());
        EXPECT_NE(xml.GetResult().find(message), std::wstring::npos)
            << testing::PrintToString(xml.GetResult());

        // ReadTextFile must fail in the same way and clear the text it was given.
        std::wstring text = L"x", results;
        std::uint32_t flags = 0;
        EXPECT_FALSE(XmlDocument::ReadTextFile(path, text, results, flags));
        EXPECT_EQ(text, L"");
    }
    TempDir dir;
    // Fixture tests replace FileSystemCalls() hooks while this guard is held.
    FileCallsGuard guard;
};

TEST_F(XmlReadFailure, MissingFile) {
    ExpectFileError(dir / "missing.xml", L"No such file");
}

TEST_F(XmlReadFailure, Directory) {
    ExpectFileError(dir.path(), L"is a directory");
}

TEST_F(XmlReadFailure, FifoIsRefusedWithoutWaitingForAWriter) {
    const std::string fifo = dir / "pipe.xml";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The reader must refuse by file type; opening a FIFO for reading with no writer would block.
    ExpectFileError(fifo, L"not a regular file");
}

TEST_F(XmlReadFailure, FileAboveSixteenMebibytes) {
    const std::string path = dir / "big.xml";
    WriteFile(path, "<r/>");
    // truncate grows the file to one byte over kMaxFileBytes without writing the data.
    ASSERT_EQ(::truncate(path.c_str(), XmlDocument::kMaxFileBytes + 1), 0);
    ExpectFileError(path, L"file too large");
}

TEST_F(XmlReadFailure, FileTruncatedWhileItIsRead) {
    const std::string path = dir / "shrinks.xml";
    WriteFile(path, "<root><item/><item/></root>");
    // The file ends early: the second read reports end of file before the measured size.
    FileSystemCalls().read = [](int fd, void* buffer, std::size_t size) -> ssize_t {
        static int calls = 0;
        if (++calls > 1) return 0;
        return ::read(fd, buffer, size < 5 ? size : 5);
    };
    ExpectFileError(path, L"file changed while it was read");
}

TEST_F(XmlReadFailure, FileGrowingWhileItIsRead) {
    const std::string path = dir / "grows.xml";
    WriteFile(path, "<r/>");
    // Once the real file is used up, one extra byte is returned, so more arrives than was
    // measured.
    FileSystemCalls().read = [](int fd, void* buffer, std::size_t size) -> ssize_t {
        const ssize_t n = ::read(fd, buffer, size);
        if (n == 0) {
            static_cast<char*>(buffer)[0] = 'x';
            return 1;
        }
        return n;
    };
    ExpectFileError(path, L"file changed while it was read");
}

TEST_F(XmlReadFailure, ReadError) {
    const std::string path = dir / "eio.xml";
    WriteFile(path, "<r/>");
    // Every read fails with EIO; the expected message is the system text for that error.
    FileSystemCalls().read = [](int, void*, std::size_t) -> ssize_t {
        errno = EIO;
        return -1;
    };
    ExpectFileError(path, L"Input/output error");
}

TEST_F(XmlReadFailure, UnreadableFile) {
    const std::string path = dir / "secret.xml";
    WriteFile(path, "<r/>");
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);  // the reader reaches the file, not into it
    // Permission bits do not stop root, so the check runs only as an unprivileged user.
    test::ExpectUnprivileged([&] { ExpectFileError(path, L"Permission denied"); });
}

TEST_F(XmlReadFailure, OpenRefused) {
    const std::string path = dir / "refused.xml";
    WriteFile(path, "<r/>");
    // A refused open must produce the same message as real permission bits.
    FileSystemCalls().open = [](const char*, int, mode_t) {
        errno = EACCES;
        return -1;
    };
    ExpectFileError(path, L"Permission denied");
}

TEST(XmlRead, FileRemovedAfterOpeningIsStillReadWhole) {
    TempDir dir;
    FileCallsGuard guard;
    const std::string path = dir / "removed.xml";
    WriteFile(path, "<root><item/></root>");
    // The hook lambda captures nothing, so it reaches the path through a static.
    static std::string removePath;
    removePath = path;
    // Removing the name between open and read leaves the open file readable, as Linux keeps it.
    FileSystemCalls().fstat = [](int fd, struct stat* info) {
        ::unlink(removePath.c_str());
        return ::fstat(fd, info);
    };
    XmlDocument xml;
    EXPECT_TRUE(xml.LoadFile(path));
    EXPECT_EQ(xml.GetDocText(), L"<root><item/></root>");
}

TEST(XmlRead, InterruptedReadsAreRetried) {
    TempDir dir;
    FileCallsGuard guard;
    const std::string path = dir / "eintr.xml";
    WriteFile(path, "<root/>");
    FileSystemCalls().read = [](int fd, void* buffer, std::size_t size) -> ssize_t {
        // Calls alternate: the first, third and so on fail with EINTR, and the others read at most
        // 2 bytes. Every chunk therefore follows an interrupted attempt.
        static bool interrupt = true;
        interrupt = !interrupt;
        if (!interrupt) {
            errno = EINTR;
            return -1;
        }
        return ::read(fd, buffer, size > 2 ? 2 : size);
    };
    XmlDocument xml;
    EXPECT_TRUE(xml.LoadFile(path));
    EXPECT_EQ(xml.GetDocText(), L"<root/>");
}

TEST(XmlRead, EmptyFileReadsButIsNotWellFormed) {
    TempDir dir;
    const std::string path = dir / "empty.xml";
    WriteFile(path, "");
    XmlDocument xml;
    // An empty file reads without a file_error, but LoadFile still returns false. Empty text
    // records no no_root_element, as in the parse tests.
    EXPECT_FALSE(xml.LoadFile(path));
    EXPECT_EQ(xml.GetDocText(), L"");
    EXPECT_FALSE(HasResult(xml.GetResult(), L"file_error"));
    EXPECT_FALSE(HasResult(xml.GetResult(), L"no_root_element"));
    EXPECT_NE(xml.GetResult().find(L"<read encoding=\"UTF-8\" length=\"0\"/>"), std::wstring::npos);
}

TEST(XmlRead, WidePathsAreUtf8OnDisk) {
    TempDir dir;
    WriteFile(dir / "caf\xC3\xA9.xml", "<r/>");
    XmlDocument xml;
    // The wide path must convert back to the same UTF-8 bytes used to create the file.
    EXPECT_TRUE(xml.LoadFile(Utf8ToWide(dir / "caf\xC3\xA9.xml")));
    EXPECT_EQ(xml.GetDocText(), L"<r/>");
}

TEST(XmlRead, FileBitsRefuseLoading) {
    TempDir dir;
    WriteFile(dir / "a.xml", "<r/>");
    // Either bit blocks both LoadFile and SetDocText, leaving the earlier text in place.
    for (const std::uint32_t bit : {XmlDocument::kReadFile, XmlDocument::kWriteFile}) {
        XmlDocument xml;
        xml.SetDocText(L"<keep/>");
        xml.SetDocFlags(bit);
        EXPECT_FALSE(xml.LoadFile(dir / "a.xml"));
        EXPECT_FALSE(xml.SetDocText(L"<other/>"));
        EXPECT_EQ(xml.GetDocText(), L"<keep/>");
    }
}

TEST(XmlRead, LoadingTheWholeRangeOfHostileBytesNeverFails) {
    // Every byte value in every position class: the decoder must turn anything into some text.
    std::string bytes;
    // Each triple is a byte, '<' and the byte's complement, so every value appears both before and
    // after a tag start.
    for (int a = 0; a < 256; ++a) {
        bytes.push_back(static_cast<char>(a));
        bytes.push_back('<');
        bytes.push_back(static_cast<char>(255 - a));
    }
    // No prefix, each of the three marks, and a declared multibyte charset, so every decoding path
    // sees the same bytes.
    for (const std::string& prefix :
         {std::string(), std::string("\xEF\xBB\xBF"), std::string("\xFF\xFE"), std::string("\xFE\xFF"),
          std::string("<?xml version='1.0' encoding='gbk'?>")}) {
        std::wstring text, results;
        std::uint32_t flags = 0;
        Decode(prefix + bytes, text, results, flags);
        EXPECT_FALSE(text.empty());
        // Decoded text must hold no nul characters, since nuls are removed.
        EXPECT_EQ(text.find(L'\0'), std::wstring::npos);
        XmlDocument xml;
        xml.SetDocText(text);
        // Whether the parse succeeds is ignored; only the index must pass its check.
        EXPECT_TRUE(xml.CheckIndex());
    }
}

}  // namespace
}  // namespace vantrel
