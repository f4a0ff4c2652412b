// ufhost --verify's parts: the platform's SHA-256 (CNG under Wine, the
// program's own natively) against known digests, the reading of
// SHA256SUMS.txt, and the verdict on each file of a package folder.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "installed_files.h"
#include "package_verification.h"
#include "sha256.h"

namespace {

// Added in pieces of `piece` bytes (0: all at once), so that pieces cross
// the 64-byte blocks at every offset.
std::string DigestOf(const std::string& bytes, std::size_t piece = 0) {
  Sha256 hash;
  const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
  // An empty message makes the step 0, but then the loop below does not run at all, so its digest
  // comes from Finish without any Add. For other messages the step is at least 1 and the loop
  // ends.
  const std::size_t step = piece == 0 ? bytes.size() : piece;
  for (std::size_t done = 0; done < bytes.size(); done += step) {
    // The last piece is cut to what is left: 76800 bytes in pieces of 1000 are 76 whole pieces and
    // one of 800.
    hash.Add(at + done, std::min(step, bytes.size() - done));
  }
  return HexDigest(hash.Finish());
}

struct KnownDigest {
  std::string message;
  const char* digest;
};

// FIPS 180-2's examples and the million a's, then lengths on both sides of
// where the padding needs a further block (55, 56, 63, 64, 119, 120).
const std::vector<KnownDigest>& KnownDigests() {
  // Padding adds one marker byte and an 8-byte length. 55 + 9 = 64 still fills one block, while 56
  // + 9 = 65 needs a second; 119 and 120 are the same edge one block later.
  static const std::vector<KnownDigest> digests = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
      {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
      {std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
      {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
      {std::string(119, 'a'), "31eba51c313a5c08226adf18d4a359cfdfd8d2e816b13f4af952f7ea6584dcfb"},
      {std::string(120, 'a'), "2f3d335432c70b580af0e8e1b3674a7c020d683aa5f73aaaedfdc55af904c21c"},
  };
  return digests;
}

TEST(Sha256, GivesTheKnownDigests) {
  for (const KnownDigest& known : KnownDigests()) {
    EXPECT_EQ(DigestOf(known.message), known.digest) << known.message.size() << " bytes";
  }
}

TEST(Sha256, GivesTheSameDigestForAnyPiecesAdded) {
  std::string bytes;
  // The cast keeps the low eight bits of i, so the bytes run from 0 to 255, 300 times over: 76800
  // in all.
  for (int i = 0; i < 300 * 256; ++i) {
    bytes += static_cast<char>(i);
  }
  // Pieces of 63 and 65 shift by one byte against the 64-byte blocks with each Add, 64 stays
  // aligned, and 1000 spans 15 blocks with 40 bytes over. The digest may depend on the bytes
  // alone, not on how they were cut.
  for (const std::size_t piece : {1u, 3u, 63u, 64u, 65u, 1000u}) {
    EXPECT_EQ(DigestOf(bytes, piece), "f8b0585eb91f58c007a5634362c9f90d8543822c113f702523bc7b73408a9392")
        << "pieces of " << piece;
  }
}

// Well formed as a digest, which is all that the parser's tests need; no file is hashed against it
// there.
const std::string kDigestA(64, 'a');

// The text holds a byte order mark, a digest in capitals that must come out in small letters, a
// CRLF ending, the '*' form of the separator, a blank line that gives no entry, and a last line
// without a newline. The space within a path is part of it.
TEST(ParseManifest, ReadsTheLinesOfSha256sum) {
  std::string error;
  const auto lines = ParseManifest("\xEF\xBB\xBF" + std::string(64, 'A') + "  LICENSE\r\n" + kDigestA +
                                       " *tools/ufhost file\n\n" + kDigestA + "  include/dtstring.h",
                                   error);
  ASSERT_TRUE(lines) << error;
  // Must hold before the entries are indexed below.
  ASSERT_EQ(lines->size(), 3u);
  EXPECT_EQ((*lines)[0].digest, kDigestA);
  EXPECT_EQ((*lines)[0].path, "LICENSE");
  EXPECT_EQ((*lines)[1].path, "tools/ufhost file");
  EXPECT_EQ((*lines)[2].path, "include/dtstring.h");
}

TEST(ParseManifest, RefusesWhatIsNotAFileOfThePackage) {
  struct Case {
    std::string text;
    const char* reason;
  };
  // The separator is two characters, so one space or a tab is refused as a malformed line. Paths
  // are refused by their form: absolute, with an empty, '.' or '..' component, or with a backslash
  // or a colon. Each reason is only a part of the expected message.
  const Case cases[] = {
      {"", "lists no file"},
      {"\n\r\n", "lists no file"},
      {kDigestA + "  ", "is not"},
      {kDigestA + " LICENSE", "is not"},
      {kDigestA + "\tLICENSE", "is not"},
      {kDigestA.substr(1) + "  LICENSE", "is not"},
      {std::string(63, 'a') + "g  LICENSE", "is not"},
      {"short", "is not"},
      {kDigestA + "  /etc/passwd", "not a file inside"},
      {kDigestA + "  ../outside", "not a file inside"},
      {kDigestA + "  tools/../../outside", "not a file inside"},
      {kDigestA + "  tools//ufhost", "not a file inside"},
      {kDigestA + "  ./LICENSE", "not a file inside"},
      {kDigestA + "  tools/", "not a file inside"},
      {kDigestA + "  tools\\ufhost.exe", "not a file inside"},
      {kDigestA + "  C:/Windows/win.ini", "not a file inside"},
      {kDigestA + "  LICENSE:stream", "not a file inside"},
      {kDigestA + "  LICENSE\n" + kDigestA + "  LICENSE", "line 2 lists LICENSE again"},
  };
  for (const Case& bad : cases) {
    // Made anew for each case, so that the message of an earlier one cannot satisfy the check.
    std::string error;
    EXPECT_FALSE(ParseManifest(bad.text, error)) << bad.text;
    EXPECT_NE(error.find(bad.reason), std::string::npos) << bad.text << ": " << error;
  }
}

// Replaces a file that is already there, which the tests use to alter the package. Binary mode
// keeps "\n" as one byte on Windows, where a text stream would write two and change the digest.
// The stream is a temporary, so the file is closed before the function returns.
void Write(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A package folder whose name has a space and a non-ASCII letter, with a
// file at the top, one in a subfolder and the manifest of both.
class PackageFolder : public ::testing::Test {
protected:
  // The manifest's digests are computed from the same bytes as are written, so the folder verifies
  // until a test changes it. GoogleTest runs this before each test, on a new fixture object.
  void SetUp() override {
    Write(Folder() / "LICENSE", "MIT\n");
    Write(Folder() / "tools" / "ufhost", "program");
    Write(Folder() / kManifestName,
          DigestOf("MIT\n") + "  LICENSE\n" + DigestOf("program") + "  tools/ufhost\n");
  }
  // u8path reads the name as UTF-8 on every platform; a plain narrow string would be taken in the
  // ANSI code page on Windows.
  std::filesystem::path Folder() const { return scratch_.Path() / std::filesystem::u8path("paquet é"); }

  // Gives the report followed by AllOk's answer, or the error when there are no verdicts, so that
  // one string comparison covers both functions.
  std::string Verified() const {
    std::string error;
    const auto verdicts = VerifyPackage(Folder(), error);
    return verdicts ? FormatVerdicts(*verdicts) + (AllOk(*verdicts) ? "all OK" : "not all OK") : error;
  }

private:
  ScratchFolder scratch_;
};

// The manifest lies in the folder without a line of its own, and must not be reported as EXTRA.
TEST_F(PackageFolder, SaysOkForEachFileAsListed) {
  EXPECT_EQ(Verified(), "LICENSE: OK\ntools/ufhost: OK\n"
                        "every file is as released: 2 OK against SHA256SUMS.txt\nall OK");
}

// Listed files come first, in the manifest's order, then the unlisted ones by path: "a note"
// precedes "tools/host.exe" although it was written later.
TEST_F(PackageFolder, SaysWhichFilesAreNotAsListed) {
  Write(Folder() / "LICENSE", "MIT!\n");
  std::filesystem::remove(Folder() / "tools" / "ufhost");
  Write(Folder() / "tools" / "host.exe", "");
  Write(Folder() / "a note", "");
  EXPECT_EQ(Verified(), "LICENSE: MISMATCH (its SHA-256 differs from its line)\n"
                        "tools/ufhost: MISSING\n"
                        "a note: EXTRA (not listed)\n"
                        "tools/host.exe: EXTRA (not listed)\n"
                        "NOT as released: 1 MISMATCH, 1 MISSING, 2 EXTRA against SHA256SUMS.txt\nnot all OK");
}

// It is not enough that the path exists: a listed name must be a file.
TEST_F(PackageFolder, TakesAFolderOfTheListedNameAsMissing) {
  std::filesystem::remove(Folder() / "LICENSE");
  std::filesystem::create_directories(Folder() / "LICENSE");
  EXPECT_NE(Verified().find("LICENSE: MISSING\n"), std::string::npos) << Verified();
}

// Both halves expect the error text instead of verdicts: first for a manifest that is read but
// refused, then for one that is gone.
TEST_F(PackageFolder, NamesAManifestThatCannotBeUsed) {
  Write(Folder() / kManifestName, kDigestA + "  ../LICENSE\n");
  EXPECT_NE(Verified().find("line 1 names ../LICENSE"), std::string::npos) << Verified();
  std::filesystem::remove(Folder() / kManifestName);
  EXPECT_NE(Verified().find("cannot read"), std::string::npos) << Verified();
}

} // namespace
