#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "library_loader.h"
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

struct BuildIdSearch {
  ElfW(Addr) base;
  std::string hex;
};

// The GNU build ID note among one object's PT_NOTE segments, as hex.
int FindBuildId(dl_phdr_info* info, std::size_t, void* data) {
  auto* search = static_cast<BuildIdSearch*>(data);
  if (info->dlpi_addr != search->base) {
    return 0;
  }
  for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_NOTE) {
      continue;
    }
    const auto* at = reinterpret_cast<const unsigned char*>(info->dlpi_addr + segment.p_vaddr);
    const unsigned char* end = at + segment.p_memsz;
    while (at + sizeof(ElfW(Nhdr)) <= end) {
      ElfW(Nhdr) note;
      std::memcpy(&note, at, sizeof note);
      const unsigned char* name = at + sizeof note;
      const unsigned char* description = name + ((note.n_namesz + 3) & ~3U);
      if (description + note.n_descsz > end) {
        break;
      }
      if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
        static const char kDigits[] = "0123456789abcdef";
        for (ElfW(Word) k = 0; k < note.n_descsz; ++k) {
          search->hex += kDigits[description[k] >> 4];
          search->hex += kDigits[description[k] & 15];
        }
        return 1;
      }
      at = description + ((note.n_descsz + 3) & ~3U);
    }
  }
  return 1;
}

} // namespace

// A .so carries no version resource; its GNU build ID names the build and
// its FILE.debug.
FactLines BuildFacts(void* module) {
  link_map* map = nullptr;
  BuildIdSearch search{0, std::string()};
  if (dlinfo(module, RTLD_DI_LINKMAP, &map) == 0 && map != nullptr) {
    search.base = map->l_addr;
    dl_iterate_phdr(FindBuildId, &search);
  }
  return {{"file version", "none: a Linux .so carries no version information"},
          {"BuildDate", "none: a Linux .so carries no build date"},
          {"build ID", search.hex.empty() ? std::string("none") : search.hex}};
}

std::string LoadCallText(LoadCall) {
  return "dlopen(path, RTLD_NOW | RTLD_LOCAL), the one load call on Linux";
}
