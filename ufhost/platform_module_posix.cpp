#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>

#include "library_loader.h"
#include "package_note.h"
#include "platform_module.h"

const char* const kDefaultLibraryFileName = "libdtstring.so";
const char* const kLocaleLibraryFileName = "libbrennic-1-0.so";
const char* const kResourceModuleEnding = ".so";

// dlopen has one way to load: every LoadCall is the same, and the
// library's RUNPATH ($ORIGIN) finds its locale library beside it.
void* OpenModule(const std::string& path, LoadCall, std::string& error) {
  // A bare file name would send dlopen down the search path; a host names
  // the file it means.
  const std::string resolved = path.find('/') == std::string::npos ? "./" + path : path;
  void* module = dlopen(resolved.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    const char* reason = dlerror();
    error = reason != nullptr ? reason : "unknown error";
  }
  return module;
}

void* FindModuleSymbol(void* module, const char* name) { return dlsym(module, name); }

void CloseModule(void* module) { dlclose(module); }

std::string ExecutableFolder() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) {
    return "./";
  }
  std::string folder(path, static_cast<std::size_t>(length));
  return folder.substr(0, folder.rfind('/') + 1);
}

std::string ModulePath(void* module) {
  link_map* map = nullptr;
  if (dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr || map->l_name == nullptr) {
    return std::string();
  }
  char full[PATH_MAX];
  return realpath(map->l_name, full) != nullptr ? std::string(full) : std::string(map->l_name);
}

// A bare name makes dlopen look only among the loaded objects' names.
std::string LoadedModulePath(const char* fileName) {
  void* module = dlopen(fileName, RTLD_NOW | RTLD_NOLOAD);
  if (module == nullptr) {
    return std::string();
  }
  std::string path = ModulePath(module);
  dlclose(module);
  return path;
}

namespace {

// One note of a loaded object, looked for by its owner and type among the
// object's PT_NOTE segments.
struct NoteSearch {
  ElfW(Addr) base;
  const char* owner;
  ElfW(Word) type;
  bool found;
  std::string description;
};

// A note's name and description are padded to the segment's alignment:
// 4 bytes, or 8 in a segment aligned so.
ElfW(Word) NotePadded(ElfW(Word) size, ElfW(Xword) alignment) {
  const ElfW(Word) unit = alignment == 8 ? 8 : 4;
  return (size + unit - 1) & ~(unit - 1);
}

int FindNote(dl_phdr_info* info, std::size_t, void* data) {
  auto* search = static_cast<NoteSearch*>(data);
  if (info->dlpi_addr != search->base) {
    return 0;
  }
  const std::size_t ownerSize = std::strlen(search->owner) + 1;
  for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_NOTE) {
      continue;
    }
    const auto* at = reinterpret_cast<const unsigned char*>(info->dlpi_addr + segment.p_vaddr);
    const unsigned char* end = at + segment.p_memsz;
    while (static_cast<std::size_t>(end - at) >= sizeof(ElfW(Nhdr))) {
      ElfW(Nhdr) note;
      std::memcpy(&note, at, sizeof note);
      const unsigned char* name = at + sizeof note;
      const std::size_t left = static_cast<std::size_t>(end - name);
      const std::size_t nameSpan = NotePadded(note.n_namesz, segment.p_align);
      if (nameSpan > left || note.n_descsz > left - nameSpan) {
        break;
      }
      const unsigned char* description = name + nameSpan;
      if (note.n_type == search->type && note.n_namesz == ownerSize &&
          std::memcmp(name, search->owner, ownerSize) == 0) {
        search->found = true;
        search->description.assign(reinterpret_cast<const char*>(description), note.n_descsz);
        return 1;
      }
      const std::size_t descriptionSpan = NotePadded(note.n_descsz, segment.p_align);
      if (descriptionSpan > left - nameSpan) {
        break;
      }
      at = description + descriptionSpan;
    }
  }
  return 1;
}

// The description of the loaded module's note of this owner and type.
std::optional<std::string> ModuleNote(void* module, const char* owner, ElfW(Word) type) {
  link_map* map = nullptr;
  if (dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) {
    return std::nullopt;
  }
  NoteSearch search{map->l_addr, owner, type, false, std::string()};
  dl_iterate_phdr(FindNote, &search);
  return search.found ? std::optional<std::string>(search.description) : std::nullopt;
}

std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const char byte : bytes) {
    hex += kDigits[static_cast<unsigned char>(byte) >> 4];
    hex += kDigits[static_cast<unsigned char>(byte) & 15];
  }
  return hex;
}

} // namespace

// A .so carries no version resource: its package metadata note names the
// version and the commit, its GNU build ID the build and its FILE.debug.
FactLines BuildFacts(void* module) {
  const std::optional<std::string> note = ModuleNote(module, kPackageNoteOwner, kPackageNoteType);
  const std::optional<std::map<std::string, std::string>> members =
      note ? ReadPackageNote(*note) : std::nullopt;
  const std::optional<std::string> buildId = ModuleNote(module, "GNU", NT_GNU_BUILD_ID);
  const auto member = [&](const std::string& name) {
    if (!note) {
      return std::string("none: the file has no package metadata note");
    }
    if (!members) {
      return std::string("none: its package metadata note is not a JSON object of strings");
    }
    const auto found = members->find(name);
    return found != members->end() ? found->second : "none in its package metadata note";
  };
  return {{"file version", member("version")},
          {"commit", member("commit")},
          {"BuildDate", "none: a Linux .so carries no build date"},
          {"build ID", buildId && !buildId->empty() ? Hex(*buildId) : std::string("none")}};
}

std::string LoadCallText(LoadCall) {
  return "dlopen(path, RTLD_NOW | RTLD_LOCAL), the one load call on Linux";
}
