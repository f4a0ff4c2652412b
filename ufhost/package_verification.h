// ufhost --verify: every file of an unpacked package against the SHA-256
// sums of its SHA256SUMS.txt, in the format of `sha256sum -c`.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "sha256.h"

extern const char* const kManifestName; // "SHA256SUMS.txt"

struct ManifestLine {
  std::string digest; // 64 lowercase hexadecimal digits
  std::string path;   // relative to the package folder, '/' between names
};

// The lines of a manifest, "<SHA-256>  <path>" each (or " *<path>", as
// sha256sum writes for binary mode). Nullopt, with the reason in `error`,
// for a line of any other form, a path that could leave the package folder
// (absolute, "..", a drive or a backslash), a path listed twice, or none.
std::optional<std::vector<ManifestLine>> ParseManifest(const std::string& text, std::string& error);

// A digest as 64 lowercase hexadecimal digits.
std::string HexDigest(const Sha256::Digest& digest);

// The SHA-256 of a file as 64 lowercase hexadecimal digits; nullopt when it
// cannot be read.
std::optional<std::string> FileSha256(const std::filesystem::path& path);

enum class Verdict { Ok, Mismatch, Missing, Unreadable, Extra };

struct FileVerdict {
  std::string path;
  Verdict verdict;
};

// Each listed file, in the manifest's order, then each file of the folder
// that the manifest does not list (but the manifest itself), by path.
std::vector<FileVerdict> VerifyFolder(const std::filesystem::path& folder,
                                      const std::vector<ManifestLine>& manifest);

// Reads `folder`'s manifest and checks the folder against it; nullopt,
// with the reason in `error`, when the manifest cannot be read.
std::optional<std::vector<FileVerdict>> VerifyPackage(const std::filesystem::path& folder,
                                                      std::string& error);

// One "path: VERDICT" line for each file and a last line that counts them.
std::string FormatVerdicts(const std::vector<FileVerdict>& verdicts);

bool AllOk(const std::vector<FileVerdict>& verdicts);
