// ElfImage: the section table, the relocation sections and their symbols, and the
// loader's view of the program through dl_iterate_phdr.
#include "inspect/linux/elf_image.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <unistd.h>

#include <cstring>

namespace inspect {

namespace {

// Owns one descriptor and closes it on every way out of a function. Copying is deleted because two
// owners would close the same number twice. fd is negative when the open failed, which users must
// test.
struct Fd {
  int fd;
  explicit Fd(const char* path) : fd(open(path, O_RDONLY | O_CLOEXEC)) {}
  ~Fd() {
    if (fd >= 0) close(fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
};

// pread may return fewer bytes than asked, so it is repeated until size is used up. An error or
// the end of the file gives false, with into perhaps partly filled; a size of 0 succeeds without
// reading.
bool ReadAt(int fd, void* into, std::uint64_t size, std::uint64_t offset) {
  auto* at = static_cast<char*>(into);
  while (size > 0) {
    const ssize_t got = pread(fd, at, size, static_cast<off_t>(offset));
    if (got <= 0) return false;
    at += got;
    size -= static_cast<std::uint64_t>(got);
    offset += static_cast<std::uint64_t>(got);
  }
  return true;
}

}  // namespace

bool ElfImage::Open(std::string& why) {
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) {
    why = "the program's own file cannot be found (/proc/self/exe)";
    return false;
  }
  // readlink writes no terminator, so the length it returned sets the end of the string.
  path_.assign(path, static_cast<std::size_t>(length));
  Fd file(path_.c_str());
  ElfW(Ehdr) header{};
  if (file.fd < 0 || !ReadAt(file.fd, &header, sizeof header, 0)) {
    why = "the program's own file cannot be read";
    return false;
  }
  // The table is read below straight into an array of Shdr, so the class and the entry size must
  // match that struct.
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
      header.e_shentsize != sizeof(ElfW(Shdr))) {
    why = "the program's own file is not a 64-bit ELF file";
    return false;
  }
  std::vector<ElfW(Shdr)> table(header.e_shnum);
  if (!ReadAt(file.fd, table.data(), table.size() * sizeof(ElfW(Shdr)), header.e_shoff) ||
      header.e_shstrndx >= table.size()) {
    why = "the program's section table cannot be read";
    return false;
  }
  const ElfW(Shdr)& names_header = table[header.e_shstrndx];
  // The extra zero byte ends the last name even if the section does not.
  std::vector<char> names(names_header.sh_size + 1, '\0');
  if (!ReadAt(file.fd, names.data(), names_header.sh_size, names_header.sh_offset)) {
    why = "the program's section names cannot be read";
    return false;
  }
  for (const ElfW(Shdr) & s : table) {
    const char* name = s.sh_name < names_header.sh_size ? names.data() + s.sh_name : "";
    // The table's order is kept, because Imports uses link as an index into sections_. A NOBITS
    // section such as .bss takes no room in the file, so its size becomes 0 and Read does not
    // fetch bytes that belong to something else.
    sections_.push_back(
        {name, s.sh_type, s.sh_link, s.sh_offset, s.sh_type == SHT_NOBITS ? 0 : s.sh_size, s.sh_entsize});
  }
  return true;
}

// Opens the file anew on each call. A failed read gives an empty vector, the same as a section of
// size 0.
std::vector<std::uint8_t> ElfImage::Read(std::uint64_t offset, std::uint64_t size) const {
  std::vector<std::uint8_t> bytes(size);
  Fd file(path_.c_str());
  if (file.fd < 0 || !ReadAt(file.fd, bytes.data(), size, offset)) bytes.clear();
  return bytes;
}

std::vector<std::uint8_t> ElfImage::Section(const char* name) const {
  for (const SectionHeader& s : sections_)
    if (s.name == name) return Read(s.offset, s.size);
  return {};
}

// Follows each relocation section's link to its symbol table, and that table's link to its
// strings, to pair a symbol's name with the place the relocation fills. That place is r_offset as
// stored in the file, without Bias() added.
std::vector<ElfImage::Import> ElfImage::Imports() const {
  std::vector<Import> imports;
  for (const SectionHeader& s : sections_) {
    if (s.type != SHT_RELA || s.entry_size != sizeof(ElfW(Rela)) || s.link >= sections_.size()) continue;
    const SectionHeader& symtab = sections_[s.link];
    if (symtab.entry_size != sizeof(ElfW(Sym)) || symtab.link >= sections_.size()) continue;
    const SectionHeader& strtab = sections_[symtab.link];
    const std::vector<std::uint8_t> relocations = Read(s.offset, s.size);
    const std::vector<std::uint8_t> symbols = Read(symtab.offset, symtab.size);
    std::vector<std::uint8_t> strings = Read(strtab.offset, strtab.size);
    strings.push_back(0);
    for (std::size_t at = 0; at + sizeof(ElfW(Rela)) <= relocations.size(); at += sizeof(ElfW(Rela))) {
      // Copied out because a byte buffer's contents need not be aligned for the struct.
      ElfW(Rela) r;
      std::memcpy(&r, relocations.data() + at, sizeof r);
      const std::size_t index = ELF64_R_SYM(r.r_info);
      // Symbol 0 is ELF's null symbol, used by relocations that need no name. The second test
      // wants the whole entry inside the table: with 24-byte symbols and 240 bytes read, index 9
      // passes and 10 does not.
      if (index == 0 || (index + 1) * sizeof(ElfW(Sym)) > symbols.size()) continue;
      ElfW(Sym) sym;
      std::memcpy(&sym, symbols.data() + index * sizeof(ElfW(Sym)), sizeof sym);
      if (sym.st_name >= strings.size()) continue;
      imports.push_back({reinterpret_cast<const char*>(strings.data() + sym.st_name), r.r_offset});
    }
  }
  return imports;
}

namespace {

struct MainProgram {
  std::uintptr_t bias = 0;
  std::uintptr_t relro_begin = 0, relro_end = 0;
};

// The first object dl_iterate_phdr reports is the program itself.
int FirstObject(dl_phdr_info* info, std::size_t /*size*/, void* data) {
  auto* main = static_cast<MainProgram*>(data);
  main->bias = info->dlpi_addr;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& p = info->dlpi_phdr[i];
    if (p.p_type != PT_GNU_RELRO) continue;
    // Header addresses are relative to the load bias: bias 0x555555554000 and p_vaddr 0x3d90 give
    // 0x555555557d90.
    main->relro_begin = info->dlpi_addr + p.p_vaddr;
    main->relro_end = main->relro_begin + p.p_memsz;
  }
  // A nonzero return stops dl_iterate_phdr, so later libraries do not overwrite the program's
  // values.
  return 1;
}

MainProgram Loaded() {
  MainProgram main;
  dl_iterate_phdr(FirstObject, &main);
  return main;
}

}  // namespace

std::uintptr_t ElfImage::Bias() { return Loaded().bias; }

// Both come back 0 when the program has no PT_GNU_RELRO segment, so callers see an empty range.
void ElfImage::ReadOnlyAfterStart(std::uintptr_t& begin, std::uintptr_t& end) {
  const MainProgram main = Loaded();
  begin = main.relro_begin;
  end = main.relro_end;
}

}  // namespace inspect
