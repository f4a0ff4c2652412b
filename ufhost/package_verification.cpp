/*
 * Checks a folder against the SHA-256 lines of a manifest and words the result. VerifyPackage
 * reads the manifest, ParseManifest turns it into lines or refuses it whole at the first bad one,
 * and VerifyFolder hashes the listed files, then walks the folder for files that no line names.
 * FormatVerdicts takes its headline from AllOk. The comparisons are of plain strings, so both
 * sides must be spelled alike: digests in lowercase, paths in UTF-8 with '/' between names. A
 * manifest that fails gives nullopt and a reason, while a file that cannot be read only gets its
 * own verdict.
 */
#include "package_verification.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <system_error>

const char* const kManifestName = "SHA256SUMS.txt";

namespace {

constexpr std::size_t kDigestDigits = 64;
constexpr char kHexDigits[] = "0123456789abcdef";

// What each verdict prints, in the order of the enumeration.
struct VerdictText {
  const char* name;
  const char* explanation; // after the name on a file's line
};
// TextOf and FormatVerdicts index this table by the enumeration's value, so a new Verdict needs
// its row at the same position: Verdict::Extra is 4 and finds "EXTRA".
constexpr VerdictText kVerdictTexts[] = {
    {"OK", ""},
    {"MISMATCH", " (its SHA-256 differs from its line)"},
    {"MISSING", ""},
    {"UNREADABLE", " (it cannot be read)"},
    {"EXTRA", " (not listed)"},
};

const VerdictText& TextOf(Verdict verdict) { return kVerdictTexts[static_cast<int>(verdict)]; }

bool IsHexDigest(const std::string& text) {
  return text.size() == kDigestDigits && std::all_of(text.begin(), text.end(), [](char digit) {
           return std::string_view(kHexDigits).find(static_cast<char>(digit | 0x20)) !=
                  std::string_view::npos;
         });
}

// A path of names below the folder: nothing that is absolute, climbs out,
// names a drive or a stream, or separates with a backslash.
bool StaysInFolder(const std::string& path) {
  if (path.empty() || path.find_first_of("\\:") != std::string::npos) {
    return false;
  }
  std::size_t start = 0;
  // Checks one name per turn. A leading, doubled or trailing '/' shows up as an empty name: "a//b"
  // gives "a", then "", and is refused.
  while (true) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string name = path.substr(start, end - start);
    if (name.empty() || name == "." || name == "..") {
      return false;
    }
    if (end == path.size()) {
      return true;
    }
    start = end + 1;
  }
}

// Meant for hexadecimal digits alone: bit 0x20 turns 'A' (0x41) into 'a' (0x61) and is already set
// in '0' to '9', but it would change other characters such as '_'.
std::string LowerCase(std::string text) {
  for (char& letter : text) {
    letter = static_cast<char>(letter | 0x20);
  }
  return text;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    return std::nullopt;
  }
  std::ostringstream bytes;
  // An empty file sets the failbit of `bytes`, not of `file`, so it comes back as an empty string
  // rather than nullopt.
  bytes << file.rdbuf();
  return file.bad() ? std::nullopt : std::optional(bytes.str());
}

Verdict FileVerdictOf(const std::filesystem::path& path, const std::string& digest) {
  std::error_code ignored;
  // This overload does not throw; a folder, or a path whose status cannot be had, counts as
  // missing.
  if (!std::filesystem::is_regular_file(path, ignored)) {
    return Verdict::Missing;
  }
  const std::optional<std::string> actual = FileSha256(path);
  if (!actual) {
    return Verdict::Unreadable;
  }
  return *actual == digest ? Verdict::Ok : Verdict::Mismatch;
}

// Every file below `folder` by its path relative to it, '/' between names.
std::vector<std::string> FilesBelow(const std::filesystem::path& folder) {
  std::vector<std::string> files;
  std::error_code error;
  for (auto entry = std::filesystem::recursive_directory_iterator(
           folder, std::filesystem::directory_options::skip_permission_denied, error);
       !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
    std::error_code ignored;
    if (entry->is_regular_file(ignored)) {
      // The same spelling as a manifest path, so that VerifyFolder can compare the two as strings.
      files.push_back(entry->path().lexically_relative(folder).generic_u8string());
    }
  }
  // The directory walk has no specified order; sorting makes the report repeatable.
  std::sort(files.begin(), files.end());
  return files;
}

} // namespace

std::optional<std::vector<ManifestLine>> ParseManifest(const std::string& text, std::string& error) {
  std::vector<ManifestLine> lines;
  std::set<std::string> listed;
  // A UTF-8 byte order mark would otherwise count as the start of the first digest.
  std::istringstream input(text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? text.substr(3) : text);
  std::string line;
  // Blank lines are skipped but counted, so the number in an error is the one an editor shows.
  for (int number = 1; std::getline(input, line); ++number) {
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    if (line.empty()) {
      continue;
    }
    const std::string where = std::string(kManifestName) + " line " + std::to_string(number);
    // The digest, two characters and at least one of the path.
    const bool longEnough = line.size() > kDigestDigits + 2;
    const std::string digest = line.substr(0, kDigestDigits);
    // A line of 66 characters or fewer leaves the separator empty and fails the test below, so
    // neither this substr nor the one for the path starts beyond the line's end.
    const std::string separator = longEnough ? line.substr(kDigestDigits, 2) : std::string();
    if (!IsHexDigest(digest) || (separator != "  " && separator != " *")) {
      error = where + " is not \"<SHA-256>  <file>\"";
      return std::nullopt;
    }
    const std::string path = line.substr(kDigestDigits + 2);
    if (!StaysInFolder(path)) {
      error = where + " names " + path + ", which is not a file inside the package's folder";
      return std::nullopt;
    }
    if (!listed.insert(path).second) {
      error = where + " lists " + path + " again";
      return std::nullopt;
    }
    lines.push_back({LowerCase(digest), path});
  }
  if (lines.empty()) {
    error = std::string(kManifestName) + " lists no file";
    return std::nullopt;
  }
  return lines;
}

std::string HexDigest(const Sha256::Digest& digest) {
  std::string hex;
  for (const uint8_t byte : digest) {
    hex += kHexDigits[byte >> 4];
    hex += kHexDigits[byte & 15];
  }
  return hex;
}

std::optional<std::string> FileSha256(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    return std::nullopt;
  }
  Sha256 hash;
  char buffer[1 << 16];
  // The last read usually comes up short and fails, yet gcount still tells of bytes to hash:
  // 100000 bytes arrive as 65536 and 34464, and the next read, with none, ends the loop.
  while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
    hash.Add(reinterpret_cast<const unsigned char*>(buffer), static_cast<std::size_t>(file.gcount()));
  }
  if (file.bad()) {
    return std::nullopt;
  }
  return HexDigest(hash.Finish());
}

std::vector<FileVerdict> VerifyFolder(const std::filesystem::path& folder,
                                      const std::vector<ManifestLine>& manifest) {
  std::vector<FileVerdict> verdicts;
  // Listed from the start, so that the walk does not report the manifest as extra.
  std::set<std::string> listed = {kManifestName};
  for (const ManifestLine& line : manifest) {
    verdicts.push_back({line.path, FileVerdictOf(folder / std::filesystem::u8path(line.path), line.digest)});
    listed.insert(line.path);
  }
  for (const std::string& path : FilesBelow(folder)) {
    if (listed.count(path) == 0) {
      verdicts.push_back({path, Verdict::Extra});
    }
  }
  return verdicts;
}

std::optional<std::vector<FileVerdict>> VerifyPackage(const std::filesystem::path& folder,
                                                      std::string& error) {
  const std::filesystem::path manifestPath = folder / kManifestName;
  const std::optional<std::string> text = ReadFile(manifestPath);
  if (!text) {
    error = "cannot read " + manifestPath.u8string() +
            ": --verify checks the package whose tools folder holds this ufhost";
    return std::nullopt;
  }
  const std::optional<std::vector<ManifestLine>> manifest = ParseManifest(*text, error);
  if (!manifest) {
    error = manifestPath.parent_path().u8string() + ": " + error;
    return std::nullopt;
  }
  return VerifyFolder(folder, *manifest);
}

std::string FormatVerdicts(const std::vector<FileVerdict>& verdicts) {
  std::string text;
  int counts[std::size(kVerdictTexts)] = {};
  for (const FileVerdict& file : verdicts) {
    const VerdictText& verdict = TextOf(file.verdict);
    text += file.path + ": " + verdict.name + verdict.explanation + '\n';
    ++counts[static_cast<int>(file.verdict)];
  }
  std::string tally;
  for (std::size_t i = 0; i < std::size(kVerdictTexts); ++i) {
    // Verdicts that did not occur are left out: three Ok and one Extra give "3 OK, 1 EXTRA".
    if (counts[i] > 0) {
      tally += (tally.empty() ? "" : ", ") + std::to_string(counts[i]) + ' ' + kVerdictTexts[i].name;
    }
  }
  const std::string against = std::string(" against ") + kManifestName;
  return text + (AllOk(verdicts) ? "every file is as released: " : "NOT as released: ") + tally + against +
         '\n';
}

// True for an empty list too; VerifyPackage does not produce one, since ParseManifest refuses a
// manifest that lists no file.
bool AllOk(const std::vector<FileVerdict>& verdicts) {
  return std::all_of(verdicts.begin(), verdicts.end(),
                     [](const FileVerdict& file) { return file.verdict == Verdict::Ok; });
}
