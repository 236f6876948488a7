// What ships is the plug-in's own code and the Windows API: both builds'
// stripped DLLs import nothing beyond KERNEL32, USER32 and msvcrt, stay
// within their sizes, and their links (read in the link maps) took no member
// of the C++ runtime, the unwinder or a thread library. The C runtime's
// start-up code brings a TLS directory of its own: it may hold the runtime's
// callbacks and its two markers, and nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), {});
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// Just enough of the PE format: the sections, the imports and the TLS
// directory. Every read is checked against the file's end.
class PeFile {
 public:
  explicit PeFile(std::vector<unsigned char> fileBytes) : bytes(std::move(fileBytes)) {
    if (bytes.size() < 0x40) return;
    const uint32_t pe = U32(0x3c);
    if (U32(pe) != 0x00004550) return;
    const uint32_t coff = pe + 4;
    machine = U16(coff);
    const uint16_t sectionCount = U16(coff + 2);
    const uint16_t optionalSize = U16(coff + 16);
    const uint32_t optional = coff + 20;
    const uint16_t magic = U16(optional);
    wide = magic == 0x20b;
    imageBase = wide ? U64(optional + 24) : U32(optional + 28);
    const uint32_t directories = optional + (wide ? 112 : 96);
    importRva = U32(directories + 1 * 8);
    tlsRva = U32(directories + 9 * 8);
    tlsSize = U32(directories + 9 * 8 + 4);
    const uint32_t table = optional + optionalSize;
    for (uint16_t s = 0; s < sectionCount; ++s) {
      const uint32_t at = table + 40u * s;
      sections.push_back({U32(at + 12), std::max(U32(at + 8), U32(at + 16)), U32(at + 20)});
    }
    valid = !sections.empty() && (magic == 0x10b || magic == 0x20b);
  }

  bool valid = false;
  bool wide = false;
  uint32_t machine = 0;
  uint64_t imageBase = 0;
  uint32_t importRva = 0, tlsRva = 0, tlsSize = 0;

  std::vector<std::string> ImportedDlls() const {
    std::vector<std::string> names;
    for (uint32_t d = Offset(importRva); d != 0 && U32(d + 12) != 0; d += 20)
      names.push_back(String(Offset(U32(d + 12))));
    return names;
  }

  struct Tls {
    uint64_t dataStart, dataEnd;
    std::vector<uint64_t> callbacks;
  };
  Tls TlsDirectory() const {
    Tls tls{};
    const uint32_t at = Offset(tlsRva);
    if (at == 0) return tls;
    const uint32_t field = wide ? 8 : 4;
    tls.dataStart = Pointer(at);
    tls.dataEnd = Pointer(at + field);
    for (uint32_t c = Offset(Rva(Pointer(at + 3 * field))); c != 0; c += field) {
      const uint64_t callback = Pointer(c);
      if (callback == 0 || tls.callbacks.size() > 64) break;
      tls.callbacks.push_back(callback);
    }
    return tls;
  }

 private:
  struct Section {
    uint32_t rva, size, raw;
  };
  std::vector<unsigned char> bytes;
  std::vector<Section> sections;

  uint32_t U16(uint32_t at) const { return at + 2 <= bytes.size() ? bytes[at] | bytes[at + 1] << 8 : 0; }
  uint32_t U32(uint32_t at) const {
    return at + 4 <= bytes.size() ? uint32_t(U16(at)) | uint32_t(U16(at + 2)) << 16 : 0;
  }
  uint64_t U64(uint32_t at) const { return uint64_t(U32(at)) | uint64_t(U32(at + 4)) << 32; }
  uint64_t Pointer(uint32_t at) const { return wide ? U64(at) : U32(at); }
  uint32_t Rva(uint64_t va) const { return va > imageBase ? uint32_t(va - imageBase) : 0; }
  // The file offset of an address; 0 for none.
  uint32_t Offset(uint32_t rva) const {
    if (rva == 0) return 0;
    for (const Section& s : sections)
      if (rva >= s.rva && rva < s.rva + s.size) return s.raw + (rva - s.rva);
    return 0;
  }
  std::string String(uint32_t at) const {
    std::string text;
    while (at != 0 && at < bytes.size() && bytes[at] != 0 && text.size() < 256) text += char(bytes[at++]);
    return text;
  }
};

// What a link map says: the archive members taken, the input sections of
// each output section, and where symbols lie. GNU ld's maps (the x86
// builds) and lld's (the ARM64 build, "Address  Size  Align Out  In  Symbol",
// addresses relative to the image base, archive members by their own names:
// mingw-w64's "libarm64_libmingw32_a-tlssup.o" is read as
// "libmingw32.a(libarm64_libmingw32_a-tlssup.o)").
class LinkMap {
 public:
  explicit LinkMap(const std::string& path, uint64_t imageBase = 0) {
    std::ifstream file(path);
    std::string line;
    if (std::getline(file, line) && line.rfind("Address", 0) == 0 && line.find("Symbol") != std::string::npos) {
      ReadLld(file, imageBase);
      return;
    }
    file.clear();
    file.seekg(0);
    bool members = false;
    std::string output;  // the output section being listed
    while (std::getline(file, line)) {
      if (line.rfind("Archive member included", 0) == 0) members = true;
      if (line.rfind("Discarded input sections", 0) == 0 || line.rfind("Memory Configuration", 0) == 0)
        members = false;
      if (members && !line.empty() && line[0] != ' ' && line.find(".a(") != std::string::npos)
        archiveMembers.push_back(line.substr(0, line.find(')') + 1));
      std::istringstream words(line);
      std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
      if (!line.empty() && line[0] == '.' && !w.empty()) output = w[0];
      // " .name  0xaddress  0xsize  file": an input section of `output`.
      if (line.size() > 1 && line[0] == ' ' && line[1] == '.' && w.size() == 4 &&
          w[1].rfind("0x", 0) == 0 && w[2].rfind("0x", 0) == 0)
        inputs.push_back({output, w[0], w[3], std::strtoull(w[1].c_str(), nullptr, 16),
                          std::strtoull(w[2].c_str(), nullptr, 16)});
      // "  0xaddress  symbol"
      if (w.size() == 2 && w[0].rfind("0x", 0) == 0)
        symbols.push_back({w[1], std::strtoull(w[0].c_str(), nullptr, 16)});
    }
    read = !archiveMembers.empty() && !symbols.empty();
  }

  struct Input {
    std::string output, section, file;
    uint64_t address, size;
  };
  struct Symbol {
    std::string name;
    uint64_t address;
  };
  bool read = false;
  std::vector<std::string> archiveMembers;
  std::vector<Input> inputs;
  std::vector<Symbol> symbols;

  // Whether the address lies in the code of the C runtime's member (of
  // libmingw32.a) of that name.
  bool InRuntimeCode(uint64_t address, const std::string& member) const {
    for (const Input& in : inputs)
      if (in.output == ".text" && address >= in.address && address < in.address + in.size &&
          in.file.find("libmingw32.a(") != std::string::npos &&
          in.file.find(member) != std::string::npos)
        return true;
    return false;
  }

 private:
  // "lib<arch>_lib<name>_a-<object>", as mingw-w64's build names its
  // archives' members, back to "lib<name>.a(...)"; other names as they are.
  static std::string MemberName(const std::string& name) {
    const size_t library = name.find("_lib");
    const size_t archive = name.find("_a-");
    if (name.rfind("lib", 0) != 0 || library == std::string::npos || archive == std::string::npos ||
        archive < library)
      return name;
    return name.substr(library + 1, archive - library - 1) + ".a(" + name + ")";
  }

  void ReadLld(std::ifstream& file, uint64_t imageBase) {
    std::string line, output;
    while (std::getline(file, line)) {
      std::istringstream words(line);
      std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
      if (w.size() != 4) continue;
      const uint64_t address = std::strtoull(w[0].c_str(), nullptr, 16) + imageBase;
      const uint64_t size = std::strtoull(w[1].c_str(), nullptr, 16);
      const size_t in = w[3].rfind(":(");
      // The columns tell the kinds apart: output sections, then their
      // inputs, then the symbols, each further in.
      const size_t column = line.rfind(w[3]);
      if (column < 30) {
        output = w[3];
      } else if (in != std::string::npos && w[3].back() == ')') {
        // "file:(section)": an input section; a file without a folder is an
        // archive's member.
        std::string name = w[3].substr(0, in);
        const std::string section = w[3].substr(in + 2, w[3].size() - in - 3);
        if (name.find('/') == std::string::npos) {
          name = MemberName(name);
          if (std::find(archiveMembers.begin(), archiveMembers.end(), name) == archiveMembers.end())
            archiveMembers.push_back(name);
        }
        inputs.push_back({output, section, name, address, size});
      } else {
        symbols.push_back({w[3], address});
      }
    }
    read = !archiveMembers.empty() && !symbols.empty();
  }
};

struct Shipped {
  std::string dll, map, architecture;
  size_t limit;
};

// The release folder and the size limit of a DLL for the machine in its
// header.
void Classify(Shipped* s) {
  const PeFile pe(ReadBytes(s->dll));
  if (pe.machine == 0x14c) {
    s->architecture = "win32";
    s->limit = 160000;
  } else if (pe.machine == 0x8664) {
    s->architecture = "x64";
    s->limit = 150000;
  } else if (pe.machine == 0xaa64) {
    s->architecture = "arm64";
    s->limit = 150000;
  } else {
    s->architecture = "unknown";
    s->limit = 0;
  }
}

// SPECTRAVELLE_SHIPPED: "dll|map,..." for this build and the other x86 one,
// set by the test's CMake.
std::vector<Shipped> ShippedDlls() {
  std::vector<Shipped> all;
  const char* setting = std::getenv("SPECTRAVELLE_SHIPPED");
  std::stringstream list(setting != nullptr ? setting : "");
  std::string entry;
  while (std::getline(list, entry, ',')) {
    std::stringstream fields(entry);
    Shipped s;
    std::getline(fields, s.dll, '|');
    std::getline(fields, s.map, '|');
    Classify(&s);
    all.push_back(s);
  }
  return all;
}

class ShippedDll : public testing::TestWithParam<Shipped> {};

TEST_P(ShippedDll, ImportsTheSystemAndTheCRuntimeOnly) {
  const PeFile pe(ReadBytes(GetParam().dll));
  ASSERT_TRUE(pe.valid) << GetParam().dll;
  ASSERT_NE(GetParam().architecture, "unknown") << "a DLL of a known machine: " << GetParam().dll;
  EXPECT_EQ(pe.wide, GetParam().architecture != "win32");
  const std::set<std::string> allowed{"kernel32.dll", "user32.dll", "msvcrt.dll"};
  const std::vector<std::string> imported = pe.ImportedDlls();
  EXPECT_FALSE(imported.empty());
  for (const std::string& dll : imported) EXPECT_EQ(allowed.count(Lower(dll)), 1u) << dll;
}

TEST_P(ShippedDll, StaysWithinItsSize) {
  const size_t size = ReadBytes(GetParam().dll).size();
  EXPECT_GT(size, 0u) << GetParam().dll;
  ASSERT_GT(GetParam().limit, 0u) << GetParam().dll;
  EXPECT_LE(size, GetParam().limit) << GetParam().dll << " is " << size << " bytes";
}

TEST_P(ShippedDll, ItsLinkTookNoCxxRuntimeUnwinderOrThreadLibrary) {
  const LinkMap map(GetParam().map);
  ASSERT_TRUE(map.read) << GetParam().map;
  static const char* const refused[] = {"libstdc++", "libsupc++", "libwinpthread", "libpthread",
                                        "libgcc_eh",
                                        // libc++abi's and libunwind's members, as lld names them
                                        "cxa_", "Unwind", "libunwind", "stdlib_new_delete",
                                        "fallback_malloc", "abort_message"};
  for (const std::string& member : map.archiveMembers)
    for (const char* library : refused)
      EXPECT_EQ(member.find(library), std::string::npos) << member;
  // What those libraries define, whatever their members are called: the
  // exception machinery, the unwinder, the C++ library's threads.
  static const char* const runtimeSymbols[] = {"__cxa_", "_Unwind_", "__unw_", "__gxx_personality",
                                               "_ZNSt3__16thread", "_ZNSt3__15mutex",
                                               "_ZNSt6thread", "_ZNSt5mutex"};
  for (const LinkMap::Symbol& symbol : map.symbols)
    for (const char* prefix : runtimeSymbols)
      EXPECT_NE(symbol.name.rfind(prefix, 0), 0u) << symbol.name;
}

// mingw-w64's DLL start-up (dllcrt2.o) asks for tlssup.o, which lays out
// the TLS directory, one pointer of TLS data between its two markers and the
// runtime's two TLS callbacks (tlssup.o's __dyn_tls_init and __dyn_tls_dtor,
// which calls tlsthrd.o's). Anything else there would be code or data of
// ours that runs or is copied at every thread start.
TEST_P(ShippedDll, HoldsNoTlsButTheRuntimesOwn) {
  const PeFile pe(ReadBytes(GetParam().dll));
  ASSERT_TRUE(pe.valid);
  const LinkMap map(GetParam().map, pe.imageBase);
  ASSERT_TRUE(map.read);
  if (pe.tlsRva == 0) return;
  const PeFile::Tls tls = pe.TlsDirectory();
  const uint64_t pointer = pe.wide ? 8 : 4;
  EXPECT_EQ(tls.dataEnd - tls.dataStart, pointer) << "TLS data beyond the runtime's marker";
  EXPECT_FALSE(tls.callbacks.empty());
  for (uint64_t callback : tls.callbacks)
    EXPECT_TRUE(map.InRuntimeCode(callback, "tlssup.o"))
        << "a TLS callback at 0x" << std::hex << callback << " outside the runtime's tlssup.o";
  // The map says the same of where the TLS data and the callback table came from.
  int tlsInputs = 0;
  for (const LinkMap::Input& in : map.inputs) {
    const bool tlsData = in.output == ".tls";
    const bool callbackTable = in.section.rfind(".CRT$XL", 0) == 0;
    if (!tlsData && !callbackTable) continue;
    ++tlsInputs;
    const bool runtime = in.file.find("libmingw32.a(") != std::string::npos &&
                         (in.file.find("tlssup.o") != std::string::npos ||
                          in.file.find("tlsthrd.o") != std::string::npos);
    EXPECT_TRUE(runtime || in.size == 0) << in.section << " from " << in.file;
  }
  EXPECT_GT(tlsInputs, 0) << "the map lists the TLS sections' inputs";
}

INSTANTIATE_TEST_SUITE_P(Builds, ShippedDll, testing::ValuesIn(ShippedDlls()),
                         [](const testing::TestParamInfo<Shipped>& info) {
                           return info.param.architecture;
                         });

}  // namespace
