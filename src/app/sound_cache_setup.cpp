#include "app/sound_cache_setup.h"

#include <elf.h>
#include <link.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/fnv_hash.h"
#include "engine/core/plain_file.h"
#include "engine/store/data_dir.h"

namespace dl {
namespace {

namespace fs = std::filesystem;

// Bumped when the cache's meaning changes in a way the program's build would not show.
constexpr uint64_t kFormat = 2;

// The linker's build id of the running program (its GNU build-id note), which changes with
// every change to the program's content; read from memory, no file involved.
std::optional<uint64_t> buildIdKey() {
  struct Found {
    std::optional<uint64_t> key;
  } found;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) -> int {
        auto* f = static_cast<Found*>(data);
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& ph = info->dlpi_phdr[i];
          if (ph.p_type != PT_NOTE) continue;
          const auto* p = reinterpret_cast<const unsigned char*>(info->dlpi_addr + ph.p_vaddr);
          const unsigned char* end = p + ph.p_memsz;
          while (p + sizeof(ElfW(Nhdr)) <= end) {
            ElfW(Nhdr) note;
            std::memcpy(&note, p, sizeof note);
            const unsigned char* name = p + sizeof note;
            const unsigned char* desc = name + ((note.n_namesz + 3) & ~3u);
            if (desc + note.n_descsz > end) break;
            if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 &&
                std::memcmp(name, "GNU", 4) == 0 && note.n_descsz > 0) {
              f->key = dl::fnv1a(desc, note.n_descsz, dl::kFnvOffset ^ kFormat);
              return 1;
            }
            p = desc + ((note.n_descsz + 3) & ~3u);
          }
        }
        return 1;  // the first object is the program itself
      },
      &found);
  return found.key;
}

// Without a build id: a hash of the program file's content.
std::optional<uint64_t> programFileKey() {
  std::string why;
  auto bytes = readPlainFile("/proc/self/exe", size_t(1) << 30, why);
  if (!bytes) return std::nullopt;
  return dl::fnv1a(bytes->data(), bytes->size(), dl::kFnvOffset ^ kFormat);
}

std::optional<fs::path> cacheFolder(const AppOptions& o) {
  if (!o.dataDir.empty()) return fs::path(o.dataDir) / "cache" / "sounds";
  if (o.headless) return std::nullopt;
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "dirtline" / "sounds";
  if (auto home = homeDir()) return *home / ".cache" / "dirtline" / "sounds";
  return std::nullopt;
}

}  // namespace

std::optional<uint64_t> programKey() {
  if (auto key = buildIdKey()) return key;
  return programFileKey();
}

std::shared_ptr<SoundCache> soundCacheFor(const AppOptions& o) {
  auto folder = cacheFolder(o);
  auto key = programKey();
  if (!folder || !key) return nullptr;
  SoundCacheSettings settings;
  settings.writable = false;  // until the player's store is open
  auto cache = std::make_shared<SoundCache>(*folder, *key, settings);
  cache->sweepTemporaries();
  return cache;
}

}  // namespace dl
