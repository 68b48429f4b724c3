// LineTable: each unit's header (its directories and files), then its line program
// run as the state machine the DWARF standard describes, keeping a row per address.
#include "inspect/line_table.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace inspect {
namespace {

// DWARF's numbers for what a line table holds.
constexpr std::uint8_t LNS_COPY = 1, LNS_ADVANCE_PC = 2, LNS_ADVANCE_LINE = 3, LNS_SET_FILE = 4,
                       LNS_CONST_ADD_PC = 8, LNS_FIXED_ADVANCE_PC = 9;
constexpr std::uint8_t LNE_END_SEQUENCE = 1, LNE_SET_ADDRESS = 2, LNE_DEFINE_FILE = 3;
constexpr std::uint64_t LNCT_PATH = 1, LNCT_DIRECTORY_INDEX = 2;
constexpr std::uint64_t FORM_BLOCK = 0x09, FORM_DATA1 = 0x0b, FORM_DATA2 = 0x05, FORM_DATA4 = 0x06,
                        FORM_DATA8 = 0x07, FORM_DATA16 = 0x1e, FORM_STRING = 0x08, FORM_STRP = 0x0e,
                        FORM_LINE_STRP = 0x1f, FORM_UDATA = 0x0f;

// Reads little-endian values from a span, and says when it ran past its end.
class Reader {
 public:
  Reader(const std::uint8_t* begin, const std::uint8_t* end) : at_(begin), end_(end) {}
  bool Ok() const { return ok_; }
  bool AtEnd() const { return at_ >= end_; }
  const std::uint8_t* At() const { return at_; }
  // The length is tested before a byte is read, so a value cut short by the end fails whole and
  // gives 0, never a partial number.
  std::uint64_t Fixed(int bytes) {
    if (end_ - at_ < bytes) return Fail();
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(at_[i]) << (8 * i);
    at_ += bytes;
    return v;
  }
  // Seven bits per byte, lowest group first, until a byte with its top bit clear: e5 8e 26 gives
  // 0x65 + (0x0e << 7) + (0x26 << 14) = 624485. Ten bytes that all ask for another are more than
  // 64 bits hold, and fail.
  std::uint64_t Uleb() {
    std::uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (at_ >= end_) return Fail();
      const std::uint8_t b = *at_++;
      v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
      if ((b & 0x80) == 0) return v;
    }
    return Fail();
  }
  std::int64_t Sleb() {
    std::int64_t v = 0;
    int shift = 0;
    std::uint8_t b = 0;
    do {
      if (at_ >= end_ || shift >= 64) return static_cast<std::int64_t>(Fail());
      b = *at_++;
      v |= static_cast<std::int64_t>(b & 0x7f) << shift;
      shift += 7;
    } while ((b & 0x80) != 0);
    // Bit 0x40 of the last byte is the sign and fills every bit above those read: 7e gives 126,
    // then 126 | -128 = -2. With shift at 70 there is nothing left to fill, and shifting by that
    // much would be undefined.
    if (shift < 64 && (b & 0x40) != 0) v |= -(static_cast<std::int64_t>(1) << shift);
    return v;
  }
  std::string String() {
    const void* nul = std::memchr(at_, 0, static_cast<std::size_t>(end_ - at_));
    if (nul == nullptr) {
      Fail();
      return {};
    }
    std::string s(reinterpret_cast<const char*>(at_), static_cast<const std::uint8_t*>(nul) - at_);
    at_ = static_cast<const std::uint8_t*>(nul) + 1;
    return s;
  }
  // Compares n with what is left instead of moving at_ first, because n comes from the data and
  // could carry the pointer past the span.
  void Skip(std::uint64_t n) {
    if (static_cast<std::uint64_t>(end_ - at_) < n) {
      Fail();
      return;
    }
    at_ += n;
  }

 private:
  // Failure sticks: ok_ is never set back, and at_ goes to the end so that a later read that needs
  // a byte fails too. Callers can thus read a run of fields and test Ok() once after it.
  std::uint64_t Fail() {
    ok_ = false;
    at_ = end_;
    return 0;
  }
  const std::uint8_t* at_;
  const std::uint8_t* end_;
  bool ok_ = true;
};

// An offset outside the section gives an empty string and leaves the caller's Reader good; a
// string with no terminator takes the rest of the section.
std::string StringAt(const std::vector<std::uint8_t>& section, std::uint64_t offset) {
  if (offset >= section.size()) return {};
  const auto* begin = reinterpret_cast<const char*>(section.data() + offset);
  const std::size_t room = section.size() - offset;
  const void* nul = std::memchr(begin, 0, room);
  return std::string(begin, nul ? static_cast<const char*>(nul) - begin : room);
}

bool Absolute(const std::string& path) {
  // "/usr/..." on Linux, "C:/..." or "C:\..." from a Windows build.
  return (!path.empty() && (path[0] == '/' || path[0] == '\\')) || (path.size() > 2 && path[1] == ':');
}

// An absolute file ignores dir, and an empty dir adds no slash, which would turn a relative name
// into an absolute one. "/src" and "a.c" give "/src/a.c".
std::string Join(const std::string& dir, const std::string& file) {
  if (Absolute(file) || dir.empty()) return file;
  return dir.back() == '/' ? dir + file : dir + "/" + file;
}

// One form's value in an entry of a DWARF 5 directory or file table: a string, a
// number, or nothing this reader needs.
struct FormValue {
  std::string text;
  std::uint64_t number = 0;
};

// Moves r past exactly one value, whether or not the value is kept, since the next field starts
// where this one ends.
FormValue ReadForm(Reader& r, std::uint64_t form, int offset_size, const DebugSections& s) {
  FormValue v;
  switch (form) {
    case FORM_STRING: v.text = r.String(); break;
    case FORM_LINE_STRP: v.text = StringAt(s.line_str, r.Fixed(offset_size)); break;
    case FORM_STRP: v.text = StringAt(s.str, r.Fixed(offset_size)); break;
    case FORM_UDATA: v.number = r.Uleb(); break;
    case FORM_DATA1: v.number = r.Fixed(1); break;
    case FORM_DATA2: v.number = r.Fixed(2); break;
    case FORM_DATA4: v.number = r.Fixed(4); break;
    case FORM_DATA8: v.number = r.Fixed(8); break;
    // Sixteen bytes do not fit in number, so they are passed over.
    case FORM_DATA16: r.Skip(16); break;
    case FORM_BLOCK: r.Skip(r.Uleb()); break;
    default:
      // No span has this many bytes left, so the Skip is bound to fail; Read then sees h.Ok()
      // false and goes on to the next unit.
      r.Skip(static_cast<std::uint64_t>(-1));
      break;  // a form this reader cannot size: the unit is left out
  }
  return v;
}

// A DWARF 5 table of entries, each with the fields its format lists; returns each
// entry's path and directory index.
std::vector<std::pair<std::string, std::uint64_t>> ReadEntries(Reader& r, int offset_size,
                                                               const DebugSections& s) {
  const std::uint64_t format_count = r.Fixed(1);
  std::vector<std::pair<std::uint64_t, std::uint64_t>> format;
  for (std::uint64_t i = 0; i < format_count && r.Ok(); ++i) {
    const std::uint64_t type = r.Uleb();
    // type is read in a statement of its own because C++ does not fix the order in which two
    // arguments of one call are evaluated.
    format.emplace_back(type, r.Uleb());
  }
  const std::uint64_t count = r.Uleb();
  std::vector<std::pair<std::string, std::uint64_t>> entries;
  for (std::uint64_t i = 0; i < count && r.Ok(); ++i) {
    std::pair<std::string, std::uint64_t> entry;
    // Fields of other types are read as well, only to get past them; an entry with no directory
    // field keeps index 0.
    for (const auto& [type, form] : format) {
      FormValue v = ReadForm(r, form, offset_size, s);
      if (type == LNCT_PATH) entry.first = std::move(v.text);
      if (type == LNCT_DIRECTORY_INDEX) entry.second = v.number;
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace

// Works unit by unit: one Reader finds the unit's length, a second reads its header and a third
// runs its program. Sequences are added to those already held, and the ones completed before a
// program breaks off are kept; one that never reaches its end opcode is not.
void LineTable::Read(const DebugSections& sections) {
  std::map<std::string, std::uint32_t> file_ids;
  // Starting from the paths already in files_ lets units, and later calls, share one id per path.
  for (std::uint32_t i = 0; i < files_.size(); ++i) file_ids[files_[i]] = i;
  auto file_id = [&](const std::string& path) {
    const auto [it, added] = file_ids.emplace(path, static_cast<std::uint32_t>(files_.size()));
    if (added) files_.push_back(path);
    return it->second;
  };

  const std::uint8_t* const data = sections.line.data();
  const std::uint8_t* const end = data + sections.line.size();
  const std::uint8_t* unit = data;
  while (end - unit > 4) {
    Reader r(unit, end);
    int offset_size = 4;
    std::uint64_t length = r.Fixed(4);
    // This value marks the 64-bit DWARF format: the real length follows in 8 bytes, and the
    // offsets in the unit are 8 bytes wide too.
    if (length == 0xffffffff) {
      offset_size = 8;
      length = r.Fixed(8);
    }
    if (!r.Ok() || length > static_cast<std::uint64_t>(end - r.At())) return;
    const std::uint8_t* const unit_end = r.At() + length;
    // Moved on before anything in the unit is checked, so that each continue below lands on the
    // next unit.
    unit = unit_end;
    Reader h(r.At(), unit_end);
    const auto version = static_cast<int>(h.Fixed(2));
    if (version < 2 || version > 5) continue;
    // Only version 5 headers state the address size; for older ones 8 is assumed.
    int address_size = 8;
    if (version >= 5) {
      address_size = static_cast<int>(h.Fixed(1));
      h.Fixed(1);  // segment selector size
    }
    const std::uint64_t header_length = h.Fixed(offset_size);
    if (!h.Ok() || header_length > static_cast<std::uint64_t>(unit_end - h.At())) continue;
    // The program's start comes from header_length, not from where h stops, so header fields that
    // go unread do not shift it.
    const std::uint8_t* const program = h.At() + header_length;
    const auto min_length = static_cast<std::uint64_t>(h.Fixed(1));
    if (version >= 4) h.Fixed(1);  // operations per instruction: one, on the machines here
    h.Fixed(1);                    // whether rows start statements by default: every row counts here
    const auto line_base = static_cast<std::int8_t>(h.Fixed(1));
    const auto line_range = static_cast<std::uint8_t>(h.Fixed(1));
    const auto opcode_base = static_cast<std::uint8_t>(h.Fixed(1));
    // line_range divides below, so zero has to be ruled out here.
    if (!h.Ok() || line_range == 0 || opcode_base == 0) continue;
    std::vector<std::uint8_t> opcode_lengths(opcode_base);
    // Element 0 stays unused: opcode 0 introduces the extended opcodes, which carry their own
    // size.
    for (int i = 1; i < opcode_base; ++i) opcode_lengths[i] = static_cast<std::uint8_t>(h.Fixed(1));

    // The unit's files by their index in its line program, each as a full path.
    std::vector<std::uint32_t> files;
    if (version >= 5) {
      const auto dirs = ReadEntries(h, offset_size, sections);
      const auto names = ReadEntries(h, offset_size, sections);
      const std::string comp_dir = dirs.empty() ? std::string() : dirs[0].first;
      for (const auto& [name, dir] : names) {
        std::string d = dir < dirs.size() ? dirs[dir].first : std::string();
        // Directory 0 is the compilation directory itself; the others may be relative to it. With
        // "/src" as directory 0 and "lib" as directory 1, file "a.c" in directory 1 becomes
        // "/src/lib/a.c".
        if (dir != 0) d = Join(comp_dir, d);
        files.push_back(file_id(Join(d, name)));
      }
    } else {
      std::vector<std::string> dirs{std::string()};  // 0: the compilation directory, not listed here
      for (std::string d = h.String(); h.Ok() && !d.empty(); d = h.String()) dirs.push_back(d);
      files.push_back(file_id(std::string()));  // files count from 1
      for (std::string name = h.String(); h.Ok() && !name.empty(); name = h.String()) {
        const std::uint64_t dir = h.Uleb();
        h.Uleb();  // time
        h.Uleb();  // size
        files.push_back(file_id(Join(dir < dirs.size() ? dirs[dir] : std::string(), name)));
      }
    }
    // One test covers the whole header, tables included, before any row is made from it.
    if (!h.Ok()) continue;

    // The line program.
    Reader p(program, unit_end);
    const std::uint32_t first_file = version >= 5 ? 0 : 1;
    std::uint64_t address = 0;
    std::uint64_t file = first_file;
    std::int64_t line = 1;
    Sequence sequence;
    auto emit = [&] {
      // A file number outside the unit's table gets the id of the empty path, which Find hands
      // back as a file not known.
      const std::uint32_t id = file < files.size() ? files[file] : file_id(std::string());
      sequence.rows.push_back({address, id, static_cast<std::uint32_t>(line < 0 ? 0 : line)});
    };
    auto reset = [&] {
      address = 0;
      file = first_file;
      line = 1;
    };
    while (!p.AtEnd() && p.Ok()) {
      const auto op = static_cast<std::uint8_t>(p.Fixed(1));
      // Tested before the switch, because a table with a small opcode_base uses numbers such as 9
      // as special opcodes.
      if (op >= opcode_base) {
        // One special opcode moves both address and line and adds a row. With opcode_base 13,
        // line_base -5 and line_range 14, opcode 75 gives adjusted 62: the address moves 62 / 14 =
        // 4 units of min_length, the line by -5 + 62 % 14 = 1.
        const int adjusted = op - opcode_base;
        address += static_cast<std::uint64_t>(adjusted / line_range) * min_length;
        line += line_base + adjusted % line_range;
        emit();
        continue;
      }
      switch (op) {
        case 0: {
          const std::uint64_t size = p.Uleb();
          if (size == 0) break;
          const std::uint8_t* const next = p.At() + size;
          const auto sub = static_cast<std::uint8_t>(p.Fixed(1));
          if (sub == LNE_END_SEQUENCE) {
            // Code the linker dropped keeps its rows with an address of 0 (or all
            // ones): those name nothing that runs.
            if (!sequence.rows.empty() && sequence.rows.front().address != 0 &&
                sequence.rows.front().address != ~std::uint64_t{0} >> (64 - 8 * address_size)) {
              sequence.begin = sequence.rows.front().address;
              // The end opcode adds no row; its address is the first one past the sequence, so
              // Find treats end as exclusive.
              sequence.end = address;
              sequences_.push_back(std::move(sequence));
            }
            // The old rows may have been moved away, and the next sequence starts afresh, possibly
            // at a lower address.
            sequence = Sequence{};
            reset();
          } else if (sub == LNE_SET_ADDRESS) {
            address = p.Fixed(static_cast<int>(size - 1));
          } else if (sub == LNE_DEFINE_FILE && version < 5) {
            const std::string name = p.String();
            p.Uleb();
            p.Uleb();
            p.Uleb();
            files.push_back(file_id(name));
          }
          // size covers the sub-opcode and its operands, so next is where the following opcode
          // starts; this steps over operands left unread, as for a sub-opcode not handled here.
          if (p.At() < next) p.Skip(static_cast<std::uint64_t>(next - p.At()));
          break;
        }
        case LNS_COPY: emit(); break;
        case LNS_ADVANCE_PC: address += p.Uleb() * min_length; break;
        case LNS_ADVANCE_LINE: line += p.Sleb(); break;
        case LNS_SET_FILE: file = p.Uleb(); break;
        case LNS_CONST_ADD_PC:
          // Moves the address as special opcode 255 would, but leaves the line alone and adds no
          // row: with base 13 and range 14, 242 / 14 = 17 units.
          address += static_cast<std::uint64_t>((255 - opcode_base) / line_range) * min_length;
          break;
        // The operand is a plain 2-byte number, not scaled by min_length.
        case LNS_FIXED_ADVANCE_PC: address += p.Fixed(2); break;
        default:
          // Every other standard opcode only sets a flag or a column: skip its operands.
          for (int i = 0; i < opcode_lengths[op]; ++i) p.Uleb();
      }
    }
  }
  // Find's binary search needs this order, across the sequences of all units.
  std::sort(sequences_.begin(), sequences_.end(),
            [](const Sequence& a, const Sequence& b) { return a.begin < b.begin; });
}

SourceLine LineTable::Find(std::uint64_t address) const {
  auto seq = std::upper_bound(sequences_.begin(), sequences_.end(), address,
                              [](std::uint64_t a, const Sequence& s) { return a < s.begin; });
  // Sequences do not overlap in a linked program, so only the one that begins last
  // before the address can hold it.
  if (seq == sequences_.begin()) return {};
  --seq;
  if (address >= seq->end) return {};
  // Finds the first row past the address and steps back, since a row holds until the next one.
  // With rows at 0x10, 0x18, 0x18 and 0x20, address 0x1a gets the second 0x18. This relies on
  // addresses not falling within a sequence, as DWARF requires.
  auto row = std::upper_bound(seq->rows.begin(), seq->rows.end(), address,
                              [](std::uint64_t a, const Row& r) { return a < r.address; });
  if (row == seq->rows.begin()) return {};
  --row;
  return {files_[row->file], static_cast<int>(row->line)};
}

}  // namespace inspect
